/*
 * Builds the Statistics window. Its Files tab shows the run's figures per file and per slide, and
 * its Words tab filters the results list and shows where the chosen word occurs. SetRun passes a
 * run's figures both to the StatisticsModel behind the sorting proxy and to the places search. The
 * two save buttons read the table as the user sees it. Rows come in the proxy's order, with each
 * file followed by its slides, and visible columns come in header order, with the headers as row
 * 0.
 */
#include "shell/statistics_window.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "error.h"
#include "filelist/path_routines.h"
#include "output/text_export.h"
#include "output/workbook_export.h"
#include "platform/local_path.h"
#include "shell/result_exports.h"
#include "shell/statistics_model.h"
#include "shell/window_messages.h"
#include "shell/word_places_panel.h"

namespace tallyquill {
namespace {

const QString kSaveTitle = QStringLiteral("Save Statistics");
const QString kSaveFilter = QStringLiteral("Text Files (*.txt);;All Files (*.*)");

}  // namespace

StatisticsWindow::StatisticsWindow(Desktop& desktop, const WindowMessages& messages,
                                   const ResultExports& exports, QAbstractItemModel& words)
    : QWidget(nullptr, Qt::Window),
      desktop_(desktop),
      messages_(messages),
      exports_(exports),
      model_(new StatisticsModel(this)),
      sorted_(new QSortFilterProxyModel(this)),
      table_(new QTreeView(this)) {
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(QStringLiteral("Statistics"));
    sorted_->setSourceModel(model_);
    // Sorting by kSortRole orders counts as numbers, with blanks first, instead of as text.
    sorted_->setSortRole(StatisticsModel::kSortRole);
    table_->setObjectName(QStringLiteral("StatisticsTable"));
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(-1, Qt::AscendingOrder);  // the order listed until a header is clicked
    table_->setUniformRowHeights(true);
    table_->setAlternatingRowColors(true);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->header()->setSectionResizeMode(QHeaderView::Interactive);
    table_->header()->setStretchLastSection(true);

    auto* save = new QPushButton(QStringLiteral("Save as &Text File"), this);
    save->setObjectName(QStringLiteral("SaveStatisticsText"));
    connect(save, &QPushButton::clicked, this, &StatisticsWindow::SaveAsTextFile);
    auto* workbook = new QPushButton(QStringLiteral("Save as &Excel File"), this);
    workbook->setObjectName(QStringLiteral("SaveStatisticsWorkbook"));
    connect(workbook, &QPushButton::clicked, this, &StatisticsWindow::SaveAsWorkbook);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(workbook);
    auto* files = new QWidget(this);
    auto* filesLayout = new QVBoxLayout(files);
    filesLayout->addWidget(table_);
    filesLayout->addLayout(buttons);
    auto* pages = new QTabWidget(this);
    pages->addTab(files, QStringLiteral("&Files"));
    pages->addTab(CreateWordsPage(words), QStringLiteral("&Words"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    // About 100 average characters wide and 30 lines high until the first fit.
    resize(fontMetrics().averageCharWidth() * 100, fontMetrics().height() * 30);
}

StatisticsWindow::~StatisticsWindow() = default;

// The words of the results list, narrowed to those that hold the text typed
// above them, and below them where the selected one occurs. The word is the
// column before the count in every layout.
QWidget* StatisticsWindow::CreateWordsPage(QAbstractItemModel& words) {
    auto* page = new QWidget(this);
    auto* filter = new QLineEdit(page);
    filter->setObjectName(QStringLiteral("WordFilter"));
    filter->setPlaceholderText(QStringLiteral("Filter words"));
    filter->setClearButtonEnabled(true);
    auto* matching = new QSortFilterProxyModel(page);
    matching->setObjectName(QStringLiteral("MatchingWords"));
    matching->setSourceModel(&words);
    matching->setFilterCaseSensitivity(Qt::CaseInsensitive);
    wordList_ = new QTreeView(page);
    wordList_->setObjectName(QStringLiteral("WordList"));
    wordList_->setRootIsDecorated(false);
    wordList_->setUniformRowHeights(true);
    wordList_->setModel(matching);
    QObject::connect(filter, &QLineEdit::textChanged, matching, [matching](const QString& text) {
        // Set on every change because the results list switches between two and three columns:
        // with three (path, word, count) the word is column 1, and with two it is column 0.
        matching->setFilterKeyColumn(std::max(0, matching->sourceModel()->columnCount() - 2));
        matching->setFilterFixedString(text);
    });
    connect(wordList_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &StatisticsWindow::ShowPlacesOfCurrentWord);
    // A reset can leave a different current row or none at all, so the places are refreshed then
    // too.
    connect(matching, &QAbstractItemModel::modelReset, this, &StatisticsWindow::ShowPlacesOfCurrentWord);
    places_ = new WordPlacesPanel(desktop_.clipboard, page);
    auto* wordsAndPlaces = new QSplitter(Qt::Vertical, page);
    wordsAndPlaces->setChildrenCollapsible(false);
    wordsAndPlaces->addWidget(wordList_);
    wordsAndPlaces->addWidget(places_);
    wordsAndPlaces->setStretchFactor(0, 1);
    // The places panel takes twice the spare height that the word list takes.
    wordsAndPlaces->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(filter);
    layout->addWidget(wordsAndPlaces);
    return page;
}

// A word of one count occurs in every file read; a word of a separate count
// only in its own file, which the row names with the path as its tip.
void StatisticsWindow::ShowPlacesOfCurrentWord() {
    const QModelIndex current = wordList_->currentIndex();
    // With no word chosen or no run yet, the panel is emptied instead of searched.
    if (!current.isValid() || figures_ == nullptr) {
        places_->Clear();
        return;
    }
    const QAbstractItemModel& words = *current.model();
    const QString word = current.siblingAtColumn(std::max(0, words.columnCount() - 2)).data().toString();
    QStringList paths;
    // The test for more than two columns makes sure column 0 is the file column, whose tip holds
    // the path.
    if (figures_->options.mode == CountMode::SeparateCounts && words.columnCount() > 2) {
        const QString path = current.siblingAtColumn(0).data(Qt::ToolTipRole).toString();
        // A path that is not in this run gives no place to search.
        if (figures_->paths.contains(path)) paths.append(path);
    } else {
        for (qsizetype file = 0; file < figures_->paths.size(); ++file) {
            // The size check guards paths that have no file entry; only files that were read are
            // searched.
            if (std::size_t(file) < figures_->files.size() && figures_->files[std::size_t(file)].WasRead())
                paths.append(figures_->paths[file]);
        }
    }
    places_->Search(word, paths, figures_->options);
}

void StatisticsWindow::closeEvent(QCloseEvent* event) {
    // Stops a running search so that it does not go on behind a closed window.
    places_->StopSearch();
    QWidget::closeEvent(event);
}

void StatisticsWindow::SetRun(std::shared_ptr<const RunFigures> figures) {
    // Stored first so that the places search uses the new run's options and paths.
    figures_ = figures;
    ShowPlacesOfCurrentWord();
    model_->SetRun(std::move(figures));
    for (int column = 0; column < StatisticsModel::ColumnCount; ++column) {
        // Part columns that the run did not read are hidden.
        table_->setColumnHidden(column, !model_->ShowsColumn(column));
    }
    // A hidden window is fitted by ShowFront instead.
    if (isVisible()) FitColumns();
}

void StatisticsWindow::ShowFront() {
    // Columns and window are fitted only when the window appears; an open window keeps its size
    // and is just brought forward.
    if (!isVisible()) {
        show();
        FitColumns();
        FitToColumns();
    }
    raise();
    activateWindow();
}

void StatisticsWindow::FitColumns() {
    for (int column = 0; column < StatisticsModel::ColumnCount; ++column)
        table_->resizeColumnToContents(column);
}

// Opened, the window is wide enough for every column where the screen
// allows; once open, it keeps the size the user gave it.
void StatisticsWindow::FitToColumns() {
    const QMargins margins = layout()->contentsMargins();
    const int wanted = table_->header()->length() + 2 * table_->frameWidth() +
                       table_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + margins.left() +
                       margins.right();
    const int widest = screen()->availableGeometry().width() * 9 / 10;
    // Grows but never shrinks, up to nine tenths of the screen. At width 800 on a 1920-pixel
    // screen (limit 1728), wanted 1200 gives 1200, wanted 2000 gives 1728, and wanted 600 keeps
    // 800. A window already wider than the limit keeps its width.
    resize(std::clamp(wanted, width(), std::max(width(), widest)), height());
}

std::vector<QModelIndex> StatisticsWindow::RowsAsShown() const {
    std::vector<QModelIndex> rows;
    for (int file = 0; file < sorted_->rowCount(); ++file) {
        // Each file row is followed by all of its slides, whether or not the row is expanded, in
        // the proxy's sorted order.
        const QModelIndex fileRow = sorted_->index(file, 0);
        rows.push_back(fileRow);
        for (int slide = 0; slide < sorted_->rowCount(fileRow); ++slide) {
            rows.push_back(sorted_->index(slide, 0, fileRow));
        }
    }
    return rows;
}

std::vector<int> StatisticsWindow::ColumnsShown() const {
    std::vector<int> columns;
    const QHeaderView* header = table_->header();
    for (int visual = 0; visual < header->count(); ++visual) {
        // Visual order, so columns the user moved export where they show; hidden ones are left
        // out.
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column)) columns.push_back(column);
    }
    return columns;
}

std::size_t StatisticsWindow::ExportRows() const {
    // One more for the header row.
    return RowsAsShown().size() + 1;
}

std::size_t StatisticsWindow::ExportColumns() const {
    return ColumnsShown().size();
}

CellReader StatisticsWindow::ExportCells() const {
    // Rows and columns are captured now, so the reader keeps this layout even if the table changes
    // later.
    return [rows = RowsAsShown(), columns = ColumnsShown(), model = sorted_](std::size_t row,
                                                                             std::size_t column) {
        const int source = columns.at(column);
        // Row 0 holds the headers of the shown columns; row r reads the r-th shown row in the same
        // source column through its sibling.
        if (row == 0) return model->headerData(source, Qt::Horizontal).toString().toStdU16String();
        const QModelIndex& first = rows.at(row - 1);
        return first.sibling(first.row(), source).data().toString().toStdU16String();
    };
}

// Saved as the results list is: the file is replaced only once the new one
// is complete, after the user agreed to replace it.
void StatisticsWindow::SaveAsTextFile() {
    const QString name = desktop_.dialogs.SaveFile(kSaveTitle, kSaveFilter);
    // An empty name saves nothing.
    if (name.isEmpty()) return;
    // The user is asked only when the file already exists; declining saves nothing.
    if (PathExists(LocalPath(name)) &&
        !messages_.Confirm(QStringLiteral("Are you sure you wish to overwrite ") + name +
                           QStringLiteral(" ?"))) {
        return;
    }
    try {
        SaveTextExport(LocalPath(name), ExportRows(), ExportColumns(), ExportCells());
    } catch (const Error& error) {
        messages_.Warn(QString::fromStdString(error.what()));
    }
}

void StatisticsWindow::SaveAsWorkbook() {
    // Asked before the table is built; the answer is passed on to ShowWorkbook.
    const bool applicationFound = exports_.SaveResultsAsExcelFileIsExcelInstalled();
    WorksheetTable table{"Statistics", {}, {}};
    const CellReader cells = ExportCells();
    const std::size_t columns = ExportColumns();
    // Row 0 of the reader becomes the header row and the rest become data rows, converted from
    // UTF-16 to UTF-8.
    for (std::size_t column = 0; column < columns; ++column) table.headers.push_back(cells(0, column));
    for (std::size_t row = 1; row < ExportRows(); ++row) {
        std::vector<std::string>& cellsOfRow = table.rows.emplace_back();
        for (std::size_t column = 0; column < columns; ++column) {
            cellsOfRow.push_back(QString::fromStdU16String(cells(row, column)).toStdString());
        }
    }
    try {
        // A new path in the temporary folder, built with the current time.
        const QString path = NewWorkbookPath(QDir::tempPath(), QDateTime::currentDateTime());
        WriteTableWorkbook(LocalPath(path), table);
        exports_.ShowWorkbook(path, applicationFound);
    } catch (const Error& error) {
        // A failure to write or show the workbook becomes a warning instead of leaving the method.
        messages_.Warn(QString::fromStdString(error.what()));
    }
}

}  // namespace tallyquill
