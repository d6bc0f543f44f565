// Window geometry is laid down in twips (1/1440 inch); at 96 dots per inch
// 15 twips make one device-independent pixel.
#pragma once

#include <cmath>

namespace tallyquill {

inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

inline int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

}  // namespace tallyquill
