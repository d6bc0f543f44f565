// The area below the menu bar that holds the window's controls at their
// twips places. It grows and shrinks with the window: every place and font
// is scaled by one factor, so the layout keeps its proportions, and at the
// default size it is exactly the twips layout at 96 dots per inch.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

namespace tallyquill {

class TwipsSurface : public QWidget {
    Q_OBJECT

public:
    // The smallest factor the layout is shown at; below it captions no
    // longer fit their controls.
    static constexpr double kSmallestScale = 0.6;

    // `widthTwips` by `heightTwips` is the layout's default size.
    TwipsSurface(int widthTwips, int heightTwips, QWidget* parent = nullptr);

    // Keeps `control` at `twips` (left, top, width, height within its
    // parent, this surface or a control on it) and its Arial bold font
    // `fontPixels` high at the default size.
    void Place(QWidget* control, const QRect& twips, int fontPixels);
    // The factor the layout is shown at; 1 at the default size.
    double Scale() const { return scale_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placed {
        QPointer<QWidget> control;
        QRect twips;
        int fontPixels;
    };
    void ApplyScale(double scale, QPoint origin);
    void PlaceControl(const Placed& placed) const;

    QSize twips_;
    std::vector<Placed> placed_;
    double scale_ = 1.0;
    QPoint origin_;
};

// Arial bold, `pixels` high.
QFont ArialBold(int pixels);

// Gives `window` its default size, shrunk in proportion where the `available`
// screen area is smaller, and centres it there.
void FitWindowToScreen(QWidget& window, const QRect& available);

}  // namespace tallyquill
