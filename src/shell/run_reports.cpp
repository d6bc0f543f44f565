#include "shell/run_reports.h"

namespace tallyquill {

void RunReports::FileUnreadable(const QString& description) {
    if (closed_) return;
    pending_.push_back(description);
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
    finished_ = std::optional<Totals>();
    ShowPending();
}

void RunReports::Close() {
    closed_ = true;
    pending_.clear();
    finished_.reset();
}

void RunReports::ShowPending() {
    if (showing_) return;
    showing_ = true;
    while (!pending_.empty() && !closed_) {
        const QString description = pending_.front();
        pending_.pop_front();
        showReport_(description);
    }
    showing_ = false;
    if (finished_ && !closed_) {
        const std::optional<Totals> totals = *finished_;
        finished_.reset();
        finishRun_(totals);
    }
}

}  // namespace tallyquill
