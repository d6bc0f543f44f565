// Words in all languages: Unicode word segmentation (UAX #29, with ICU's
// dictionaries for Chinese, Japanese, Thai, Lao, Khmer and Burmese).
//
// The text is compared in its composed form (NFC), so composed and
// decomposed spellings are one word. Every white space character separates.
// A word is a segment holding a letter or an ideograph, kept with its
// accents; a segment of digits ("2024", "3.14", "1,000") is a number, a word
// only when numbers are counted. Ignoring letter case folds by Unicode's
// simple case folding: "Straße" and "STRAẞE" are "straße", "ΛΌΓΟΣ" and
// "λόγος" are "λόγοσ".
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "counting/frequency_table.h"
#include "counting/word_counting.h"

namespace tallyquill {

// Adds the words of `text` to `table`, and its Asian characters and
// non-Asian words to `totals`. Throws Error when the Unicode data that
// segmentation needs cannot be loaded.
void AddUnicodeWords(std::u16string_view text, const WordRules& rules, Totals& totals, FrequencyTable& table);

// `text` in the composed form (NFC) that its words are read in. Throws Error
// when the Unicode data for it cannot be loaded.
std::u16string ComposedText(std::u16string_view text);

// Calls `onWord(word, begin, end)` for each word of `composedText` in order,
// as AddUnicodeWords counts it: `word` as it is counted, [begin, end) where
// it stands. Positions hold only in composed text (ComposedText); in other
// text they are those of its composed form.
void ForEachUnicodeWord(
    std::u16string_view composedText, const WordRules& rules,
    const std::function<void(std::string_view word, std::size_t begin, std::size_t end)>& onWord);

}  // namespace tallyquill
