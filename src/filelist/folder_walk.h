// Finding presentations in a folder tree.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tallyquill {

// Files under `folder` whose extension begins with ".ppt" (any letter case),
// except names beginning with "~" (lock files of open presentations).
// Breadth-first: a folder's files by name, then its sub-folders by name.
// Folders that cannot be listed are passed over; each real folder is walked
// once, so links that lead back up the tree cannot make the walk loop.
std::vector<std::filesystem::path> FindPresentationFiles(const std::filesystem::path& folder);

}  // namespace tallyquill
