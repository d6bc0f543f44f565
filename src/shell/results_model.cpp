/*
 * Holds result rows in the order they arrive and, while a sort key is set, shows them through
 * shown_, which maps each shown row to a stored row. File paths come once per batch into files_,
 * with fileNames_ holding their bare names in parallel; rows refer to them by index, and
 * fileRanks_ gives each file its place when sorting by file. Appends, removals and sorts are
 * wrapped in the item-model signals, and ShowInNewOrder moves persistent indexes so that they
 * follow their rows across a reordering. The layout chooses the column headers and widths, and
 * ResultColumns of the matching count mode chooses what each column's cells hold.
 */
#include "shell/results_model.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>

#include "unicode.h"

namespace tallyquill {
namespace {

// The `file` of a row that names none.
constexpr std::size_t kNoFile = std::numeric_limits<std::size_t>::max();

// The start-up layout lays out its cells as one count does.
CountMode ModeOf(ResultsModel::Layout layout) {
    return layout == ResultsModel::Layout::SeparateCounts ? CountMode::SeparateCounts : CountMode::OneCount;
}

// Widths in twips, one per column of the layout, in column order; ColumnsOf indexes this list by
// column position, so its length must match the layout's columns.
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
    // The start-up layout has its own two headers, while its cells come from the one-count
    // columns.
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
    // The columns may change meaning, so the sort is dropped along with the rows.
    sortKey_.reset();
    layout_ = layout;
    columns_ = ColumnsOf(layout);
    cells_ = ResultColumns(ModeOf(layout));
    endResetModel();
}

void ResultsModel::Append(ResultsBatch&& batch) {
    if (batch.rows.empty()) return;
    // Row file indexes count within the batch; adding firstFile makes them index files_. With 3
    // files stored and a batch of 2, a row's file 1 becomes 4, and a file index of 2 or more
    // becomes kNoFile.
    const std::size_t firstFile = std::size_t(files_.size());
    const std::size_t batchFiles = std::size_t(batch.files.size());
    for (const QString& file : batch.files) fileNames_.append(QFileInfo(file).fileName());
    files_.append(std::move(batch.files));
    for (ResultRow& row : batch.rows) row.file = row.file < batchFiles ? firstFile + row.file : kNoFile;

    // Added at the end first, then moved to their places, so that views see
    // an insertion and a reordering, each whole.
    const int first = rowCount();
    // The new rows take the places first to first + n - 1 at the end of the list.
    beginInsertRows({}, first, first + static_cast<int>(batch.rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(batch.rows.begin()),
                 std::make_move_iterator(batch.rows.end()));
    if (sortKey_) {
        // While sorted, the new rows are first shown at the end in arrival order; SortAddedRows
        // then moves them into place.
        shown_.resize(rows_.size());
        std::iota(shown_.begin() + first, shown_.end(), RowIndex(first));
    }
    endInsertRows();
    if (sortKey_) SortAddedRows(first);
}

void ResultsModel::SortAddedRows(int firstAdded) {
    // The ranks must take in the newly added files before rows are compared by file.
    if (sortKey_->field == ResultField::Filename) RankFiles();
    ShowInNewOrder([&] {
        const auto added = shown_.begin() + firstAdded;
        WithSortOrder([&](auto precedes) {
            // Only the added rows are sorted, then merged with the already sorted front; both
            // steps are stable, so among equal rows the earlier arrivals come first.
            std::stable_sort(added, shown_.end(), precedes);
            std::inplace_merge(shown_.begin(), added, shown_.end(), precedes);
        });
    });
}

void ResultsModel::Clear() {
    // An empty list sends no removal signals.
    if (rows_.empty()) return;
    beginRemoveRows({}, 0, rowCount() - 1);
    ForgetRows();
    endRemoveRows();
}

void ResultsModel::ForgetRows() {
    rows_.clear();
    // shrink_to_fit returns the memory of a large run instead of keeping its capacity.
    rows_.shrink_to_fit();
    shown_.clear();
    shown_.shrink_to_fit();
    files_.clear();
    fileNames_.clear();
    fileRanks_.clear();
}

ResultsModel::RowIndex ResultsModel::StoredRow(int row) const {
    // at() throws for a shown row out of range, so Cell and data never read past the rows.
    return sortKey_ ? shown_.at(std::size_t(row)) : RowIndex(row);
}

const ResultRow& ResultsModel::ShownRow(int row) const {
    return rows_.at(StoredRow(row));
}

QString ResultsModel::Cell(int row, int column) const {
    const ResultRow& result = ShownRow(row);
    // An out-of-range column gives an empty cell.
    if (column < 0 || static_cast<std::size_t>(column) >= cells_.size()) return {};
    const ResultField field = cells_[static_cast<std::size_t>(column)].field;
    if (field != ResultField::Filename) return QString::fromStdString(CellText(result.View(), field, {}));
    // The file column holds the full path here, while data shows only the bare name.
    return result.file == kNoFile ? QString() : files_.at(qsizetype(result.file));
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const bool isFile = cells_[std::size_t(index.column())].field == ResultField::Filename;
    // Only file cells have a tooltip, and it shows the full path behind the bare name shown in the
    // cell.
    if (role == Qt::ToolTipRole) return isFile ? QVariant(Cell(index.row(), index.column())) : QVariant();
    if (!isFile) return Cell(index.row(), index.column());
    const ResultRow& result = ShownRow(index.row());
    return result.file == kNoFile ? QString() : fileNames_.at(qsizetype(result.file));
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) {
        return {};
    }
    return columns_[static_cast<std::size_t>(section)].header;
}

bool ResultsModel::removeRows(int row, int count, const QModelIndex& parent) {
    // Rejects child parents, empty counts and ranges that run past the last row.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) return false;
    beginRemoveRows({}, row, row + count - 1);
    if (sortKey_) {
        RemoveSortedRows(row, count);
    } else {
        const auto first = rows_.begin() + row;
        // Unsorted, shown rows are stored rows, so the range is erased directly.
        rows_.erase(first, first + count);
    }
    endRemoveRows();
    return true;
}

// The shown rows may be stored anywhere: the rows after each removed one
// move up, and the shown order is renumbered to match.
void ResultsModel::RemoveSortedRows(int row, int count) {
    const auto first = shown_.begin() + row;
    std::vector<RowIndex> removed(first, first + count);
    shown_.erase(first, first + count);
    // Sorted so that lower_bound can count the removed rows below each kept one.
    std::sort(removed.begin(), removed.end());
    for (RowIndex& stored : shown_) {
        // Each kept index drops by the number of removed indexes below it: with stored rows 1 and
        // 3 removed, index 4 becomes 2, index 2 becomes 1 and index 0 stays 0.
        stored -= RowIndex(std::lower_bound(removed.begin(), removed.end(), stored) - removed.begin());
    }
    // Rows before the first removed one stay where they are; from there on, each kept row moves
    // down over the gaps.
    std::size_t kept = removed.front();
    auto next = removed.begin();
    for (std::size_t stored = removed.front(); stored < rows_.size(); ++stored) {
        if (next != removed.end() && *next == stored) {
            ++next;
            continue;
        }
        rows_[kept++] = std::move(rows_[stored]);
    }
    rows_.resize(kept);
}

void ResultsModel::sort(int column, Qt::SortOrder order) {
    std::optional<SortKey> key;
    // A column out of range gives no key, which returns the list to arrival order.
    if (column >= 0 && std::size_t(column) < cells_.size())
        key = SortKey{cells_[std::size_t(column)].field, order};
    // Already unsorted and asked to stay so: nothing changes and no signals are sent.
    if (!key && !sortKey_) return;
    if (key && key->field == ResultField::Filename) RankFiles();
    ShowInNewOrder([&] {
        // The key changes inside the reordering, after ShowInNewOrder has recorded the persistent
        // rows under the old order.
        sortKey_ = key;
        if (!sortKey_) {
            shown_.clear();
            shown_.shrink_to_fit();
            return;
        }
        shown_.resize(rows_.size());
        std::iota(shown_.begin(), shown_.end(), RowIndex(0));
        // Stable, so rows that compare equal keep their arrival order.
        WithSortOrder([&](auto precedes) { std::stable_sort(shown_.begin(), shown_.end(), precedes); });
    });
}

template <class Use>
void ResultsModel::WithSortOrder(Use&& use) const {
    const auto ordered = [&](auto less) {
        if (sortKey_->order == Qt::DescendingOrder) {
            // Descending swaps the arguments rather than negating the test, which keeps a strict
            // ordering and keeps ties in arrival order.
            use([&less](RowIndex a, RowIndex b) { return less(b, a); });
        } else {
            use(less);
        }
    };
    switch (sortKey_->field) {
        case ResultField::Count:
            return ordered([this](RowIndex a, RowIndex b) { return rows_[a].count < rows_[b].count; });
        case ResultField::Word:
            return ordered(
                [this](RowIndex a, RowIndex b) { return Utf16OrderLess(rows_[a].word, rows_[b].word); });
        case ResultField::Filename:
            return ordered(
                [this](RowIndex a, RowIndex b) { return FileRank(rows_[a]) < FileRank(rows_[b]); });
    }
}

// Rows that name no file come first.
std::uint32_t ResultsModel::FileRank(const ResultRow& row) const {
    // Ranks start at 1, which leaves 0 to put rows without a file first.
    return row.file == kNoFile ? 0 : fileRanks_[row.file];
}

// Names compare as the user reads them, regardless of letter case; the
// same name in two folders is told apart by the path.
void ResultsModel::RankFiles() {
    std::vector<std::uint32_t> byName(std::size_t(files_.size()));
    std::iota(byName.begin(), byName.end(), 0u);
    std::stable_sort(byName.begin(), byName.end(), [this](std::uint32_t a, std::uint32_t b) {
        const QString& nameA = fileNames_[a];
        const QString& nameB = fileNames_[b];
        // "a.pptx" comes before "B.pptx" whatever the case; "b.pptx" and "B.pptx" tie here and are
        // then ordered by a case-sensitive compare, and only identical names are ordered by their
        // full path.
        if (const int folded = nameA.compare(nameB, Qt::CaseInsensitive); folded != 0) return folded < 0;
        if (nameA != nameB) return nameA < nameB;
        return files_[a] < files_[b];
    });
    fileRanks_.assign(byName.size(), 0);
    // The file sorted first gets rank 1, the next rank 2, and so on.
    for (std::size_t place = 0; place < byName.size(); ++place)
        fileRanks_[byName[place]] = std::uint32_t(place + 1);
}

template <class Reorder>
void ResultsModel::ShowInNewOrder(Reorder&& reorder) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<RowIndex> stored;
    stored.reserve(std::size_t(before.size()));
    // The stored rows are read under the old order, before the reordering changes shown_ or the
    // key.
    for (const QModelIndex& index : before) stored.push_back(StoredRow(index.row()));
    reorder();
    if (!before.isEmpty()) {
        // Where each stored row is shown now.
        std::vector<RowIndex> place;
        if (sortKey_) {
            place.resize(shown_.size());
            // Inverts shown_, so a stored row leads to the place where it is shown now.
            for (std::size_t row = 0; row < shown_.size(); ++row) place[shown_[row]] = RowIndex(row);
        }
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            // Without a sort a row is shown at its stored place.
            const RowIndex row = sortKey_ ? place[stored[std::size_t(i)]] : stored[std::size_t(i)];
            after.append(index(int(row), before[i].column()));
        }
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace tallyquill
