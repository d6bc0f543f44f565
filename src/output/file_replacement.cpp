#include "output/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "error.h"

namespace tallyquill {
namespace {

[[noreturn]] void ThrowSaveError(const std::filesystem::path& target, int error) {
    throw Error(ErrorKind::CannotSave, AboutFile(target.string(), std::string("The file cannot be saved: ") +
                                                                      std::strerror(error) + "."));
}

std::filesystem::path ResolveLinks(const std::filesystem::path& target) {
    std::error_code error;
    if (std::filesystem::is_symlink(target, error)) {
        const auto resolved = std::filesystem::weakly_canonical(target, error);
        if (!error) return resolved;
    }
    return target;
}

// A name beside `target` that no file has yet, created empty.
std::filesystem::path CreateTemporaryBeside(const std::filesystem::path& target, mode_t mode) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = target;
        candidate += ".tallyquill-" + std::to_string(random()) + ".tmp";
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        if (errno != EEXIST) ThrowSaveError(target, errno);
    }
    ThrowSaveError(target, EEXIST);
}

void SyncFile(const std::filesystem::path& path, const std::filesystem::path& target) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowSaveError(target, errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0) ThrowSaveError(target, error);
}

}  // namespace

void ReplaceFile(const std::filesystem::path& requested,
                 const std::function<void(const std::filesystem::path& temporary)>& write) {
    const std::filesystem::path target = ResolveLinks(requested);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) ThrowSaveError(requested, EISDIR);
    // A new file gets the usual permissions (0666 less the umask).
    const mode_t mode = exists ? (existing.st_mode & 07777) : 0666;

    const std::filesystem::path temporary = CreateTemporaryBeside(target, mode);
    try {
        write(temporary);
        SyncFile(temporary, requested);
        if (exists) ::chmod(temporary.c_str(), mode);
        if (::rename(temporary.c_str(), target.c_str()) != 0) ThrowSaveError(requested, errno);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

void ReplaceFileContent(const std::filesystem::path& target, std::string_view bytes) {
    ReplaceFile(target, [&](const std::filesystem::path& temporary) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) ThrowSaveError(target, errno);
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                const int error = n < 0 ? errno : ENOSPC;
                ::close(fd);
                ThrowSaveError(target, error);
            }
            written += static_cast<std::size_t>(n);
        }
        if (::close(fd) != 0) ThrowSaveError(target, errno);
    });
}

}  // namespace tallyquill
