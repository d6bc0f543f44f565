// The base of both lists of the window: rows under column headers, one row
// selected at a time, columns sized in twips.
#pragma once

#include <QTreeView>

#include <optional>

namespace tallyquill {

class ColumnListView : public QTreeView {
    Q_OBJECT

public:
    explicit ColumnListView(QWidget* parent = nullptr);

    // The selected row, if any.
    std::optional<int> SelectedRow() const;
    void SetColumnWidthTwips(int column, int twips);
    int ColumnWidthTwips(int column) const;
    // Shows `text` wherever the pointer rests on the list.
    void SetListToolTip(const QString& text);

signals:
    // A double-click anywhere on the list, on a row or not.
    void listDoubleClicked();
    void deleteKeyPressed();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tallyquill
