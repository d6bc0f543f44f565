// Window geometry is laid down in twips (1/1440 inch); at 96 dots per inch
// 15 twips make one device-independent pixel.
#pragma once

#include <QRect>

#include <cmath>

namespace tallyquill {

inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

inline int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// A rectangle given as left, top, width and height in twips. Its edges are
// rounded, not its size, so that neighbours that meet in twips meet in pixels.
inline QRect TwipsRect(int left, int top, int width, int height) {
    const int x = TwipsToPixels(left);
    const int y = TwipsToPixels(top);
    return {x, y, TwipsToPixels(left + width) - x, TwipsToPixels(top + height) - y};
}

}  // namespace tallyquill
