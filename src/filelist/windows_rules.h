// The Windows rules the file list keeps on every system: the file attributes
// the folder walk filters on (mapped from POSIX by FileAttributes), the path
// length limit and the test for names that the ANSI code page cannot hold.
#pragma once

#include <cstddef>
#include <string_view>

namespace tallyquill {

namespace attributes {

// Attribute bits.
inline constexpr unsigned kReadOnly = 1;  // the user cannot write it
inline constexpr unsigned kHidden = 2;    // the name begins with "."
inline constexpr unsigned kSystem = 4;    // never set here
inline constexpr unsigned kDirectory = 16;
inline constexpr unsigned kArchive = 32;         // every regular file
inline constexpr unsigned kReparsePoint = 1024;  // a symbolic link

// Whole attribute values that leave a folder or a file out of the walk. They
// are compared with ==, never as bit masks: one bit more makes a different
// value, so a hidden system folder that is also read-only (23) is walked, and
// a hidden file that is also read-only (35) is listed. Testing bits instead
// would change which files a walk finds.
inline constexpr unsigned kHiddenSystemFolder = kDirectory | kSystem | kHidden;
inline constexpr unsigned kHiddenSystemLink = kHiddenSystemFolder | kReparsePoint;
inline constexpr unsigned kHiddenArchivedFile = kArchive | kHidden;
static_assert(kHiddenSystemFolder == 22 && kHiddenSystemLink == 1046 && kHiddenArchivedFile == 34);

}  // namespace attributes

// Paths (UTF-8) and names of this many UTF-16 units or more are not walked.
inline constexpr std::size_t kMaxWalkPathLength = 260;

// True when a name has a character that Windows-1252 cannot hold, a control
// character (codes below 32 and 127-159) or "?". Folders so named are not
// walked.
bool HasUnsafeChars(std::string_view name);

}  // namespace tallyquill
