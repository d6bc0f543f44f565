#include "counting/word_counting.h"

#include "counting/powerpoint_words.h"
#include "counting/unicode_words.h"
#include "text/ascii.h"

namespace tallyquill {
namespace {

constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kSpace = u' ';

// Measures `text` into `totals` and, when kAsciiWords, adds the ASCII words
// of its tokens to `table`; one pass does both.
template <bool kAsciiWords>
void MeasureText(std::u16string_view text, bool ignoreCase, Totals& totals, FrequencyTable* table) {
    std::int64_t carriageReturns = 0;
    std::int64_t lineFeeds = 0;
    std::int64_t spaces = 0;
    std::string word;  // the letters of the current token so far
    const auto endToken = [&] {
        if constexpr (kAsciiWords) {
            if (!word.empty()) {
                table->Add(word);
                word.clear();
            }
        }
    };
    for (const char16_t c : text) {
        if (c == kCarriageReturn) {
            ++carriageReturns;
            endToken();
        } else if (c == kSpace) {
            ++spaces;
            endToken();
        } else if (c == kLineFeed) {
            ++lineFeeds;
        } else if constexpr (kAsciiWords) {
            if (ascii::IsUpper(c)) {
                word.push_back(static_cast<char>(ignoreCase ? ascii::ToLower(c) : c));
            } else if (ascii::IsLower(c)) {
                word.push_back(static_cast<char>(c));
            }
        }
    }
    endToken();

    const auto length = static_cast<std::int64_t>(text.size());
    totals.lines += carriageReturns;
    totals.charactersWithSpaces += length - carriageReturns - lineFeeds;
    totals.charactersWithoutSpaces += length - carriageReturns - lineFeeds - spaces;
}

}  // namespace

Totals& Totals::operator+=(const Totals& other) {
    words += other.words;
    lines += other.lines;
    charactersWithSpaces += other.charactersWithSpaces;
    charactersWithoutSpaces += other.charactersWithoutSpaces;
    asianCharacters += other.asianCharacters;
    nonAsianWords += other.nonAsianWords;
    return *this;
}

void CountText(std::u16string_view text, const WordRules& rules, Totals& totals, FrequencyTable& table) {
    if (rules.powerPointWords != PowerPointWords::No) {
        MeasureText<false>(text, rules.ignoreCase, totals, nullptr);
        AddPowerPointWords(text, rules, table);
        return;
    }
    if (!rules.unicodeWords) {
        MeasureText<true>(text, rules.ignoreCase, totals, &table);
        return;
    }
    MeasureText<false>(text, rules.ignoreCase, totals, nullptr);
    AddUnicodeWords(text, rules, totals, table);
}

void CountPresentationText(std::u16string_view text, const WordRules& rules, Totals& totals,
                           FrequencyTable& table) {
    CountText(text, rules, totals, table);
    // The joining space holds no word.
    MeasureText<false>(u" ", rules.ignoreCase, totals, nullptr);
}

}  // namespace tallyquill
