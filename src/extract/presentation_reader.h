// Reading the text of one presentation file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "extract/presentation_content.h"

namespace tallyquill {

// What to read beyond the slides' own text.
struct ReadRequest {
    ReadScopes scopes;
    bool storedStatistics = false;  // the figures the file stores about itself
};

// The text of every slide, split by part (presentation_content.h), each part
// laid out as PowerPoint's object model yields it (see text_layout.h). Parts
// outside the request's scopes are not read, so they cannot fail. The format
// is told by the file's content, never by its extension. Throws Error with a
// sentence a user can read when the file cannot be read.
PresentationContent ReadPresentation(const std::filesystem::path& path, const ReadRequest& request = {});

// The same for a file already in memory (tests and fuzzing).
PresentationContent ReadPresentationFromMemory(std::string_view bytes, const ReadRequest& request = {});

// The text of every slide's text frames and table cells alone: the text
// counted by default.
std::u16string ReadPresentationText(const std::filesystem::path& path);
std::u16string ReadPresentationTextFromMemory(std::string_view bytes);

}  // namespace tallyquill
