#include "shell/results_model.h"

#include <iterator>

namespace tallyquill {

std::vector<ResultsModel::Column> ResultsModel::ColumnsOf(Layout layout) {
    switch (layout) {
        case Layout::StartUp:
            return {{QStringLiteral(" Word"), 3500}, {QStringLiteral("Count"), 3500}};
        case Layout::OneCount:
            return {{QStringLiteral("Word"), 2500}, {QStringLiteral("Count"), 2500}};
        case Layout::SeparateCounts:
            return {{QStringLiteral("Filename"), 3000},
                    {QStringLiteral("Word"), 1500},
                    {QStringLiteral("Count"), 1500}};
    }
    return {};
}

void ResultsModel::SetLayout(Layout layout) {
    beginResetModel();
    rows_.clear();
    rows_.shrink_to_fit();
    layout_ = layout;
    columns_ = ColumnsOf(layout);
    endResetModel();
}

void ResultsModel::Append(ResultsBatch&& rows) {
    if (rows.empty()) return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void ResultsModel::Clear() {
    if (rows_.empty()) return;
    beginRemoveRows({}, 0, rowCount() - 1);
    rows_.clear();
    rows_.shrink_to_fit();
    endRemoveRows();
}

QString ResultsModel::Cell(int row, int column) const {
    const ResultsRow& result = rows_.at(static_cast<std::size_t>(row));
    const int wordColumn = layout_ == Layout::SeparateCounts ? 1 : 0;
    if (column < wordColumn) return result.path;
    if (column == wordColumn) return QString::fromLatin1(result.word.data(), qsizetype(result.word.size()));
    if (column == wordColumn + 1) return QString::number(result.count);
    return {};
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole) return {};
    return Cell(index.row(), index.column());
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) {
        return {};
    }
    return columns_[static_cast<std::size_t>(section)].header;
}

bool ResultsModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) return false;
    beginRemoveRows({}, row, row + count - 1);
    const auto first = rows_.begin() + row;
    rows_.erase(first, first + count);
    endRemoveRows();
    return true;
}

}  // namespace tallyquill
