/*
 * Runs one count at a time on a QtConcurrent worker and turns its outcome into signals. Start
 * waits for any earlier worker, then gives the new run a fresh stop token and copies of the paths
 * and options. Run turns an escaping exception into failed. Count converts the paths, ties the
 * engine's hooks to progressed and fileUnreadable, then hands the rows to DeliverRows in batches
 * before finished carries the totals and figures. Stop only requests a stop, and each stage checks
 * the token so that a stopped run ends with stopped.
 */
#include "shell/counting_runner.h"

#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "platform/local_path.h"

namespace tallyquill {

CountingRunner::~CountingRunner() {
    // The stop comes before the wait, otherwise destruction would block until the whole count had
    // run to its end.
    Stop();
    worker_.waitForFinished();
}

void CountingRunner::Start(const QStringList& paths, const CountOptions& options) {
    worker_.waitForFinished();
    // A stop source stays stopped once requested, so each run needs a new one; reusing the old one
    // would end the next run at once.
    stop_ = std::stop_source();
    worker_ =
        QtConcurrent::run([this, paths, options, stop = stop_.get_token()] { Run(paths, options, stop); });
}

void CountingRunner::Stop() {
    stop_.request_stop();
}

void CountingRunner::Run(const QStringList& paths, const CountOptions& options, std::stop_token stop) {
    try {
        Count(paths, options, stop);
    } catch (const std::bad_alloc&) {
        emit failed(QStringLiteral("There is not enough memory to finish the count."));
    } catch (const std::exception& e) {
        emit failed(QString::fromStdString(e.what()));
    }
}

void CountingRunner::Count(const QStringList& paths, const CountOptions& options, std::stop_token stop) {
    std::vector<std::string> files;
    files.reserve(std::size_t(paths.size()));
    for (const QString& path : paths) files.push_back(LocalPath(path));

    CountHooks hooks;
    hooks.stop = stop;
    hooks.progress = [this](std::size_t done, std::size_t total) {
        emit progressed(static_cast<int>(done), static_cast<int>(total));
    };
    // Capturing `paths` by reference holds because RunCount returns before Count does, and `file`
    // indexes `paths` because `files` was built from it in the same order.
    hooks.unreadable = [this, &paths](std::size_t file, const Error& error) {
        emit fileUnreadable(paths.at(qsizetype(file)), QString::fromStdString(error.what()));
    };
    CountRun run = RunCount(files, options, hooks);
    if (!stop.stop_requested()) DeliverRows(paths, run, stop);
    // Checked again because DeliverRows returns early on a stop, possibly after some batches went
    // out; the run still ends with stopped and no finished.
    if (stop.stop_requested()) {
        emit stopped();
        return;
    }
    auto figures = std::make_shared<RunFigures>();
    figures->paths = paths;
    figures->files = std::move(run.files);
    figures->statistics = std::move(run.statistics);
    figures->options = run.options;
    emit finished(run.totals, std::move(figures));
}

// Each batch names the files of its own rows: a separate count's rows come
// in one block per file.
void CountingRunner::DeliverRows(const QStringList& paths, CountRun& run, const std::stop_token& stop) {
    const bool separate = run.options.mode == CountMode::SeparateCounts;
    auto batch = std::make_shared<ResultsBatch>();
    std::size_t batchFile = 0;  // the run's file that the batch's last file is
    for (ResultRow& row : run.rows) {
        if (batch->rows.empty()) batch->rows.reserve(std::min(kBatchRows, run.rows.size()));
        if (separate) {
            // Row file numbers become indexes into the batch's own file list: rows of run files 7,
            // 7, 9 give files [path 7, path 9] and row files 0, 0, 1. A file whose rows span two
            // batches is named again in the second, because its list starts empty.
            if (batch->files.isEmpty() || row.file != batchFile) {
                batchFile = row.file;
                batch->files.append(paths.at(qsizetype(row.file)));
            }
            row.file = std::size_t(batch->files.size() - 1);
        }
        batch->rows.push_back(std::move(row));
        if (batch->rows.size() == kBatchRows) {
            // The stop is checked only at a full batch, so a stop between batches drops the rows
            // gathered so far.
            if (stop.stop_requested()) return;
            emit rowsReady(std::move(batch));
            batch = std::make_shared<ResultsBatch>();
        }
    }
    if (!batch->rows.empty()) emit rowsReady(std::move(batch));
}

}  // namespace tallyquill
