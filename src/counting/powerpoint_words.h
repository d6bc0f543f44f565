// Words as PowerPoint counts them for the statistics it saves in a file
// (File > Info > Properties: Words), as measured over files it saved.
//
// Every white space character separates words (the soft line break, VT,
// too); since PowerPoint 2007 except the no-break spaces, which hold their
// neighbours together.
// Letters, digits and their marks are word characters, everything else is
// punctuation. Each run between separators is one word, punctuation inside
// it or not ("2024", "e-mail", "Go/NoGo", "don't"), except that
// - PowerPoint 2007 and later count the punctuation at either end of a run
//   as a word of its own: "fun," is two words, "(dieje)" three, and a run of
//   punctuation alone ("!!", "--") one;
// - PowerPoint 2002 and 2003 count no run without a letter or digit: "--" is
//   no word, "fun," one, which goes into the table as "fun"; and they count
//   each ideograph as a word of its own (Tokyo in its two ideographs is two);
// - PowerPoint 97 and 2000 count as 2002 does, but first cut each run at
//   every punctuation character except the apostrophes (' and U+2019):
//   "e-mail", "3.14" and "Go/NoGo" are two words each, "don't" one.
// Ignoring letter case folds by Unicode's simple case folding.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "counting/frequency_table.h"
#include "counting/word_counting.h"

namespace tallyquill {

// Told each word (UTF-8, case folded when case is ignored) and the code
// units [begin, end) of `text` it was cut from.
using PowerPointWordVisitor = std::function<void(std::string_view word, std::size_t begin, std::size_t end)>;

// Hands the words of `text` to `visit`, in order.
void ForEachPowerPointWord(std::u16string_view text, const WordRules& rules,
                           const PowerPointWordVisitor& visit);

// Adds the words of `text` to `table`.
void AddPowerPointWords(std::u16string_view text, const WordRules& rules, FrequencyTable& table);

}  // namespace tallyquill
