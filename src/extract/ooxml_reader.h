// Text of Office Open XML presentations (.pptx, .pptm, .ppsx, .ppsm, .potx,
// .potm), Transitional and Strict alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "extract/presentation_content.h"

namespace tallyquill {

class ZipArchive;
struct ReadRequest;

// Slides in the order of the presentation's slide list; per slide the
// top-level shapes of the shape tree in document order, and what the request
// asks for beyond them. Throws Error when the package is not a presentation
// or is damaged.
PresentationContent ReadOoxmlPresentation(ZipArchive& package, const ReadRequest& request);

// The text frame's text of the DrawingML shape (p:sp) that a zip package of
// `packageBytes` keeps as "drs/shapexml.xml": PowerPoint 2007 and later keep
// one beside a shape of a binary presentation, and draw it in the shape's
// place. Slide-number fields show `slideNumber`. Nothing when the package
// holds no such shape or the shape has no text frame; throws Error when the
// package or its XML is damaged.
std::optional<std::u16string> RoundTripShapeText(std::string_view packageBytes,
                                                 std::u16string_view slideNumber);

// The text of a slide part's own text frames and tables, as the walk of its
// parsed tree gives it, and whether the slide is hidden; throws Error when
// its XML is damaged. Slides are mostly read in one pass over their bytes
// instead (slide_scanner.h), which must agree with this wherever it reads.
std::u16string SlideTextFromTree(std::string slideXml, std::u16string_view slideNumber, bool& hidden);

}  // namespace tallyquill
