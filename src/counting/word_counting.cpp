#include "counting/word_counting.h"

#include <algorithm>
#include <vector>

#include "counting/unicode_words.h"

namespace tallyquill {
namespace {

constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kSpace = u' ';

constexpr bool IsAsciiLetter(char16_t c) {
    // Setting bit 5 maps A-Z onto a-z and nothing else onto a-z.
    return static_cast<unsigned>((c | 0x20) - u'a') < 26u;
}

// Adds the characters and lines of a text of `units` code units, given its
// carriage returns, line feeds and spaces, to `totals`.
void AddMeasures(Totals& totals, std::int64_t units, std::int64_t carriageReturns, std::int64_t lineFeeds,
                 std::int64_t spaces) {
    totals.lines += carriageReturns;
    totals.charactersWithSpaces += units - carriageReturns - lineFeeds;
    totals.charactersWithoutSpaces += units - carriageReturns - lineFeeds - spaces;
}

// Measures `text` into `totals`, without looking for words.
void MeasureText(std::u16string_view text, Totals& totals) {
    std::int64_t carriageReturns = 0;
    std::int64_t lineFeeds = 0;
    std::int64_t spaces = 0;
    for (const char16_t c : text) {
        carriageReturns += c == kCarriageReturn;
        lineFeeds += c == kLineFeed;
        spaces += c == kSpace;
    }
    AddMeasures(totals, static_cast<std::int64_t>(text.size()), carriageReturns, lineFeeds, spaces);
}

// Measures a text and adds the ASCII words of its tokens to a table, in one
// pass. The letters of a token are gathered run by run (a token is most often
// one run of letters) into one buffer that is reused for every token, so a
// word costs no allocation unless it is new to the table.
template <bool kIgnoreCase>
class AsciiWordScanner {
public:
    explicit AsciiWordScanner(FrequencyTable& table) : table_(table), letters_(64) {}

    void Scan(std::u16string_view text) {
        units_ += static_cast<std::int64_t>(text.size());
        const char16_t* at = text.data();
        const char16_t* const end = at + text.size();
        while (at != end) {
            const char16_t c = *at;
            if (IsAsciiLetter(c)) {
                const char16_t* const run = at;
                do ++at;
                while (at != end && IsAsciiLetter(*at));
                AppendLetters(run, at);
                continue;
            }
            ++at;
            if (c == kSpace) {
                ++spaces_;
                EndToken();
            } else if (c == kCarriageReturn) {
                ++carriageReturns_;
                EndToken();
            } else if (c == kLineFeed) {
                ++lineFeeds_;
            }
        }
    }

    // Ends the last token and adds the measures to `totals`.
    void Finish(Totals& totals) {
        EndToken();
        AddMeasures(totals, units_, carriageReturns_, lineFeeds_, spaces_);
    }

private:
    void AppendLetters(const char16_t* from, const char16_t* to) {
        const auto count = static_cast<std::size_t>(to - from);
        if (letters_.size() - length_ < count)
            letters_.resize(std::max(2 * letters_.size(), length_ + count));
        char* out = letters_.data() + length_;
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = static_cast<char>(kIgnoreCase ? (from[i] | 0x20) : from[i]);
        }
        length_ += count;
    }

    void EndToken() {
        if (length_ == 0) return;
        table_.Add({letters_.data(), length_});
        length_ = 0;
    }

    FrequencyTable& table_;
    std::vector<char> letters_;  // the current token's letters, in its first length_ bytes
    std::size_t length_ = 0;
    std::int64_t units_ = 0;
    std::int64_t carriageReturns_ = 0;
    std::int64_t lineFeeds_ = 0;
    std::int64_t spaces_ = 0;
};

template <bool kIgnoreCase>
void CountAsciiWords(std::u16string_view text, Totals& totals, FrequencyTable& table) {
    AsciiWordScanner<kIgnoreCase> scanner(table);
    scanner.Scan(text);
    scanner.Finish(totals);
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
    if (!rules.unicodeWords) {
        if (rules.ignoreCase) {
            CountAsciiWords<true>(text, totals, table);
        } else {
            CountAsciiWords<false>(text, totals, table);
        }
        return;
    }
    MeasureText(text, totals);
    AddUnicodeWords(text, rules, totals, table);
}

void CountPresentationText(std::u16string_view text, const WordRules& rules, Totals& totals,
                           FrequencyTable& table) {
    CountText(text, rules, totals, table);
    // The joining space holds no word.
    MeasureText(u" ", totals);
}

}  // namespace tallyquill
