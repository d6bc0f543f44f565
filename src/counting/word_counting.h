// What is counted in a block of presentation text.
//
// Lengths are UTF-16 code units. Lines are carriage returns. By default,
// tokens are the maximal runs of characters that are neither CR nor space
// (line feeds, tabs, vertical tabs and punctuation stay inside a token); a
// token's word is its ASCII letters joined, lower-cased when letter case is
// ignored; a token without letters is no word. Words in all languages are
// cut by Unicode word boundaries instead (see unicode_words.h), and words as
// PowerPoint's statistics count them by white space (see
// powerpoint_words.h); characters and lines are measured the same way in
// all three.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "counting/frequency_table.h"

namespace tallyquill {

struct Totals {
    std::int64_t words = 0;
    std::int64_t lines = 0;
    std::int64_t charactersWithSpaces = 0;     // every character but CR and LF
    std::int64_t charactersWithoutSpaces = 0;  // ... and but the space (code 32)
    // Counted with words in all languages only, as translation prices are:
    // each Han ideograph, kana and Hangul character once, and every word
    // that holds none of them.
    std::int64_t asianCharacters = 0;
    std::int64_t nonAsianWords = 0;

    Totals& operator+=(const Totals& other);
    bool operator==(const Totals&) const = default;
};

// The ways PowerPoint has counted the words it saves in a file
// (powerpoint_words.h).
enum class PowerPointWords : std::uint8_t {
    No,
    Since2007,       // PowerPoint 2007 and later
    From2002To2003,  // PowerPoint 2002 (XP) and 2003
    Before2002,      // PowerPoint 97 and 2000
};

// What makes a word.
struct WordRules {
    bool ignoreCase = true;
    // Words in every script by Unicode word boundaries, instead of the ASCII
    // letters of each token.
    bool unicodeWords = false;
    // With unicodeWords: numbers ("2024", "3.14") are words too.
    bool countNumbers = false;
    // Instead of either: words as one generation of PowerPoint counts them
    // for the statistics it saves.
    PowerPointWords powerPointWords = PowerPointWords::No;
};

// Measures `text` into `totals` (characters and lines; not words, which are
// counted from the table) and adds each of its words to `table`. Counting
// two texts one after the other gives the same as counting them joined by a
// space.
void CountText(std::u16string_view text, const WordRules& rules, Totals& totals, FrequencyTable& table);

// Counts one presentation's text as it enters a count: followed by one
// space, which is a character with spaces like any other.
void CountPresentationText(std::u16string_view text, const WordRules& rules, Totals& totals,
                           FrequencyTable& table);

// Counts one presentation's text handed over in consecutive pieces (its
// slides' parts), exactly as CountPresentationText counts the pieces joined;
// the default count reads each piece where it is, so the text is never
// copied whole.
void CountPresentationPieces(std::span<const std::u16string_view> pieces, const WordRules& rules,
                             Totals& totals, FrequencyTable& table);

}  // namespace tallyquill
