// The text of a binary PowerPoint presentation's slides: slides in
// presentation order, the top-level shapes of each slide's drawing in order,
// each shape's text frame and each table's cells, laid out as text_layout.h
// says.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "extract/field_dates.h"
#include "extract/ppt_persist.h"
#include "extract/presentation_content.h"

namespace tallyquill::ppt {

// Reads every slide into `content`: its hidden flag, its own text, and the
// parts `scopes` asks for. Fields of the current date show `lastSaved`
// where the scopes ask for saved dates. Throws Error when the slide
// structures are damaged.
void ReadPresentationContent(const PersistDirectory& objects, const ReadScopes& scopes,
                             const std::optional<CalendarTime>& lastSaved, PresentationContent& content);

// PowerPoint 2007 and later keep the theme of each main master as a
// round-trip record whenever they save the binary format; PowerPoint 97 to
// 2003 know no such record, but keep it when they save a file that has it.
// Only the counting rule depends on it, so a damaged master list costs the
// answer (false), not the file.
bool HasPowerPoint2007Theme(const PersistDirectory& objects);

// The text of an Office Drawing client text box stored on its own, the form
// in which a .pptx keeps the text of a legacy diagram's shape: its first
// text atom, paragraphs separated by CR. Throws Error when the records are
// damaged.
std::u16string ClientTextboxText(std::string_view records);

}  // namespace tallyquill::ppt
