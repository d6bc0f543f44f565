#include "counting/word_counting.h"

#include "text/ascii.h"

namespace tallyquill {
namespace {

constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kSpace = u' ';

}  // namespace

Totals& Totals::operator+=(const Totals& other) {
    words += other.words;
    lines += other.lines;
    charactersWithSpaces += other.charactersWithSpaces;
    charactersWithoutSpaces += other.charactersWithoutSpaces;
    return *this;
}

void CountText(std::u16string_view text, bool ignoreCase, Totals& totals, FrequencyTable& table) {
    std::int64_t carriageReturns = 0;
    std::int64_t lineFeeds = 0;
    std::int64_t spaces = 0;
    std::string word;  // the letters of the current token so far
    const auto endToken = [&] {
        if (!word.empty()) {
            table.Add(word);
            word.clear();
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
        } else if (ascii::IsUpper(c)) {
            word.push_back(static_cast<char>(ignoreCase ? ascii::ToLower(c) : c));
        } else if (ascii::IsLower(c)) {
            word.push_back(static_cast<char>(c));
        }
    }
    endToken();

    const auto length = static_cast<std::int64_t>(text.size());
    totals.lines += carriageReturns;
    totals.charactersWithSpaces += length - carriageReturns - lineFeeds;
    totals.charactersWithoutSpaces += length - carriageReturns - lineFeeds - spaces;
}

void CountPresentationText(std::u16string_view text, bool ignoreCase, Totals& totals, FrequencyTable& table) {
    CountText(text, ignoreCase, totals, table);
    CountText(u" ", ignoreCase, totals, table);
}

}  // namespace tallyquill
