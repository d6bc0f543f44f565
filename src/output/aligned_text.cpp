/*
 * Renders a table as text, with columns padded to equal width and separated by TABs.
 */
#include "output/aligned_text.h"

#include <algorithm>
#include <vector>

namespace tallyquill {
namespace {

// Calls the reader for every cell, and rendering calls it again, so each cell is read twice.
std::vector<std::size_t> ColumnWidths(std::size_t rows, std::size_t columns, const CellReader& cell) {
    std::vector<std::size_t> widths(columns, 0);
    for (std::size_t c = 0; c < columns; ++c) {
        for (std::size_t r = 0; r < rows; ++r) widths[c] = std::max(widths[c], cell(r, c).size());
    }
    return widths;
}

void DropTrailingSpaces(std::u16string& text) {
    while (!text.empty() && text.back() == u' ') text.pop_back();
}

}  // namespace

std::u16string RenderAlignedText(std::size_t rows, std::size_t columns, const CellReader& cell) {
    std::u16string text;
    if (rows == 0 || columns == 0) return text;
    const std::vector<std::size_t> widths = ColumnWidths(rows, columns, cell);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            const std::u16string cellText = cell(r, c);
            text += cellText;
            // Example: a widths[c] of 5 and the text "ab" give "ab" plus three spaces. The test
            // keeps the subtraction from wrapping if a second read returns a longer text.
            if (widths[c] >= cellText.size()) text.append(widths[c] - cellText.size(), u' ');
            text += u'\t';
        }
        text.pop_back();  // the TAB after the last cell
        DropTrailingSpaces(text);
        text += u"\r\n";
    }
    return text;
}

}  // namespace tallyquill
