// Text of Office Open XML presentations (.pptx, .pptm, .ppsx, .ppsm, .potx,
// .potm), Transitional and Strict alike.
#pragma once

#include "extract/presentation_content.h"

namespace tallyquill {

class ZipArchive;
struct ReadRequest;

// Slides in the order of the presentation's slide list; per slide the
// top-level shapes of the shape tree in document order, and what the request
// asks for beyond them. Throws Error when the package is not a presentation
// or is damaged.
PresentationContent ReadOoxmlPresentation(ZipArchive& package, const ReadRequest& request);

}  // namespace tallyquill
