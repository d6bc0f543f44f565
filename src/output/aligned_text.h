// The results list as plain text with aligned columns: the form in which it
// goes to the clipboard.
#pragma once

#include <cstddef>
#include <string>

#include "output/cell_reader.h"

namespace tallyquill {

// One line per row, in order, each ended by CR LF. The cells of a line are
// separated by one TAB; every cell but the last is padded on the right with
// spaces to the longest cell of its column (lengths in UTF-16 code units,
// header texts take no part). Spaces at the end of a line are dropped, so
// the last cell is never padded. No rows, or no columns, give an empty text.
std::u16string RenderAlignedText(std::size_t rows, std::size_t columns, const CellReader& cell);

}  // namespace tallyquill
