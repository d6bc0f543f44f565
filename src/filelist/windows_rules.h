// The Windows rules the file list keeps on every system: the file attributes
// the folder walk filters on (mapped from POSIX by FileAttributes).
#pragma once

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

}  // namespace tallyquill
