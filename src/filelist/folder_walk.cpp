#include "filelist/folder_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "error.h"
#include "filelist/folder_listing.h"
#include "filelist/path_routines.h"
#include "filelist/windows_rules.h"

namespace tallyquill {
namespace {

using FolderId = std::pair<dev_t, ino_t>;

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

// "FOLDER: The folder cannot be read: <the system's reason>." `folder` ends
// in "/", which the message leaves out.
Error CannotReadFolder(const std::string& folder, int error) {
    const std::string shown =
        folder.size() > 1 && folder.ends_with('/') ? folder.substr(0, folder.size() - 1) : folder;
    return Error(ErrorKind::CannotRead,
                 AboutFile(shown, std::string("The folder cannot be read: ") + std::strerror(error) + "."));
}

void Report(const WalkHooks& hooks, const std::exception& e) {
    if (hooks.reportError) hooks.reportError(e.what());
}

// Whether the files of a listed folder can be reached: a folder that may be
// read but not searched shows its names, yet none of them opens, and its
// files would be left out without a word. Sets errno when not.
bool CanEnter(const std::string& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) == 0;
}

enum class Listing { Done, Inaccessible };

// Whether an entry of an open folder is a folder or a link to one, asked
// through the open folder so that the answer does not depend on the length
// of its path.
bool IsSubFolder(DIR* directory, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat info {};
    return ::fstatat(::dirfd(directory), entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

// Appends the walkable-looking sub-folders of `folder` to `found`, by name.
// Every name is walked: the limits of the Windows file system (the ANSI
// code page, 260 characters) do not bind here, and a folder left out would
// lose its files without a word. A folder that cannot be listed is reported.
Listing ListSubFolders(const std::string& folder, std::vector<std::string>& found,
                       std::set<FolderId>& entered, const WalkHooks& hooks) {
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), &::closedir);
    if (!directory || !CanEnter(folder)) {
        const int error = errno;
        Report(hooks, CannotReadFolder(folder, error));
        // Access denied and path not found drop the folder; anything else
        // only ends its listing.
        const bool inaccessible = error == EACCES || error == EPERM || error == ENOENT || error == ENOTDIR;
        return inaccessible ? Listing::Inaccessible : Listing::Done;
    }
    std::vector<std::string> children;
    errno = 0;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && IsSubFolder(directory.get(), *entry)) {
            std::string child = folder + name + "/";
            // A path too long for the system, or a folder that may be listed
            // but not entered, hides what is below.
            struct stat info {};
            if (::lstat(child.c_str(), &info) == 0) {
                children.push_back(std::move(child));
            } else {
                Report(hooks, CannotReadFolder(child, errno));
            }
        }
        errno = 0;
    }
    if (errno != 0) Report(hooks, CannotReadFolder(folder, errno));
    std::sort(children.begin(), children.end());
    for (std::string& child : children) {
        const auto identity = IdentityOf(child);
        if (identity && !entered.insert(*identity).second) continue;  // seen through another path
        found.push_back(std::move(child));
    }
    return Listing::Done;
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
                const bool enter = IsFolder(folder) && IsWalkable(folder);
                if (enter && ListSubFolders(folder, found, entered, hooks) == Listing::Inaccessible) continue;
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
    // The folder asked for must be readable: nothing found in it would
    // otherwise look like an empty folder.
    if (const std::unique_ptr<DIR, int (*)(DIR*)> top(::opendir(folders[0].c_str()), &::closedir);
        !top || !CanEnter(folders[0])) {
        throw CannotReadFolder(folders[0], errno);
    }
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
