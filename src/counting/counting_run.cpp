#include "counting/counting_run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "counting/icu_library.h"
#include "extract/presentation_reader.h"
#include "extract/reader_errors.h"

namespace tallyquill {
namespace {

PowerPointWords PowerPointWordsOf(PowerPointGeneration generation) {
    switch (generation) {
        case PowerPointGeneration::Before2002:
            return PowerPointWords::Before2002;
        case PowerPointGeneration::From2002To2003:
            return PowerPointWords::From2002To2003;
        case PowerPointGeneration::Since2007:
            break;
    }
    return PowerPointWords::Since2007;
}

// What one file contributes: its totals and, in separate counts, its words,
// counted into a table of their own and then put in result order on the
// reading thread.
struct FileCount {
    Totals totals;
    FrequencyTable table;
    ResultOrder words;
};

// Hands the rows of `words` (of file `file`) in result order to the row
// hook, or else appends them to `rows`.
void HandOutRows(ResultOrder& words, std::size_t file, const CountHooks& hooks,
                 std::vector<ResultRow>& rows) {
    if (hooks.row) {
        words.TakeInOrder([&](std::string_view word, std::int64_t count) { hooks.row({file, word, count}); });
        return;
    }
    // Only a first reservation: reserving for each file in turn would move
    // every row before it each time.
    if (rows.empty()) rows.reserve(words.Size());
    words.TakeInOrder([&](std::string_view word, std::int64_t count) {
        rows.push_back({file, std::string(word), count});
    });
}

// Thrown when the run's own table could not take a file's words: the run
// cannot go on, as the table may hold part of the file.
struct RunTableFailure {
    std::exception_ptr cause;
};

// One count's table, which every file's words go straight into once the
// file is read: a table per file, joined into the run's afterwards, would
// put each word into two tables.
class RunTable {
public:
    // Counts a file's text into the table, and gives the file's totals.
    Totals Count(std::span<const std::u16string_view> pieces, const WordRules& rules) {
        Totals totals;
        const std::lock_guard lock(mutex_);
        const std::int64_t before = table_.Occurrences();
        try {
            CountPresentationPieces(pieces, rules, totals, table_);
        } catch (...) {
            throw RunTableFailure{std::current_exception()};
        }
        totals.words = table_.Occurrences() - before;
        return totals;
    }

    // The table, once every file has been counted.
    FrequencyTable& Counted() { return table_; }

private:
    std::mutex mutex_;
    FrequencyTable table_;
};

// Reads and counts one file: into the run's table when there is one, else
// into a table of its own.
FileCount CountFile(const std::string& path, const CountOptions& options,
                    std::optional<FileStatistics>* statistics, RunTable* runTable) {
    const PresentationContent content =
        ReadPresentation(std::filesystem::path(path), {options.scopes, options.statistics});
    const std::vector<std::u16string_view> pieces = CountedParts(content, options.scopes);
    const WordRules rules = options.Words(content);
    // Measured first: once its words are in the run's table, nothing may
    // fail the file alone.
    std::optional<FileStatistics> measured;
    if (statistics != nullptr) measured = MeasureContent(content, options.scopes, rules);
    FileCount count;
    if (runTable != nullptr) {
        count.totals = runTable->Count(pieces, rules);
    } else {
        CountPresentationPieces(pieces, rules, count.totals, count.table);
        count.totals.words = count.table.Occurrences();
    }
    if (statistics != nullptr) *statistics = std::move(measured);
    return count;
}

// What goes wrong with one file is kept as its error; a failure of the run's
// table ends the run.
std::optional<FileCount> ReadAndCount(const std::string& path, const CountOptions& options,
                                      std::optional<Error>& error, std::optional<FileStatistics>* statistics,
                                      RunTable* runTable) {
    try {
        // The file's text is let go before its words are put in order.
        FileCount count = CountFile(path, options, statistics, runTable);
        if (options.mode == CountMode::SeparateCounts) {
            count.words = count.table.DrainIntoResultOrder();
            count.words.Sort();
        }
        return count;
    } catch (const RunTableFailure&) {
        throw;
    } catch (...) {
        error = ReadErrorOf(std::current_exception());
    }
    return std::nullopt;
}

unsigned ThreadCount(const CountOptions& options, std::size_t files) {
    unsigned threads =
        options.threads != 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(files, 1)));
}

// Joins each file's count (its totals, and in separate counts its rows) into
// the run as soon as the file and every file before it are done. Joining in
// list order makes the result the same for any number of threads, and
// dropping each file's count at its turn keeps the memory of a run near that
// of its largest files: a file may only start while few files ahead of it
// wait for their turn.
class InOrderJoin {
public:
    InOrderJoin(CountRun& run, const CountHooks& hooks, std::size_t filesAhead)
        : run_(run), hooks_(hooks), filesAhead_(filesAhead), finished_(run.files.size(), 0) {}

    // Waits until file `file` may start; false when a stop was requested or
    // the run was abandoned.
    bool WaitForTurnToStart(std::size_t file) {
        std::unique_lock lock(mutex_);
        return turn_.wait(lock, hooks_.stop, [&] { return failure_ || file < joined_ + filesAhead_; }) &&
               !failure_;
    }

    // Ends the run for `failure`, which no file alone caused: no file starts
    // after it, and RethrowFailure throws the first one.
    void Abandon(std::exception_ptr failure) {
        const std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::move(failure);
        turn_.notify_all();
    }

    void RethrowFailure() const {
        if (failure_) std::rethrow_exception(failure_);
    }

    // Takes the count of file `file` (none when it could not be read), joins
    // whatever is now in order, and tells the hooks.
    void Finish(std::size_t file, std::optional<FileCount> count) {
        const std::lock_guard lock(mutex_);
        if (count) waiting_.emplace(file, std::move(*count));
        finished_[file] = 1;
        ++done_;
        for (; joined_ < finished_.size() && finished_[joined_]; ++joined_) JoinNext();
        turn_.notify_all();
        if (hooks_.progress) hooks_.progress(done_, finished_.size());
    }

    // The rows of one count, once every file has been joined.
    void HandOutOneCountRows(FrequencyTable& all) {
        ResultOrder words = all.DrainIntoResultOrder();
        HandOutRows(words, 0, hooks_, run_.rows);
    }

private:
    void JoinNext() {
        const FileOutcome& file = run_.files[joined_];
        if (!file.WasRead()) {
            if (hooks_.unreadable) hooks_.unreadable(joined_, *file.error);
            return;
        }
        const auto waiting = waiting_.find(joined_);
        FileCount& count = waiting->second;
        run_.totals += count.totals;
        if (run_.options.mode == CountMode::SeparateCounts)
            HandOutRows(count.words, joined_, hooks_, run_.rows);
        waiting_.erase(waiting);
    }

    CountRun& run_;
    const CountHooks& hooks_;
    const std::size_t filesAhead_;
    std::mutex mutex_;
    std::condition_variable_any turn_;
    std::vector<char> finished_;
    std::map<std::size_t, FileCount> waiting_;  // done, but a file before it is not
    std::size_t joined_ = 0;                    // files before this one are joined
    std::size_t done_ = 0;
    std::exception_ptr failure_;
};

}  // namespace

CountRun RunCount(const std::vector<std::string>& paths, const CountOptions& options,
                  const CountHooks& hooks) {
    CountRun run;
    run.options = options;
    run.files.reserve(paths.size());
    for (const std::string& path : paths) run.files.push_back({path, std::nullopt, {}});
    if (options.statistics) run.statistics.resize(paths.size());

    // Without the library that the word rule needs, the run fails once,
    // instead of every file failing alike.
    if (options.unicodeWords || options.powerPointWords) LoadIcu();

    const unsigned threads = ThreadCount(options, paths.size());
    // Two files per thread may wait for their turn, so that a thread rarely
    // waits for a slow file before it.
    InOrderJoin join(run, hooks, 2 * std::size_t{threads});
    RunTable oneCount;
    RunTable* const runTable = options.mode == CountMode::OneCount ? &oneCount : nullptr;
    std::atomic<std::size_t> next{0};
    // What escapes one file's reading (the run's table, a hook) ends the
    // run on the calling thread, never a worker thread with an abort.
    const auto worker = [&] {
        try {
            for (;;) {
                if (hooks.stop.stop_requested()) return;
                const std::size_t i = next.fetch_add(1);
                if (i >= paths.size() || !join.WaitForTurnToStart(i)) return;
                std::optional<FileCount> count =
                    ReadAndCount(paths[i], options, run.files[i].error,
                                 options.statistics ? &run.statistics[i] : nullptr, runTable);
                if (count) run.files[i].totals = count->totals;
                join.Finish(i, std::move(count));
            }
        } catch (const RunTableFailure& failure) {
            join.Abandon(failure.cause);
        } catch (...) {
            join.Abandon(std::current_exception());
        }
    };
    {
        std::vector<std::jthread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
        worker();
    }
    join.RethrowFailure();

    if (hooks.stop.stop_requested()) {
        run.stopped = true;
        run.rows.clear();
        run.totals = {};
        return run;
    }
    if (options.mode == CountMode::OneCount) join.HandOutOneCountRows(oneCount.Counted());
    return run;
}

WordRules CountOptions::Words(const PresentationContent& content) const {
    WordRules rules{ignoreCase, unicodeWords, countNumbers};
    if (powerPointWords) rules.powerPointWords = PowerPointWordsOf(content.savedBy);
    return rules;
}

CountOptions LikePowerPoint(CountOptions options) {
    options.scopes = {.notes = true,
                      .nested = true,
                      .notesPages = true,
                      .chartTitles = true,
                      .savedDates = true,
                      .roundTripShapes = true,
                      .legacyDiagrams = true};
    options.unicodeWords = false;
    options.countNumbers = false;
    options.powerPointWords = true;
    return options;
}

}  // namespace tallyquill
