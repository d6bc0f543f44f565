#include "counting/counting_run.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "extract/presentation_reader.h"
#include "extract/reader_errors.h"

namespace tallyquill {
namespace {

// What one file contributes: its totals and its words.
struct FileCount {
    Totals totals;
    FrequencyTable table;
};

std::optional<FileCount> ReadAndCount(const std::string& path, const CountOptions& options,
                                      std::optional<Error>& error,
                                      std::optional<FileStatistics>* statistics) {
    try {
        const PresentationContent content =
            ReadPresentation(std::filesystem::path(path), {options.scopes, options.statistics});
        FileCount count;
        CountPresentationText(PresentationText(content, options.scopes), options.Words(), count.totals,
                              count.table);
        count.totals.words = count.table.Occurrences();
        if (statistics != nullptr) *statistics = MeasureContent(content, options.scopes, options.Words());
        return count;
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

void AppendRows(const FrequencyTable& table, std::size_t file, CountRun& run) {
    for (WordCount& entry : table.Sorted()) {
        run.rows.push_back({file, std::move(entry.word), entry.count});
    }
}

}  // namespace

CountRun RunCount(const std::vector<std::string>& paths, const CountOptions& options,
                  const CountHooks& hooks) {
    CountRun run;
    run.options = options;
    run.files.reserve(paths.size());
    for (const std::string& path : paths) run.files.push_back({path, std::nullopt, {}});
    if (options.statistics) run.statistics.resize(paths.size());

    std::vector<std::optional<FileCount>> counts(paths.size());
    std::atomic<std::size_t> next{0};
    std::size_t done = 0;
    std::vector<char> finished(paths.size(), 0);
    std::size_t announced = 0;  // files up to here have been told about
    std::mutex progressMutex;

    const auto worker = [&] {
        for (;;) {
            if (hooks.stop.stop_requested()) return;
            const std::size_t i = next.fetch_add(1);
            if (i >= paths.size()) return;
            counts[i] = ReadAndCount(paths[i], options, run.files[i].error,
                                     options.statistics ? &run.statistics[i] : nullptr);
            if (counts[i]) run.files[i].totals = counts[i]->totals;
            const std::lock_guard lock(progressMutex);
            finished[i] = 1;
            ++done;
            // Unreadable files are told in list order, whichever thread
            // finishes first.
            for (; announced < paths.size() && finished[announced]; ++announced) {
                const FileOutcome& file = run.files[announced];
                if (!file.WasRead() && hooks.unreadable) hooks.unreadable(announced, *file.error);
            }
            if (hooks.progress) hooks.progress(done, paths.size());
        }
    };
    {
        std::vector<std::jthread> pool;
        const unsigned threads = ThreadCount(options, paths.size());
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
        worker();
    }

    if (hooks.stop.stop_requested()) {
        run.stopped = true;
        return run;
    }

    if (options.mode == CountMode::OneCount) {
        FrequencyTable all;
        for (auto& count : counts) {
            if (!count) continue;
            run.totals += count->totals;
            all.Merge(count->table);
            count.reset();
        }
        AppendRows(all, 0, run);
    } else {
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (!counts[i]) continue;
            run.totals += counts[i]->totals;
            AppendRows(counts[i]->table, i, run);
            counts[i].reset();
        }
    }
    return run;
}

}  // namespace tallyquill
