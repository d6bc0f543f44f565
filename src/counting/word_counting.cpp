#include "counting/word_counting.h"

#include "counting/ascii_words.h"
#include "counting/powerpoint_words.h"
#include "counting/unicode_words.h"

namespace tallyquill {
namespace {

constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kSpace = u' ';

// The separators of a text, seen one code unit at a time.
class CharacterCounter {
public:
    void See(char16_t c) {
        if (c == kCarriageReturn) {
            ++carriageReturns_;
        } else if (c == kSpace) {
            ++spaces_;
        } else if (c == kLineFeed) {
            ++lineFeeds_;
        }
    }

    // Adds the characters and lines of a text of `length` code units.
    void AddTo(Totals& totals, std::size_t length) const {
        const auto units = static_cast<std::int64_t>(length);
        totals.lines += carriageReturns_;
        totals.charactersWithSpaces += units - carriageReturns_ - lineFeeds_;
        totals.charactersWithoutSpaces += units - carriageReturns_ - lineFeeds_ - spaces_;
    }

private:
    std::int64_t carriageReturns_ = 0;
    std::int64_t lineFeeds_ = 0;
    std::int64_t spaces_ = 0;
};

void MeasureCharacters(std::u16string_view text, Totals& totals) {
    CharacterCounter counter;
    for (const char16_t c : text) counter.See(c);
    counter.AddTo(totals, text.size());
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
        MeasureCharacters(text, totals);
        AddPowerPointWords(text, rules, table);
        return;
    }
    if (rules.unicodeWords) {
        MeasureCharacters(text, totals);
        AddUnicodeWords(text, rules, totals, table);
        return;
    }
    CharacterCounter counter;
    ForEachAsciiWord(
        text, rules.ignoreCase,
        [&table](std::string_view word, std::size_t, std::size_t) { table.Add(word); },
        [&counter](char16_t c) { counter.See(c); });
    counter.AddTo(totals, text.size());
}

void CountPresentationText(std::u16string_view text, const WordRules& rules, Totals& totals,
                           FrequencyTable& table) {
    CountText(text, rules, totals, table);
    // The joining space holds no word.
    MeasureCharacters(u" ", totals);
}

}  // namespace tallyquill
