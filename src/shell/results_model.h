// The results list: the rows the counting runs append, held in one vector so
// that a million rows stay quick to add, show and remove. Which column holds
// what comes from the core's results table.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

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

    // The text of cell (row, column), both counted from 0: a one-count row
    // reads word, count; a separate-count row path, word, count.
    QString Cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    void ForgetRows();

    Layout layout_ = Layout::StartUp;
    std::vector<Column> columns_ = ColumnsOf(Layout::StartUp);
    std::span<const ResultColumn> cells_ = ResultColumns(CountMode::OneCount);
    QStringList files_;  // the files the rows name
    std::vector<ResultRow> rows_;
};

}  // namespace tallyquill
