#include "output/text_export.h"

#include <gtest/gtest.h>

#include <vector>

namespace tallyquill {
namespace {

using Rows = std::vector<std::vector<std::u16string>>;

std::string Export(const Rows& rows, std::size_t columns) {
    std::string bytes;
    WriteTextExport(
        rows.size(), columns, [&](std::size_t row, std::size_t column) { return rows[row][column]; },
        [&](std::string_view piece) { bytes += piece; });
    return bytes;
}

TEST(TextExport, OneCountLayoutIsThirteenBytes) {
    EXPECT_EQ(Export({{u"the", u"12"}, {u"a", u"3"}}, 2), "the\t12\r\na\t3\r\n");
}

TEST(TextExport, SeparateLayoutHasThreeCellsOnOneLineEach) {
    // Separators inside a cell (file names may hold them) would break the
    // row; every other character stays as it is.
    EXPECT_EQ(
        Export({{u"C:\\d e.pptx", u"the", u"2"}, {u" x\t", u"", u"1"}, {u"/a\r\nb\x01.pptx", u"w", u"3"}}, 3),
        "C:\\d e.pptx\tthe\t2\r\n x?\t\t1\r\n/a??b\x01.pptx\tw\t3\r\n");
}

TEST(TextExport, NoRowsIsAnEmptyFile) {
    EXPECT_EQ(Export({}, 2), "");
}

TEST(TextExport, Windows1252WhenEveryCharacterFits) {
    EXPECT_EQ(Export({{u"caf\u00e9 \u20ac\u2019", u"1"}}, 2), "caf\xE9 \x80\x92\t1\r\n");
}

TEST(TextExport, Utf8WithByteOrderMarkWhenACharacterDoesNotFit) {
    // A Greek path would lose its letters in Windows-1252; the whole file
    // switches to UTF-8 instead.
    EXPECT_EQ(Export({{u"/\u03b1\u03b2.pptx", u"caf\u00e9", u"1"}, {u"x", u"y", u"2"}}, 3),
              "\xEF\xBB\xBF/\xCE\xB1\xCE\xB2.pptx\tcaf\xC3\xA9\t1\r\nx\ty\t2\r\n");
}

TEST(TextExport, BytesGoOutRowByRowAsTheyAreProduced) {
    const Rows rows = {{u"a", u"1"}, {u"\u03b2", u"2"}, {u"c", u"3"}};
    std::vector<std::string> pieces;
    WriteTextExport(
        rows.size(), 2, [&](std::size_t row, std::size_t column) { return rows[row][column]; },
        [&](std::string_view piece) { pieces.emplace_back(piece); });
    EXPECT_EQ(pieces, (std::vector<std::string>{"\xEF\xBB\xBF", "a\t1\r\n", "\xCE\xB2\t2\r\n", "c\t3\r\n"}));
}

}  // namespace
}  // namespace tallyquill
