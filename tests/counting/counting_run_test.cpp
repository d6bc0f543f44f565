/*
 * Tests RunCount on presentation files built in a temporary directory. They check the merged and
 * the per-file results, the totals, how unreadable files are recorded, that results do not depend
 * on the thread count, and the hooks for rows, progress, unreadable files, stopping and failure.
 * The fixture's Deck writes a one-slide deck and returns its path. RowsOf flattens a run's rows
 * into comparable (path, word, count) triples, so runs made with different options can be checked
 * against each other.
 */
#include "counting/counting_run.h"

#include <gtest/gtest.h>

#include "support/printers.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <stop_token>

#include "support/package_builder.h"
#include "support/temp_dir.h"

namespace tallyquill {
namespace {

using test_support::PackageBuilder;
using test_support::TempDir;
using test_support::TextRun;
using test_support::TextShape;

// One result row as compared by the tests; path stays empty for OneCount runs.
struct Row {
    std::string path, word;
    std::int64_t count;
    bool operator==(const Row&) const = default;
};

std::vector<Row> RowsOf(const CountRun& run) {
    std::vector<Row> rows;
    for (const ResultRow& row : run.rows) {
        // In OneCount every row carries file index 0, even when file 0 was unreadable (see the
        // check in the unreadable-file test), so a path would mean nothing there and only word and
        // count are compared.
        rows.push_back({run.options.mode == CountMode::SeparateCounts ? run.files[row.file].path : "",
                        row.word, row.count});
    }
    return rows;
}

class CountingRun : public ::testing::Test {
protected:
    // One presentation holding one text box with `text`.
    std::string Deck(const std::string& name, const std::string& text) {
        return dir_.Write(name, PackageBuilder().AddSlide(TextShape({TextRun(text)})).Build()).string();
    }
    TempDir dir_;
};

TEST_F(CountingRun, OneCountJoinsAllFiles) {
    const std::vector<std::string> paths{Deck("a.pptx", "The cat"), Deck("b.pptx", "the dog the end")};
    const CountRun run = RunCount(paths, {CountMode::OneCount, true, 0, {}});
    EXPECT_EQ(RowsOf(run),
              (std::vector<Row>{{"", "cat", 1}, {"", "dog", 1}, {"", "end", 1}, {"", "the", 3}}));
    // Each file's text is "...\r\n" and is followed by one joining space.
    EXPECT_EQ(run.totals, (Totals{6, 2, 7 + 1 + 15 + 1, 6 + 12}));
    EXPECT_TRUE(run.files[0].WasRead() && run.files[1].WasRead());
}

TEST_F(CountingRun, SeparateCountsGiveOneBlockPerFileInListOrder) {
    // The files are named b then a, so the blocks follow list order, not names; within a block
    // alpha (1) comes before zeta (2).
    const std::vector<std::string> paths{Deck("b.pptx", "zeta alpha zeta"), Deck("a.pptx", "alpha")};
    const CountRun run = RunCount(paths, {CountMode::SeparateCounts, true, 0, {}});
    EXPECT_EQ(RowsOf(run),
              (std::vector<Row>{{paths[0], "alpha", 1}, {paths[0], "zeta", 2}, {paths[1], "alpha", 1}}));
    // The word total still spans all blocks: 3 words plus 1.
    EXPECT_EQ(run.totals.words, 4);
}

TEST_F(CountingRun, UnreadableFileIsRecordedAndContributesNothing) {
    // Never written, so it is reported as NotFound.
    const std::string missing = (dir_.Path() / "gone.pptx").string();
    // Exists but holds plain text rather than a package, so it is reported as NotAPresentation.
    const std::string notADeck = dir_.Write("notes.pptx", "just some text").string();
    const std::vector<std::string> paths{missing, Deck("ok.pptx", "word"), notADeck};
    for (const CountMode mode : {CountMode::OneCount, CountMode::SeparateCounts}) {
        const CountRun run = RunCount(paths, {mode, true, 0, {}});
        ASSERT_FALSE(run.files[0].WasRead());
        EXPECT_STREQ(run.files[0].error->what(), "The file does not exist.");
        EXPECT_EQ(run.files[0].error->kind(), ErrorKind::NotFound);
        EXPECT_TRUE(run.files[1].WasRead());
        ASSERT_FALSE(run.files[2].WasRead());
        EXPECT_EQ(run.files[2].error->kind(), ErrorKind::NotAPresentation);
        ASSERT_EQ(run.rows.size(), 1u);
        // The only row comes from "ok.pptx", which is index 1 in the list; OneCount still labels
        // it 0.
        EXPECT_EQ(run.rows[0].file, mode == CountMode::OneCount ? 0u : 1u);
        // Only "word" is counted: 4 characters, plus 1 for its file, and 4 without spaces.
        EXPECT_EQ(run.totals, (Totals{1, 1, 4 + 1, 4}));
    }
}

// Each file keeps its own figures, whichever the mode; they add up to the
// run's totals.
TEST_F(CountingRun, EachFileKeepsItsOwnTotals) {
    const std::vector<std::string> paths{Deck("a.pptx", "Grüße aus 東京"),
                                         (dir_.Path() / "gone.pptx").string(), Deck("b.pptx", "the end")};
    for (const CountMode mode : {CountMode::OneCount, CountMode::SeparateCounts}) {
        CountOptions options{mode, true, 0, {}};
        options.unicodeWords = true;
        const CountRun run = RunCount(paths, options);
        EXPECT_EQ(run.files[0].totals, (Totals{3, 1, 13, 10, 2, 2}));
        // A file that could not be read keeps all-zero totals.
        EXPECT_EQ(run.files[1].totals, Totals{});
        EXPECT_EQ(run.files[2].totals, (Totals{2, 1, 8, 6, 0, 2}));
        Totals sum = run.files[0].totals;
        sum += run.files[2].totals;
        EXPECT_EQ(run.totals, sum);
    }
    // The default count: "Gre", "aus", "the", "end"; no Asian figures.
    const CountRun ascii = RunCount(paths, {});
    EXPECT_EQ(ascii.files[0].totals, (Totals{2, 1, 13, 10}));
    EXPECT_EQ(ascii.totals, (Totals{4, 2, 21, 16}));
}

TEST_F(CountingRun, TextWithoutLettersCountsCharactersButNoWords) {
    const CountRun run = RunCount({Deck("n.pptx", "2021 -- 42")}, {});
    EXPECT_TRUE(run.rows.empty());
    // "2021 -- 42" has 10 characters, giving 10 + 1 = 11, and 8 without spaces; with no letters
    // there are no words and no rows.
    EXPECT_EQ(run.totals, (Totals{0, 1, 11, 8}));
}

TEST_F(CountingRun, EmptyListCountsNothing) {
    const CountRun run = RunCount({}, {});
    EXPECT_TRUE(run.rows.empty());
    EXPECT_EQ(run.totals, Totals{});
}

TEST_F(CountingRun, ResultDoesNotDependOnThreadCount) {
    // Many more files than may wait for their turn, of different sizes so that
    // they finish out of order, each with words of its own beside shared ones.
    std::vector<std::string> paths;
    for (int i = 0; i < 60; ++i) {
        // Example: i = 5 gives "common wx" followed by (5 % 7) * 40 = 200 copies of "ownffffffq".
        std::string text = "common w" + std::string(i % 5 + 1, 'x');
        for (int w = 0; w < (i % 7) * 40; ++w) text += " own" + std::string(i % 9 + 1, 'a' + i % 26) + "q";
        paths.push_back(Deck("d" + std::to_string(i) + ".pptx", text));
        // Missing paths follow d5, d22, d39 and d56, so unreadable entries are mixed in at
        // different places.
        if (i % 17 == 5) paths.push_back((dir_.Path() / ("missing" + std::to_string(i))).string());
    }
    for (const CountMode mode : {CountMode::OneCount, CountMode::SeparateCounts}) {
        // A single-thread run serves as the reference the 4- and 8-thread runs must match row for
        // row and file for file.
        const CountRun single = RunCount(paths, {mode, true, 1, {}});
        for (const unsigned threads : {4u, 8u}) {
            const CountRun many = RunCount(paths, {mode, true, threads, {}});
            EXPECT_EQ(RowsOf(single), RowsOf(many)) << threads << " threads";
            EXPECT_EQ(single.totals, many.totals);
            for (std::size_t i = 0; i < paths.size(); ++i)
                EXPECT_EQ(single.files[i].totals, many.files[i].totals);
        }
    }
}

// More distinct words than one part of handed-out rows holds, so that a
// result comes in several parts.
std::string ManyDistinctWords(std::size_t words) {
    std::string text;
    for (std::size_t i = 0; i < words; ++i) {
        // Writes i in base 26, lowest digit first, so each i gives its own word: 0 gives "a", 27
        // gives "bb".
        for (std::size_t n = i;; n /= 26) {
            text += static_cast<char>('a' + n % 26);
            if (n < 26) break;
        }
        text += ' ';
    }
    return text;
}

TEST_F(CountingRun, RowsHookGetsTheRowsInOrderInsteadOfTheRun) {
    // 70000 distinct words in one file, so its rows reach the hook in several parts.
    std::vector<std::string> paths{Deck("large.pptx", ManyDistinctWords(70000))};
    for (int i = 0; i < 30; ++i) {
        // File i holds 30 * (30 - i) w's, so earlier files are larger and tend to finish later
        // with 4 threads.
        paths.push_back(Deck("d" + std::to_string(i) + ".pptx",
                             std::string(30 * (30 - i), 'w') + " w" + std::to_string(i) + " common"));
        if (i % 8 == 3) paths.push_back((dir_.Path() / ("missing" + std::to_string(i))).string());
    }
    for (const CountMode mode : {CountMode::OneCount, CountMode::SeparateCounts}) {
        const CountOptions options{mode, true, 4, {}};
        const CountRun held = RunCount(paths, options);
        std::vector<ResultRow> streamed;
        CountHooks hooks;
        hooks.row = [&](const ResultRowView& row) {
            streamed.push_back({row.file, std::string(row.word), row.count});
        };
        const CountRun run = RunCount(paths, options, hooks);
        // With a row hook the rows go to the hook, and the returned run keeps none.
        EXPECT_TRUE(run.rows.empty());
        EXPECT_EQ(run.totals, held.totals);
        // A copy of the held run keeps its files and options, so RowsOf can turn the streamed
        // rows' file indexes into paths.
        CountRun withStreamedRows = held;
        withStreamedRows.rows = streamed;
        EXPECT_EQ(RowsOf(withStreamedRows), RowsOf(held));
    }
}

TEST_F(CountingRun, ReportsProgressOncePerFile) {
    const std::vector<std::string> paths{Deck("a.pptx", "a"), Deck("b.pptx", "b"), Deck("c.pptx", "c")};
    std::vector<std::size_t> reported;
    CountHooks hooks;
    hooks.progress = [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 3u);
        reported.push_back(done);
    };
    RunCount(paths, {CountMode::OneCount, true, 2, {}}, hooks);
    // With 2 threads, the files may finish in any order, yet the done counts still arrive as 1, 2,
    // 3.
    EXPECT_EQ(reported, (std::vector<std::size_t>{1, 2, 3}));
}

TEST_F(CountingRun, UnreadableFilesAreToldInListOrder) {
    std::vector<std::string> paths;
    std::vector<std::size_t> expected;
    for (int i = 0; i < 40; ++i) {
        // Indexes 0, 3, ..., 39 are missing; the decks shrink as i grows, so later files tend to
        // finish first, yet they must be told in list order.
        if (i % 3 == 0) {
            paths.push_back((dir_.Path() / ("missing" + std::to_string(i))).string());
            expected.push_back(paths.size() - 1);
        } else {
            paths.push_back(Deck("d" + std::to_string(i) + ".pptx", std::string(200 * (40 - i), 'w')));
        }
    }
    std::vector<std::size_t> told;
    CountHooks hooks;
    hooks.unreadable = [&](std::size_t file, const Error& error) {
        EXPECT_EQ(error.kind(), ErrorKind::NotFound);
        told.push_back(file);
    };
    RunCount(paths, {CountMode::OneCount, true, 4, {}}, hooks);
    EXPECT_EQ(told, expected);
}

TEST_F(CountingRun, StopRequestEndsTheRunWithoutResults) {
    const std::vector<std::string> paths{Deck("a.pptx", "a"), Deck("b.pptx", "b")};
    std::stop_source stop;
    CountHooks hooks;
    hooks.stop = stop.get_token();
    // With 1 thread, the first progress call asks to stop, so the run ends marked stopped and with
    // no rows.
    hooks.progress = [&](std::size_t, std::size_t) { stop.request_stop(); };
    const CountRun run = RunCount(paths, {CountMode::OneCount, true, 1, {}}, hooks);
    EXPECT_TRUE(run.stopped);
    EXPECT_TRUE(run.rows.empty());
}

// A failure outside one file's reading, here a hook that throws on whichever
// thread calls it, ends the run with that failure on the calling thread.
TEST_F(CountingRun, AFailingHookEndsTheRunWithItsFailure) {
    std::vector<std::string> paths;
    for (int i = 0; i < 24; ++i) paths.push_back(Deck("d" + std::to_string(i) + ".pptx", "some words"));
    for (const CountMode mode : {CountMode::OneCount, CountMode::SeparateCounts}) {
        CountHooks hooks;
        // Throws on the first progress call, whichever of the 4 threads makes it; the catch below
        // must receive that exception on this thread in both modes.
        hooks.progress = [](std::size_t, std::size_t) { throw std::runtime_error("the hook failed"); };
        try {
            RunCount(paths, {mode, true, 4, {}}, hooks);
            // Reached only if RunCount returns normally instead of passing on the hook's
            // exception.
            ADD_FAILURE() << "the run did not fail";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "the hook failed");
        }
    }
}

}  // namespace
}  // namespace tallyquill
