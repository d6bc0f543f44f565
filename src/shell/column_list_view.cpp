/*
 * A tree view set up as a flat list of rows under columns whose widths follow the window's scale,
 * with sorting on header clicks and with double-click and Delete turned into signals. Widths are
 * kept in baseWidths_ as unrounded pixels at the default size; Rescale multiplies scale_ and
 * recomputes every tracked column from them, and a column the user drags writes its new width back
 * divided by scale_.
 */
#include "shell/column_list_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "shell/twips.h"

namespace tallyquill {

ColumnListView::ColumnListView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setTextElideMode(Qt::ElideNone);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setHighlightSections(false);
    // A column the user widens keeps its new width at every scale.
    connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // Columns never sized through SetColumnWidthTwips are not tracked.
        if (rescaling_ || std::size_t(column) >= baseWidths_.size()) return;
        baseWidths_[std::size_t(column)] = size / scale_;
    });
}

std::optional<int> ColumnListView::SelectedRow() const {
    if (selectionModel() == nullptr) return std::nullopt;
    const std::vector<int> rows = SelectedRowsLastFirst();
    if (rows.empty()) return std::nullopt;
    // Rows come sorted high to low, so the back is the lowest selected row.
    return rows.back();
}

std::vector<int> ColumnListView::SelectedRowsLastFirst() const {
    std::vector<int> rows;
    if (selectionModel() == nullptr) return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    // Reverse iterators sort the highest row first, so removing rows in this order leaves the
    // indices still to come unchanged.
    std::sort(rows.rbegin(), rows.rend());
    return rows;
}

void ColumnListView::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    if (model() != nullptr && !currentIndex().isValid() && model()->rowCount() > 0) {
        // NoUpdate moves the current row without selecting it.
        selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
    }
}

void ColumnListView::SetColumnWidthTwips(int column, int twips) {
    // At scale 1.5 a width of 1200 twips is set as the pixels of 1800 twips.
    setColumnWidth(column, TwipsToPixels(static_cast<int>(std::lround(twips * scale_))));
    // Whatever the sectionResized handler wrote for this column is replaced below by the unscaled
    // width.
    if (baseWidths_.size() <= std::size_t(column)) baseWidths_.resize(std::size_t(column) + 1);
    baseWidths_[std::size_t(column)] = TwipsToPixels(twips);
}

int ColumnListView::ColumnWidthTwips(int column) const {
    // Divides out the scale, so 1200 twips set at any scale read back near 1200, rounded through
    // pixels.
    return static_cast<int>(std::lround(PixelsToTwips(columnWidth(column)) / scale_));
}

void ColumnListView::Rescale(double change) {
    scale_ *= change;
    // While rescaling, the resize handler is skipped so rounded pixel widths do not replace the
    // base: a base of 100.4 at scale 1.5 is set as 151 pixels but stays 100.4, where the handler
    // would store 151 / 1.5, about 100.67.
    rescaling_ = true;
    for (std::size_t c = 0; c < baseWidths_.size() && int(c) < header()->count(); ++c) {
        setColumnWidth(int(c), static_cast<int>(std::lround(baseWidths_[c] * scale_)));
    }
    rescaling_ = false;
}

void ColumnListView::SetListToolTip(const QString& text) {
    setToolTip(text);
    viewport()->setToolTip(text);
    header()->setToolTip(text);
}

void ColumnListView::SortRowsOnHeaderClicks() {
    header()->setSortIndicatorClearable(true);
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
}

void ColumnListView::setModel(QAbstractItemModel* model) {
    // The old model's reset connection goes before the new model is set, so a replaced model no
    // longer touches the sort.
    disconnect(resetSortOnModelReset_);
    QTreeView::setModel(model);
    if (model == nullptr) return;
    resetSortOnModelReset_ = connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // Section -1 marks no column as sorted.
        if (isSortingEnabled()) header()->setSortIndicator(-1, Qt::AscendingOrder);
    });
}

void ColumnListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    // Emitted after the base handling, whether or not a row was hit.
    emit listDoubleClicked();
}

void ColumnListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        // Delete is consumed here and never reaches the base view.
        emit deleteKeyPressed();
        return;
    }
    QTreeView::keyPressEvent(event);
}

}  // namespace tallyquill
