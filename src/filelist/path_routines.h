// Small routines on paths that the ways of filling the file list share.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tallyquill {

// Replaces each pair of separators by one, in a single pass from left to
// right over non-overlapping pairs, so that folder + separator + name does
// not keep the doubled separator that a root folder ("/") gives. Three
// separators in a row become two.
std::string CleanPath(std::string_view path, char separator);

// True when the modification time of `path` can be read: a file or folder of
// that name exists and is reachable. Never throws.
bool PathExists(const std::filesystem::path& path) noexcept;

}  // namespace tallyquill
