/*
 * Keeps the list's paths in one QStringList and wraps each change in the model's begin/end or
 * dataChanged notices, so that attached views stay in step.
 */
#include "shell/file_list_model.h"

#include <algorithm>

namespace tallyquill {

void FileListModel::Append(const QStringList& paths) {
    // Also needed because a begin-insert with its last row before its first is invalid.
    if (paths.isEmpty()) return;
    // New rows always go at the end: with 3 rows, 2 paths insert rows 3 to 4.
    beginInsertRows({}, rowCount(), rowCount() + static_cast<int>(paths.size()) - 1);
    paths_.append(paths);
    endInsertRows();
}

void FileListModel::Clear() {
    if (paths_.isEmpty()) return;
    beginRemoveRows({}, 0, rowCount() - 1);
    paths_.clear();
    endRemoveRows();
}

void FileListModel::MovePath(int from, int to) {
    if (from == to) return;
    // The paths between shift by one, so every row from the lower index to the higher one changes:
    // moving 1 to 4 changes rows 1 to 4. The row count is unchanged, so dataChanged suffices. Both
    // rows must be valid.
    paths_.move(from, to);
    emit dataChanged(index(std::min(from, to)), index(std::max(from, to)));
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(paths_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole) return {};
    return paths_.at(index.row());
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section != 0 || orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return QStringLiteral("PowerPoint File(s)");
}

bool FileListModel::removeRows(int row, int count, const QModelIndex& parent) {
    // A range outside the list removes nothing and answers false.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) return false;
    beginRemoveRows({}, row, row + count - 1);
    paths_.remove(row, count);
    endRemoveRows();
    return true;
}

}  // namespace tallyquill
