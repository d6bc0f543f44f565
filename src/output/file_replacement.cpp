/*
 * Replaces a file in one step. ReplaceThrough follows the requested path's symbolic links to the
 * file they end at and clears temporaries that killed saves left there. It then creates a locked
 * temporary in the same folder (unnamed via O_TMPFILE where possible, else randomly numbered),
 * lets the caller fill it, syncs it, copies the old permissions, names it and renames it over the
 * target. The public functions differ only in how the caller writes: through a path, a buffered
 * byte sink, or one string. An exception while the temporary is filled or placed unlinks a named
 * temporary before it propagates.
 */
#include "output/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "error.h"

namespace tallyquill {
namespace {

// The kernel's own limit on symbolic links followed in one path.
constexpr int kMaxLinksFollowed = 40;
// A named temporary file of TARGET is "TARGET.tallyquill-<digits>.tmp".
constexpr std::string_view kTemporaryMark = ".tallyquill-";
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kWriteBufferSize = std::size_t{1} << 16;

constexpr std::string_view kCannotSave = "The file cannot be saved: ";

[[noreturn]] void ThrowSaveFailure(const std::filesystem::path& target, std::string_view reason) {
    throw Error(ErrorKind::CannotSave,
                AboutFile(target.string(), std::string(kCannotSave) + std::string(reason) + "."));
}

[[noreturn]] void ThrowSaveError(const std::filesystem::path& target, int error) {
    throw Error(ErrorKind::CannotSave, AboutFile(target.string(), CannotSaveSentence(error)));
}

// Owns one file descriptor and closes it when destroyed. A moved-from one holds -1 and closes
// nothing.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }

    int get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_;
};

// The file a save of `requested` writes: where its chain of symbolic links
// ends. That file need not exist yet.
std::filesystem::path FinalTarget(const std::filesystem::path& requested) {
    std::filesystem::path current = requested;
    // A chain of up to 40 links resolves; with 41, the last is followed and the loop ends in the
    // throw below. A path that cannot be lstat'ed, such as a file not yet created, ends the chain
    // there.
    for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::error_code error;
        const std::filesystem::path destination = std::filesystem::read_symlink(current, error);
        if (error) ThrowSaveError(requested, error.value());
        // A relative destination is taken from the link's folder; an
        // absolute one replaces the path.
        current = current.parent_path() / destination;
    }
    ThrowSaveFailure(requested, "its symbolic links lead round in a loop");
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

bool IsTemporaryOf(std::string_view name, std::string_view targetName) {
    if (!name.starts_with(targetName)) return false;
    name.remove_prefix(targetName.size());
    if (!name.starts_with(kTemporaryMark) || !name.ends_with(kTemporaryEnd)) return false;
    const std::string_view number =
        name.substr(kTemporaryMark.size(), name.size() - kTemporaryMark.size() - kTemporaryEnd.size());
    // "a.csv.tallyquill-123.tmp" is a temporary of "a.csv"; an empty number or one with non-digits
    // is not.
    return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
}

// Removes the named temporary files that killed saves of `target` left
// behind. A save holds a lock on its temporary file while it writes, so the
// files of saves still running stay.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::filesystem::path folder = FolderOf(target);
    const std::string targetName = target.filename().string();
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), &::closedir);
    if (!directory) return;
    while (const dirent* entry = ::readdir(directory.get())) {
        if (!IsTemporaryOf(entry->d_name, targetName)) continue;
        const std::filesystem::path stale = folder / entry->d_name;
        // O_NOFOLLOW skips links, and O_NONBLOCK keeps a FIFO of that name from blocking the open.
        const Descriptor fd(::open(stale.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        // LOCK_NB fails while a running save holds its lock, so only abandoned regular files reach
        // unlink. The lock taken here is dropped when `fd` closes.
        if (!fd.IsOpen() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(fd.get(), &info) != 0 ||
            !S_ISREG(info.st_mode)) {
            continue;
        }
        ::unlink(stale.c_str());
    }
}

std::filesystem::path NumberedTemporaryName(const std::filesystem::path& target, std::random_device& random) {
    std::filesystem::path name = target;
    name += std::string(kTemporaryMark) + std::to_string(random()) + std::string(kTemporaryEnd);
    return name;
}

// The new file while it is written, locked against RemoveStaleTemporaries.
struct Temporary {
    Descriptor fd;
    std::filesystem::path name;  // empty while the file has no name

    // A path that opens the file, named or not.
    std::filesystem::path Path() const {
        return name.empty() ? std::filesystem::path("/proc/self/fd/" + std::to_string(fd.get())) : name;
    }
};

// An unnamed file in the folder of `target`, or nothing where the file
// system (or a missing /proc) does not allow one.
std::optional<Temporary> CreateUnnamedTemporary(const std::filesystem::path& target,
                                                const std::filesystem::path& requested, mode_t mode) {
    // O_TMPFILE creates the file already unlinked in the target's folder, so nothing is left
    // behind if the process dies.
    Descriptor fd(::open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (!fd.IsOpen()) {
        // File systems without unnamed files say so in several ways.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
        ThrowSaveError(requested, errno);
    }
    Temporary temporary{std::move(fd), {}};
    // Without /proc the file could neither be written through a path nor linked by NameTemporary.
    // Returning drops the descriptor, and the file with it.
    if (::access(temporary.Path().c_str(), F_OK) != 0) return std::nullopt;
    return temporary;
}

Temporary CreateNamedTemporary(const std::filesystem::path& target, const std::filesystem::path& requested,
                               mode_t mode) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = NumberedTemporaryName(target, random);
        // O_EXCL keeps an existing file of that name from being reused. A clash tries a new
        // number, up to 100 times.
        Descriptor fd(::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd.IsOpen()) return Temporary{std::move(fd), candidate};
        if (errno != EEXIST) ThrowSaveError(requested, errno);
    }
    ThrowSaveError(requested, EEXIST);
}

Temporary CreateTemporary(const std::filesystem::path& target, const std::filesystem::path& requested,
                          mode_t mode) {
    std::optional<Temporary> unnamed = CreateUnnamedTemporary(target, requested, mode);
    Temporary temporary = unnamed ? std::move(*unnamed) : CreateNamedTemporary(target, requested, mode);
    ::flock(temporary.fd.get(), LOCK_EX);
    return temporary;
}

// Gives an unnamed temporary file a name beside `target`, so that rename can
// put it in place in one step.
void NameTemporary(Temporary& temporary, const std::filesystem::path& target,
                   const std::filesystem::path& requested) {
    if (!temporary.name.empty()) return;
    const std::filesystem::path reachable = temporary.Path();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = NumberedTemporaryName(target, random);
        // AT_SYMLINK_FOLLOW makes linkat link the file that the /proc entry points at, not the
        // entry itself.
        if (::linkat(AT_FDCWD, reachable.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary.name = candidate;
            return;
        }
        if (errno != EEXIST) ThrowSaveError(requested, errno);
    }
    ThrowSaveError(requested, EEXIST);
}

void ReplaceThrough(const std::filesystem::path& requested,
                    const std::function<void(const Temporary&)>& write) {
    const std::filesystem::path target = FinalTarget(requested);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) ThrowSaveError(requested, EISDIR);
    // A new file gets the usual permissions (0666 less the umask).
    const mode_t mode = exists ? (existing.st_mode & 07777) : 0666;

    // This runs before this save's temporary exists, and it leaves alone temporaries whose saves
    // still hold their lock.
    RemoveStaleTemporaries(target);
    Temporary temporary = CreateTemporary(target, requested, mode);
    try {
        write(temporary);
        // The data reaches the disk before the rename makes it visible under the target's name.
        if (::fsync(temporary.fd.get()) != 0) ThrowSaveError(requested, errno);
        // open applied the umask to `mode`; fchmod gives the new file exactly the old file's bits.
        if (exists) ::fchmod(temporary.fd.get(), mode);
        NameTemporary(temporary, target, requested);
        // rename replaces the target in one step, so readers see either the old file or the whole
        // new one.
        if (::rename(temporary.name.c_str(), target.c_str()) != 0) ThrowSaveError(requested, errno);
    } catch (...) {
        // An unnamed temporary vanishes when its descriptor closes; only a named one must be
        // unlinked.
        if (!temporary.name.empty()) ::unlink(temporary.name.c_str());
        throw;
    }
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& target) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // Partial writes resume after the part already written, and an interrupted call is
        // retried.
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes would loop forever, so it is reported as a full disk.
        if (n <= 0) ThrowSaveError(target, n < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

std::string CannotSaveSentence(int error) {
    return std::string(kCannotSave) + std::strerror(error) + ".";
}

void ReplaceFile(const std::filesystem::path& target,
                 const std::function<void(const std::filesystem::path& temporary)>& write) {
    // The writer gets a path to the temporary, not the descriptor, and must open it itself.
    ReplaceThrough(target, [&](const Temporary& temporary) { write(temporary.Path()); });
}

void ReplaceFileWith(const std::filesystem::path& target,
                     const std::function<void(const ByteSink& write)>& produce) {
    ReplaceThrough(target, [&](const Temporary& temporary) {
        std::string buffer;
        buffer.reserve(kWriteBufferSize);
        produce([&](std::string_view bytes) {
            // Bytes are gathered into writes of up to 64 KiB. Example: with 60000 bytes held,
            // 10000 more first flush the 60000, then join the emptied buffer.
            if (buffer.size() + bytes.size() > kWriteBufferSize) {
                WriteAll(temporary.fd.get(), buffer, target);
                buffer.clear();
            }
            // A piece as large as the buffer or larger is written at once, after whatever was
            // held.
            if (bytes.size() >= kWriteBufferSize) {
                WriteAll(temporary.fd.get(), bytes, target);
            } else {
                buffer.append(bytes);
            }
        });
        WriteAll(temporary.fd.get(), buffer, target);
    });
}

void ReplaceFileContent(const std::filesystem::path& target, std::string_view bytes) {
    ReplaceFileWith(target, [&](const ByteSink& write) { write(bytes); });
}

}  // namespace tallyquill
