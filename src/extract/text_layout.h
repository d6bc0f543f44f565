// The layout of presentation text shared by every reader, as PowerPoint's
// object model yields it: each text frame's text and each non-empty table
// cell's text is followed by CR LF; paragraphs inside one are separated by CR
// and soft line breaks are VT.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "extract/limits.h"
#include "extract/reader_errors.h"

namespace tallyquill::text_layout {

inline constexpr char16_t kParagraphSeparator = u'\r';
inline constexpr char16_t kLineBreak = u'\v';
inline constexpr std::u16string_view kPieceEnd = u"\r\n";

// Refuses to let the text grow beyond the limit. Checked before every
// append: shapes may share one stored text, so the text is not bounded by the
// file size, and a copy made first would cost the memory the limit saves.
inline void CheckRoomFor(const std::u16string& text, std::size_t added) {
    if (added > limits::kMaxPresentationText - std::min(text.size(), limits::kMaxPresentationText))
        ThrowTooLarge(TooLarge::Text);
}

// Refuses a presentation whose text has grown beyond the limit, for a reader
// that appends a piece's text in parts, each bounded by the file.
inline void CheckTextSize(const std::u16string& text) {
    if (text.size() > limits::kMaxPresentationText) ThrowTooLarge(TooLarge::Text);
}

// A shape with a text frame: its text, even when empty, then CR LF.
inline void AppendTextFrame(std::u16string& out, std::u16string_view frameText) {
    CheckRoomFor(out, frameText.size() + kPieceEnd.size());
    out.append(frameText);
    out.append(kPieceEnd);
}

// A table cell: its text then CR LF, and nothing at all for an empty cell.
inline void AppendTableCell(std::u16string& out, std::u16string_view cellText) {
    if (cellText.empty()) return;
    CheckRoomFor(out, cellText.size() + kPieceEnd.size());
    out.append(cellText);
    out.append(kPieceEnd);
}

}  // namespace tallyquill::text_layout
