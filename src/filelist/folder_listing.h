// Listing one folder: its files matching a wildcard pattern, and the Windows
// file attributes that the folder walk filters on, mapped from POSIX.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "filelist/windows_rules.h"

namespace tallyquill {

// The attribute value of `path` (attributes:: bits; 0 when it cannot be
// read).
unsigned FileAttributes(const std::string& path);

// True when `path` names an existing file (not a folder) that can be opened.
// Never throws.
bool IsExistingFile(const std::string& path) noexcept;

// True when `pattern` matches `name` with the wildcard rules of the Windows
// file search: "*" any run, "?" any one character, letter case ignored, and
// a final ".*" also matching names without a dot ("*.*" matches every name).
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The names (not paths) of the files in `folder` that match `pattern`, hidden
// ones included, folders excluded, each confirmed by IsExistingFile, sorted
// by name. A folder that cannot be listed gives no names.
std::vector<std::string> GetFilesInFolder(const std::string& folder, std::string_view pattern);

}  // namespace tallyquill
