// The results list as a TAB-separated text file.
#pragma once

#include <cstddef>
#include <string>

#include "output/cell_reader.h"

namespace tallyquill {

// One line per row with its first `columns` cells separated by TAB, CR LF
// after every line, no header, cells unchanged. Encoded in Windows-1252 when
// every character has a place in it; otherwise in UTF-8 with a byte-order
// mark, so that no character is lost and spreadsheet programs still read it.
std::string RenderTextExport(std::size_t rows, std::size_t columns, const CellReader& cell);

}  // namespace tallyquill
