#include "filelist/folder_walk.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

namespace tallyquill {
namespace {

bool HasPresentationExtension(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension.size() < 4) return false;
    std::string lower = extension.substr(0, 4);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == ".ppt";
}

// Device and inode of a folder, following links: its identity on disk.
std::optional<std::pair<dev_t, ino_t>> FolderIdentity(const std::filesystem::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return std::nullopt;
    return std::pair{info.st_dev, info.st_ino};
}

}  // namespace

std::vector<std::filesystem::path> FindPresentationFiles(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> found;
    std::set<std::pair<dev_t, ino_t>> walked;
    std::deque<std::filesystem::path> pending{root};
    while (!pending.empty()) {
        const std::filesystem::path folder = std::move(pending.front());
        pending.pop_front();
        const auto identity = FolderIdentity(folder);
        if (!identity || !walked.insert(*identity).second) continue;

        std::vector<std::filesystem::path> files;
        std::vector<std::filesystem::path> folders;
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            std::error_code typeError;
            const std::filesystem::path& path = it->path();
            if (it->is_directory(typeError)) {
                folders.push_back(path);
            } else if (it->is_regular_file(typeError) && HasPresentationExtension(path) &&
                       !path.filename().string().starts_with('~')) {
                files.push_back(path);
            }
        }
        std::sort(files.begin(), files.end());
        std::sort(folders.begin(), folders.end());
        found.insert(found.end(), files.begin(), files.end());
        pending.insert(pending.end(), folders.begin(), folders.end());
    }
    return found;
}

}  // namespace tallyquill
