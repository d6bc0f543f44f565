#include "shell/column_list_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "shell/twips.h"

namespace tallyquill {

ColumnListView::ColumnListView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setTextElideMode(Qt::ElideNone);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setHighlightSections(false);
}

std::optional<int> ColumnListView::SelectedRow() const {
    if (selectionModel() == nullptr) return std::nullopt;
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    return rows.front().row();
}

void ColumnListView::SetColumnWidthTwips(int column, int twips) {
    setColumnWidth(column, TwipsToPixels(twips));
}

int ColumnListView::ColumnWidthTwips(int column) const {
    return PixelsToTwips(columnWidth(column));
}

void ColumnListView::SetListToolTip(const QString& text) {
    setToolTip(text);
    viewport()->setToolTip(text);
    header()->setToolTip(text);
}

void ColumnListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    emit listDoubleClicked();
}

void ColumnListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        emit deleteKeyPressed();
        return;
    }
    QTreeView::keyPressEvent(event);
}

}  // namespace tallyquill
