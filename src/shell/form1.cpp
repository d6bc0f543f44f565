/*
 * Runs the main window: the constructor builds the models, the two workers and the helper units
 * and lays out the controls, Form_Load runs the start-up steps, and each handler wraps its work in
 * a ReportingProcedure whose numbered steps name where an error came from. Counting goes to
 * CountingRunner and folder walks and drops go to FolderWalkRunner, and their signals come back to
 * slots here. RunReports collects a run's stopped, failed, unreadable and finished reports and
 * then calls FinishRun. Three flags are shared: busy blocks clearing and removing rows, running_
 * blocks a second run, and closing_ makes late worker signals do nothing.
 */
#include "shell/form1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

#include "filelist/path_routines.h"
#include "platform/local_path.h"
#include "shell/application.h"
#include "shell/column_list_view.h"
#include "shell/counting_runner.h"
#include "shell/cursor_file.h"
#include "shell/error_report.h"
#include "shell/file_list_model.h"
#include "shell/file_list_view.h"
#include "shell/handler_labels.h"
#include "shell/keyboard.h"
#include "shell/menu_bar.h"
#include "shell/pointers.h"
#include "shell/skin.h"
#include "shell/statistics_window.h"
#include "shell/twips_surface.h"

namespace tallyquill {
namespace {

const QString kHelpText = QStringLiteral(
    "This program works with PowerPoint Presentations, Shows and Templates: .ppt, .pptx, .pptm, .pps, .ppsx, "
    ".ppsm, .pot, .potx and .potm");
const QString kReaderMissing = QStringLiteral(
    "PowerPoint is not installed on this computer. You need to have it installed to use this software "
    "without error.");
const QString kAddFilesTitle = QStringLiteral("Add File(s) - Hold Ctrl to select multiple files");
const QString kAddFilesFilter =
    QStringLiteral("PowerPoint Files (*.ppt *.pptx *.pptm *.pps *.ppsx *.ppsm *.pot *.potx *.potm)");
const QString kTooManyFiles =
    QStringLiteral("You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button.");
const QString kCopied = QStringLiteral(
    "Results have been copied to the clipboard.\r\rClick a text area where you normally type and press "
    "Ctrl+V "
    "to paste the clipboard.");
const QString kExcelMissingAtTest = QStringLiteral(
    "Excel is not installed on this computer. You need to have it installed to use this software without "
    "error.");
const QString kExcelMissing = QStringLiteral(
    "Excel is not installed on this computer. You need to have it installed to use this feature.");
// The texts a run puts before its counts.
const std::array<QString, 4> kCountedCaptions = {
    QStringLiteral(" Word count: "), QStringLiteral(" Line Count: "),
    QStringLiteral(" Character Count With Spaces: "), QStringLiteral(" Character Count Without Spaces: ")};

}  // namespace

// Fields are built in the header's order, so results_ and messages_ already exist when exports_,
// runReports_ and statistics_ are handed references to them; reordering the header's fields would
// pass them unbuilt objects.
Form1::Form1(Desktop& desktop, Setup setup, QWidget* parent)
    : QWidget(parent, Qt::Window),
      desktop_(desktop),
      setup_(std::move(setup)),
      messages_(desktop.messages),
      files_(new FileListModel(this)),
      results_(new ResultsModel(this)),
      runner_(new CountingRunner(this)),
      exports_(desktop, messages_, *results_),
      folderChoice_(desktop, messages_),
      samples_(desktop, messages_, setup_.programFolder),
      runReports_(
          [this](const QString& description) {
              // An unreadable file met during a run is reported as a step of "Start Counting",
              // although that handler has long returned.
              Reporting(handler::kStartCounting).Report(start_counting_step::kFileUnreadable, description);
          },
          [this](const std::vector<UnreadableFile>& files) {
              // Used when the menu asks for unreadable files to be listed together at the end
              // instead of one report each.
              ShowUnreadableList(desktop_, messages_.Title(), files);
          },
          [this](const std::optional<Totals>& totals) { FinishRun(totals); }),
      statistics_(std::make_unique<StatisticsWindow>(desktop, messages_, exports_, *results_)) {
    setObjectName(QStringLiteral("Form1"));
    walker_ = new FolderWalkRunner(this);
    pointers_ = new WindowPointers(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // SetUpControls fills the control table fields, so it must run before anything here touches
    // ListView1, PushButton1 and the other controls.
    layout->addWidget(SetUpControls(*this, *pointers_));
    layout->setMenuBar(CreateMenuBar());
    // Runs after the controls exist, because it sets the tab order from their pointers and finds
    // the buttons among this window's children.
    SetUpKeyboard(*this, *this);
    ListView1->SetFileListModel(files_);
    ListView2->setModel(results_);
    // If the cursor file is missing or cannot be loaded, the list keeps its default drag cursor.
    if (auto dragCursor = LoadCursorFile(setup_.programFolder + QStringLiteral("/drag.ico"))) {
        ListView1->SetDragCursor(*dragCursor);
    }
    // Connected only after the controls, the menu bar and both workers exist, since every connect
    // reads one of those pointers.
    ConnectHandlers();
    // Laid out at once, so that the controls have their places before the
    // window is first shown.
    resize(sizeHint());
    layout->invalidate();
    layout->activate();
}

// The worker is stopped and waited for while the window is still whole, so
// that nothing it sends meets a half-destroyed window.
Form1::~Form1() {
    // Deleting the children here removes them from this window's child list, so the QWidget
    // destructor does not delete them a second time.
    delete runner_;
    delete walker_;
}

void Form1::ConnectHandlers() {
    connect(PushButton1, &QPushButton::clicked, this, &Form1::PushButton1_Click);
    connect(PushButton2, &QPushButton::clicked, this, &Form1::PushButton2_Click);
    connect(PushButton3, &QPushButton::clicked, this, &Form1::PushButton3_Click);
    connect(PushButton4, &QPushButton::clicked, this, &Form1::PushButton4_Click);
    connect(PushButton5, &QPushButton::clicked, this, &Form1::PushButton5_Click);
    connect(PushButton6, &QPushButton::clicked, this, &Form1::PushButton6_Click);
    connect(PushButton7, &QPushButton::clicked, this, &Form1::PushButton7_Click);
    connect(PushButton8, &QPushButton::clicked, this, &Form1::PushButton8_Click);
    connect(PushButton9, &QPushButton::clicked, this, &Form1::PushButton9_Click);
    connect(PushButton10, &QPushButton::clicked, this, &Form1::PushButton10_Click);
    // toggled fires for the option turned off as well as the one turned on; the handlers act only
    // on the true call.
    connect(Option1, &QRadioButton::toggled, this, &Form1::Option1_Click);
    connect(Option2, &QRadioButton::toggled, this, &Form1::Option2_Click);
    // A double click and the Delete key both remove the selected files.
    connect(ListView1, &ColumnListView::listDoubleClicked, this, &Form1::ListView1_RemoveSelected);
    connect(ListView1, &ColumnListView::deleteKeyPressed, this, &Form1::ListView1_RemoveSelected);
    connect(ListView2, &ColumnListView::listDoubleClicked, this, &Form1::ListView2_DblClick);
    connect(ListView1, &FileListView::pathsDropped, this, &Form1::ListView1_OLEDragDrop);

    connect(runner_, &CountingRunner::progressed, this, &Form1::OnRunProgress);
    // Stopped, failed and unreadable reports go through runReports_ rather than straight to the
    // window, so that a run's reports are collected before FinishRun.
    connect(runner_, &CountingRunner::stopped, this, [this] { runReports_.RunStopped(); });
    connect(runner_, &CountingRunner::failed, this,
            [this](const QString& reason) { runReports_.RunFailed(reason); });
    connect(runner_, &CountingRunner::fileUnreadable, this,
            [this](const QString& path, const QString& reason) {
                runReports_.FileUnreadable({path, reason});
            });
    connect(runner_, &CountingRunner::rowsReady, this, &Form1::OnRowsReady);
    connect(runner_, &CountingRunner::finished, this,
            [this](Totals totals, std::shared_ptr<const RunFigures> figures) {
                // The figures go to the statistics window and its menu command is enabled before
                // RunFinished, so both are ready by the time "Done." is shown.
                statistics_->SetRun(std::move(figures));
                menuBar_->Action(WindowMenuBar::Command::Statistics)->setEnabled(true);
                runReports_.RunFinished(totals);
            });
    connect(walker_, &FolderWalkRunner::pathsFound, this, &Form1::OnWalkPathsFound);
    connect(walker_, &FolderWalkRunner::walkErrorMet, this, &Form1::OnWalkErrorMet);
    connect(walker_, &FolderWalkRunner::requestFailed, this, &Form1::OnWalkFailed);
    connect(walker_, &FolderWalkRunner::requestFinished, this, &Form1::OnWalkFinished);
}

WindowMenuBar* Form1::CreateMenuBar() {
    WindowMenuBar::Handlers handlers;
    handlers.quit = [this] { close(); };
    handlers.selectAll = [this] {
        // Acts on whichever list has the focus; with the focus anywhere else the command does
        // nothing.
        if (auto* list = qobject_cast<ColumnListView*>(focusWidget())) list->selectAll();
    };
    handlers.stop = [this] { StopCounting(); };
    handlers.about = [this] {
        messages_.Tell(QLatin1String(kProductName) + QStringLiteral(" " TALLYQUILL_VERSION) +
                       QStringLiteral("\r\rCounts the words in PowerPoint presentations."));
    };
    handlers.statistics = [this] { statistics_->ShowFront(); };
    // A recent file is added as stored, without the path cleaning that PushButton2_Click gives to
    // a multiple selection.
    handlers.addRecentFile = [this](const QString& path) { files_->Append({path}); };
    menuBar_ = new WindowMenuBar(desktop_.settings, *this, std::move(handlers), this);
    return menuBar_;
}

bool Form1::IsBusy() const {
    return pointers_->IsBusy();
}

void Form1::SetBusy(bool busy) {
    pointers_->SetBusy(busy);
}

// Each call makes a new procedure named by the handler's label; the numbers passed to Step, Test
// and Report identify the step inside that procedure.
ReportingProcedure Form1::Reporting(const QString& procedure) {
    return ReportingProcedure(desktop_.messages, procedure);
}

// ---- Start-up ----

Form1::LoadOutcome Form1::Form_Load() {
    const ReportingProcedure procedure = Reporting(handler::kFormLoad);
    procedure.Step(100, [&] { ApplySkin(*this, setup_.programFolder); });
    procedure.Step(102, [&] { pointers_->LoadHandPointer(setup_.programFolder); });
    procedure.Step(104, [&] { VisitHomePageOnceInAHundred(desktop_.random, desktop_.urls); });
    // The snapshot is tried at most twice: step 108 runs only if step 106 left nothing recorded.
    const auto noSnapshot = [&] { return !samples_.IsRecorded(); };
    if (procedure.Test(106, noSnapshot)) procedure.Step(106, [&] { samples_.TakeSampleSnapshot(); });
    if (procedure.Test(108, noSnapshot)) procedure.Step(108, [&] { samples_.TakeSampleSnapshot(); });
    procedure.Step(110, [&] {
        setWindowTitle(QLatin1String(kProductName));
        setWindowIcon(QIcon(QStringLiteral(":/tallyquill/tallyquill.png")));
    });
    procedure.Step(112, [&] { messages_.SetTitle(ApplicationTitle(QLatin1String(kProductName))); });
    procedure.Step(114, [&] { ListView1->SetColumnWidthTwips(0, 7000); });
    procedure.Step(116, [&] { ShowResultsColumns(ResultsModel::Layout::StartUp); });
    // An empty readerWorks function counts as a reader that does not work, so the window is never
    // shown and main ends the program.
    if (!(setup_.readerWorks && setup_.readerWorks())) {
        messages_.Tell(kReaderMissing);
        return LoadOutcome::EndProgram;
    }
    return LoadOutcome::ShowWindow;
}

void Form1::ShowResultsColumns(ResultsModel::Layout layout) {
    // The model's layout is set before the widths are applied, and both come from the same layout,
    // so column c of the view gets the width of column c of the model.
    results_->SetLayout(layout);
    const std::vector<ResultsModel::Column> columns = ResultsModel::ColumnsOf(layout);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        ListView2->SetColumnWidthTwips(static_cast<int>(c), columns[c].widthTwips);
    }
}

void Form1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange) FollowUserPalette(*this);
}

void Form1::closeEvent(QCloseEvent* event) {
    // Set first, so that any worker signal delivered after this point is ignored instead of
    // reaching half-shut parts of the window.
    closing_ = true;
    runner_->Stop();
    walker_->Stop();
    runReports_.Close();
    statistics_->close();
    // The close is always accepted, even during a run or a walk; the workers are only asked to
    // stop.
    event->accept();
}

// ---- Buttons ----

void Form1::PushButton1_Click() {
    const ReportingProcedure procedure = Reporting(handler::kHelp);
    procedure.Step(100, [&] { messages_.Tell(kHelpText); });
}

// "Add PowerPoint File(s)": the files chosen in the open dialog, one as the
// dialog names it, several each cleaned of doubled separators.
void Form1::PushButton2_Click() {
    const ReportingProcedure procedure = Reporting(handler::kAddFiles);
    FileSelection selection;
    procedure.Step(100, [&] { selection = desktop_.dialogs.OpenFiles(kAddFilesTitle, kAddFilesFilter); });
    // A selection too long for the dialog to return adds nothing; the user is pointed to adding a
    // whole folder instead.
    if (selection.tooLong) {
        messages_.Tell(kTooManyFiles);
        return;
    }
    // An empty selection means the dialog was cancelled.
    if (selection.paths.isEmpty()) return;
    // The files are remembered as recent before they are added to the list.
    menuBar_->RememberRecentFiles(selection.paths);
    if (selection.paths.size() == 1) {
        procedure.Step(104, [&] { files_->Append(selection.paths); });
        return;
    }
    procedure.Step(106, [&] {
        QStringList paths;
        for (const QString& path : selection.paths) {
            // The conversion to and from std::string is UTF-8 both ways, so non-ASCII names come
            // back unchanged.
            paths.append(QString::fromStdString(CleanPath(path.toStdString(), '/')));
        }
        files_->Append(paths);
    });
}

void Form1::PushButton3_Click() {
    const ReportingProcedure procedure = Reporting(handler::kCopyResults);
    procedure.Step(100, [&] { exports_.CopyToClipboard(); });
    procedure.Step(102, [&] { messages_.Tell(kCopied); });
}

void Form1::PushButton4_Click() {
    const ReportingProcedure procedure = Reporting(handler::kClearFiles);
    // Ignored while a walk or a run is under way, so the list is not cleared under work that is
    // still adding to it or reading it.
    if (IsBusy()) return;
    procedure.Step(100, [&] { files_->Clear(); });
}

// "Add All File(s) In Folder": every file with the extension asked for, in
// the chosen folder and below. The walk runs on a worker; the window stays
// busy until its files are listed.
void Form1::PushButton5_Click() {
    const ReportingProcedure procedure = Reporting(handler::kAddFolder);
    QString extension;
    procedure.Step(100, [&] { extension = folderChoice_.AskExtension(); });
    // An empty extension or folder means the user cancelled that question, and nothing further
    // happens.
    if (extension.isEmpty()) return;
    procedure.Step(102, [&] { folderChoice_.RememberExtension(extension); });
    QString folder;
    procedure.Step(104, [&] { folder = folderChoice_.AskFolder(); });
    if (folder.isEmpty()) return;
    procedure.Step(106, [&] { folderChoice_.RememberFolder(folder); });
    // The window is made busy before the walk starts; OnWalkFinished frees it when the walk ends.
    procedure.Step(108, [&] { SetBusy(true); });
    bool started = false;
    procedure.Step(110, [&] {
        // The pattern is built from the extension, for example "pptx" becomes "*.pptx".
        walker_->WalkFolder(folder, QStringLiteral("*.") + extension);
        started = true;
    });
    // started is set only after WalkFolder returns, so if that step does not complete the window
    // is freed here, under the same step number OnWalkFinished uses.
    if (!started) procedure.Step(add_folder_step::kWindowFreed, [&] { SetBusy(false); });
}

// "Save Results As Text File": the rows as TAB-separated lines.
void Form1::PushButton6_Click() {
    const ReportingProcedure procedure = Reporting(handler::kSaveTextFile);
    QString name;
    procedure.Step(100, [&] { name = exports_.AskTextFileName(); });
    // An empty name means the save dialog was cancelled.
    if (name.isEmpty()) return;
    // Checking for the file and confirming the overwrite share step 102; declining leaves the
    // existing file as it is.
    if (procedure.Test(102, [&] { return PathExists(LocalPath(name)); })) {
        bool replace = false;
        procedure.Step(102, [&] {
            replace = messages_.Confirm(QStringLiteral("Are you sure you wish to overwrite ") + name +
                                        QStringLiteral(" ?"));
        });
        if (!replace) return;
    }
    procedure.Step(104, [&] { SetBusy(true); });
    // One count writes word and count, separate counts the file as well.
    procedure.Step(106, [&] { exports_.WriteTextFile(name, Option2->isChecked() ? 3 : 2); });
    procedure.Step(108, [&] { SetBusy(false); });
}

// "Save Results As Excel File": the rows as a workbook in the temporary
// folder, opened with the desktop's spreadsheet application.
// Without a spreadsheet application the workbook is still written, and the
// window says where; with nothing to write it says the application is missing.
void Form1::PushButton7_Click() {
    const ReportingProcedure procedure = Reporting(handler::kSaveWorkbook);
    // The check runs first because both branches need it: with no rows and no application both
    // messages are shown, with no rows and an application nothing happens, and with rows the
    // workbook is written and shown either way.
    const bool applicationFound = exports_.SaveResultsAsExcelFileIsExcelInstalled();
    if (results_->rowCount() == 0) {
        if (!applicationFound) {
            procedure.Step(100, [&] {
                messages_.Tell(kExcelMissingAtTest);
                messages_.Tell(kExcelMissing);
            });
        }
        return;
    }
    procedure.Step(102, [&] { SetBusy(true); });
    QString workbook;
    procedure.Step(104, [&] { workbook = exports_.WriteWorkbook(); });
    procedure.Step(106, [&] { exports_.ShowWorkbook(workbook, applicationFound); });
    procedure.Step(108, [&] { SetBusy(false); });
}

void Form1::PushButton10_Click() {
    const ReportingProcedure procedure = Reporting(handler::kLoadSamples);
    procedure.Step(100, [&] { samples_.LoadSampleFiles(*files_); });
}

void Form1::PushButton9_Click() {
    const ReportingProcedure procedure = Reporting(handler::kClearResults);
    procedure.Step(100, [&] { results_->Clear(); });
    // Step numbers go 102, 104, 106 and 108 for the four labels, so a report names the label that
    // failed.
    const std::array<QLabel*, 4> labels = {Label1, Label2, Label3, Label4};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        procedure.Step(102 + 2 * static_cast<int>(i),
                       [&] { labels[i]->setText(QLatin1String(kCountLabelCaptions[i])); });
    }
    // Clears the tooltip as well, so no figures from the cleared run remain.
    ShowLanguageFigures(nullptr);
}

// The figures that words in all languages add have no label of their own in
// the layout: the Count frame shows them when the pointer rests on it.
void Form1::ShowLanguageFigures(const Totals* totals) {
    // A null pointer clears the tooltip; totals with 12 Asian characters and 30 non-Asian words
    // give " Asian Characters: 12" and " Non-Asian Words: 30" on two lines.
    Frame1->setToolTip(totals == nullptr ? QString()
                                         : QStringLiteral(" Asian Characters: %1\n Non-Asian Words: %2")
                                               .arg(totals->asianCharacters)
                                               .arg(totals->nonAsianWords));
}

// ---- Count options ----

void Form1::Option1_Click(bool selected) {
    if (!selected) return;
    // Switching the layout also clears the results and the count labels, since rows made under the
    // other layout have different columns.
    ShowResultsColumns(ResultsModel::Layout::OneCount);
    PushButton9_Click();
}

void Form1::Option2_Click(bool selected) {
    if (!selected) return;
    ShowResultsColumns(ResultsModel::Layout::SeparateCounts);
    PushButton9_Click();
}

CountOptions Form1::CountOptionsChosen() const {
    CountOptions options;
    options.mode = Option2->isChecked() ? CountMode::SeparateCounts : CountMode::OneCount;
    options.ignoreCase = Check3->isChecked();
    menuBar_->CountChecks().ApplyTo(options);
    // Applied after the menu checks, so when it is on its result replaces everything set above.
    if (menuBar_->CountsLikePowerPoint()) options = LikePowerPoint(options);
    // Measured in passing, for View > Statistics; what the window shows of
    // the run does not depend on it.
    options.statistics = true;
    return options;
}

// ---- Removing rows ----

void Form1::ListView1_RemoveSelected() {
    if (IsBusy()) return;
    if (files_->rowCount() == 0) return;
    // Removing from the last selected row up keeps the indexes still to be removed valid: with
    // rows 2 and 5 selected, row 5 goes first, then row 2.
    for (const int row : ListView1->SelectedRowsLastFirst()) files_->removeRows(row, 1);
}

void Form1::ListView2_DblClick() {
    if (IsBusy()) return;
    if (results_->rowCount() == 0) return;
    for (const int row : ListView2->SelectedRowsLastFirst()) results_->removeRows(row, 1);
}

// ---- Dropping files and folders ----

// Dropped files are listed as they are and dropped folders walked for every
// file, in the order dropped. The drop asks nothing and leaves the window
// free.
void Form1::ListView1_OLEDragDrop(const QStringList& paths) {
    // The window is not made busy for a drop, so OnWalkFinished frees nothing for this origin.
    walker_->AddDropped(paths);
}

void Form1::AddPathsNamedAtStart(const QStringList& paths) {
    if (paths.isEmpty()) return;
    QStringList absolute;
    // Each path becomes absolute and cleaned: "docs/../talk.pptx" given in the folder "/work"
    // becomes "/work/talk.pptx".
    for (const QString& path : paths) absolute.append(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    ListView1_OLEDragDrop(absolute);
}

// ---- Folder walks ----

void Form1::OnWalkPathsFound(const QStringList& paths) {
    if (!closing_) files_->Append(paths);
}

void Form1::OnWalkErrorMet(const QString& description) {
    if (!closing_) ReportingProcedure::FolderWalk(desktop_.messages).Report(kWalkListingStep, description);
}

void Form1::OnWalkFailed(FolderWalkRunner::Origin origin, const QString& description) {
    if (closing_) return;
    // A walk started by the folder button fails as a step of that handler; a walk from a drop or
    // the command line only warns.
    if (origin == FolderWalkRunner::Origin::FolderButton) {
        Reporting(handler::kAddFolder).Report(add_folder_step::kWalkFailed, description);
    } else {
        messages_.Warn(description);
    }
}

void Form1::OnWalkFinished(FolderWalkRunner::Origin origin) {
    if (closing_) return;
    if (origin == FolderWalkRunner::Origin::FolderButton) {
        // Only a walk started by the folder button made the window busy, so only that walk frees
        // it here.
        Reporting(handler::kAddFolder).Step(add_folder_step::kWindowFreed, [&] { SetBusy(false); });
    }
    // Emitted for every origin, including drops and command-line paths.
    emit folderWalkFinished();
}

// ---- The counting run ----
//
// "Start Counting" reads the file list once and hands it to the worker; the
// window stays responsive. Unreadable files are reported as the worker meets
// them, rows arrive in batches, and the run ends with the totals and "Done."
// once every report has been answered. The options are locked meanwhile, so
// that every row of the run matches the columns shown.

void Form1::PushButton8_Click() {
    const ReportingProcedure procedure = Reporting(handler::kStartCounting);
    // The flag is set before the list is read, so a second click does nothing while this run is
    // starting or running.
    if (running_) return;
    running_ = true;
    QStringList paths;
    procedure.Step(100, [&] { paths = files_->Paths(); });
    if (paths.isEmpty()) {
        procedure.Step(102, [&] { messages_.Tell(QStringLiteral("No files added.")); });
        // With no files nothing starts, so the flag is cleared again at once.
        running_ = false;
        return;
    }
    procedure.Step(104, [&] {
        SetBusy(true);
        LockOptions(true);
        // Shows "0 of N files" at once, before the worker's first progress report.
        OnRunProgress(0, static_cast<int>(paths.size()));
    });
    procedure.Step(106, [&] {
        const CountOptions options = CountOptionsChosen();
        // Kept for FinishRun, which gets only the totals and needs to know whether the extra
        // language figures were counted.
        runCountsAllLanguages_ = options.unicodeWords;
        // RunReports is told about the run before the worker starts, so the worker's first reports
        // find it ready, together with the menu's choice of listing unreadable files at the end.
        runReports_.RunStarted(menuBar_->ListsUnreadableAtEnd());
        runner_->Start(paths, options);
    });
}

// The options stay as the run found them, so that every row of the run
// matches the columns shown.
void Form1::LockOptions(bool locked) {
    Frame3->setEnabled(!locked);
    menuBar_->ShowCounting(locked);
}

void Form1::OnRunProgress(int done, int total) {
    // A total of zero would divide by zero, so it is skipped; 3 of 8 files sets the bar to 3 * 100
    // / 8 = 37 in integer arithmetic.
    if (closing_ || total == 0) return;
    ProgressBar1->setFormat(QStringLiteral("%1 of %2 files").arg(done).arg(total));
    ProgressBar1->setValue(done * 100 / total);
}

// Stopping leaves the results and totals as they were before the run.
void Form1::StopCounting() {
    // Only asks the worker to stop; running_, the busy state and the locked options stay until the
    // stop report reaches FinishRun.
    if (!running_) return;
    runner_->Stop();
    ProgressBar1->setFormat(QStringLiteral("Stopping..."));
}

void Form1::OnRowsReady(std::shared_ptr<ResultsBatch> rows) {
    if (closing_) return;
    Reporting(handler::kStartCounting).Step(start_counting_step::kRowsListed, [&] {
        // The batch's rows are moved into the model, leaving the shared batch empty.
        results_->Append(std::move(*rows));
    });
}

void Form1::FinishRun(const std::optional<Totals>& totals) {
    using namespace start_counting_step;
    const ReportingProcedure procedure = Reporting(handler::kStartCounting);
    // Without totals the run did not finish, and the labels keep the figures from before the run.
    if (totals) {
        procedure.Step(kCountsShown, [&] {
            Label1->setText(kCountedCaptions[0] + QString::number(totals->words));
            Label2->setText(kCountedCaptions[1] + QString::number(totals->lines));
            Label3->setText(kCountedCaptions[2] + QString::number(totals->charactersWithSpaces));
            Label4->setText(kCountedCaptions[3] + QString::number(totals->charactersWithoutSpaces));
            // The extra figures appear only when this run counted words in all languages;
            // otherwise the tooltip is cleared.
            ShowLanguageFigures(runCountsAllLanguages_ ? &*totals : nullptr);
        });
    }
    procedure.Step(kWindowFreed, [&] {
        SetBusy(false);
        LockOptions(false);
        ProgressBar1->setValue(0);
        // The bar goes back to zero and its idle text.
        ProgressBar1->setFormat(QLatin1String(kProgressBarText));
    });
    procedure.Step(kDoneTold, [&] {
        messages_.Tell(totals ? QStringLiteral("Done.")
                              : QStringLiteral("Counting was stopped. No results were added."));
    });
    // Cleared only after "Done." has been shown, so a new run cannot start before then, and
    // countingFinished is emitted after that message.
    running_ = false;
    emit countingFinished();
}

}  // namespace tallyquill
