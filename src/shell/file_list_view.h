// The view of the file list, with row moves and file drops.
#pragma once

#include <QCursor>
#include <QStringList>

#include <optional>

#include "shell/column_list_view.h"

namespace tallyquill {

class FileListModel;

// The file list: a row pressed and dragged up or down carries its path along;
// the rows it passes move up or down by one. Files and folders dragged from a
// file manager may be dropped on it; other data is refused.
class FileListView : public ColumnListView {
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
