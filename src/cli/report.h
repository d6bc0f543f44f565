// How tallyquill-count prints a counting run.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "counting/counting_run.h"
#include "output/cell_reader.h"

namespace tallyquill {

// Rows as TAB-separated lines (word, count; or path, word, count) on `rows`;
// one line per unreadable file, then the four totals, on `notes`.
void WriteTextReport(const CountRun& run, std::ostream& rows, std::ostream& notes);

// The whole run as one JSON object.
void WriteJsonReport(const CountRun& run, std::ostream& out);

// The rows of a run as the window's results list shows them: word, count; or
// path, word, count; with the headers of those columns.
std::vector<std::u16string> ResultHeaders(CountMode mode);
CellReader ResultCells(const CountRun& run);

// `text` (UTF-8) as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

}  // namespace tallyquill
