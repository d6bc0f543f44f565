// The results list: the rows the counting runs append, held in one vector so
// that a million rows stay quick to add, show, sort and remove. Which column
// holds what comes from the core's results table.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "counting/counting_run.h"
#include "output/result_table.h"

namespace tallyquill {

// Rows as a counting run hands them over; each row's `file` indexes `files`.
// Rows of one count name no file.
struct ResultsBatch {
    QStringList files;
    std::vector<ResultRow> rows;
};

class ResultsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // StartUp is what the window opens with; the count options switch
    // between the other two.
    enum class Layout { StartUp, OneCount, SeparateCounts };
    struct Column {
        QString header;
        int widthTwips;
    };
    static std::vector<Column> ColumnsOf(Layout layout);

    explicit ResultsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Removes every row and shows the columns of `layout`.
    void SetLayout(Layout layout);

    void Append(ResultsBatch&& batch);
    void Clear();

    // The text of cell (row, column) of the rows as shown, both counted from
    // 0: a one-count row reads word, count; a separate-count row path, word,
    // count. The list itself shows a file's name, with the path as its tip.
    QString Cell(int row, int column) const;

    // Rows show in the order the runs added them until a column is sorted:
    // counts by number, words in UTF-16 code-unit order (the order of the
    // frequency table), files by name, then by path. Rows that compare equal
    // keep their added order. A column of -1 returns to the added order;
    // rows added while sorted take their places at once. Changing the
    // layout returns to the added order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    using RowIndex = std::uint32_t;
    struct SortKey {
        ResultField field;
        Qt::SortOrder order;
    };

    void ForgetRows();
    RowIndex StoredRow(int row) const;
    const ResultRow& ShownRow(int row) const;
    // Calls `use` with the order of stored rows that the sort key asks for.
    template <class Use>
    void WithSortOrder(Use&& use) const;
    std::uint32_t FileRank(const ResultRow& row) const;
    void RankFiles();
    // Runs `reorder`, which changes only the order of the shown rows, and
    // moves the view's selection and current row along with their rows.
    template <class Reorder>
    void ShowInNewOrder(Reorder&& reorder);
    void SortAddedRows(int firstAdded);
    void RemoveSortedRows(int row, int count);

    Layout layout_ = Layout::StartUp;
    std::vector<Column> columns_ = ColumnsOf(Layout::StartUp);
    std::span<const ResultColumn> cells_ = ResultColumns(CountMode::OneCount);
    QStringList files_;            // the files the rows name
    QStringList fileNames_;        // the name of each of them, as the list shows it
    std::vector<ResultRow> rows_;  // in the order added
    std::optional<SortKey> sortKey_;
    // The stored row of each shown row while sorted; empty otherwise.
    std::vector<RowIndex> shown_;
    // Each file's place among the files by name, then path, counted from 1;
    // kept while sorted by file.
    std::vector<std::uint32_t> fileRanks_;
};

}  // namespace tallyquill
