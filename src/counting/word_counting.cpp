#include "counting/word_counting.h"

#include "counting/ascii_words.h"
#include "counting/unicode_words.h"

namespace tallyquill {
namespace {

constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kSpace = u' ';

// Measures the characters and lines of `text` into `totals`.
void MeasureCharacters(std::u16string_view text, Totals& totals) {
    std::int64_t carriageReturns = 0;
    std::int64_t lineFeeds = 0;
    std::int64_t spaces = 0;
    for (const char16_t c : text) {
        carriageReturns += c == kCarriageReturn ? 1 : 0;
        lineFeeds += c == kLineFeed ? 1 : 0;
        spaces += c == kSpace ? 1 : 0;
    }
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
    MeasureCharacters(text, totals);
    if (rules.unicodeWords) {
        AddUnicodeWords(text, rules, totals, table);
    } else {
        ForEachAsciiWord(text, rules.ignoreCase,
                         [&table](std::string_view word, std::size_t, std::size_t) { table.Add(word); });
    }
}

void CountPresentationText(std::u16string_view text, const WordRules& rules, Totals& totals,
                           FrequencyTable& table) {
    CountText(text, rules, totals, table);
    // The joining space holds no word.
    MeasureCharacters(u" ", totals);
}

}  // namespace tallyquill
