#include "shell/results_model.h"

#include <iterator>
#include <limits>

namespace tallyquill {
namespace {

// The `file` of a row that names none.
constexpr std::size_t kNoFile = std::numeric_limits<std::size_t>::max();

// The start-up layout lays out its cells as one count does.
CountMode ModeOf(ResultsModel::Layout layout) {
    return layout == ResultsModel::Layout::SeparateCounts ? CountMode::SeparateCounts : CountMode::OneCount;
}

std::vector<int> WidthsTwips(ResultsModel::Layout layout) {
    switch (layout) {
        case ResultsModel::Layout::StartUp:
            return {3500, 3500};
        case ResultsModel::Layout::OneCount:
            return {2500, 2500};
        case ResultsModel::Layout::SeparateCounts:
            return {3000, 1500, 1500};
    }
    return {};
}

}  // namespace

std::vector<ResultsModel::Column> ResultsModel::ColumnsOf(Layout layout) {
    const std::vector<int> widths = WidthsTwips(layout);
    if (layout == Layout::StartUp)
        return {{QStringLiteral(" Word"), widths[0]}, {QStringLiteral("Count"), widths[1]}};
    std::vector<Column> columns;
    for (const ResultColumn& column : ResultColumns(ModeOf(layout))) {
        columns.push_back({QStringView(column.header).toString(), widths[columns.size()]});
    }
    return columns;
}

void ResultsModel::SetLayout(Layout layout) {
    beginResetModel();
    ForgetRows();
    layout_ = layout;
    columns_ = ColumnsOf(layout);
    cells_ = ResultColumns(ModeOf(layout));
    endResetModel();
}

void ResultsModel::Append(ResultsBatch&& batch) {
    if (batch.rows.empty()) return;
    const std::size_t firstFile = std::size_t(files_.size());
    const std::size_t batchFiles = std::size_t(batch.files.size());
    files_.append(std::move(batch.files));
    for (ResultRow& row : batch.rows) row.file = row.file < batchFiles ? firstFile + row.file : kNoFile;

    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(batch.rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(batch.rows.begin()),
                 std::make_move_iterator(batch.rows.end()));
    endInsertRows();
}

void ResultsModel::Clear() {
    if (rows_.empty()) return;
    beginRemoveRows({}, 0, rowCount() - 1);
    ForgetRows();
    endRemoveRows();
}

void ResultsModel::ForgetRows() {
    rows_.clear();
    rows_.shrink_to_fit();
    files_.clear();
}

QString ResultsModel::Cell(int row, int column) const {
    const ResultRow& result = rows_.at(static_cast<std::size_t>(row));
    if (column < 0 || static_cast<std::size_t>(column) >= cells_.size()) return {};
    const ResultField field = cells_[static_cast<std::size_t>(column)].field;
    if (field != ResultField::Filename) return QString::fromStdString(CellText(result, field, {}));
    return result.file == kNoFile ? QString() : files_.at(qsizetype(result.file));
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
