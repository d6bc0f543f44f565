// The two lists of the window: a report view of rows under column headers.
#pragma once

#include <QCursor>
#include <QStringList>
#include <QTreeView>

#include <optional>

namespace tallyquill {

class FileListModel;

class ReportView : public QTreeView {
    Q_OBJECT

public:
    explicit ReportView(QWidget* parent = nullptr);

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

// The file list: a row pressed and dragged up or down carries its path along,
// exchanging paths with each row it passes. Files and folders dragged from a
// file manager may be dropped on it; other data is refused.
class FileListView : public ReportView {
    Q_OBJECT

public:
    explicit FileListView(QWidget* parent = nullptr);

    void SetFileListModel(FileListModel* model);
    // The pointer shown while a row is dragged; without one a closed hand.
    void SetDragCursor(const QCursor& cursor) { dragCursor_ = cursor; }

signals:
    // Local files and folders dropped on the list, in the order given.
    void pathsDropped(const QStringList& paths);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void DragOver(int hoverRow, int pointerY);

    FileListModel* files_ = nullptr;
    QCursor dragCursor_{Qt::ClosedHandCursor};
    bool dragActive_ = false;
    std::optional<int> dragRow_;
};

}  // namespace tallyquill
