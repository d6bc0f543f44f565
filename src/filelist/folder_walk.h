// Walking a folder tree for the files to count.
#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace tallyquill {

struct WalkHooks {
    // Told about each folder that cannot be listed or entered ("FOLDER: The
    // folder cannot be read: Permission denied.") and any other failure of
    // the walk, with a sentence that says what failed; the walk goes on.
    std::function<void(const std::string& error)> reportError;
    // Polled once per folder; once a stop is requested the walk ends early.
    std::stop_token stop;
};

// Extends `folders` (each ending in "/") with all their sub-folders, level by
// level: first every child (in the order of their parents, each parent's
// children by name), then every grandchild, and so on, whatever their names
// and the length of their paths. Left out, with all below them: folders whose
// attribute value is exactly 22 or 1046 (see windows_rules.h), and folders
// that cannot be listed or entered (they also leave `folders`, and are
// reported through `hooks`). Each real folder is entered once, so symbolic links that lead
// back up the tree cannot make the walk loop.
void GetSubDirectories2016(std::vector<std::string>& folders, bool recurse, const WalkHooks& hooks = {});

// The files in `folder` and all its sub-folders whose names match `pattern`
// ("*.ppt*", "*.*" ...), in walk order, each path with single separators:
// names beginning with "~" and files whose attribute value is exactly 34
// (hidden, writable) are skipped. Throws Error (CannotRead) when `folder`
// itself cannot be listed or entered.
std::vector<std::string> FindFilesInTree(const std::string& folder, std::string_view pattern,
                                         const WalkHooks& hooks = {});

}  // namespace tallyquill
