// Cutting a text into the pieces between its separators.
#pragma once

#include <string_view>
#include <vector>

namespace tallyquill {

// The pieces of `text` between each `separator`, in order, empty pieces
// included: "a||b" gives "a", "", "b"; "" gives one empty piece. The pieces
// view `text`.
inline std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace tallyquill
