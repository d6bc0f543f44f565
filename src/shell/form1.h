// The main window: the file list on the left, the options and the results
// on the right, and the handlers behind every control.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "counting/counting_run.h"
#include "platform/desktop.h"
#include "shell/control_table.h"
#include "shell/folder_choice.h"
#include "shell/folder_walk_runner.h"
#include "shell/result_exports.h"
#include "shell/results_model.h"
#include "shell/run_reports.h"
#include "shell/sample_files.h"
#include "shell/window_messages.h"

namespace tallyquill {

class CountingRunner;
class FileListModel;
class ReportingProcedure;
class StatisticsWindow;
class WindowMenuBar;
class WindowPointers;

// The controls come from the control table (Form1Controls), under the names
// the handlers use; each concern behind a handler has a unit of its own.
class Form1 : public QWidget, private Form1Controls {
    Q_OBJECT

public:
    struct Setup {
        // Where the optional files beside the program are looked for.
        QString programFolder;
        // Whether the presentation reader works; never throws.
        std::function<bool()> readerWorks;
    };
    enum class LoadOutcome { ShowWindow, EndProgram };

    Form1(Desktop& desktop, Setup setup, QWidget* parent = nullptr);
    ~Form1() override;

    // The start-up steps, run once before the window is shown. EndProgram
    // means the program cannot work here and has told the user so.
    LoadOutcome Form_Load();
    // Adds the files and folders named on the program's command line (how a
    // file manager's "Open with" passes them) as if they were dropped on the
    // file list. Relative paths are taken from the current folder.
    void AddPathsNamedAtStart(const QStringList& paths);

    const QString& ApplicationTitleText() const { return messages_.Title(); }
    bool IsBusy() const;
    bool IsCounting() const { return running_; }
    FileListModel& FileList() { return *files_; }
    ResultsModel& Results() { return *results_; }
    StatisticsWindow& Statistics() { return *statistics_; }

signals:
    // A counting run has ended and its "Done." has been answered.
    void countingFinished();
    // A folder walk or a drop has put all it found into the file list.
    void folderWalkFinished();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void PushButton1_Click();
    void PushButton2_Click();
    void PushButton3_Click();
    void PushButton4_Click();
    void PushButton5_Click();
    void PushButton6_Click();
    void PushButton7_Click();
    void PushButton8_Click();
    void PushButton9_Click();
    void PushButton10_Click();
    void Option1_Click(bool selected);
    void Option2_Click(bool selected);
    void ListView1_RemoveSelected();
    void ListView2_DblClick();
    void ListView1_OLEDragDrop(const QStringList& paths);

private:
    void ConnectHandlers();
    void ShowResultsColumns(ResultsModel::Layout layout);
    CountOptions CountOptionsChosen() const;
    void ShowLanguageFigures(const Totals* totals);

    WindowMenuBar* CreateMenuBar();
    void LockOptions(bool locked);
    void StopCounting();
    void OnRunProgress(int done, int total);
    void OnRowsReady(std::shared_ptr<ResultsBatch> rows);
    void FinishRun(const std::optional<Totals>& totals);

    void OnWalkPathsFound(const QStringList& paths);
    void OnWalkErrorMet(const QString& description);
    void OnWalkFailed(FolderWalkRunner::Origin origin, const QString& description);
    void OnWalkFinished(FolderWalkRunner::Origin origin);

    void SetBusy(bool busy);
    ReportingProcedure Reporting(const QString& procedure);

    Desktop& desktop_;
    Setup setup_;
    WindowMessages messages_;
    bool running_ = false;
    // The run under way counts words in all languages, which adds figures.
    bool runCountsAllLanguages_ = false;
    bool closing_ = false;

    FileListModel* files_ = nullptr;
    ResultsModel* results_ = nullptr;
    CountingRunner* runner_ = nullptr;
    FolderWalkRunner* walker_ = nullptr;
    WindowPointers* pointers_ = nullptr;
    WindowMenuBar* menuBar_ = nullptr;

    ResultExports exports_;
    FolderChoice folderChoice_;
    SampleFiles samples_;
    RunReports runReports_;
    // A window of its own, so that it takes nothing of this one's look.
    std::unique_ptr<StatisticsWindow> statistics_;
};

}  // namespace tallyquill
