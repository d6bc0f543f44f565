/*
 * Positions recorded controls at pixel rectangles derived from their twips rectangles, scaled by
 * one factor that resizeEvent picks from the surface's size against its default size. Place
 * records a control and lays it out at once; each resize then recomputes the factor and the
 * centring origin, and ApplyScale lays out every recorded control that still exists, resets its
 * scaled Arial bold font and passes the relative change to column list views. FitWindowToScreen
 * sizes and centres a top-level window on its own.
 */
#include "shell/twips_surface.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "shell/column_list_view.h"
#include "shell/twips.h"

namespace tallyquill {
namespace {

// Rounds to the nearest pixel: 0.6 times 333 gives 200.
int Scaled(int length, double scale) {
    return static_cast<int>(std::lround(length * scale));
}

}  // namespace

QFont ArialBold(int pixels) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, pixels));
    font.setBold(true);
    return font;
}

TwipsSurface::TwipsSurface(int widthTwips, int heightTwips, QWidget* parent)
    : QWidget(parent), twips_(widthTwips, heightTwips) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TwipsSurface::Place(QWidget* control, const QRect& twips, int fontPixels) {
    // Laid out at once at the present factor and origin, so a control placed after a resize lands
    // where the others are.
    placed_.push_back({control, twips, fontPixels});
    PlaceControl(placed_.back());
}

QSize TwipsSurface::sizeHint() const {
    // A 9000 by 6000 twips layout asks for 600 by 400 pixels, and at most shrinks to 360 by 240.
    return {TwipsToPixels(twips_.width()), TwipsToPixels(twips_.height())};
}

QSize TwipsSurface::minimumSizeHint() const {
    const QSize full = sizeHint();
    return {Scaled(full.width(), kSmallestScale), Scaled(full.height(), kSmallestScale)};
}

// The layout takes the largest factor at which it fits both ways and sits
// centred in what is left over.
void TwipsSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize full = sizeHint();
    // Example: a 900 by 500 surface against a 600 by 400 default gives min(1.5, 1.25) = 1.25; the
    // layout is 750 wide, so it sits 75 pixels in from the left. Below kSmallestScale the factor
    // stops shrinking, and the origin is clamped to 0 so the layout overflows right and bottom.
    const double scale =
        std::max(kSmallestScale, std::min(double(width()) / full.width(), double(height()) / full.height()));
    const QPoint origin(std::max(0, (width() - Scaled(full.width(), scale)) / 2),
                        std::max(0, (height() - Scaled(full.height(), scale)) / 2));
    ApplyScale(scale, origin);
}

void TwipsSurface::ApplyScale(double scale, QPoint origin) {
    if (scale == scale_ && origin == origin_) return;
    // Column lists get this ratio to the previous factor, e.g. 0.8 when going from 1.25 back to 1.
    const double change = scale / scale_;
    scale_ = scale;
    origin_ = origin;
    for (const Placed& placed : placed_) {
        PlaceControl(placed);
        if (auto* list = qobject_cast<ColumnListView*>(placed.control.data())) list->Rescale(change);
    }
}

// Edges are scaled and rounded, not sizes, so that neighbours that meet in
// twips still meet.
void TwipsSurface::PlaceControl(const Placed& placed) const {
    // A control deleted since it was placed stays in the list as a null guarded pointer and is
    // skipped.
    if (placed.control.isNull()) return;
    const QRect& t = placed.twips;
    const auto pixels = [this](int twips) {
        return static_cast<int>(std::lround(twips * scale_ / kTwipsPerPixel));
    };
    const int left = pixels(t.left());
    const int top = pixels(t.top());
    // Example at factor 1.25: left 100 twips, width 100 give edges round(8.33) = 8 and
    // round(16.67) = 17, so 9 wide; a neighbour starting at 200 twips also starts at 17.
    QRect rect(left, top, pixels(t.left() + t.width()) - left, pixels(t.top() + t.height()) - top);
    // Only controls directly on the surface take the centring offset; a control inside another
    // placed control moves with that parent.
    if (placed.control->parentWidget() == this) rect.translate(origin_);
    placed.control->setFont(ArialBold(Scaled(placed.fontPixels, scale_)));
    // Text does not shrink quite in step with its font: a smaller option or
    // check box may take the room its caption needs, up to its frame's edge.
    if (scale_ < 1.0 &&
        (qobject_cast<QCheckBox*>(placed.control) || qobject_cast<QRadioButton*>(placed.control))) {
        const int room = placed.control->parentWidget()->width() - rect.left();
        // The box never narrows below its scaled width and never widens past its parent's right
        // edge.
        rect.setWidth(std::max(rect.width(), std::min(placed.control->sizeHint().width(), room)));
    }
    placed.control->setGeometry(rect);
}

void FitWindowToScreen(QWidget& window, const QRect& available) {
    QSize size = window.sizeHint().expandedTo(window.minimumSizeHint());
    // The factor is at most 1, so a window is never enlarged past its default size.
    const double shrink =
        std::min({1.0, double(available.width()) / size.width(), double(available.height()) / size.height()});
    size = QSize(Scaled(size.width(), shrink), Scaled(size.height(), shrink))
               .expandedTo(window.minimumSizeHint());
    window.resize(size);
    QRect frame(window.frameGeometry().topLeft(), size);
    frame.moveCenter(available.center());
    window.move(frame.topLeft());
}

}  // namespace tallyquill
