// The counting run: reads every listed presentation once, counts its text,
// and produces the rows and totals that the results list shows.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "counting/file_statistics.h"
#include "counting/word_counting.h"
#include "error.h"
#include "extract/presentation_content.h"

namespace tallyquill {

enum class CountMode {
    OneCount,        // one frequency table over all files
    SeparateCounts,  // one frequency table per file, in file-list order
};

struct CountOptions {
    CountMode mode = CountMode::OneCount;
    bool ignoreCase = true;
    // Files read at the same time; 0 means one per processor core. The
    // result does not depend on it.
    unsigned threads = 0;
    // What is read beyond the slides' own text frames and tables.
    ReadScopes scopes;
    // Measure each file per slide and part, beside its stored statistics.
    bool statistics = false;
    // Words in every script by Unicode word boundaries ("Count words in all
    // languages"), with the totals of Asian characters and non-Asian words;
    // off, words are the ASCII letters of each token.
    bool unicodeWords = false;
    // With unicodeWords: numbers ("2024", "3.14") count as words.
    bool countNumbers = false;
    // Words as PowerPoint's statistics count them, each file by the rule of
    // the PowerPoint that saved it (powerpoint_words.h).
    bool powerPointWords = false;

    bool operator==(const CountOptions&) const = default;

    // The word rules for `content`.
    WordRules Words(const PresentationContent& content) const;
};

// `options` with the scopes and the word rule under which a file's word
// count equals the one PowerPoint saved in it: slides, hidden ones too, with
// the text inside groups and diagrams, the titles charts show and the whole
// notes pages, counted by PowerPoint's words. The mode, letter case and the
// rest stay.
CountOptions LikePowerPoint(CountOptions options);

struct FileOutcome {
    std::string path;            // as given
    std::optional<Error> error;  // why the file could not be read
    Totals totals;               // the file's own figures; zero when it was not read
    bool WasRead() const { return !error; }
};

// A result row as the row hook is given it: the word lasts for the call only.
struct ResultRowView {
    std::size_t file = 0;
    std::string_view word;
    std::int64_t count = 0;
};

struct ResultRow {
    std::size_t file = 0;  // index into CountRun::files; meaningful in SeparateCounts
    std::string word;
    std::int64_t count = 0;

    ResultRowView View() const { return {file, word, count}; }
};

struct CountRun {
    CountOptions options;
    std::vector<FileOutcome> files;  // one per path, in the order given
    // With CountOptions::statistics, one per path: the figures of each file
    // that was read.
    std::vector<std::optional<FileStatistics>> statistics;
    // Without CountHooks::row; with it, the run leaves this empty.
    std::vector<ResultRow> rows;
    Totals totals;
    bool stopped = false;  // a stop was requested; rows and totals are then empty
};

struct CountHooks {
    // Called after each file has been read and counted, with the number of
    // files done so far. Calls come from worker threads, one at a time.
    std::function<void(std::size_t done, std::size_t total)> progress;
    // Called for each file that cannot be read, with its index in `paths`
    // and the error that says why, in the order of `paths`, as soon as every
    // file before it is done. Calls come from worker threads, one at a time.
    std::function<void(std::size_t file, const Error& error)> unreadable;
    // Called with each result row in order, as soon as it is known: in
    // SeparateCounts each file's rows, in the order of `paths`, once every
    // file before it is done; in OneCount the count's rows once every file is
    // done. The run then keeps none of them, so that a caller can write them
    // out without holding them all. Calls come from worker threads, one at a
    // time.
    std::function<void(const ResultRowView& row)> row;
    // Polled between files; once a stop is requested, no further file is
    // started.
    std::stop_token stop;
};

// Reads and counts `paths`. A file that cannot be read is kept with its
// error; what fails beyond one file (no memory left for the run's own table,
// a hook that throws) ends the whole run: RunCount throws it once every
// worker has stopped.
CountRun RunCount(const std::vector<std::string>& paths, const CountOptions& options,
                  const CountHooks& hooks = {});

}  // namespace tallyquill
