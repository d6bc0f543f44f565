// What a counting run reports while the window shows its error reports.
// Reports are modal: one that arrives while another is shown waits its turn,
// and the run's end waits for the last of them. On request the unreadable
// files are gathered instead and shown in one list when the run ends.
#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "counting/counting_run.h"
#include "platform/desktop.h"

namespace tallyquill {

struct UnreadableFile {
    QString path;
    QString reason;
};

class RunReports {
public:
    using ShowReport = std::function<void(const QString& description)>;
    using ShowList = std::function<void(const std::vector<UnreadableFile>& files)>;
    // Called with the run's totals, or with none when it was stopped.
    using FinishRun = std::function<void(const std::optional<Totals>& totals)>;

    RunReports(ShowReport showReport, ShowList showList, FinishRun finishRun)
        : showReport_(std::move(showReport)),
          showList_(std::move(showList)),
          finishRun_(std::move(finishRun)) {}

    // A run starts: its unreadable files are reported one by one as they
    // are met, or, with `listAtEnd`, listed together before it finishes.
    void RunStarted(bool listAtEnd);
    // A file of the run could not be read.
    void FileUnreadable(const UnreadableFile& file);
    // The run has ended with `totals`; they are shown after the last report.
    void RunFinished(const Totals& totals);
    // The run was stopped: reports not yet shown are dropped, and the run
    // ends once the one on screen is answered. Files gathered for the list
    // are still listed: they were met before the stop.
    void RunStopped();
    // The run failed as a whole for `description` (a sentence): it is shown
    // after the reports before it, and the run ends without totals.
    void RunFailed(const QString& description);
    // The window closes: what waits is dropped and nothing more is shown.
    void Close();

private:
    void ShowPending();

    ShowReport showReport_;
    ShowList showList_;
    FinishRun finishRun_;
    bool listAtEnd_ = false;
    std::deque<QString> pending_;
    std::vector<UnreadableFile> listed_;
    bool showing_ = false;
    bool closed_ = false;
    // Set once the run has ended; holds its totals unless it was stopped.
    std::optional<std::optional<Totals>> finished_;
};

// Shows `files` in one list window titled `title`, path and reason on each
// row; its Copy button puts them on the clipboard as TAB-separated lines.
void ShowUnreadableList(Desktop& desktop, const QString& title, const std::vector<UnreadableFile>& files);

}  // namespace tallyquill
