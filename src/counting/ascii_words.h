// The default word rule: tokens are the maximal runs of characters that are
// neither CR nor space (line feeds, tabs, vertical tabs and punctuation stay
// inside a token); a token's word is its ASCII letters joined, lower-cased
// when letter case is ignored; a token without letters is no word.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/ascii.h"

namespace tallyquill {

// Calls `onWord(word, begin, end)` for each word of `text` in order: `word`
// as it is counted, [begin, end) its token in `text`. The counting run has a
// faster scanner of its own (word_counting.cpp) that finds no positions.
template <typename OnWord>
void ForEachAsciiWord(std::u16string_view text, bool ignoreCase, OnWord&& onWord) {
    std::string word;  // the letters of the current token so far
    std::size_t begin = 0;
    const auto endToken = [&](std::size_t end) {
        if (!word.empty()) {
            onWord(std::string_view(word), begin, end);
            word.clear();
        }
        begin = end + 1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u' ') {
            endToken(i);
        } else if (ascii::IsLetter(c)) {
            word.push_back(static_cast<char>(ignoreCase ? ascii::ToLower(c) : c));
        }
    }
    endToken(text.size());
}

}  // namespace tallyquill
