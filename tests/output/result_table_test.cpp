// The results table: columns, headers and cells of both count modes.
#include "output/result_table.h"

#include <gtest/gtest.h>

#include "output/aligned_text.h"
#include "output/text_export.h"

namespace tallyquill {
namespace {

CountRun RunOf(CountMode mode) {
    CountRun run;
    run.options.mode = mode;
    run.files = {{"/talks/a.pptx", std::nullopt, {}}, {"/talks/caf\xC3\xA9.pptx", std::nullopt, {}}};
    run.rows = {{0, "quill", 1}, {1, "the", 1234567890123}};
    return run;
}

std::vector<std::vector<std::u16string>> CellsOf(const CountRun& run) {
    const CellReader cell = ResultCells(run);
    std::vector<std::vector<std::u16string>> cells;
    for (std::size_t r = 0; r < run.rows.size(); ++r) {
        cells.emplace_back();
        for (std::size_t c = 0; c <= ResultColumns(run.options.mode).size(); ++c)
            cells.back().push_back(cell(r, c));
    }
    return cells;
}

TEST(ResultTable, OneCountShowsWordAndCount) {
    const CountRun run = RunOf(CountMode::OneCount);
    EXPECT_EQ(ResultHeaders(CountMode::OneCount), (std::vector<std::u16string>{u"Word", u"Count"}));
    // The cell past the last column is empty.
    EXPECT_EQ(CellsOf(run), (std::vector<std::vector<std::u16string>>{{u"quill", u"1", u""},
                                                                      {u"the", u"1234567890123", u""}}));
}

TEST(ResultTable, SeparateCountsShowTheFileFirst) {
    const CountRun run = RunOf(CountMode::SeparateCounts);
    EXPECT_EQ(ResultHeaders(CountMode::SeparateCounts),
              (std::vector<std::u16string>{u"Filename", u"Word", u"Count"}));
    EXPECT_EQ(CellsOf(run), (std::vector<std::vector<std::u16string>>{
                                {u"/talks/a.pptx", u"quill", u"1", u""},
                                {u"/talks/caf\u00E9.pptx", u"the", u"1234567890123", u""}}));
    EXPECT_EQ(CellText(run.rows[1].View(), ResultField::Filename, run.files[1].path),
              "/talks/caf\xC3\xA9.pptx");
}

// Words in all languages are UTF-8 in the run and whole UTF-16 text in every
// cell: the clipboard text pads by UTF-16 units, the text file falls back to
// UTF-8.
TEST(ResultTable, WordsInEveryScriptReachTheRenderingsIntact) {
    CountRun run;
    run.files = {{"/talks/a.pptx", std::nullopt, {}}};
    run.rows = {{0, "straße", 2}, {0, "東京", 1}, {0, "\U00020000", 3}};
    EXPECT_EQ(CellsOf(run), (std::vector<std::vector<std::u16string>>{
                                {u"straße", u"2", u""}, {u"東京", u"1", u""}, {u"\U00020000", u"3", u""}}));
    EXPECT_EQ(RenderAlignedText(3, 2, ResultCells(run)),
              u"straße\t2\r\n東京    \t1\r\n\U00020000    \t3\r\n");
    std::string textFile;
    WriteTextExport(3, 2, ResultCells(run), [&](std::string_view piece) { textFile += piece; });
    EXPECT_EQ(textFile,
              "\xEF\xBB\xBF"
              "straße\t2\r\n東京\t1\r\n\U00020000\t3\r\n");
}

}  // namespace
}  // namespace tallyquill
