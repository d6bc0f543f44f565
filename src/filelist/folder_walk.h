// Walking a folder tree for the files to count.
#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace tallyquill {

struct WalkHooks {
    // Told about a failure of the walk itself (not of listing one folder,
    // which only drops that folder), with a sentence that says what failed.
    std::function<void(const std::string& error)> reportError;
    // Polled once per folder; once a stop is requested the walk ends early.
    std::stop_token stop;
};

// Extends `folders` (each ending in "/") with all their sub-folders, level by
// level: first every child (in the order of their parents, each parent's
// children by name), then every grandchild, and so on. Left out, with all
// below them: folders whose attribute value is exactly 22 or 1046 (see
// windows_rules.h), folders
// that cannot be listed (they also leave `folders`), names that are unsafe,
// contain "?" or are too long. A folder at or beyond the path limit is kept
// but not entered. Each real folder is entered once, so symbolic links that
// lead back up the tree cannot make the walk loop.
void GetSubDirectories2016(std::vector<std::string>& folders, bool recurse, const WalkHooks& hooks = {});

// The files in `folder` and all its sub-folders whose names match `pattern`
// ("*.ppt*", "*.*" ...), in walk order, each path with single separators:
// names beginning with "~" and files whose attribute value is exactly 34
// (hidden, writable) are skipped.
std::vector<std::string> FindFilesInTree(const std::string& folder, std::string_view pattern,
                                         const WalkHooks& hooks = {});

}  // namespace tallyquill
