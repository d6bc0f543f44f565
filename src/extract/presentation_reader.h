// Reading the text of one presentation file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tallyquill {

// The text of every slide's text frames and table cells, laid out as
// PowerPoint's object model yields it (see text_layout.h). The format is told
// by the file's content, never by its extension. Throws Error with a sentence
// a user can read when the file cannot be read.
std::u16string ReadPresentationText(const std::filesystem::path& path);

// The same for a file already in memory (tests and fuzzing).
std::u16string ReadPresentationTextFromMemory(std::string_view bytes);

}  // namespace tallyquill
