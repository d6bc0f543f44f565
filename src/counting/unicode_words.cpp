#include "counting/unicode_words.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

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

[[noreturn]] void ThrowMissingData(UErrorCode status) {
    throw Error(ErrorKind::Other, std::string("Words in all languages cannot be counted: the Unicode data "
                                              "for word boundaries cannot be loaded (") +
                                      u_errorName(status) + ").");
}

bool IsWhiteSpace(char16_t unit) {
    if (unit < 0x80) return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
    return u_isUWhiteSpace(unit);  // every White_Space character is in the BMP
}

bool IsLetterOrIdeograph(UChar32 c) {
    if (c < 0x80) return ascii::IsLetter(c);
    return u_isalpha(c) || u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC);
}

bool IsDigit(UChar32 c) {
    if (c < 0x80) return c >= '0' && c <= '9';
    return u_isdigit(c);
}

// Han ideographs, kana and Hangul: the characters that word processors
// count one by one in East Asian text.
bool IsAsian(UChar32 c) {
    if (c < 0x1100) return false;  // Hangul Jamo come first
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(c, &status)) {
        case USCRIPT_HAN:
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA:
        case USCRIPT_HANGUL:
            return true;
        case USCRIPT_COMMON:  // the prolonged sound mark "ー", for one
        case USCRIPT_INHERITED:
            return uscript_hasScript(c, USCRIPT_HAN) || uscript_hasScript(c, USCRIPT_HIRAGANA) ||
                   uscript_hasScript(c, USCRIPT_KATAKANA) || uscript_hasScript(c, USCRIPT_HANGUL);
        default:
            return false;
    }
}

// Where the piece of `text` that begins at `start` ends.
std::size_t PieceEnd(std::u16string_view text, std::size_t start) {
    if (text.size() - start <= kPieceUnits) return text.size();
    const std::size_t from = start + kPieceUnits;
    const std::size_t to = std::min(text.size(), from + kCutSearchUnits);
    for (std::size_t i = from; i < to; ++i) {
        if (IsWhiteSpace(text[i])) return i;
    }
    for (std::size_t i = from; i < to; ++i) {
        if (!U16_IS_TRAIL(text[i]) && u_getCombiningClass(text[i]) == 0) return i;
    }
    return U16_IS_TRAIL(text[from]) ? from + 1 : from;
}

// A word as segmentation finds it: as it is counted, how many Asian
// characters it holds, and where it stands in the text segmented.
using WordSink = std::function<void(std::string_view word, std::int64_t asianCharacters, std::size_t begin,
                                    std::size_t end)>;

class UnicodeWordWalker {
public:
    UnicodeWordWalker(const WordRules& rules, WordSink sink) : rules_(rules), sink_(std::move(sink)) {
        UErrorCode status = U_ZERO_ERROR;
        nfc_ = icu::Normalizer2::getNFCInstance(status);
        breaks_.reset(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || nfc_ == nullptr || breaks_ == nullptr) ThrowMissingData(status);
    }

    // Positions are counted from `offset`, and hold in the piece when it is
    // composed already.
    void WalkPiece(std::u16string_view piece, std::size_t offset) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString given(false, piece.data(), static_cast<int32_t>(piece.size()));
        icu::UnicodeString composed;
        const icu::UnicodeString* text = &given;
        if (nfc_->spanQuickCheckYes(given, status) < given.length()) {
            composed = nfc_->normalize(given, status);
            text = &composed;
        }
        if (U_FAILURE(status)) ThrowMissingData(status);
        breaks_->setText(*text);
        const char16_t* units = text->getBuffer();
        for (int32_t start = breaks_->first(), end = breaks_->next(); end != icu::BreakIterator::DONE;
             start = end, end = breaks_->next()) {
            WalkSegment(units, start, end, offset);
        }
    }

private:
    // Word segmentation keeps a few characters to their neighbours across
    // white space (a combining mark after a space, for one); every white
    // space separates here.
    void WalkSegment(const char16_t* units, int32_t begin, int32_t end, std::size_t offset) {
        int32_t start = begin;
        for (int32_t i = begin; i < end; ++i) {
            if (IsWhiteSpace(units[i])) {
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
            if (IsLetterOrIdeograph(c)) {
                hasLetter = true;
                if (IsAsian(c)) ++asian;
            } else if (IsDigit(c)) {
                hasDigit = true;
            }
            if (rules_.ignoreCase) {
                const UChar32 folded = c < 0x80 ? ascii::ToLower(c) : u_foldCase(c, U_FOLD_CASE_DEFAULT);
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
        const icu::UnicodeString folded = icu::UnicodeString::fromUTF8(word_);
        if (nfc_->isNormalized(folded, status) || U_FAILURE(status)) return;
        const icu::UnicodeString composed = nfc_->normalize(folded, status);
        if (U_FAILURE(status)) return;
        word_.clear();
        composed.toUTF8String(word_);
    }

    const WordRules& rules_;
    WordSink sink_;
    const icu::Normalizer2* nfc_ = nullptr;
    std::unique_ptr<icu::BreakIterator> breaks_;
    std::string word_;  // UTF-8, the candidate being read
};

// Segments `text` piece by piece.
void WalkWords(std::u16string_view text, const WordRules& rules, WordSink sink) {
    if (text.empty()) return;
    UnicodeWordWalker walker(rules, std::move(sink));
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = PieceEnd(text, start);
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
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || nfc == nullptr) ThrowMissingData(status);
    std::u16string composed;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = PieceEnd(text, start);
        const icu::UnicodeString piece(false, text.data() + start, static_cast<int32_t>(end - start));
        const icu::UnicodeString normalized = nfc->normalize(piece, status);
        if (U_FAILURE(status)) ThrowMissingData(status);
        composed.append(normalized.getBuffer(), std::size_t(normalized.length()));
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
