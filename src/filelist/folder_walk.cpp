#include "filelist/folder_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "filelist/folder_listing.h"
#include "filelist/path_routines.h"
#include "filelist/windows_rules.h"
#include "unicode.h"

namespace tallyquill {
namespace {

using FolderId = std::pair<dev_t, ino_t>;

std::size_t Utf16Length(std::string_view text) {
    return Utf8ToUtf16(text).size();
}

bool IsFolder(const std::string& path) {
    return (FileAttributes(path) & attributes::kDirectory) != 0;
}

bool IsWalkable(const std::string& folder) {
    if (folder == "/") return true;
    const unsigned value = FileAttributes(folder);
    return value != attributes::kHiddenSystemFolder && value != attributes::kHiddenSystemLink;
}

std::optional<FolderId> IdentityOf(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return std::nullopt;
    return FolderId{info.st_dev, info.st_ino};
}

enum class Listing { Done, Inaccessible };

// Appends the walkable-looking sub-folders of `folder` to `found`, by name.
Listing ListSubFolders(const std::string& folder, std::vector<std::string>& found,
                       std::set<FolderId>& entered) {
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), &::closedir);
    if (!directory) {
        // Access denied and path not found drop the folder; anything else
        // only ends its listing.
        const bool inaccessible = errno == EACCES || errno == EPERM || errno == ENOENT || errno == ENOTDIR;
        return inaccessible ? Listing::Inaccessible : Listing::Done;
    }
    std::vector<std::string> children;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || Utf16Length(name) >= kMaxWalkPathLength || HasUnsafeChars(name) ||
            name.find('?') != std::string::npos) {
            continue;
        }
        const std::string child = folder + name + "/";
        if (!IsFolder(child)) continue;
        children.push_back(child);
    }
    std::sort(children.begin(), children.end());
    for (std::string& child : children) {
        const auto identity = IdentityOf(child);
        if (identity && !entered.insert(*identity).second) continue;  // seen through another path
        found.push_back(std::move(child));
    }
    return Listing::Done;
}

void Report(const WalkHooks& hooks, const std::exception& e) {
    if (hooks.reportError) hooks.reportError(e.what());
}

}  // namespace

void GetSubDirectories2016(std::vector<std::string>& folders, bool recurse, const WalkHooks& hooks) {
    std::set<FolderId> entered;
    for (const std::string& folder : folders) {
        if (const auto identity = IdentityOf(folder)) entered.insert(*identity);
    }

    // One level at a time: `level` is the received list, then each deeper
    // level of found folders in turn.
    std::vector<std::string>* level = &folders;
    std::vector<std::string> merged;  // the found folders of all levels, in order
    std::vector<std::string> current;
    for (bool top = true;; top = false) {
        std::vector<std::string> found;
        std::vector<std::string> kept;
        for (const std::string& folder : *level) {
            if (hooks.stop.stop_requested()) break;
            try {
                const bool enter =
                    IsFolder(folder) && Utf16Length(folder) < kMaxWalkPathLength && IsWalkable(folder);
                if (enter && ListSubFolders(folder, found, entered) == Listing::Inaccessible) continue;
                // The received folders stay as they are; found ones join the
                // list only when they are walkable folders.
                if (top || (IsFolder(folder) && IsWalkable(folder))) kept.push_back(folder);
            } catch (const std::exception& e) {
                Report(hooks, e);
            }
        }
        if (top) {
            folders = std::move(kept);
        } else {
            merged.insert(merged.end(), kept.begin(), kept.end());
        }
        if (found.empty() || !recurse || hooks.stop.stop_requested()) break;
        current = std::move(found);
        level = &current;
    }
    folders.insert(folders.end(), merged.begin(), merged.end());
}

std::vector<std::string> FindFilesInTree(const std::string& folder, std::string_view pattern,
                                         const WalkHooks& hooks) {
    std::vector<std::string> folders{folder.ends_with('/') ? folder : folder + "/"};
    GetSubDirectories2016(folders, true, hooks);
    std::vector<std::string> files;
    for (std::string listed : folders) {
        if (hooks.stop.stop_requested()) break;
        listed.pop_back();
        for (const std::string& name : GetFilesInFolder(listed.empty() ? "/" : listed, pattern)) {
            if (name.starts_with('~')) continue;
            const std::string path = listed + "/" + name;
            if (!IsExistingFile(path) || FileAttributes(path) == attributes::kHiddenArchivedFile) continue;
            // A folder given with doubled separators must not pass them on.
            files.push_back(CleanPath(path, '/'));
        }
    }
    return files;
}

}  // namespace tallyquill
