// A count label: a caption followed by a number. The number is always shown
// whole: where the text does not fit, the font shrinks a little, then the
// caption is cut short, never the number.
#pragma once

#include <QFont>
#include <QLabel>

namespace tallyquill {

class TotalLabel : public QLabel {
    Q_OBJECT

public:
    explicit TotalLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}

    // What is drawn, and in which font, at the label's present width. The
    // label's text() stays the whole caption and number.
    struct Shown {
        QString text;
        QFont font;
    };
    Shown Fitted() const;

protected:
    // The whole text is one hover away when the caption had to be cut.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// The caption of "caption: number" cut to fit `width` in `font`, the number
// kept whole; the text itself when it fits.
QString FitTotal(const QString& text, const QFont& font, int width);

}  // namespace tallyquill
