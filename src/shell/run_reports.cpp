/*
 * Queues a counting run's modal reports so that each waits for the one on screen and the run's end
 * waits for them all. Each event method queues or drops reports, gathers a file or records the
 * end; except when gathering a file, it then calls ShowPending. ShowPending alone shows the
 * reports, the gathered list and the end. After Close nothing more is shown.
 */
#include "shell/run_reports.h"

namespace tallyquill {

void RunReports::RunStarted(bool listAtEnd) {
    listAtEnd_ = listAtEnd;
    listed_.clear();
}

void RunReports::FileUnreadable(const UnreadableFile& file) {
    if (closed_) return;
    if (listAtEnd_) {
        listed_.push_back(file);
        return;
    }
    pending_.push_back(file.path + QStringLiteral(": ") + file.reason);
    ShowPending();
}

void RunReports::RunFinished(const Totals& totals) {
    if (closed_) return;
    finished_ = totals;
    ShowPending();
}

void RunReports::RunStopped() {
    if (closed_) return;
    pending_.clear();
    // An engaged outer optional holding an empty inner one marks the run as ended without totals.
    finished_ = std::optional<Totals>();
    ShowPending();
}

void RunReports::RunFailed(const QString& description) {
    if (closed_) return;
    pending_.push_back(description);
    finished_ = std::optional<Totals>();
    ShowPending();
}

void RunReports::Close() {
    closed_ = true;
    pending_.clear();
    listed_.clear();
    finished_.reset();
}

void RunReports::ShowPending() {
    // A call made from within a modal report's event loop returns here; its report stays queued,
    // and the outer loop shows it next.
    if (showing_) return;
    showing_ = true;
    while (!pending_.empty() && !closed_) {
        const QString description = pending_.front();
        pending_.pop_front();
        showReport_(description);
    }
    if (finished_ && !listed_.empty() && !closed_) showList_(std::exchange(listed_, {}));
    showing_ = false;
    if (finished_ && !closed_) {
        // Copied before the reset, and reset before the call, so that a nested call cannot end the
        // run twice.
        const std::optional<Totals> totals = *finished_;
        finished_.reset();
        finishRun_(totals);
    }
}

void ShowUnreadableList(Desktop& desktop, const QString& title, const std::vector<UnreadableFile>& files) {
    QList<QStringList> rows;
    QString lines;
    for (const UnreadableFile& file : files) {
        rows.append({file.path, file.reason});
        lines += file.path + QLatin1Char('\t') + file.reason + QStringLiteral("\r\n");
    }
    const QString text =
        files.size() == 1 ? QStringLiteral("This file could not be read; its words are not counted.")
                          : QStringLiteral("These %1 files could not be read; their words are not counted.")
                                .arg(files.size());
    desktop.lists.Show(title, text, {QStringLiteral("File"), QStringLiteral("Reason")}, rows,
                       [&desktop, &lines] {
                           desktop.clipboard.Clear();
                           desktop.clipboard.SetText(lines);
                       });
}

}  // namespace tallyquill
