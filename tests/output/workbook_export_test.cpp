/*
 * Writes result and table workbooks into a temporary folder, reopens each one as a zip archive and
 * parses its shared strings and first sheet with pugixml, so each test can compare cells by their
 * reference ("A1", "B2" …). Export calls WriteResultsWorkbook with a cell reader over the given
 * rows and then ReadBack. ReadBack refills columnWidths_ each time it runs, so a width check is
 * only meaningful after an Export or ReadBack call in the same test. A cell counts as text when
 * its t attribute is "s" and as a number in every other case.
 */
#include "output/workbook_export.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <vector>

#include "extract/zip_archive.h"
#include "support/temp_dir.h"

namespace tallyquill {
namespace {

using Rows = std::vector<std::vector<std::u16string>>;

// A cell read back from the sheet: its text, and whether it is a number.
struct SheetCell {
    // For a text cell this is the shared string it points to; for a number it is the raw text of
    // the cell's v element.
    std::string text;
    bool number = false;
    // The defaulted equality compares both fields, so Number("7") never equals Text("7").
    bool operator==(const SheetCell&) const = default;
};
// Lets gtest print a failed cell as, for example, "number 12" or "text the" instead of raw bytes.
void PrintTo(const SheetCell& c, std::ostream* os) {
    *os << (c.number ? "number " : "text ") << c.text;
}

// Builds the expected value of a shared-string cell.
SheetCell Text(const std::string& text) {
    return {text, false};
}
// Builds the expected value of a numeric cell; the text is compared exactly, so "12.0" would not
// match "12".
SheetCell Number(const std::string& text) {
    return {text, true};
}

class WorkbookExport : public ::testing::Test {
protected:
    // Writes the workbook, unzips it and returns its cells by reference
    // ("A1" ...).
    std::map<std::string, SheetCell> Export(const std::vector<std::u16string>& headers, const Rows& rows) {
        // dir_ belongs to the fixture, and each test gets a new fixture, so every test writes into
        // a fresh folder.
        const auto path = dir_.Path() / "results.xlsx";
        // The reader captures rows by reference, which holds only while this call runs. Headers
        // are given separately and are not counted in rows.size().
        WriteResultsWorkbook(path, rows.size(), headers,
                             [&](std::size_t row, std::size_t column) { return rows[row][column]; });
        return ReadBack(path);
    }
    // The cells of the workbook's first sheet by reference ("A1" ...).
    std::map<std::string, SheetCell> ReadBack(const std::filesystem::path& path) {
        ZipArchive workbook = ZipArchive::OpenFile(path);
        std::vector<std::string> shared;
        // The shared strings part is read only when it exists. Without it, shared stays empty, and
        // any cell marked "s" would make at() throw.
        if (auto strings = workbook.Read("xl/sharedStrings.xml")) {
            pugi::xml_document document;
            document.load_string(strings->c_str());
            // A cell's index into the shared strings is the position of its si item, so pushing
            // the items in document order keeps those indices lined up.
            for (const auto& item : document.child("sst").children("si"))
                shared.push_back(item.child_value("t"));
        }
        pugi::xml_document sheet;
        // Every workbook written here is expected to have a first sheet; Read's result is
        // dereferenced without a check.
        sheet.load_string(workbook.Read("xl/worksheets/sheet1.xml")->c_str());
        std::map<std::string, SheetCell> cells;
        for (const auto& row : sheet.child("worksheet").child("sheetData").children("row")) {
            for (const auto& cell : row.children("c")) {
                const std::string value = cell.child_value("v");
                // A cell with no t attribute yields an empty value, which is not "s", so it is
                // read as a number.
                const bool isShared = std::string(cell.attribute("t").value()) == "s";
                // For a shared-string cell, stoul turns the v text (for example "3") into an index
                // into shared.
                cells[cell.attribute("r").value()] =
                    isShared ? Text(shared.at(std::stoul(value))) : Number(value);
            }
        }
        // Cleared first so that widths from an earlier ReadBack in the same test do not stay
        // behind.
        columnWidths_.clear();
        for (const auto& column : sheet.child("worksheet").child("cols").children("col")) {
            // A col element with no width attribute reads as 0.0.
            columnWidths_.push_back(column.attribute("width").as_double());
        }
        return cells;
    }
    test_support::TempDir dir_;
    std::vector<double> columnWidths_;
};

TEST_F(WorkbookExport, HeaderThenRowsWithCountsAsNumbers) {
    // Headers fill row 1 and the data rows start at row 2. Counts come back as numeric cells and
    // words as shared strings.
    const auto cells = Export({u"Word", u"Count"}, {{u"the", u"12"}, {u"a", u"3"}});
    EXPECT_EQ(cells, (std::map<std::string, SheetCell>{{"A1", Text("Word")},
                                                       {"B1", Text("Count")},
                                                       {"A2", Text("the")},
                                                       {"B2", Number("12")},
                                                       {"A3", Text("a")},
                                                       {"B3", Number("3")}}));
}

TEST_F(WorkbookExport, TextInEveryScriptIsKept) {
    const auto cells =
        Export({u"Word", u"Count"}, {{u"straße", u"2"}, {u"東京", u"1"}, {u"\U00020000", u"3"}});
    EXPECT_EQ(cells.at("A2"), Text("straße"));
    EXPECT_EQ(cells.at("A3"), Text("東京"));
    EXPECT_EQ(cells.at("A4"), Text("\U00020000"));
}

TEST_F(WorkbookExport, EmptyCellsArePackedAndEqualsSignsRemovedAfterTheFirstColumn) {
    // Empty cells are packed to the left, and leading "=" is stripped from the second column on.
    // The first row's word is empty, so "Count" and "5" move into column B. In row 3, "=7" loses
    // its "=" and becomes the number 7. "007" stays text, so its leading zeros are kept.
    const auto cells = Export({u"Filename", u"Word", u"Count"},
                              {{u"=1+1.pptx", u"", u"5"}, {u"b.pptx", u"==", u"=7"}, {u"", u"w", u"007"}});
    EXPECT_EQ(cells, (std::map<std::string, SheetCell>{// no "Word" header: the first row's word is empty
                                                       {"A1", Text("Filename")},
                                                       {"B1", Text("Count")},
                                                       // the first column keeps "=" and is never a formula
                                                       {"A2", Text("=1+1.pptx")},
                                                       {"B2", Number("5")},
                                                       // "==" is not empty: it takes column B,
                                                       // which stays blank
                                                       {"A3", Text("b.pptx")},
                                                       {"C3", Number("7")},
                                                       {"A4", Text("w")},
                                                       {"B4", Text("007")}}));
}

// A table's sheet keeps each cell in its column, empty cells and all, and
// bears the table's name.
TEST_F(WorkbookExport, TableSheetKeepsEveryCellInItsColumn) {
    const auto path = dir_.Path() / "table.xlsx";
    // Unlike the results workbook, a table workbook keeps empty cells in place and keeps a leading
    // "=": B3 is missing and C3 holds "=not read".
    WriteTableWorkbook(
        path,
        {"Statistics", {u"File", u"Words", u"Error"}, {{"a.pptx", "12", ""}, {"b.pptx", "", "=not read"}}});
    EXPECT_EQ(ReadBack(path), (std::map<std::string, SheetCell>{{"A1", Text("File")},
                                                                {"B1", Text("Words")},
                                                                {"C1", Text("Error")},
                                                                {"A2", Text("a.pptx")},
                                                                {"B2", Number("12")},
                                                                {"A3", Text("b.pptx")},
                                                                {"C3", Text("=not read")}}));
    ZipArchive workbook = ZipArchive::OpenFile(path);
    // The table's name becomes the sheet name stored in workbook.xml.
    EXPECT_NE(workbook.Read("xl/workbook.xml")->find("name=\"Statistics\""), std::string::npos);
}

TEST_F(WorkbookExport, ColumnsAreFittedToTheirContents) {
    // The word is 38 characters long, so a column fitted to its content must be wider than 38.
    Export({u"Word", u"Count"}, {{u"a-rather-long-word-in-the-first-column", u"1"}});
    ASSERT_EQ(columnWidths_.size(), 2u);
    EXPECT_GT(columnWidths_[0], 38);
    EXPECT_LT(columnWidths_[1], columnWidths_[0]);
}

TEST_F(WorkbookExport, NoRowsGivesAnEmptySheet) {
    // With no rows, not even the headers are written, so ReadBack returns no cells.
    EXPECT_TRUE(Export({u"Word", u"Count"}, {}).empty());
}

}  // namespace
}  // namespace tallyquill
