#include "shell/keyboard.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "shell/column_list_view.h"
#include "shell/control_table.h"
#include "shell/file_list_view.h"

namespace tallyquill {
namespace {

// Enter and Return press the focused push button, as Space does.
class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button == nullptr || !button->isEnabled()) return false;
        button->animateClick();
        return true;
    }
};

}  // namespace

void SetUpKeyboard(QWidget& window, const Form1Controls& c) {
    // The left half from top to bottom, then the right half: top left to
    // bottom right. Of the two options only the selected one takes the
    // focus; the arrow keys move between them.
    QWidget* const order[] = {c.PushButton1,  c.ListView1,   c.PushButton2, c.PushButton5, c.PushButton4,
                              c.PushButton10, c.PushButton8, c.Option1,     c.Option2,     c.Check3,
                              c.ListView2,    c.PushButton6, c.PushButton7, c.PushButton3, c.PushButton9};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) QWidget::setTabOrder(order[i], order[i + 1]);

    auto* enter = new EnterPressesButtons(&window);
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        button->setFocusPolicy(Qt::StrongFocus);
        button->installEventFilter(enter);
    }
    for (ColumnListView* list : {static_cast<ColumnListView*>(c.ListView1), c.ListView2}) {
        list->setFocusPolicy(Qt::StrongFocus);
    }
    c.ProgressBar1->setFocusPolicy(Qt::NoFocus);
}

}  // namespace tallyquill
