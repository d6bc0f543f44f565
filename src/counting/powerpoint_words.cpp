#include "counting/powerpoint_words.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <string>

#include "text/ascii.h"
#include "unicode.h"

namespace tallyquill {
namespace {

bool IsNoBreakSpace(char16_t unit) {
    return unit == u'\u00A0' || unit == u'\u2007' || unit == u'\u202F';
}

bool IsSeparator(char16_t unit) {
    if (unit < 0x80) return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
    return u_isUWhiteSpace(unit) && !IsNoBreakSpace(unit);  // every White_Space character is in the BMP
}

// Letters (ideographs among them), digits and the marks that combine with
// them; everything else in a run is punctuation.
bool IsWordCharacter(UChar32 c) {
    if (c < 0x80) return ascii::IsLetter(c) || (c >= '0' && c <= '9');
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK | U_GC_M_MASK)) != 0;
}

class PowerPointWordCounter {
public:
    PowerPointWordCounter(const WordRules& rules, FrequencyTable& table) : rules_(rules), table_(table) {}

    // `run` holds no separator.
    void CountRun(std::u16string_view run) {
        const bool since2007 = rules_.powerPointWords == PowerPointWords::Since2007;
        std::size_t first = 0;  // of the first word character
        while (first < run.size() && !IsWordCharacter(CharacterAt(run, first)))
            first = NextCharacter(run, first);
        if (first == run.size()) {
            if (since2007) Add(run);
            return;
        }
        std::size_t end = run.size();  // after the last word character
        while (!IsWordCharacter(CharacterBefore(run, end))) end = PreviousCharacter(run, end);
        if (since2007 && first > 0) Add(run.substr(0, first));
        Add(run.substr(first, end - first));
        if (since2007 && end < run.size()) Add(run.substr(end));
    }

private:
    static UChar32 CharacterAt(std::u16string_view run, std::size_t i) {
        UChar32 c;
        U16_GET(run.data(), 0, i, run.size(), c);
        return c;
    }
    static std::size_t NextCharacter(std::u16string_view run, std::size_t i) {
        U16_FWD_1(run.data(), i, run.size());
        return i;
    }
    static UChar32 CharacterBefore(std::u16string_view run, std::size_t i) {
        UChar32 c;
        U16_PREV(run.data(), 0, i, c);
        return c;
    }
    static std::size_t PreviousCharacter(std::u16string_view run, std::size_t i) {
        U16_BACK_1(run.data(), 0, i);
        return i;
    }

    void Add(std::u16string_view word) {
        word_.clear();
        for (std::size_t i = 0; i < word.size();) {
            UChar32 c;
            U16_NEXT(word.data(), i, word.size(), c);
            if (U_IS_SURROGATE(c)) c = 0xFFFD;  // unpaired: no character of its own
            if (rules_.ignoreCase) c = c < 0x80 ? ascii::ToLower(c) : u_foldCase(c, U_FOLD_CASE_DEFAULT);
            AppendUtf8(static_cast<char32_t>(c), word_);
        }
        table_.Add(word_);
    }

    const WordRules& rules_;
    FrequencyTable& table_;
    std::string word_;  // UTF-8, the word being added
};

}  // namespace

void AddPowerPointWords(std::u16string_view text, const WordRules& rules, FrequencyTable& table) {
    PowerPointWordCounter counter(rules, table);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !IsSeparator(text[i])) continue;
        if (i > start) counter.CountRun(text.substr(start, i - start));
        start = i + 1;
    }
}

}  // namespace tallyquill
