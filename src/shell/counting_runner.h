// Runs the counting engine on a worker thread. What it finds reaches the
// window through queued signals: progress, each unreadable file as it is met,
// then the rows in batches and the totals.
#pragma once

#include <QFuture>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "counting/counting_run.h"
#include "shell/results_model.h"

namespace tallyquill {

// What a finished run found out about each file, beside its rows and totals.
struct RunFigures {
    QStringList paths;                                      // as listed, one per file
    std::vector<FileOutcome> files;                         // why a file could not be read
    std::vector<std::optional<FileStatistics>> statistics;  // per file read, when asked for
    CountOptions options;                                   // how the files were read and counted
};

class CountingRunner : public QObject {
    Q_OBJECT

public:
    // Rows are handed over in batches of this many, so that a huge table
    // reaches the view without stalling the window.
    static constexpr std::size_t kBatchRows = 50000;

    explicit CountingRunner(QObject* parent = nullptr) : QObject(parent) {}
    // Stops a run still going and waits for its worker.
    ~CountingRunner() override;

    void Start(const QStringList& paths, const CountOptions& options);
    // No further file is started and nothing more is delivered but the
    // word that the run stopped.
    void Stop();

signals:
    // `done` of the run's `total` files have been read.
    void progressed(int done, int total);
    // `path` could not be read, for `reason` (a sentence).
    void fileUnreadable(const QString& path, const QString& reason);
    void rowsReady(std::shared_ptr<tallyquill::ResultsBatch> rows);
    void finished(tallyquill::Totals totals, std::shared_ptr<const tallyquill::RunFigures> figures);
    // The run was stopped before its end; it delivers nothing.
    void stopped();
    // The run failed as a whole for `reason` (a sentence); it delivers
    // nothing more.
    void failed(const QString& reason);

private:
    void Run(const QStringList& paths, const CountOptions& options, std::stop_token stop);
    void Count(const QStringList& paths, const CountOptions& options, std::stop_token stop);
    void DeliverRows(const QStringList& paths, CountRun& run, const std::stop_token& stop);

    std::stop_source stop_;
    QFuture<void> worker_;
};

}  // namespace tallyquill
