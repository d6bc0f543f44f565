#include "shell/total_label.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace tallyquill {
namespace {

// A font no smaller than this share of the label's own font is still easily
// read; below it the caption is cut instead.
constexpr double kSmallestFontShare = 0.8;

int TextWidth(const QString& text, const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(text);
}

// Where the number begins: after the caption's last ": ".
qsizetype NumberStart(const QString& text) {
    const qsizetype colon = text.lastIndexOf(QLatin1String(": "));
    return colon < 0 ? text.size() : colon + 2;
}

}  // namespace

QString FitTotal(const QString& text, const QFont& font, int width) {
    if (TextWidth(text, font) <= width) return text;
    const qsizetype start = NumberStart(text);
    const QString number = text.mid(start);
    const QString caption = text.left(start);
    const int left = std::max(0, width - TextWidth(number, font));
    return QFontMetrics(font).elidedText(caption, Qt::ElideMiddle, left) + number;
}

TotalLabel::Shown TotalLabel::Fitted() const {
    const int width = contentsRect().width();
    QFont font = this->font();
    const int smallest = std::max(1, static_cast<int>(font.pixelSize() * kSmallestFontShare));
    while (TextWidth(text(), font) > width && font.pixelSize() > smallest) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return {FitTotal(text(), font, width), font};
}

bool TotalLabel::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QLabel::event(event);
    if (Fitted().text == text()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    }
    return true;
}

// A text that fits is drawn by the label itself, as any other label.
void TotalLabel::paintEvent(QPaintEvent* event) {
    const Shown shown = Fitted();
    if (shown.text == text() && shown.font == font()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(shown.font);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shown.text,
                          foregroundRole());
}

}  // namespace tallyquill
