// The file list: the full paths of the presentations to count, in counting
// order, duplicates allowed.
#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace tallyquill {

class FileListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit FileListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    const QStringList& Paths() const { return paths_; }
    void Append(const QStringList& paths);
    void Clear();
    // Moves the path of row `from` to row `to`; the paths between close up.
    void MovePath(int from, int to);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    QStringList paths_;
};

}  // namespace tallyquill
