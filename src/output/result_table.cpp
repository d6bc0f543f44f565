/*
 * Gives each count mode its fixed column layout and turns one result row into the text of any of
 * its cells. AppendCellText does the work; CellText wraps it in a new string, and ResultCells
 * builds a reader that looks up a run's row and file path and converts the cell to UTF-16. The
 * spans that ResultColumns returns point into arrays that live for the whole program.
 */
#include "output/result_table.h"

#include <charconv>
#include <iterator>

#include "unicode.h"

namespace tallyquill {
namespace {

constexpr ResultColumn kOneCountColumns[] = {
    {ResultField::Word, u"Word"},
    {ResultField::Count, u"Count"},
};
constexpr ResultColumn kSeparateCountColumns[] = {
    {ResultField::Filename, u"Filename"},
    {ResultField::Word, u"Word"},
    {ResultField::Count, u"Count"},
};

}  // namespace

std::span<const ResultColumn> ResultColumns(CountMode mode) {
    // Any mode other than SeparateCounts gets the two-column layout.
    if (mode == CountMode::SeparateCounts) return kSeparateCountColumns;
    return kOneCountColumns;
}

std::vector<std::u16string> ResultHeaders(CountMode mode) {
    std::vector<std::u16string> headers;
    for (const ResultColumn& column : ResultColumns(mode)) headers.emplace_back(column.header);
    return headers;
}

void AppendCellText(const ResultRowView& row, ResultField field, std::string_view path, std::string& out) {
    switch (field) {
        case ResultField::Filename:
            out += path;
            return;
        case ResultField::Word:
            out += row.word;
            return;
        case ResultField::Count:
            break;
    }
    // to_chars writes no terminator; only the characters up to the returned end are appended, so a
    // count of 1234 adds exactly "1234".
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), row.count).ptr;
    out.append(digits, end);
}

std::string CellText(const ResultRowView& row, ResultField field, std::string_view path) {
    std::string text;
    AppendCellText(row, field, path, text);
    return text;
}

CellReader ResultCells(const CountRun& run) {
    const std::span<const ResultColumn> columns = ResultColumns(run.options.mode);
    // The reader keeps a reference to `run`, so the run must outlive it. A column past the mode's
    // layout gives an empty cell, so callers may ask for more columns than the mode has; the row
    // index is not checked.
    return [&run, columns](std::size_t row, std::size_t column) -> std::u16string {
        if (column >= columns.size()) return {};
        const ResultRow& result = run.rows[row];
        // The row's file index picks the path from the run's files; the UTF-8 cell text is then
        // converted to UTF-16.
        return Utf8ToUtf16(CellText(result.View(), columns[column].field, run.files[result.file].path));
    };
}

}  // namespace tallyquill
