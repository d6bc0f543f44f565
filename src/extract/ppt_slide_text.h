// The text of a binary PowerPoint presentation's slides: slides in
// presentation order, the top-level shapes of each slide's drawing in order,
// each shape's text frame and each table's cells, laid out as text_layout.h
// says.
#pragma once

#include <string>

#include "extract/ppt_persist.h"

namespace tallyquill::ppt {

// Appends the text of every slide to `out`. Throws Error when the slide
// structures are damaged.
void AppendPresentationText(const PersistDirectory& objects, std::u16string& out);

}  // namespace tallyquill::ppt
