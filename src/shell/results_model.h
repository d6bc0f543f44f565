// The results list: the rows the counting runs append, held in one vector so
// that a million rows stay quick to add, show and remove.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace tallyquill {

struct ResultsRow {
    QString path;  // the presentation counted; empty in a one-count row
    std::string word;
    std::int64_t count = 0;
};
using ResultsBatch = std::vector<ResultsRow>;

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

    Layout CurrentLayout() const { return layout_; }
    // Removes every row and shows the columns of `layout`.
    void SetLayout(Layout layout);

    void Append(ResultsBatch&& rows);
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
    Layout layout_ = Layout::StartUp;
    std::vector<Column> columns_ = ColumnsOf(Layout::StartUp);
    std::vector<ResultsRow> rows_;
};

}  // namespace tallyquill
