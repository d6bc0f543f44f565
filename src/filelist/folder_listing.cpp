/*
 * Matches file names against Windows-style wildcards and maps POSIX file status onto Windows
 * attribute bits. GetFilesInFolder reads one folder, skips "." and "..", and keeps the names that
 * MatchesPattern accepts and that IsExistingFile confirms as regular files, following links. It
 * returns them sorted by byte value.
 */
#include "filelist/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "text/ascii.h"

namespace tallyquill {
namespace {

// Each "*" records where it stood (starP) and the name position it first tried (starN). A later
// mismatch goes back there and lets the star take one more character. Example: "ab" against "*b":
// 'a' fails against 'b', so the star takes 'a', then 'b' matches and the pattern is used up.
bool MatchFrom(std::string_view name, std::string_view pattern) {
    // Iterative glob with one backtracking point per "*".
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || ascii::ToLower(pattern[p]) == ascii::ToLower(name[n]))) {
            ++n, ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++, starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1, n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The loop above lets trailing stars match an empty run, so "abc" matches "abc*".
    return p == pattern.size();
}

std::string WithSeparator(const std::string& folder) {
    return !folder.empty() && folder.back() == '/' ? folder : folder + '/';
}

}  // namespace

unsigned FileAttributes(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) return 0;
    struct stat target = link;
    unsigned value = 0;
    if (S_ISLNK(link.st_mode)) {
        value |= attributes::kReparsePoint;
        // A link whose target cannot be reached keeps only the link bit, giving 1024.
        if (::stat(path.c_str(), &target) != 0) return value;
    }
    if (S_ISDIR(target.st_mode)) value |= attributes::kDirectory;
    if (S_ISREG(target.st_mode)) value |= attributes::kArchive;
    // Trailing separators are cut first, so "/x/.cache/" still yields the name ".cache".
    const std::string_view trimmed = std::string_view(path).substr(0, path.find_last_not_of('/') + 1);
    const std::string_view name = trimmed.substr(trimmed.find_last_of('/') + 1);
    if (name.starts_with('.') && name != "." && name != "..") value |= attributes::kHidden;
    if (::access(path.c_str(), W_OK) != 0) value |= attributes::kReadOnly;
    return value;
}

bool IsExistingFile(const std::string& path) noexcept {
    // O_PATH asks for no access rights, so a file the user may not read
    // still counts, as long as the path leads to it.
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    const bool isFile = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return isFile;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // A final ".*" also accepts a dotless name by matching it without those two characters:
    // "README" against "*.*" is tried against "*".
    if (pattern.ends_with(".*") && name.find('.') == std::string_view::npos) {
        return MatchFrom(name, pattern.substr(0, pattern.size() - 2));
    }
    return MatchFrom(name, pattern);
}

std::vector<std::string> GetFilesInFolder(const std::string& folder, std::string_view pattern) {
    const std::string prefix = WithSeparator(folder);
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(prefix.c_str()), &::closedir);
    if (!directory) return names;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (MatchesPattern(name, pattern) && IsExistingFile(prefix + std::string(name)))
            names.emplace_back(name);
    }
    // This is byte order, so upper-case names sort before lower-case ones.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tallyquill
