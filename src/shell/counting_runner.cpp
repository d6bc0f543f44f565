#include "shell/counting_runner.h"

#include <QtConcurrent/QtConcurrentRun>

#include <string>
#include <vector>

#include "platform/local_path.h"

namespace tallyquill {

CountingRunner::~CountingRunner() {
    Stop();
    worker_.waitForFinished();
}

void CountingRunner::Start(const QStringList& paths, const CountOptions& options) {
    worker_.waitForFinished();
    stop_ = false;
    worker_ = QtConcurrent::run([this, paths, options] { Run(paths, options); });
}

void CountingRunner::Stop() {
    stop_ = true;
}

void CountingRunner::Run(const QStringList& paths, const CountOptions& options) {
    std::vector<std::string> files;
    files.reserve(std::size_t(paths.size()));
    for (const QString& path : paths) files.push_back(LocalPath(path));

    CountHooks hooks;
    hooks.stop = &stop_;
    hooks.progress = [this](std::size_t done, std::size_t total) {
        emit progressed(static_cast<int>(done * 100 / total));
    };
    hooks.unreadable = [this, &paths](std::size_t file, const std::string& error) {
        emit fileUnreadable(paths.at(qsizetype(file)) + QStringLiteral(": ") + QString::fromStdString(error));
    };
    CountRun run = RunCount(files, options, hooks);
    if (stop_) return;
    DeliverRows(paths, run);
    if (stop_) return;
    emit finished(run.totals);
}

void CountingRunner::DeliverRows(const QStringList& paths, CountRun& run) {
    const bool separate = run.options.mode == CountMode::SeparateCounts;
    auto batch = std::make_shared<ResultsBatch>();
    for (ResultRow& row : run.rows) {
        if (batch->empty()) batch->reserve(std::min(kBatchRows, run.rows.size()));
        batch->push_back(
            {separate ? paths.at(qsizetype(row.file)) : QString(), std::move(row.word), row.count});
        if (batch->size() == kBatchRows) {
            if (stop_) return;
            emit rowsReady(std::move(batch));
            batch = std::make_shared<ResultsBatch>();
        }
    }
    if (!batch->empty()) emit rowsReady(std::move(batch));
}

}  // namespace tallyquill
