// The main window: the file list on the left, the options and the results
// on the right, and the handlers behind every control.
#pragma once

#include <QCursor>
#include <QHash>
#include <QWidget>

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "counting/counting_run.h"
#include "output/cell_reader.h"
#include "platform/desktop.h"
#include "shell/folder_walk_runner.h"
#include "shell/results_model.h"

class QCheckBox;
class QDateTime;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace tallyquill {

class CountingRunner;
class FileListModel;
class FileListView;
class ColumnListView;
class ReportingProcedure;

// A name for a new workbook in `folder` that no file has yet:
// "Tallyquill results 2026-12-12 14-03.xlsx", then " (2)" and so on.
QString NewWorkbookPath(const QString& folder, const QDateTime& now);

class Form1 : public QWidget {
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

    const QString& ApplicationTitleText() const { return applicationTitle_; }
    bool IsBusy() const { return busy_; }
    bool IsCounting() const { return running_; }
    FileListModel& FileList() { return *files_; }
    ResultsModel& Results() { return *results_; }

signals:
    // A counting run has ended and its "Done." has been answered.
    void countingFinished();
    // A folder walk or a drop has put all it found into the file list.
    void folderWalkFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    enum class Pointer { Default, Busy, Hand };

    void CreateControls();
    QPushButton* CreateButton(const char* name, const QString& caption, QRect twips);
    void SetUpHoverPointers();
    void ApplySkin();
    void LoadHandPointer();
    void VisitHomePageOnceInAHundred();
    void TakeSampleSnapshot();
    void LoadSampleFiles();
    std::string SnapshotKey();
    void ShowResultsColumns(ResultsModel::Layout layout);
    void CopyListToClipboard();
    CellReader ResultsCells() const;
    bool SaveResultsAsExcelFileIsExcelInstalled();
    CountOptions CountOptionsChosen() const;

    void OnRunProgress(int percent);
    void OnFileUnreadable(const QString& description);
    void OnRowsReady(std::shared_ptr<ResultsBatch> rows);
    void OnRunFinished(Totals totals);
    void ShowPendingRunReports();
    void FinishRun(const Totals& totals);

    void OnWalkPathsFound(const QStringList& paths);
    void OnWalkErrorMet(const QString& description);
    void OnWalkFailed(FolderWalkRunner::Origin origin, const QString& description);
    void OnWalkFinished(FolderWalkRunner::Origin origin);

    void SetPointer(Pointer pointer);
    void SetBusy(bool busy);
    void Tell(const QString& text);
    ReportingProcedure Reporting(const QString& procedure);

    Desktop& desktop_;
    Setup setup_;
    QString applicationTitle_;
    QCursor handCursor_{Qt::PointingHandCursor};
    // The pointer each control shows when moved over; none: it keeps the last.
    QHash<QObject*, std::optional<Pointer>> hoverPointers_;
    bool busy_ = false;
    // Operations under way that keep the window busy.
    int busyOperations_ = 0;
    bool running_ = false;
    bool closing_ = false;

    // What a run reports while its error reports are being answered.
    std::deque<QString> pendingRunReports_;
    bool showingRunReports_ = false;
    std::optional<Totals> finishedRunTotals_;

    FileListModel* files_ = nullptr;
    ResultsModel* results_ = nullptr;
    CountingRunner* runner_ = nullptr;
    FolderWalkRunner* walker_ = nullptr;

    QPushButton* PushButton1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QCheckBox* Check3 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    FileListView* ListView1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton5 = nullptr;
    QPushButton* PushButton8 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    ColumnListView* ListView2 = nullptr;
    QPushButton* PushButton6 = nullptr;
    QPushButton* PushButton7 = nullptr;
    QPushButton* PushButton9 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QPushButton* PushButton10 = nullptr;
};

}  // namespace tallyquill
