// View > Statistics: a window of its own beside the main window, with the
// figures of the last run's files and slides as a sortable table that can be
// saved as a text file or a workbook, and the results list's words under a
// filter, with where the selected word occurs.
#pragma once

#include <QWidget>

#include <memory>

#include "output/cell_reader.h"
#include "platform/desktop.h"
#include "shell/counting_runner.h"

class QAbstractItemModel;
class QSortFilterProxyModel;
class QTreeView;

namespace tallyquill {

class ResultExports;
class StatisticsModel;
class WindowMessages;
class WordPlacesPanel;

class StatisticsWindow : public QWidget {
    Q_OBJECT

public:
    // A window of its own: it takes neither the main window's skin nor its
    // fonts, and follows the user's palette.
    // Workbooks go where the results list's go, and open as they do.
    // `words` is the results list, whose words the Words page filters.
    StatisticsWindow(Desktop& desktop, const WindowMessages& messages, const ResultExports& exports,
                     QAbstractItemModel& words);
    ~StatisticsWindow() override;

    void SetRun(std::shared_ptr<const RunFigures> figures);
    // Shows the window, or brings it to the front when it is open.
    void ShowFront();

    QTreeView* Table() const { return table_; }
    QTreeView* WordList() const { return wordList_; }
    WordPlacesPanel* Places() const { return places_; }
    // The table as shown: a header line, then each file followed by its
    // slides, in the order sorted, with the columns shown.
    std::size_t ExportRows() const;
    std::size_t ExportColumns() const;
    CellReader ExportCells() const;

    // "Save as Text File": the table as TAB-separated lines.
    void SaveAsTextFile();
    // "Save as Excel File": the table as a new workbook in the temporary
    // folder, opened with the desktop's spreadsheet application.
    void SaveAsWorkbook();

protected:
    // Closing stops the search for a word's places.
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* CreateWordsPage(QAbstractItemModel& words);
    void ShowPlacesOfCurrentWord();
    void FitColumns();
    void FitToColumns();
    std::vector<QModelIndex> RowsAsShown() const;
    std::vector<int> ColumnsShown() const;

    Desktop& desktop_;
    const WindowMessages& messages_;
    const ResultExports& exports_;
    StatisticsModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    QTreeView* table_ = nullptr;
    QTreeView* wordList_ = nullptr;
    WordPlacesPanel* places_ = nullptr;
    std::shared_ptr<const RunFigures> figures_;
};

}  // namespace tallyquill
