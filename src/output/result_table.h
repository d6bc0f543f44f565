// The results table: the columns each count mode shows, their headers, and
// the text of their cells. The window's results list, the command line and
// the exports all lay out rows through it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "counting/counting_run.h"
#include "output/cell_reader.h"

namespace tallyquill {

enum class ResultField { Filename, Word, Count };

struct ResultColumn {
    ResultField field;
    std::u16string_view header;
};

// Left to right: "Word", "Count" for one count; "Filename", "Word", "Count"
// for separate counts.
std::span<const ResultColumn> ResultColumns(CountMode mode);
std::vector<std::u16string> ResultHeaders(CountMode mode);

// The text of one cell of `row` (UTF-8): `path` for the file name, the
// word, or the count in plain decimal digits.
std::string CellText(const ResultRowView& row, ResultField field, std::string_view path);
// The same text, appended to `out`.
void AppendCellText(const ResultRowView& row, ResultField field, std::string_view path, std::string& out);

// Replaces each TAB, CR and LF in a cell's text by "?", so that lines of
// TAB-separated cells keep their shape whatever a file's name holds.
template <typename Text>
void ReplaceCellSeparators(Text& text) {
    for (auto& c : text) {
        if (c == '\t' || c == '\r' || c == '\n') c = '?';
    }
}

// The cells of a run's rows by position, as its mode lays them out.
CellReader ResultCells(const CountRun& run);

}  // namespace tallyquill
