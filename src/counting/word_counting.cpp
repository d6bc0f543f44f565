#include "counting/word_counting.h"

#include <array>
#include <bit>
#include <limits>
#include <span>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "counting/powerpoint_words.h"
#include "counting/unicode_words.h"
#include "text/ascii.h"
#include "text/join.h"

namespace tallyquill {
namespace {

constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kSpace = u' ';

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
// one run of letters) into one buffer that is reused, so a word costs no
// allocation unless it is new to the table. Once the table outgrows the
// processor's caches, the buffer holds a few words before they are added,
// each one's place in the table fetched meanwhile.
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
            if (ascii::IsLetter(c)) {
                at = TakeLetters(at, end);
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
        AddWaitingWords();
        AddMeasures(totals, units_, carriageReturns_, lineFeeds_, spaces_);
    }

private:
    static constexpr std::size_t kBlockUnits = 8;
    static constexpr std::size_t kWaitingWords = 16;

    struct WaitingWord {
        std::size_t start;  // in letters_
        std::size_t length;
        std::uint64_t hash;
    };

    // Appends the run of letters that starts at `at` to the token's letters
    // and returns where the run ends. Eight units are classified and copied
    // at a time where the processor allows, so that a word of up to eight
    // letters takes one step.
    const char16_t* TakeLetters(const char16_t* at, const char16_t* end) {
#if defined(__SSE2__)
        const __m128i caseBit = _mm_set1_epi16(0x20);
        const __m128i letterA = _mm_set1_epi16(u'a');
        const __m128i signBit = _mm_set1_epi16(std::numeric_limits<short>::min());
        const __m128i pastZ = _mm_set1_epi16(static_cast<short>(std::numeric_limits<short>::min() + 26));
        while (end - at >= static_cast<std::ptrdiff_t>(kBlockUnits)) {
            MakeRoom(kBlockUnits);
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            // Setting bit 5 maps A-Z onto a-z and no other unit onto a-z; a
            // letter is then (folded - 'a') < 26 as unsigned numbers,
            // compared here as signed ones.
            const __m128i folded = _mm_or_si128(units, caseBit);
            const __m128i isLetter =
                _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(folded, letterA), signBit), pastZ);
            const auto letterMask =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(isLetter, isLetter))) & 0xFFu;
            // Units past the run are copied too (saturated to a byte), and
            // left beyond length_.
            const __m128i letters = kIgnoreCase ? folded : units;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(letters_.data() + length_),
                             _mm_packus_epi16(letters, letters));
            const auto run = static_cast<std::size_t>(std::countr_one(letterMask));
            length_ += run;
            at += run;
            if (run < kBlockUnits) return at;
        }
#endif
        for (; at != end && ascii::IsLetter(*at); ++at) {
            MakeRoom(1);
            letters_[length_++] = static_cast<char>(kIgnoreCase ? ascii::ToLower(*at) : *at);
        }
        return at;
    }

    void MakeRoom(std::size_t bytes) {
        if (letters_.size() - length_ < bytes) letters_.resize(2 * letters_.size());
    }

    void EndToken() {
        if (length_ == tokenStart_) return;
        const std::string_view word(letters_.data() + tokenStart_, length_ - tokenStart_);
        if (waitingCount_ == 0 && !table_.FetchingAheadPays()) {
            table_.Add(word);
            tokenStart_ = length_ = 0;
            return;
        }
        const std::uint64_t hash = FrequencyTable::HashOf(word);
        table_.FetchPlace(hash);
        waiting_[waitingCount_++] = {tokenStart_, word.size(), hash};
        tokenStart_ = length_;
        if (waitingCount_ == kWaitingWords) AddWaitingWords();
    }

    void AddWaitingWords() {
        for (std::size_t i = 0; i < waitingCount_; ++i) {
            const WaitingWord& word = waiting_[i];
            table_.AddHashed({letters_.data() + word.start, word.length}, word.hash);
        }
        waitingCount_ = 0;
        tokenStart_ = length_ = 0;
    }

    FrequencyTable& table_;
    // The waiting words' letters, then the current token's from tokenStart_
    // to length_.
    std::vector<char> letters_;
    std::size_t tokenStart_ = 0;
    std::size_t length_ = 0;
    std::array<WaitingWord, kWaitingWords> waiting_;
    std::size_t waitingCount_ = 0;
    std::int64_t units_ = 0;
    std::int64_t carriageReturns_ = 0;
    std::int64_t lineFeeds_ = 0;
    std::int64_t spaces_ = 0;
};

template <bool kIgnoreCase>
void CountAsciiWords(std::span<const std::u16string_view> pieces, Totals& totals, FrequencyTable& table) {
    AsciiWordScanner<kIgnoreCase> scanner(table);
    for (const std::u16string_view piece : pieces) scanner.Scan(piece);
    scanner.Finish(totals);
}

// Counts `pieces` as the text they make joined.
void CountPieces(std::span<const std::u16string_view> pieces, const WordRules& rules, Totals& totals,
                 FrequencyTable& table) {
    if (!rules.unicodeWords && rules.powerPointWords == PowerPointWords::No) {
        if (rules.ignoreCase) {
            CountAsciiWords<true>(pieces, totals, table);
        } else {
            CountAsciiWords<false>(pieces, totals, table);
        }
        return;
    }
    // Word boundaries, and PowerPoint's runs, need the text whole.
    const std::u16string joined = pieces.size() > 1 ? Joined(pieces) : std::u16string();
    const std::u16string_view text = pieces.size() == 1 ? pieces.front() : joined;
    MeasureText(text, totals);
    if (rules.powerPointWords != PowerPointWords::No) {
        AddPowerPointWords(text, rules, table);
    } else {
        AddUnicodeWords(text, rules, totals, table);
    }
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
    CountPieces({&text, 1}, rules, totals, table);
}

void CountPresentationText(std::u16string_view text, const WordRules& rules, Totals& totals,
                           FrequencyTable& table) {
    CountPresentationPieces({&text, 1}, rules, totals, table);
}

void CountPresentationPieces(std::span<const std::u16string_view> pieces, const WordRules& rules,
                             Totals& totals, FrequencyTable& table) {
    CountPieces(pieces, rules, totals, table);
    // The joining space holds no word.
    MeasureText(u" ", totals);
}

}  // namespace tallyquill
