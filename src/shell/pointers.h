// The window's mouse pointer: the hover rules of its controls and the busy
// pointer that marks a long operation.
#pragma once

#include <QCursor>
#include <QHash>
#include <QObject>

class QWidget;

namespace tallyquill {

// The window shows one pointer at a time. Moving over a control shows the
// pointer of its hover rule; while the window is busy its pointer stays the
// busy one. Handlers that change a list test the busy mark first.
class WindowPointers : public QObject {
    Q_OBJECT

public:
    enum class Hover {
        Hand,   // the hand pointer
        Arrow,  // the default pointer
        Keep,   // whatever pointer came in with the mouse
    };

    // Moving over the window's own background shows the arrow.
    explicit WindowPointers(QWidget& window);

    void FollowHover(QWidget* area, Hover rule);
    // The hand pointer's image from HAND-M.CUR in `programFolder`, when the
    // file is there; throws Error when it is there but unreadable.
    void LoadHandPointer(const QString& programFolder);

    // A folder walk and a counting run may overlap: the window stays busy
    // until the last of them has ended.
    void SetBusy(bool busy);
    bool IsBusy() const { return busyOperations_ > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Pointer { Default, Busy, Hand };
    void Show(Pointer pointer);

    QWidget& window_;
    QCursor handCursor_{Qt::PointingHandCursor};
    QHash<QObject*, Hover> rules_;
    // Operations under way that keep the window busy.
    int busyOperations_ = 0;
};

}  // namespace tallyquill
