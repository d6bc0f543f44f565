// Joining pieces of text into one, with one allocation.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tallyquill {

inline std::u16string Joined(std::span<const std::u16string_view> pieces) {
    std::size_t units = 0;
    for (const std::u16string_view piece : pieces) units += piece.size();
    std::u16string joined;
    joined.reserve(units);
    for (const std::u16string_view piece : pieces) joined += piece;
    return joined;
}

}  // namespace tallyquill
