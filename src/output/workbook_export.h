// The results list as a spreadsheet workbook (.xlsx).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "output/cell_reader.h"

namespace tallyquill {

// A further sheet: a header row, then rows whose cells keep their columns
// (an empty cell stays empty); whole numbers are stored as numbers.
struct WorksheetTable {
    std::string name;
    std::vector<std::u16string> headers;
    std::vector<std::vector<std::string>> rows;  // UTF-8 cells
};

// Writes one sheet to `path` (replacing it only once the workbook is
// complete):
// - row 1: the header of each column whose cell in the first results row is
//   not empty, packed from column A;
// - then one sheet row per results row, its non-empty cells packed from
//   column A; columns after the first lose every "=";
// - cells that are whole numbers are stored as numbers, all others as text
//   (never as formulas);
// - column widths fitted to their contents;
// then one sheet per table of `more`.
// Throws Error when the workbook cannot be written.
void WriteResultsWorkbook(const std::filesystem::path& path, std::size_t rows,
                          const std::vector<std::u16string>& headers, const CellReader& cell,
                          const std::vector<WorksheetTable>& more = {});

// Writes `table` as the one sheet of a workbook at `path`, each cell in its
// own column, replacing the file only once the workbook is complete. Throws
// Error when the workbook cannot be written.
void WriteTableWorkbook(const std::filesystem::path& path, const WorksheetTable& table);

}  // namespace tallyquill
