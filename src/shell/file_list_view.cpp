#include "shell/file_list_view.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "shell/file_list_model.h"

namespace tallyquill {
namespace {

// The local paths that dragged data names, or none when it holds anything
// else: text, images, or addresses that are not local files.
std::optional<QStringList> LocalPathsOf(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return std::nullopt;
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty()) return std::nullopt;
        paths.append(url.toLocalFile());
    }
    if (paths.isEmpty()) return std::nullopt;
    return paths;
}

}  // namespace

FileListView::FileListView(QWidget* parent) : ColumnListView(parent) {
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);  // dropped files always go to the end
}

void FileListView::SetFileListModel(FileListModel* model) {
    files_ = model;
    setModel(model);
}

void FileListView::mousePressEvent(QMouseEvent* event) {
    dragActive_ = true;
    ColumnListView::mousePressEvent(event);
    const QModelIndex pressed = indexAt(event->position().toPoint());
    if (!pressed.isValid()) return;
    viewport()->setCursor(dragCursor_);
    dragRow_ = pressed.row();
}

void FileListView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragActive_ || event->buttons() == Qt::NoButton) {
        ColumnListView::mouseMoveEvent(event);
        return;
    }
    const QPoint position = event->position().toPoint();
    const QModelIndex hovered = indexAt(position);
    if (hovered.isValid()) DragOver(hovered.row(), position.y());
}

// The row the path was carried to stays selected, whatever row the list has
// scrolled under the pointer meanwhile.
void FileListView::mouseReleaseEvent(QMouseEvent* event) {
    dragActive_ = false;
    viewport()->unsetCursor();
    ColumnListView::mouseReleaseEvent(event);
    if (files_ != nullptr && dragRow_ && *dragRow_ < files_->rowCount()) {
        setCurrentIndex(files_->index(*dragRow_));
    }
}

// The dragged path moves to the row under the pointer and the paths in
// between close up, so a quick move or a scroll that passes several rows
// leaves their order as it was.
void FileListView::DragOver(int hoverRow, int pointerY) {
    if (files_ == nullptr || !dragRow_ || *dragRow_ >= files_->rowCount()) return;
    const QStringList& paths = files_->Paths();
    if (paths.at(*dragRow_) == paths.at(hoverRow)) return;
    files_->MovePath(*dragRow_, hoverRow);
    setCurrentIndex(files_->index(hoverRow));
    dragRow_ = hoverRow;
    // Near the top or bottom edge the list scrolls to show the next row the
    // path can move to.
    const int edge = sizeHintForRow(0) > 0 ? sizeHintForRow(0) : fontMetrics().height();
    if (pointerY < edge && hoverRow >= 1) {
        scrollTo(files_->index(hoverRow - 1));
    } else if (pointerY >= viewport()->height() - edge && hoverRow + 1 < files_->rowCount()) {
        scrollTo(files_->index(hoverRow + 1));
    }
}

// Refused data shows the no-drop pointer; for files the pointer shows what
// the source proposes.
void FileListView::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void FileListView::dragMoveEvent(QDragMoveEvent* event) {
    if (LocalPathsOf(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void FileListView::dropEvent(QDropEvent* event) {
    const std::optional<QStringList> paths = LocalPathsOf(event->mimeData());
    if (!paths) {
        event->ignore();
        return;
    }
    // Reported back as a copy whatever was proposed: the list only names the
    // files, and a move would have the file manager delete them.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit pathsDropped(*paths);
}

}  // namespace tallyquill
