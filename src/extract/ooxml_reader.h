// Text of Office Open XML presentations (.pptx, .pptm, .ppsx, .ppsm, .potx,
// .potm), Transitional and Strict alike.
#pragma once

#include <string>

namespace tallyquill {

class ZipArchive;

// Slides in the order of the presentation's slide list; per slide the
// top-level shapes of the shape tree in document order. Throws Error when the
// package is not a presentation or is damaged.
std::u16string ReadOoxmlPresentationText(ZipArchive& package);

}  // namespace tallyquill
