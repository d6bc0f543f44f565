#include "counting/counting_run.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>

#include "error.h"
#include "extract/presentation_reader.h"

namespace tallyquill {
namespace {

// What one file contributes: its totals and its words.
struct FileCount {
    Totals totals;
    FrequencyTable table;
};

std::optional<FileCount> ReadAndCount(const std::string& path, bool ignoreCase, std::string& error) {
    try {
        const std::u16string text = ReadPresentationText(std::filesystem::path(path));
        FileCount count;
        CountPresentationText(text, ignoreCase, count.totals, count.table);
        return count;
    } catch (const Error& e) {
        error = e.what();
    } catch (const std::bad_alloc&) {
        error = "There is not enough memory to read the file.";
    } catch (const std::exception& e) {
        error = std::string("The file cannot be read: ") + e.what();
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
        run.totals.words += entry.count;
        run.rows.push_back({file, std::move(entry.word), entry.count});
    }
}

}  // namespace

CountRun RunCount(const std::vector<std::string>& paths, const CountOptions& options,
                  const CountHooks& hooks) {
    CountRun run;
    run.options = options;
    run.files.reserve(paths.size());
    for (const std::string& path : paths) run.files.push_back({path, {}});

    std::vector<std::optional<FileCount>> counts(paths.size());
    std::atomic<std::size_t> next{0};
    std::size_t done = 0;
    std::vector<char> finished(paths.size(), 0);
    std::size_t announced = 0;  // files up to here have been told about
    std::mutex progressMutex;
    const auto stopRequested = [&] { return hooks.stop != nullptr && hooks.stop->load(); };

    const auto worker = [&] {
        for (;;) {
            if (stopRequested()) return;
            const std::size_t i = next.fetch_add(1);
            if (i >= paths.size()) return;
            counts[i] = ReadAndCount(paths[i], options.ignoreCase, run.files[i].error);
            const std::lock_guard lock(progressMutex);
            finished[i] = 1;
            ++done;
            // Unreadable files are told in list order, whichever thread
            // finishes first.
            for (; announced < paths.size() && finished[announced]; ++announced) {
                const FileOutcome& file = run.files[announced];
                if (!file.Read() && hooks.unreadable) hooks.unreadable(announced, file.error);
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

    if (stopRequested()) {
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
