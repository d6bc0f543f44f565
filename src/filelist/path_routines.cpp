#include "filelist/path_routines.h"

#include <algorithm>

namespace tallyquill {
namespace {

std::string CollapseSeparatorPairs(std::string_view path, char separator) {
    std::string cleaned;
    cleaned.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        cleaned += path[i];
        if (path[i] == separator && i + 1 < path.size() && path[i + 1] == separator) ++i;
    }
    return cleaned;
}

}  // namespace

std::string CleanPath(std::string_view path, char separator) {
    if (separator != '\\' || path.empty() || path.front() != '\\') {
        return CollapseSeparatorPairs(path, separator);
    }
    const std::size_t rest = std::min(path.find_first_not_of('\\'), path.size());
    return "\\\\" + CollapseSeparatorPairs(path.substr(rest), separator);
}

bool PathExists(const std::filesystem::path& path) noexcept {
    std::error_code error;
    (void)std::filesystem::last_write_time(path, error);
    return !error;
}

}  // namespace tallyquill
