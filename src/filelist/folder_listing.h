// Listing one folder: its files matching a wildcard pattern, and the Windows
// file attributes that the folder walk filters on, mapped from POSIX.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyquill {

// Windows attribute bits as this program uses them on any system.
namespace attributes {
inline constexpr unsigned kReadOnly = 1;  // the user cannot write it
inline constexpr unsigned kHidden = 2;    // the name begins with "."
inline constexpr unsigned kSystem = 4;    // never set here
inline constexpr unsigned kDirectory = 16;
inline constexpr unsigned kArchive = 32;         // every regular file
inline constexpr unsigned kReparsePoint = 1024;  // a symbolic link
}  // namespace attributes

// The attribute value of `path` (0 when it cannot be read).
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
