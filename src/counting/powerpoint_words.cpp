#include "counting/powerpoint_words.h"

#include <unicode/utf16.h>

#include <string>

#include "counting/icu_library.h"
#include "text/ascii.h"
#include "unicode.h"

namespace tallyquill {
namespace {

bool IsNoBreakSpace(char16_t unit) {
    return unit == u'\u00A0' || unit == u'\u2007' || unit == u'\u202F';
}

// PowerPoint 2007 and later let the no-break spaces hold their neighbours
// together; the versions before separate at them too.
bool IsSeparator(const IcuLibrary& icu, char16_t unit, PowerPointWords rule) {
    return icu.IsWhiteSpaceUnit(unit) && (rule != PowerPointWords::Since2007 || !IsNoBreakSpace(unit));
}

// Letters (ideographs among them), digits and the marks that combine with
// them; everything else in a run is punctuation.
bool IsWordCharacter(const IcuLibrary& icu, UChar32 c) {
    if (c < 0x80) return ascii::IsLetter(c) || (c >= '0' && c <= '9');
    return (icu.CategoryMask(c) & (U_GC_L_MASK | U_GC_N_MASK | U_GC_M_MASK)) != 0;
}

// PowerPoint 97 and 2000 keep these inside a word ("don't").
bool IsApostrophe(UChar32 c) {
    return c == u'\'' || c == u'\u2019';
}

// Cuts the runs of a text into PowerPoint's words and hands each to `visit_`
// with where it stands in the text.
class PowerPointWordWalker {
public:
    PowerPointWordWalker(const IcuLibrary& icu, const WordRules& rules, const PowerPointWordVisitor& visit)
        : icu_(icu), rules_(rules), visit_(visit) {}

    // The run `text[begin, end)` holds no separator.
    void WalkRun(std::u16string_view text, std::size_t begin, std::size_t end) {
        if (rules_.powerPointWords == PowerPointWords::Since2007) {
            WalkPiece(text, begin, end);
            return;
        }
        const bool cutAtPunctuation = rules_.powerPointWords == PowerPointWords::Before2002;
        const bool ideographsAlone = rules_.powerPointWords == PowerPointWords::From2002To2003;
        const std::u16string_view run = text.substr(begin, end - begin);
        std::size_t start = 0;  // of the piece being walked
        for (std::size_t i = 0; i < run.size();) {
            const std::size_t next = NextCharacter(run, i);
            const UChar32 c = CharacterAt(run, i);
            const bool cut = cutAtPunctuation && !IsWordCharacter(icu_, c) && !IsApostrophe(c);
            const bool alone = ideographsAlone && c >= 0x80 && icu_.hasBinaryProperty(c, UCHAR_IDEOGRAPHIC);
            if (cut || alone) {
                if (i > start) WalkPiece(text, begin + start, begin + i);
                if (alone) WalkPiece(text, begin + i, begin + next);
                start = next;
            }
            i = next;
        }
        if (run.size() > start) WalkPiece(text, begin + start, end);
    }

private:
    // The piece `text[begin, end)` of a run: a word with the punctuation at
    // its ends, or punctuation alone.
    void WalkPiece(std::u16string_view text, std::size_t begin, std::size_t end) {
        const std::u16string_view run = text.substr(begin, end - begin);
        const bool since2007 = rules_.powerPointWords == PowerPointWords::Since2007;
        std::size_t first = 0;  // of the first word character
        while (first < run.size() && !IsWordCharacter(icu_, CharacterAt(run, first)))
            first = NextCharacter(run, first);
        if (first == run.size()) {
            if (since2007) Visit(text, begin, end);
            return;
        }
        std::size_t last = run.size();  // after the last word character
        while (!IsWordCharacter(icu_, CharacterBefore(run, last))) last = PreviousCharacter(run, last);
        if (since2007 && first > 0) Visit(text, begin, begin + first);
        Visit(text, begin + first, begin + last);
        if (since2007 && last < run.size()) Visit(text, begin + last, end);
    }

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

    void Visit(std::u16string_view text, std::size_t begin, std::size_t end) {
        const std::u16string_view word = text.substr(begin, end - begin);
        word_.clear();
        for (std::size_t i = 0; i < word.size();) {
            UChar32 c;
            U16_NEXT(word.data(), i, word.size(), c);
            if (U_IS_SURROGATE(c)) c = 0xFFFD;  // unpaired: no character of its own
            if (rules_.ignoreCase) c = c < 0x80 ? ascii::ToLower(c) : icu_.foldCase(c, U_FOLD_CASE_DEFAULT);
            AppendUtf8(static_cast<char32_t>(c), word_);
        }
        visit_(word_, begin, end);
    }

    const IcuLibrary& icu_;
    const WordRules& rules_;
    const PowerPointWordVisitor& visit_;
    std::string word_;  // UTF-8, the word being visited
};

}  // namespace

void ForEachPowerPointWord(std::u16string_view text, const WordRules& rules,
                           const PowerPointWordVisitor& visit) {
    const IcuLibrary& icu = LoadIcu();
    PowerPointWordWalker walker(icu, rules, visit);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !IsSeparator(icu, text[i], rules.powerPointWords)) continue;
        if (i > start) walker.WalkRun(text, start, i);
        start = i + 1;
    }
}

void AddPowerPointWords(std::u16string_view text, const WordRules& rules, FrequencyTable& table) {
    ForEachPowerPointWord(text, rules,
                          [&table](std::string_view word, std::size_t, std::size_t) { table.Add(word); });
}

}  // namespace tallyquill
