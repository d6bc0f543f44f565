/*
 * These tests check RenderAlignedText, which pulls each cell through a row-and-column callback and
 * writes rows as lines ending in CR LF. Cells are joined by tabs, and every cell but the last is
 * padded with spaces to the widest cell of its column, counted in UTF-16 code units. Spaces that
 * end a line's last cell are dropped.
 */
#include "output/aligned_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyquill {
namespace {

using Table = std::vector<std::vector<std::u16string>>;

std::u16string Render(const Table& table) {
    // The column count is taken from the first row, so every row must have at least that many
    // cells.
    const std::size_t columns = table.empty() ? 0 : table.front().size();
    return RenderAlignedText(table.size(), columns,
                             [&](std::size_t row, std::size_t column) { return table[row][column]; });
}

TEST(AlignedText, PadsEveryCellButTheLastToItsColumnWidth) {
    // Column 0 is 3 wide because of "the", so "a" gets two spaces; the last column is not padded.
    EXPECT_EQ(Render({{u"the", u"12"}, {u"a", u"3"}}), u"the\t12\r\na  \t3\r\n");
}

TEST(AlignedText, SeparateCountsLayoutAlignsTwoColumns) {
    EXPECT_EQ(Render({{u"/p/fox.pptx", u"the", u"3"}, {u"/p/a.pptx", u"brown", u"12"}}),
              u"/p/fox.pptx\tthe  \t3\r\n"
              u"/p/a.pptx  \tbrown\t12\r\n");
}

TEST(AlignedText, NothingToRenderGivesAnEmptyText) {
    EXPECT_EQ(Render({}), u"");
    EXPECT_EQ(RenderAlignedText(3, 0, [](std::size_t, std::size_t) { return std::u16string(u"x"); }), u"");
}

TEST(AlignedText, OneColumnLinesHaveNoTabAndNoTrailingSpaces) {
    EXPECT_EQ(Render({{u"word"}, {u"a"}, {u"b  "}}), u"word\r\na\r\nb\r\n");
}

TEST(AlignedText, SpacesAtACellsEndSurviveOnlyBeforeAnotherCell) {
    // "ab " sets column 0 to 3 wide and keeps its space, while "x  " ends its line and loses both
    // spaces.
    EXPECT_EQ(Render({{u"ab ", u"x  "}, {u"a", u"y"}}), u"ab \tx\r\na  \ty\r\n");
}

TEST(AlignedText, EmptyLastCellLeavesTheTabBeforeTheLineEnd) {
    // "word" makes column 0 four wide, so "a" gets three spaces, and an empty last cell leaves the
    // tab just before CR LF.
    EXPECT_EQ(Render({{u"word", u""}, {u"a", u"1"}}), u"word\t\r\na   \t1\r\n");
}

TEST(AlignedText, WidthsCountUtf16CodeUnits) {
    // U+1F600 takes two code units, so the column is two wide.
    EXPECT_EQ(Render({{u"\U0001F600", u"1"}, {u"\u00e9", u"2"}}), u"\U0001F600\t1\r\n\u00e9 \t2\r\n");
}

}  // namespace
}  // namespace tallyquill
