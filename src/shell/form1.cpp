#include "shell/form1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <QUrl>

#include <algorithm>
#include <array>

#include "error.h"
#include "filelist/path_routines.h"
#include "filelist/sample_snapshot.h"
#include "output/aligned_text.h"
#include "output/file_replacement.h"
#include "output/text_export.h"
#include "output/workbook_export.h"
#include "platform/local_path.h"
#include "shell/application.h"
#include "shell/column_list_view.h"
#include "shell/counting_runner.h"
#include "shell/cursor_file.h"
#include "shell/error_report.h"
#include "shell/file_list_model.h"
#include "shell/file_list_view.h"
#include "shell/twips.h"

namespace tallyquill {
namespace {

const QString kHelpText = QStringLiteral(
    "This program works with PowerPoint Presentations like .ppt and .pptx but not PowerPoint Shows like "
    ".pps");
const QString kReaderMissing = QStringLiteral(
    "PowerPoint is not installed on this computer. You need to have it installed to use this software "
    "without error.");
const QString kAddFilesTitle = QStringLiteral("Add File(s) - Hold Ctrl to select multiple files");
const QString kAddFilesFilter = QStringLiteral("PowerPoint Files (*.ppt*)");
const QString kTooManyFiles =
    QStringLiteral("You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button.");
const QString kCopied = QStringLiteral(
    "Results have been copied to the clipboard.\r\rClick a text area where you normally type and press "
    "Ctrl+V "
    "to paste the clipboard.");
const QString kFileListToolTip = QStringLiteral(
    "Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to "
    "reveal full names.");
const QString kResultsToolTip = QStringLiteral(
    "Double-click item to remove it. Move | line to right and out of window to reveal full names.");
const QString kProgressBarText = QStringLiteral("Progress Bar");
const QString kSaveListTitle = QStringLiteral("Save List");
const QString kSaveListFilter = QStringLiteral("Text Files (*.txt);;All Files (*.*)");
const QString kExcelMissingAtTest = QStringLiteral(
    "Excel is not installed on this computer. You need to have it installed to use this software without "
    "error.");
const QString kExcelMissing = QStringLiteral(
    "Excel is not installed on this computer. You need to have it installed to use this feature.");
const QString kWorkbookMimeType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

const QString kExtensionPrompt = QStringLiteral(
    "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc files, etc.)");
const QString kChooseFolderTitle = QStringLiteral("Please select folder:");
const QString kOpenSamplesQuestion = QStringLiteral(
    "Would you like this software to open the folder where these sample files are stored (so that you "
    "can view them before working with them)?");

// The settings of the folder button and of the sample record, with their
// defaults.
const QString kExtensionKey = QStringLiteral("Extension");
const QString kDefaultExtension = QStringLiteral("ppt*");
const QString kLastFolderKey = QStringLiteral("LastFolder");
const QString kSnapshotKey = QStringLiteral("Snapshot");
const QString kSnapshotKeyKey = QStringLiteral("SnapshotKey");

// The walk reports what fails while it looks at one folder: the step that
// lists the folder's sub-folders.
constexpr int kWalkListingStep = 106;

// The count labels' captions before a run (and after clearing), and the
// texts a run puts before its numbers.
const std::array<QString, 4> kCountCaptions = {
    QStringLiteral(" Word Count: "), QStringLiteral(" Line Count: "),
    QStringLiteral(" Character Count With Spaces: "), QStringLiteral(" Character Count Without Spaces: ")};
const std::array<QString, 4> kCountedCaptions = {
    QStringLiteral(" Word count: "), QStringLiteral(" Line Count: "),
    QStringLiteral(" Character Count With Spaces: "), QStringLiteral(" Character Count Without Spaces: ")};

constexpr qint64 kLargestSkinFile = 1 << 20;

// Fonts are given in pixels at 96 dots per inch, the scale of the twips
// layout, so that text and controls keep their proportions on any screen.
QFont ArialBold(int pixelSize) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// The sample record holds bytes (1-255); the settings keep them one
// character each, so that any path round-trips.
QString RecordText(const std::string& record) {
    return QString::fromLatin1(record.data(), qsizetype(record.size()));
}

std::string RecordBytes(const QString& text) {
    return text.toLatin1().toStdString();
}

}  // namespace

QString NewWorkbookPath(const QString& folder, const QDateTime& now) {
    const QString stem =
        folder + QStringLiteral("/Tallyquill results ") + now.toString(QStringLiteral("yyyy-MM-dd HH-mm"));
    QString path = stem + QStringLiteral(".xlsx");
    for (int copy = 2; QFileInfo::exists(path); ++copy) {
        path = stem + QStringLiteral(" (%1).xlsx").arg(copy);
    }
    return path;
}

Form1::Form1(Desktop& desktop, Setup setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      desktop_(desktop),
      setup_(std::move(setup)),
      files_(new FileListModel(this)),
      results_(new ResultsModel(this)),
      runner_(new CountingRunner(this)) {
    setObjectName(QStringLiteral("Form1"));
    walker_ = new FolderWalkRunner(this);
    CreateControls();
    SetUpHoverPointers();

    connect(runner_, &CountingRunner::progressed, this, &Form1::OnRunProgress);
    connect(runner_, &CountingRunner::fileUnreadable, this, &Form1::OnFileUnreadable);
    connect(runner_, &CountingRunner::rowsReady, this, &Form1::OnRowsReady);
    connect(runner_, &CountingRunner::finished, this, &Form1::OnRunFinished);
    connect(walker_, &FolderWalkRunner::pathsFound, this, &Form1::OnWalkPathsFound);
    connect(walker_, &FolderWalkRunner::walkErrorMet, this, &Form1::OnWalkErrorMet);
    connect(walker_, &FolderWalkRunner::requestFailed, this, &Form1::OnWalkFailed);
    connect(walker_, &FolderWalkRunner::requestFinished, this, &Form1::OnWalkFinished);
}

// The worker is stopped and waited for while the window is still whole, so
// that nothing it sends meets a half-destroyed window.
Form1::~Form1() {
    delete runner_;
    delete walker_;
}

void Form1::CreateControls() {
    setFixedSize(TwipsToPixels(15960), TwipsToPixels(5745));
    setFont(ArialBold(12));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    PushButton1 = CreateButton("PushButton1", QStringLiteral("Help"), TwipsRect(120, 120, 7800, 405));

    Frame3 = new QGroupBox(QStringLiteral("Options"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(TwipsRect(8040, 90, 7800, 1400));
    Check3 = new QCheckBox(QStringLiteral("Ignore letter case"), Frame3);
    Check3->setObjectName(QStringLiteral("Check3"));
    Check3->setGeometry(TwipsRect(240, 1000, 1935, 255));
    Check3->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("Give separate counts for each PowerPoint file"), Frame3);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setGeometry(TwipsRect(240, 650, 4215, 255));
    Option1 = new QRadioButton(QStringLiteral("Give one count for all PowerPoint files"), Frame3);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setGeometry(TwipsRect(240, 300, 4575, 255));
    Option1->setChecked(true);

    Frame1 = new QGroupBox(QStringLiteral("Count"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipsRect(120, 4740, 7800, 900));
    const auto createLabel = [this](const char* name, const QString& caption, QRect geometry) {
        auto* label = new QLabel(caption, Frame1);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(geometry);
        return label;
    };
    Label4 = createLabel("Label4", kCountCaptions[3], TwipsRect(3720, 555, 3840, 255));
    Label3 = createLabel("Label3", kCountCaptions[2], TwipsRect(3720, 240, 3735, 255));
    Label2 = createLabel("Label2", kCountCaptions[1], TwipsRect(240, 555, 2415, 255));
    Label1 = createLabel("Label1", kCountCaptions[0], TwipsRect(240, 240, 2535, 255));

    ListView1 = new FileListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(TwipsRect(120, 630, 7800, 2535));
    ListView1->SetFileListModel(files_);
    ListView1->SetListToolTip(kFileListToolTip);
    if (auto dragCursor = LoadCursorFile(setup_.programFolder + QStringLiteral("/drag.ico"))) {
        ListView1->SetDragCursor(*dragCursor);
    }

    PushButton2 = CreateButton("PushButton2", QStringLiteral("Add PowerPoint File(s)"),
                               TwipsRect(120, 3250, 3840, 405));
    PushButton5 = CreateButton("PushButton5", QStringLiteral("Add All File(s) In Folder"),
                               TwipsRect(4080, 3250, 3840, 405));
    PushButton8 =
        CreateButton("PushButton8", QStringLiteral("Start Counting"), TwipsRect(120, 4270, 7800, 405));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(TwipsRect(8040, 5240, 7800, 405));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setFormat(kProgressBarText);
    ProgressBar1->setAlignment(Qt::AlignCenter);

    ListView2 = new ColumnListView(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setGeometry(TwipsRect(8040, 1590, 7800, 2535));
    ListView2->setModel(results_);
    ListView2->SetListToolTip(kResultsToolTip);

    PushButton6 = CreateButton("PushButton6", QStringLiteral("Save Results As Text File"),
                               TwipsRect(8040, 4210, 3840, 405));
    PushButton7 = CreateButton("PushButton7", QStringLiteral("Save Results As Excel File"),
                               TwipsRect(12000, 4210, 3840, 405));
    PushButton9 =
        CreateButton("PushButton9", QStringLiteral("Clear List"), TwipsRect(12000, 4720, 3840, 405));
    PushButton3 = CreateButton("PushButton3", QStringLiteral("Copy Results To Clipboard"),
                               TwipsRect(8040, 4720, 3840, 405));
    PushButton4 = CreateButton("PushButton4", QStringLiteral("Clear List"), TwipsRect(120, 3760, 3840, 405));
    PushButton10 = CreateButton("PushButton10", QStringLiteral("Load Sample/Example Files"),
                                TwipsRect(4080, 3760, 3840, 405));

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
    connect(Option1, &QRadioButton::toggled, this, &Form1::Option1_Click);
    connect(Option2, &QRadioButton::toggled, this, &Form1::Option2_Click);
    connect(ListView1, &ColumnListView::listDoubleClicked, this, &Form1::ListView1_RemoveSelected);
    connect(ListView1, &ColumnListView::deleteKeyPressed, this, &Form1::ListView1_RemoveSelected);
    connect(ListView2, &ColumnListView::listDoubleClicked, this, &Form1::ListView2_DblClick);
    connect(ListView1, &FileListView::pathsDropped, this, &Form1::ListView1_OLEDragDrop);
}

QPushButton* Form1::CreateButton(const char* name, const QString& caption, QRect geometry) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFont(ArialBold(15));
    button->setAutoDefault(false);
    return button;
}

// The window shows one pointer at a time. Moving over a button or the check
// box shows the hand, over the background, the frames and the lists the
// arrow; the option buttons, the labels and the progress bar keep whatever
// pointer came in with them. While the window is busy its pointer stays the
// busy one.
void Form1::SetUpHoverPointers() {
    for (QPushButton* button : {PushButton1, PushButton2, PushButton3, PushButton4, PushButton5, PushButton6,
                                PushButton7, PushButton8, PushButton9, PushButton10}) {
        hoverPointers_.insert(button, Pointer::Hand);
    }
    hoverPointers_.insert(Check3, Pointer::Hand);
    for (QWidget* area :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(Frame3), static_cast<QWidget*>(Frame1),
          ListView1->viewport(), static_cast<QWidget*>(ListView1->header()), ListView2->viewport(),
          static_cast<QWidget*>(ListView2->header())}) {
        hoverPointers_.insert(area, Pointer::Default);
    }
    for (QWidget* keeper :
         {static_cast<QWidget*>(Option1), static_cast<QWidget*>(Option2), static_cast<QWidget*>(Label1),
          static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4),
          static_cast<QWidget*>(ProgressBar1)}) {
        hoverPointers_.insert(keeper, std::nullopt);
    }
    for (auto it = hoverPointers_.cbegin(); it != hoverPointers_.cend(); ++it) {
        auto* widget = static_cast<QWidget*>(it.key());
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseMove) return QWidget::eventFilter(watched, event);
    const auto found = hoverPointers_.constFind(watched);
    if (found == hoverPointers_.cend()) return false;
    if (!busy_ && *found) SetPointer(**found);
    // Controls pass a move without a pressed mouse button on to the frame or
    // window behind them, which would put the arrow back.
    return *found != Pointer::Default && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton;
}

void Form1::SetPointer(Pointer pointer) {
    switch (pointer) {
        case Pointer::Default:
            unsetCursor();
            break;
        case Pointer::Busy:
            setCursor(Qt::WaitCursor);
            break;
        case Pointer::Hand:
            setCursor(handCursor_);
            break;
    }
}

// A folder walk and a counting run may overlap: the window stays busy until
// the last of them has ended.
void Form1::SetBusy(bool busy) {
    busyOperations_ = busy ? busyOperations_ + 1 : std::max(0, busyOperations_ - 1);
    busy_ = busyOperations_ > 0;
    SetPointer(busy_ ? Pointer::Busy : Pointer::Default);
}

void Form1::Tell(const QString& text) {
    desktop_.messages.Show(text, applicationTitle_, MessageBoxes::Icon::None, MessageBoxes::Buttons::Ok);
}

ReportingProcedure Form1::Reporting(const QString& procedure) {
    return ReportingProcedure(desktop_.messages, procedure);
}

// ---- Start-up ----

Form1::LoadOutcome Form1::Form_Load() {
    const ReportingProcedure procedure = Reporting(QStringLiteral("Form_Load"));
    procedure.Step(100, [&] { ApplySkin(); });
    procedure.Step(102, [&] { LoadHandPointer(); });
    procedure.Step(104, [&] { VisitHomePageOnceInAHundred(); });
    const auto noSnapshot = [&] { return desktop_.settings.Read(QStringLiteral("Snapshot"), {}).isEmpty(); };
    if (procedure.Test(106, noSnapshot)) procedure.Step(106, [&] { TakeSampleSnapshot(); });
    if (procedure.Test(108, noSnapshot)) procedure.Step(108, [&] { TakeSampleSnapshot(); });
    procedure.Step(110, [&] {
        setWindowTitle(QLatin1String(kProductName));
        setWindowIcon(QIcon(QStringLiteral(":/tallyquill/tallyquill.png")));
    });
    procedure.Step(112, [&] { applicationTitle_ = ApplicationTitle(QLatin1String(kProductName)); });
    procedure.Step(114, [&] { ListView1->SetColumnWidthTwips(0, 7000); });
    procedure.Step(116, [&] { ShowResultsColumns(ResultsModel::Layout::StartUp); });
    if (!(setup_.readerWorks && setup_.readerWorks())) {
        Tell(kReaderMissing);
        return LoadOutcome::EndProgram;
    }
    return LoadOutcome::ShowWindow;
}

// With a skin file beside the program the window takes the colour of button
// faces and the file's content as its style sheet.
void Form1::ApplySkin() {
    const QFileInfo skin(setup_.programFolder + QStringLiteral("/x/o.cjs"));
    if (!skin.isFile() || skin.isHidden()) return;
    QFile file(skin.filePath());
    if (!file.open(QIODevice::ReadOnly)) throw Error("The skin file x/o.cjs cannot be read.");
    if (file.size() > kLargestSkinFile) throw Error("The skin file x/o.cjs is too large to be a skin.");
    const QString styleSheet = QString::fromUtf8(file.readAll());
    QPalette skinned = palette();
    skinned.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Button));
    setPalette(skinned);
    setStyleSheet(styleSheet);
}

void Form1::LoadHandPointer() {
    const QString path = setup_.programFolder + QStringLiteral("/HAND-M.CUR");
    if (!PathExists(LocalPath(path))) return;
    const std::optional<QCursor> hand = LoadCursorFile(path);
    if (!hand) throw Error("The pointer file HAND-M.CUR cannot be read.");
    handCursor_ = *hand;
}

void Form1::VisitHomePageOnceInAHundred() {
    constexpr int kVisitDraw = 7;
    if (desktop_.random.OneToHundred() != kVisitDraw) return;
    if (!desktop_.urls.OpenUrl(QUrl(QLatin1String(kHomePage)))) {
        throw Error("The home page could not be opened in the web browser.");
    }
}

// Records the files now in the sample folder, so that the sample button
// later loads exactly these and not what the user puts there afterwards.
void Form1::TakeSampleSnapshot() {
    const std::string record = tallyquill::TakeSampleSnapshot(LocalPath(setup_.programFolder), SnapshotKey());
    desktop_.settings.Write(kSnapshotKey, RecordText(record));
}

std::string Form1::SnapshotKey() {
    return RecordBytes(desktop_.settings.Read(kSnapshotKeyKey, RecordText(std::string(kDefaultSnapshotKey))));
}

void Form1::ShowResultsColumns(ResultsModel::Layout layout) {
    results_->SetLayout(layout);
    const std::vector<ResultsModel::Column> columns = ResultsModel::ColumnsOf(layout);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        ListView2->SetColumnWidthTwips(static_cast<int>(c), columns[c].widthTwips);
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    closing_ = true;
    runner_->Stop();
    walker_->Stop();
    pendingRunReports_.clear();
    event->accept();
}

// ---- Buttons ----

void Form1::PushButton1_Click() {
    const ReportingProcedure procedure = Reporting(QStringLiteral("PushButton1_Click"));
    procedure.Step(100, [&] { Tell(kHelpText); });
}

// "Add PowerPoint File(s)": the files chosen in the open dialog, one as the
// dialog names it, several each cleaned of doubled separators.
void Form1::PushButton2_Click() {
    const ReportingProcedure procedure = Reporting(QStringLiteral("PushButton2_Click"));
    FileSelection selection;
    procedure.Step(100, [&] { selection = desktop_.dialogs.OpenFiles(kAddFilesTitle, kAddFilesFilter); });
    if (selection.tooLong) {
        Tell(kTooManyFiles);
        return;
    }
    if (selection.paths.isEmpty()) return;
    if (selection.paths.size() == 1) {
        procedure.Step(104, [&] { files_->Append(selection.paths); });
        return;
    }
    procedure.Step(106, [&] {
        QStringList paths;
        for (const QString& path : selection.paths) {
            paths.append(QString::fromStdString(CleanPath(path.toStdString(), '/')));
        }
        files_->Append(paths);
    });
}

void Form1::PushButton3_Click() {
    const ReportingProcedure procedure = Reporting(QStringLiteral("PushButton3_Click"));
    procedure.Step(100, [&] { CopyListToClipboard(); });
    procedure.Step(102, [&] { Tell(kCopied); });
}

void Form1::CopyListToClipboard() {
    const int rows = results_->rowCount();
    if (rows == 0) return;
    const std::u16string text =
        RenderAlignedText(std::size_t(rows), std::size_t(results_->columnCount()), ResultsCells());
    desktop_.clipboard.Clear();
    desktop_.clipboard.SetText(QString::fromStdU16String(text));
}

void Form1::PushButton4_Click() {
    const ReportingProcedure procedure = Reporting(QStringLiteral("PushButton4_Click"));
    if (busy_) return;
    procedure.Step(100, [&] { files_->Clear(); });
}

// "Add All File(s) In Folder": every file with the extension asked for, in
// the chosen folder and below. The walk runs on a worker; the window stays
// busy until its files are listed.
void Form1::PushButton5_Click() {
    const ReportingProcedure procedure = Reporting(QStringLiteral("PushButton5_Click"));
    QString extension;
    procedure.Step(100, [&] {
        extension = desktop_.inputs.Ask(kExtensionPrompt, applicationTitle_,
                                        desktop_.settings.Read(kExtensionKey, kDefaultExtension));
    });
    if (extension.isEmpty()) return;
    procedure.Step(102, [&] { desktop_.settings.Write(kExtensionKey, extension); });
    QString folder;
    procedure.Step(104, [&] {
        folder =
            desktop_.folders.ChooseFolder(kChooseFolderTitle, desktop_.settings.Read(kLastFolderKey, {}));
    });
    if (folder.isEmpty()) return;
    procedure.Step(106, [&] { desktop_.settings.Write(kLastFolderKey, folder); });
    procedure.Step(108, [&] { SetBusy(true); });
    bool started = false;
    procedure.Step(110, [&] {
        walker_->WalkFolder(folder, QStringLiteral("*.") + extension);
        started = true;
    });
    if (!started) procedure.Step(114, [&] { SetBusy(false); });
}

// ---- Saving the results ----

CellReader Form1::ResultsCells() const {
    return [this](std::size_t row, std::size_t column) {
        return results_->Cell(static_cast<int>(row), static_cast<int>(column)).toStdU16String();
    };
}

// "Save Results As Text File": the rows as TAB-separated lines. The file is
// replaced only once the new one is completely written, so a failure never
// costs the old content.
void Form1::PushButton6_Click() {
    const ReportingProcedure procedure = Reporting(QStringLiteral("PushButton6_Click"));
    QString name;
    procedure.Step(100, [&] { name = desktop_.dialogs.SaveFile(kSaveListTitle, kSaveListFilter); });
    if (name.isEmpty()) return;
    if (procedure.Test(102, [&] { return PathExists(LocalPath(name)); })) {
        MessageBoxes::Answer answer = MessageBoxes::Answer::No;
        procedure.Step(102, [&] {
            answer = desktop_.messages.Show(
                QStringLiteral("Are you sure you wish to overwrite ") + name + QStringLiteral(" ?"),
                applicationTitle_, MessageBoxes::Icon::None, MessageBoxes::Buttons::YesNo);
        });
        if (answer != MessageBoxes::Answer::Yes) return;
    }
    procedure.Step(104, [&] { SetBusy(true); });
    procedure.Step(106, [&] {
        // One count writes word and count, separate counts the file as well.
        const std::size_t cells = Option2->isChecked() ? 3 : 2;
        ReplaceFileContent(LocalPath(name),
                           RenderTextExport(std::size_t(results_->rowCount()), cells, ResultsCells()));
    });
    procedure.Step(108, [&] { SetBusy(false); });
}

// Whether a spreadsheet application can show the workbook; says so when none
// can. Never throws.
bool Form1::SaveResultsAsExcelFileIsExcelInstalled() {
    bool installed = false;
    try {
        installed = desktop_.urls.HasApplicationFor(kWorkbookMimeType);
    } catch (...) {
        installed = false;
    }
    if (!installed) {
        try {
            Tell(kExcelMissingAtTest);
        } catch (...) {
        }
    }
    return installed;
}

// "Save Results As Excel File": the rows as a workbook in the temporary
// folder, opened with the desktop's spreadsheet application.
void Form1::PushButton7_Click() {
    const ReportingProcedure procedure = Reporting(QStringLiteral("PushButton7_Click"));
    if (!SaveResultsAsExcelFileIsExcelInstalled()) {
        procedure.Step(100, [&] { Tell(kExcelMissing); });
        return;
    }
    if (results_->rowCount() == 0) return;
    procedure.Step(102, [&] { SetBusy(true); });
    QString workbook;
    procedure.Step(104, [&] {
        std::vector<std::u16string> headers;
        for (int c = 0; c < results_->columnCount(); ++c) {
            headers.push_back(results_->headerData(c, Qt::Horizontal).toString().toStdU16String());
        }
        const QString path = NewWorkbookPath(QDir::tempPath(), QDateTime::currentDateTime());
        WriteResultsWorkbook(LocalPath(path), std::size_t(results_->rowCount()), headers, ResultsCells());
        workbook = path;
    });
    procedure.Step(106, [&] {
        if (!workbook.isEmpty() && !desktop_.urls.OpenUrl(QUrl::fromLocalFile(workbook))) {
            throw Error("The workbook was saved as " + workbook.toStdString() +
                        ", but no application could open it.");
        }
    });
    procedure.Step(108, [&] { SetBusy(false); });
}

void Form1::PushButton10_Click() {
    const ReportingProcedure procedure = Reporting(QStringLiteral("PushButton10_Click"));
    procedure.Step(100, [&] { LoadSampleFiles(); });
}

// Lists each recorded sample file that is still there and not yet listed,
// then offers to show the sample folder.
void Form1::LoadSampleFiles() {
    const std::string record = RecordBytes(desktop_.settings.Read(kSnapshotKey, {}));
    for (const std::string& path : SnapshotPaths(record, SnapshotKey())) {
        const QString listed = FromLocalPath(path);
        if (PathExists(path) && !files_->Paths().contains(listed)) files_->Append({listed});
    }
    const MessageBoxes::Answer answer = desktop_.messages.Show(
        kOpenSamplesQuestion, applicationTitle_, MessageBoxes::Icon::None, MessageBoxes::Buttons::YesNo);
    if (answer != MessageBoxes::Answer::Yes) return;
    const QString folder = FromLocalPath(SampleFolder(LocalPath(setup_.programFolder))) + QLatin1Char('/');
    if (!desktop_.urls.OpenUrl(QUrl::fromLocalFile(folder))) {
        throw Error("The folder of the sample files could not be opened: " + folder.toStdString());
    }
}

void Form1::PushButton9_Click() {
    const ReportingProcedure procedure = Reporting(QStringLiteral("PushButton9_Click"));
    procedure.Step(100, [&] { results_->Clear(); });
    const std::array<QLabel*, 4> labels = {Label1, Label2, Label3, Label4};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        procedure.Step(102 + 2 * static_cast<int>(i), [&] { labels[i]->setText(kCountCaptions[i]); });
    }
}

// ---- Count options ----

void Form1::Option1_Click(bool selected) {
    if (!selected) return;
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
    return options;
}

// ---- Removing rows ----

void Form1::ListView1_RemoveSelected() {
    if (busy_) return;
    if (files_->rowCount() == 0) return;
    if (const std::optional<int> row = ListView1->SelectedRow()) files_->removeRows(*row, 1);
}

void Form1::ListView2_DblClick() {
    if (busy_) return;
    if (results_->rowCount() == 0) return;
    if (const std::optional<int> row = ListView2->SelectedRow()) results_->removeRows(*row, 1);
}

// ---- Dropping files and folders ----

// Dropped files are listed as they are and dropped folders walked for every
// file, in the order dropped. The drop asks nothing and leaves the window
// free.
void Form1::ListView1_OLEDragDrop(const QStringList& paths) {
    walker_->AddDropped(paths);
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
    if (origin == FolderWalkRunner::Origin::FolderButton) {
        Reporting(QStringLiteral("PushButton5_Click")).Report(112, description);
    } else {
        desktop_.messages.Show(description, applicationTitle_, MessageBoxes::Icon::Exclamation,
                               MessageBoxes::Buttons::Ok);
    }
}

void Form1::OnWalkFinished(FolderWalkRunner::Origin origin) {
    if (closing_) return;
    if (origin == FolderWalkRunner::Origin::FolderButton) {
        Reporting(QStringLiteral("PushButton5_Click")).Step(114, [&] { SetBusy(false); });
    }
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
    const ReportingProcedure procedure = Reporting(QStringLiteral("PushButton8_Click"));
    if (running_) return;
    running_ = true;
    QStringList paths;
    procedure.Step(100, [&] { paths = files_->Paths(); });
    if (paths.isEmpty()) {
        procedure.Step(102, [&] { Tell(QStringLiteral("No files added.")); });
        running_ = false;
        return;
    }
    procedure.Step(104, [&] {
        SetBusy(true);
        Frame3->setEnabled(false);
    });
    procedure.Step(106, [&] { runner_->Start(paths, CountOptionsChosen()); });
}

void Form1::OnRunProgress(int percent) {
    if (!closing_) ProgressBar1->setValue(percent);
}

void Form1::OnFileUnreadable(const QString& description) {
    if (closing_) return;
    pendingRunReports_.push_back(description);
    ShowPendingRunReports();
}

void Form1::OnRowsReady(std::shared_ptr<ResultsBatch> rows) {
    if (closing_) return;
    Reporting(QStringLiteral("PushButton8_Click")).Step(110, [&] { results_->Append(std::move(*rows)); });
}

void Form1::OnRunFinished(Totals totals) {
    if (closing_) return;
    finishedRunTotals_ = totals;
    ShowPendingRunReports();
}

// Reports are modal: one that arrives while another is shown waits its turn,
// and the run's end waits for the last of them.
void Form1::ShowPendingRunReports() {
    if (showingRunReports_) return;
    showingRunReports_ = true;
    const ReportingProcedure procedure = Reporting(QStringLiteral("PushButton8_Click"));
    while (!pendingRunReports_.empty() && !closing_) {
        const QString description = pendingRunReports_.front();
        pendingRunReports_.pop_front();
        procedure.Report(108, description);
    }
    showingRunReports_ = false;
    if (finishedRunTotals_ && !closing_) {
        const Totals totals = *finishedRunTotals_;
        finishedRunTotals_.reset();
        FinishRun(totals);
    }
}

void Form1::FinishRun(const Totals& totals) {
    const ReportingProcedure procedure = Reporting(QStringLiteral("PushButton8_Click"));
    procedure.Step(112, [&] {
        Label1->setText(kCountedCaptions[0] + QString::number(totals.words));
        Label2->setText(kCountedCaptions[1] + QString::number(totals.lines));
        Label3->setText(kCountedCaptions[2] + QString::number(totals.charactersWithSpaces));
        Label4->setText(kCountedCaptions[3] + QString::number(totals.charactersWithoutSpaces));
    });
    procedure.Step(114, [&] {
        SetBusy(false);
        Frame3->setEnabled(true);
        ProgressBar1->setValue(0);
        ProgressBar1->setFormat(kProgressBarText);
    });
    procedure.Step(116, [&] { Tell(QStringLiteral("Done.")); });
    running_ = false;
    emit countingFinished();
}

}  // namespace tallyquill
