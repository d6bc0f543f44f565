// The layout of presentation text shared by every reader, as PowerPoint's
// object model yields it: each text frame's text and each non-empty table
// cell's text is followed by CR LF; paragraphs inside one are separated by CR
// and soft line breaks are VT.
#pragma once

#include <string>
#include <string_view>

#include "extract/limits.h"
#include "extract/reader_errors.h"

namespace tallyquill::text_layout {

inline constexpr char16_t kParagraphSeparator = u'\r';
inline constexpr char16_t kLineBreak = u'\v';
inline constexpr std::u16string_view kPieceEnd = u"\r\n";

// A shape with a text frame: its text, even when empty, then CR LF.
inline void AppendTextFrame(std::u16string& out, std::u16string_view frameText) {
    out.append(frameText);
    out.append(kPieceEnd);
}

// A table cell: its text then CR LF, and nothing at all for an empty cell.
inline void AppendTableCell(std::u16string& out, std::u16string_view cellText) {
    if (cellText.empty()) return;
    out.append(cellText);
    out.append(kPieceEnd);
}

// Refuses a presentation whose text has grown beyond the limit.
inline void CheckTextSize(const std::u16string& text) {
    if (text.size() > limits::kMaxPresentationText) ThrowTooLarge(TooLarge::Text);
}

}  // namespace tallyquill::text_layout
