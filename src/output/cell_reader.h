// How the renderers and exporters read the results list: by position, cell
// by cell.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tallyquill {

// The text of cell (row, column), both counted from 0.
using CellReader = std::function<std::u16string(std::size_t row, std::size_t column)>;

}  // namespace tallyquill
