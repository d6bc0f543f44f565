// Text of PowerPoint 97-2003 presentations (.ppt, .pps, .pot), which are
// compound files.
#pragma once

#include <string_view>

#include "extract/byte_source.h"
#include "extract/presentation_content.h"

namespace tallyquill {

struct ReadRequest;

// True when `bytes` begin with the compound file signature.
bool HasCompoundFileSignature(std::string_view bytes);

// Reads a compound file: a binary presentation, or an encrypted Office Open
// XML package (reported as password-protected). Throws Error otherwise.
PresentationContent ReadCompoundFilePresentation(const ByteSource& source, const ReadRequest& request);

}  // namespace tallyquill
