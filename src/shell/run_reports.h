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
    using FinishRun = std::function<void(const Totals& totals)>;

    RunReports(ShowReport showReport, FinishRun finishRun)
        : showReport_(std::move(showReport)), finishRun_(std::move(finishRun)) {}

    // A file of the run could not be read.
    void FileUnreadable(const QString& description);
    // The run has ended with `totals`; they are shown after the last report.
    void RunFinished(const Totals& totals);
    // The window closes: what waits is dropped and nothing more is shown.
    void Close();

private:
    void ShowPending();

    ShowReport showReport_;
    FinishRun finishRun_;
    std::deque<QString> pending_;
    bool showing_ = false;
    bool closed_ = false;
    std::optional<Totals> finished_;
};

}  // namespace tallyquill
