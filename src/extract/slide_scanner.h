// The text of a slide's XML read in one pass over its bytes, without a tree:
// a slide is mostly markup that gives no text (positions, fills, run
// properties), and building a node for each element of it costs more than
// the rest of reading the slide.
//
// The pass takes only what it can read exactly as the tree walk does: plain
// UTF-8 markup of elements, attributes, text, comments and the five entities
// and character references. Anything else (markup-compatibility choices
// among the shapes, sections of character data, a document type, another
// encoding, malformed markup, text beyond the limit) is left to the tree, so
// that the text and every error stay the tree walk's own.
#pragma once

#include <string>
#include <string_view>

namespace tallyquill {

// Appends the text of the slide's own text frames and tables to `out`, sets
// `hidden` to whether the slide is hidden, and returns true; or returns
// false, with `out` as it was, when the slide is left to the tree.
// Slide-number fields show `slideNumber`.
bool ScanSlideText(const std::string& xml, std::u16string_view slideNumber, std::u16string& out, bool& hidden);

}  // namespace tallyquill
