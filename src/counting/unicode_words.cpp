#include "counting/unicode_words.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "counting/icu_library.h"
#include "error.h"
#include "text/ascii.h"
#include "unicode.h"

namespace tallyquill {
namespace {

// ICU measures texts in 32-bit lengths, so a long text is segmented in
// pieces of about this many code units, cut at white space, which no word
// spans. The pieces also bound the memory of the composed copy.
constexpr std::size_t kPieceUnits = std::size_t{1} << 20;
// How far past kPieceUnits a cut looks for white space before it settles for
// the start of a character that nothing before it combines with.
constexpr std::size_t kCutSearchUnits = std::size_t{1} << 16;

[[noreturn]] void ThrowMissingData(const IcuLibrary& icu, UErrorCode status) {
    throw Error(ErrorKind::Other, std::string("Words in all languages cannot be counted: the Unicode data "
                                              "for word boundaries cannot be loaded (") +
                                      icu.errorName(status) + ").");
}

const UNormalizer2* Composition(const IcuLibrary& icu) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = icu.composition(&status);
    if (U_FAILURE(status) || nfc == nullptr) ThrowMissingData(icu, status);
    return nfc;
}

// `text` in its composed form; empty when `status` tells of a failure.
std::u16string Composed(const IcuLibrary& icu, const UNormalizer2* nfc, std::u16string_view text,
                        UErrorCode& status) {
    // Composing seldom lengthens a text, and then by little: one try mostly
    // does.
    std::u16string composed(text.size() + text.size() / 8 + 16, u'\0');
    const auto length = static_cast<int32_t>(text.size());
    int32_t composedLength = icu.normalize(nfc, text.data(), length, composed.data(),
                                           static_cast<int32_t>(composed.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        composed.resize(std::size_t(composedLength));
        composedLength = icu.normalize(nfc, text.data(), length, composed.data(), composedLength, &status);
    }
    composed.resize(U_FAILURE(status) ? 0 : std::size_t(composedLength));
    return composed;
}

bool IsLetterOrIdeograph(const IcuLibrary& icu, UChar32 c) {
    if (c < 0x80) return ascii::IsLetter(c);
    return icu.isAlphabetic(c) || icu.hasBinaryProperty(c, UCHAR_IDEOGRAPHIC);
}

bool IsDigit(const IcuLibrary& icu, UChar32 c) {
    if (c < 0x80) return c >= '0' && c <= '9';
    return icu.isDigit(c);
}

// Han ideographs, kana and Hangul: the characters that word processors
// count one by one in East Asian text.
bool IsAsian(const IcuLibrary& icu, UChar32 c) {
    if (c < 0x1100) return false;  // Hangul Jamo come first
    UErrorCode status = U_ZERO_ERROR;
    switch (icu.script(c, &status)) {
        case USCRIPT_HAN:
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA:
        case USCRIPT_HANGUL:
            return true;
        case USCRIPT_COMMON:  // the prolonged sound mark "ー", for one
        case USCRIPT_INHERITED:
            return icu.hasScript(c, USCRIPT_HAN) || icu.hasScript(c, USCRIPT_HIRAGANA) ||
                   icu.hasScript(c, USCRIPT_KATAKANA) || icu.hasScript(c, USCRIPT_HANGUL);
        default:
            return false;
    }
}

// Where the piece of `text` that begins at `start` ends.
std::size_t PieceEnd(const IcuLibrary& icu, std::u16string_view text, std::size_t start) {
    if (text.size() - start <= kPieceUnits) return text.size();
    const std::size_t from = start + kPieceUnits;
    const std::size_t to = std::min(text.size(), from + kCutSearchUnits);
    for (std::size_t i = from; i < to; ++i) {
        if (icu.IsWhiteSpaceUnit(text[i])) return i;
    }
    for (std::size_t i = from; i < to; ++i) {
        if (!U16_IS_TRAIL(text[i]) && icu.combiningClass(text[i]) == 0) return i;
    }
    return U16_IS_TRAIL(text[from]) ? from + 1 : from;
}

// A word as segmentation finds it: as it is counted, how many Asian
// characters it holds, and where it stands in the text segmented.
using WordSink = std::function<void(std::string_view word, std::int64_t asianCharacters, std::size_t begin,
                                    std::size_t end)>;

class UnicodeWordWalker {
public:
    UnicodeWordWalker(const IcuLibrary& icu, const WordRules& rules, WordSink sink)
        : icu_(icu),
          rules_(rules),
          sink_(std::move(sink)),
          nfc_(Composition(icu)),
          breaks_(nullptr, icu.closeBreaks) {
        UErrorCode status = U_ZERO_ERROR;
        // The root locale's rules: the text's language is not known.
        breaks_.reset(icu_.openBreaks(UBRK_WORD, "", nullptr, 0, &status));
        if (U_FAILURE(status) || breaks_ == nullptr) ThrowMissingData(icu_, status);
    }

    // Positions are counted from `offset`, and hold in the piece when it is
    // composed already.
    void WalkPiece(std::u16string_view piece, std::size_t offset) {
        UErrorCode status = U_ZERO_ERROR;
        std::u16string_view text = piece;
        const auto length = static_cast<int32_t>(piece.size());
        if (icu_.spanQuickCheckYes(nfc_, piece.data(), length, &status) < length) {
            composed_ = Composed(icu_, nfc_, piece, status);
            text = composed_;
        }
        if (U_SUCCESS(status))
            icu_.setBreakText(breaks_.get(), text.data(), static_cast<int32_t>(text.size()), &status);
        if (U_FAILURE(status)) ThrowMissingData(icu_, status);
        UBreakIterator* breaks = breaks_.get();
        for (int32_t start = icu_.firstBreak(breaks), end = icu_.nextBreak(breaks); end != UBRK_DONE;
             start = end, end = icu_.nextBreak(breaks)) {
            WalkSegment(text.data(), start, end, offset);
        }
    }

private:
    // Word segmentation keeps a few characters to their neighbours across
    // white space (a combining mark after a space, for one); every white
    // space separates here.
    void WalkSegment(const char16_t* units, int32_t begin, int32_t end, std::size_t offset) {
        int32_t start = begin;
        for (int32_t i = begin; i < end; ++i) {
            if (icu_.IsWhiteSpaceUnit(units[i])) {
                WalkCandidate(units + start, i - start, offset + std::size_t(start));
                start = i + 1;
            }
        }
        WalkCandidate(units + start, end - start, offset + std::size_t(start));
    }

    void WalkCandidate(const char16_t* units, int32_t length, std::size_t begin) {
        if (length == 0) return;
        bool hasLetter = false;
        bool hasDigit = false;
        bool foldedBeyondAscii = false;
        std::int64_t asian = 0;
        word_.clear();
        for (int32_t i = 0; i < length;) {
            UChar32 c;
            U16_NEXT(units, i, length, c);
            if (U_IS_SURROGATE(c)) c = 0xFFFD;  // unpaired: no character of its own
            if (IsLetterOrIdeograph(icu_, c)) {
                hasLetter = true;
                if (IsAsian(icu_, c)) ++asian;
            } else if (IsDigit(icu_, c)) {
                hasDigit = true;
            }
            if (rules_.ignoreCase) {
                const UChar32 folded = c < 0x80 ? ascii::ToLower(c) : icu_.foldCase(c, U_FOLD_CASE_DEFAULT);
                foldedBeyondAscii = foldedBeyondAscii || (c >= 0x80 && folded != c);
                c = folded;
            }
            AppendUtf8(static_cast<char32_t>(c), word_);
        }
        if (!hasLetter && !(hasDigit && rules_.countNumbers)) return;
        if (foldedBeyondAscii) Recompose();
        sink_(word_, asian, begin, begin + std::size_t(length));
    }

    // Simple case folding does not keep every composed text composed; words
    // are compared composed.
    void Recompose() {
        UErrorCode status = U_ZERO_ERROR;
        const std::u16string folded = Utf8ToUtf16(word_);
        if (icu_.isNormalized(nfc_, folded.data(), static_cast<int32_t>(folded.size()), &status) ||
            U_FAILURE(status))
            return;
        const std::u16string composed = Composed(icu_, nfc_, folded, status);
        if (U_FAILURE(status)) return;
        word_ = Utf16ToUtf8(composed);
    }

    const IcuLibrary& icu_;
    const WordRules& rules_;
    WordSink sink_;
    const UNormalizer2* nfc_;
    std::unique_ptr<UBreakIterator, decltype(IcuLibrary::closeBreaks)> breaks_;
    std::u16string composed_;  // the piece being walked, when it had to be composed
    std::string word_;         // UTF-8, the candidate being read
};

// Segments `text` piece by piece.
void WalkWords(std::u16string_view text, const WordRules& rules, WordSink sink) {
    if (text.empty()) return;
    const IcuLibrary& icu = LoadIcu();
    UnicodeWordWalker walker(icu, rules, std::move(sink));
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = PieceEnd(icu, text, start);
        walker.WalkPiece(text.substr(start, end - start), start);
        start = end;
    }
}

}  // namespace

void AddUnicodeWords(std::u16string_view text, const WordRules& rules, Totals& totals,
                     FrequencyTable& table) {
    WalkWords(text, rules, [&](std::string_view word, std::int64_t asian, std::size_t, std::size_t) {
        table.Add(word);
        totals.asianCharacters += asian;
        if (asian == 0) ++totals.nonAsianWords;
    });
}

std::u16string ComposedText(std::u16string_view text) {
    const IcuLibrary& icu = LoadIcu();
    const UNormalizer2* nfc = Composition(icu);
    std::u16string composed;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = PieceEnd(icu, text, start);
        UErrorCode status = U_ZERO_ERROR;
        composed += Composed(icu, nfc, text.substr(start, end - start), status);
        if (U_FAILURE(status)) ThrowMissingData(icu, status);
        start = end;
    }
    return composed;
}

void ForEachUnicodeWord(
    std::u16string_view composedText, const WordRules& rules,
    const std::function<void(std::string_view word, std::size_t begin, std::size_t end)>& onWord) {
    WalkWords(composedText, rules,
              [&](std::string_view word, std::int64_t, std::size_t begin, std::size_t end) {
                  onWord(word, begin, end);
              });
}

}  // namespace tallyquill
