// Readable failure messages for the core's value types.
#pragma once

#include <ostream>

#include "counting/frequency_table.h"
#include "counting/word_counting.h"

namespace tallyquill {

// GoogleTest finds PrintTo by argument-dependent lookup in namespace tallyquill, so failing
// comparisons of Totals show every field by name.
inline void PrintTo(const Totals& t, std::ostream* os) {
    *os << "{words " << t.words << ", lines " << t.lines << ", chars " << t.charactersWithSpaces
        << ", chars without spaces " << t.charactersWithoutSpaces << ", asian chars " << t.asianCharacters
        << ", non-asian words " << t.nonAsianWords << "}";
}

// The word is printed in quotes so leading or trailing spaces stay visible.
inline void PrintTo(const WordCount& w, std::ostream* os) {
    *os << "{\"" << w.word << "\", " << w.count << "}";
}

}  // namespace tallyquill
