// The base of both lists of the window: rows under column headers, one row
// selected at a time, columns sized in twips.
#pragma once

#include <QTreeView>

#include <optional>
#include <vector>

namespace tallyquill {

class ColumnListView : public QTreeView {
    Q_OBJECT

public:
    explicit ColumnListView(QWidget* parent = nullptr);

    // The selected row, if any; the first of several.
    std::optional<int> SelectedRow() const;
    // Every selected row, from the last to the first, as removal wants them.
    std::vector<int> SelectedRowsLastFirst() const;
    // Column widths in twips at the window's default size; the window's
    // scale applies.
    void SetColumnWidthTwips(int column, int twips);
    int ColumnWidthTwips(int column) const;
    // The window's layout grew or shrank by `change`: the columns follow.
    void Rescale(double change);
    // Shows `text` wherever the pointer rests on the list.
    void SetListToolTip(const QString& text);
    // A click on a column header sorts the rows by it, ascending; the next
    // click descending, the third back to the model's own order. A model
    // that resets starts in its own order again.
    void SortRowsOnHeaderClicks();

    void setModel(QAbstractItemModel* model) override;

signals:
    // A double-click anywhere on the list, on a row or not.
    void listDoubleClicked();
    void deleteKeyPressed();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A list that gets the focus marks a row as current, so that the focus
    // shows and the arrow keys have somewhere to start.
    void focusInEvent(QFocusEvent* event) override;

private:
    double scale_ = 1.0;
    // Column widths in pixels at the default size, kept unrounded so that
    // scaling back and forth does not wear them down.
    std::vector<double> baseWidths_;
    bool rescaling_ = false;
    QMetaObject::Connection resetSortOnModelReset_;
};

}  // namespace tallyquill
