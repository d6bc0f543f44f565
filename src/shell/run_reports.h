// What a counting run reports while the window shows its error reports.
// Reports are modal: one that arrives while another is shown waits its turn,
// and the run's end waits for the last of them.
#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <utility>

#include "counting/counting_run.h"

namespace tallyquill {

class RunReports {
public:
    using ShowReport = std::function<void(const QString& description)>;
    // Called with the run's totals, or with none when it was stopped.
    using FinishRun = std::function<void(const std::optional<Totals>& totals)>;

    RunReports(ShowReport showReport, FinishRun finishRun)
        : showReport_(std::move(showReport)), finishRun_(std::move(finishRun)) {}

    // A file of the run could not be read.
    void FileUnreadable(const QString& description);
    // The run has ended with `totals`; they are shown after the last report.
    void RunFinished(const Totals& totals);
    // The run was stopped: reports not yet shown are dropped, and the run
    // ends once the one on screen is answered.
    void RunStopped();
    // The window closes: what waits is dropped and nothing more is shown.
    void Close();

private:
    void ShowPending();

    ShowReport showReport_;
    FinishRun finishRun_;
    std::deque<QString> pending_;
    bool showing_ = false;
    bool closed_ = false;
    // Set once the run has ended; holds its totals unless it was stopped.
    std::optional<std::optional<Totals>> finished_;
};

}  // namespace tallyquill
