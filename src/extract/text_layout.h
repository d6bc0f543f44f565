// The layout of presentation text shared by every reader, as PowerPoint's
// object model yields it: each text frame's text and each non-empty table
// cell's text is followed by CR LF; paragraphs inside one are separated by CR
// and soft line breaks are VT.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "extract/limits.h"
#include "extract/reader_errors.h"

namespace tallyquill::text_layout {

inline constexpr char16_t kParagraphSeparator = u'\r';
inline constexpr char16_t kLineBreak = u'\v';
inline constexpr std::u16string_view kPieceEnd = u"\r\n";

// Refuses to let the text grow beyond the limit. Checked before every
// append: shapes may share one stored text, so the text is not bounded by the
// file size, and a copy made first would cost the memory the limit saves.
inline void CheckRoomFor(const std::u16string& text, std::size_t added) {
    if (added > limits::kMaxPresentationText - std::min(text.size(), limits::kMaxPresentationText))
        ThrowTooLarge(TooLarge::Text);
}

// Refuses a presentation whose text has grown beyond the limit, for a reader
// that appends a piece's text in parts, each bounded by the file.
inline void CheckTextSize(const std::u16string& text) {
    if (text.size() > limits::kMaxPresentationText) ThrowTooLarge(TooLarge::Text);
}

// A shape with a text frame: its text, even when empty, then CR LF.
inline void AppendTextFrame(std::u16string& out, std::u16string_view frameText) {
    CheckRoomFor(out, frameText.size() + kPieceEnd.size());
    out.append(frameText);
    out.append(kPieceEnd);
}

// A table cell: its text then CR LF, and nothing at all for an empty cell.
inline void AppendTableCell(std::u16string& out, std::u16string_view cellText) {
    if (cellText.empty()) return;
    CheckRoomFor(out, cellText.size() + kPieceEnd.size());
    out.append(cellText);
    out.append(kPieceEnd);
}

// A non-empty cell of a table, and the column it is in.
struct TableCell {
    std::size_t column = 0;
    std::u16string text;
};

// A table's cells column by column: every row's cell of column 1, then of
// column 2 ..., given `cells` row by row. The grid declares how many columns
// there are (without one, the widest row does); cells beyond it are not
// shown.
inline void AppendTableByColumn(const std::vector<TableCell>& cells, std::size_t gridColumns,
                                std::size_t widestRow, std::u16string& out) {
    const std::size_t columns = gridColumns != 0 ? std::min(gridColumns, widestRow) : widestRow;
    // A stable counting sort by column keeps the rows in order within each.
    std::vector<std::size_t> columnStart(columns + 1, 0);
    for (const TableCell& cell : cells) {
        if (cell.column < columns) ++columnStart[cell.column + 1];
    }
    for (std::size_t column = 0; column < columns; ++column) columnStart[column + 1] += columnStart[column];
    std::vector<const TableCell*> byColumn(columnStart[columns]);
    for (const TableCell& cell : cells) {
        if (cell.column < columns) byColumn[columnStart[cell.column]++] = &cell;
    }
    for (const TableCell* cell : byColumn) AppendTableCell(out, cell->text);
}

}  // namespace tallyquill::text_layout
