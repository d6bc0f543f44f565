/*
 * Path helpers: collapsing doubled separators and testing whether a path can be reached.
 */
#include "filelist/path_routines.h"

namespace tallyquill {

std::string CleanPath(std::string_view path, char separator) {
    std::string cleaned;
    cleaned.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        cleaned += path[i];
        if (path[i] == separator && i + 1 < path.size() && path[i + 1] == separator) ++i;
    }
    return cleaned;
}

bool PathExists(const std::filesystem::path& path) noexcept {
    std::error_code error;
    (void)std::filesystem::last_write_time(path, error);
    return !error;
}

}  // namespace tallyquill
