// The text of a binary PowerPoint presentation's slides: slides in
// presentation order, the top-level shapes of each slide's drawing in order,
// each shape's text frame and each table's cells, laid out as text_layout.h
// says.
#pragma once

#include "extract/ppt_persist.h"
#include "extract/presentation_content.h"

namespace tallyquill::ppt {

// Reads every slide into `content`: its hidden flag, its own text, and the
// parts `scopes` asks for. Throws Error when the slide structures are
// damaged.
void ReadPresentationContent(const PersistDirectory& objects, const ReadScopes& scopes,
                             PresentationContent& content);

}  // namespace tallyquill::ppt
