// The results list as a TAB-separated text file.
#pragma once

#include <cstddef>
#include <filesystem>

#include "output/cell_reader.h"
#include "output/file_replacement.h"

namespace tallyquill {

// One line per row with its first `columns` cells separated by TAB, CR LF
// after every line, no header. A TAB, CR or LF inside a cell (only a file
// name can hold one) is written as "?", so that every row stays one line of
// the same number of cells. Encoded in Windows-1252 when every character has
// a place in it; otherwise in UTF-8 with a byte-order mark, so that no
// character is lost and spreadsheet programs still read it. The bytes go to
// `write` row by row as they are produced; the cells are read twice (once to
// choose the encoding).
void WriteTextExport(std::size_t rows, std::size_t columns, const CellReader& cell, const ByteSink& write);

// WriteTextExport into the file `path`, which is replaced only once the new
// content is complete. Throws Error when the file cannot be saved.
void SaveTextExport(const std::filesystem::path& path, std::size_t rows, std::size_t columns,
                    const CellReader& cell);

}  // namespace tallyquill
