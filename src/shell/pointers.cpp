/*
 * Keeps one pointer on the window: an event filter on each registered area shows that area's hover
 * pointer when the mouse moves over it, and a count of busy operations holds the wait pointer over
 * it. Show sets the cursor on the window widget only, so each hover choice and the busy state act
 * through that one cursor.
 */
#include "shell/pointers.h"

#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <optional>

#include "error.h"
#include "filelist/path_routines.h"
#include "platform/local_path.h"
#include "shell/cursor_file.h"

namespace tallyquill {

WindowPointers::WindowPointers(QWidget& window) : QObject(&window), window_(window) {
    FollowHover(&window, Hover::Arrow);
}

void WindowPointers::FollowHover(QWidget* area, Hover rule) {
    rules_.insert(area, rule);
    // Mouse tracking makes the widget receive moves even when no button is pressed, which is when
    // hovering matters.
    area->setMouseTracking(true);
    area->installEventFilter(this);
}

void WindowPointers::LoadHandPointer(const QString& programFolder) {
    const QString path = programFolder + QStringLiteral("/HAND-M.CUR");
    // When the file is absent, handCursor_ keeps its default, the standard pointing hand.
    if (!PathExists(LocalPath(path))) return;
    const std::optional<QCursor> hand = LoadCursorFile(path);
    if (!hand) throw Error("The pointer file HAND-M.CUR cannot be read.");
    handCursor_ = *hand;
}

void WindowPointers::SetBusy(bool busy) {
    // Counts nested operations, never going below zero: a walk and a run give 1 and then 2, and
    // after one ends the count is 1, so the window is still busy.
    busyOperations_ = busy ? busyOperations_ + 1 : std::max(0, busyOperations_ - 1);
    Show(IsBusy() ? Pointer::Busy : Pointer::Default);
}

bool WindowPointers::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseMove) return QObject::eventFilter(watched, event);
    const auto found = rules_.constFind(watched);
    // Objects without a rule are let through untouched.
    if (found == rules_.cend()) return false;
    // Keep leaves the current pointer alone, and while busy the wait pointer wins over every hover
    // rule.
    if (!IsBusy() && *found != Hover::Keep) Show(*found == Hover::Hand ? Pointer::Hand : Pointer::Default);
    // Controls pass a move without a pressed mouse button on to the frame or
    // window behind them, which would put the arrow back.
    return *found != Hover::Arrow && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton;
}

void WindowPointers::Show(Pointer pointer) {
    switch (pointer) {
        case Pointer::Default:
            window_.unsetCursor();
            break;
        case Pointer::Busy:
            window_.setCursor(Qt::WaitCursor);
            break;
        case Pointer::Hand:
            window_.setCursor(handCursor_);
            break;
    }
}

}  // namespace tallyquill
