#include "extract/presentation_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "extract/limits.h"
#include "extract/ooxml_reader.h"
#include "extract/ppt_reader.h"
#include "extract/reader_errors.h"
#include "extract/zip_archive.h"

namespace tallyquill {
namespace {

bool HasZipSignature(std::string_view bytes) {
    return bytes.starts_with(std::string_view("PK\x03\x04", 4));
}

// A file opened once and then examined and read only through its
// descriptor, so that it cannot be swapped for another between a check and
// the read. It is opened without waiting, so that a FIFO or a device named
// in place of a file is refused instead of blocking the read.
class OpenedFile {
public:
    explicit OpenedFile(const std::filesystem::path& path)
        : descriptor_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        if (descriptor_ < 0) {
            if (errno == ENOENT || errno == ENOTDIR) ThrowNotFound();
            ThrowCannotRead(CannotRead::Open, std::strerror(errno));
        }
        struct stat status;
        if (fstat(descriptor_, &status) != 0) ThrowCannotRead(CannotRead::Open, std::strerror(errno));
        if (S_ISDIR(status.st_mode)) ThrowNotAPresentation(NotAPresentation::Folder);
        if (!S_ISREG(status.st_mode)) ThrowNotAPresentation(NotAPresentation::NotARegularFile);
        if (status.st_size == 0) ThrowNotAPresentation(NotAPresentation::EmptyFile);
        size_ = static_cast<std::uint64_t>(status.st_size);
    }
    ~OpenedFile() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    std::uint64_t Size() const { return size_; }

    // Up to `length` bytes from `offset`; fewer only at the end of the file.
    std::string ReadAt(std::uint64_t offset, std::uint64_t length) const {
        std::string bytes(length, '\0');
        std::uint64_t done = 0;
        while (done < length) {
            const ssize_t n =
                pread(descriptor_, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ThrowCannotRead(CannotRead::Read, std::strerror(errno));
            if (n == 0) break;
            done += static_cast<std::uint64_t>(n);
        }
        bytes.resize(done);
        return bytes;
    }

    // The descriptor as a stream for libzip, which takes it over.
    std::FILE* ReleaseAsStream() {
        std::FILE* stream = fdopen(descriptor_, "rb");
        if (stream == nullptr) ThrowCannotRead(CannotRead::Open, std::strerror(errno));
        descriptor_ = -1;
        return stream;
    }

private:
    int descriptor_;
    std::uint64_t size_ = 0;
};

PresentationContent ReadFile(const std::filesystem::path& path, const ReadRequest& request) {
    OpenedFile file(path);
    const std::string signature = file.ReadAt(0, 8);
    if (HasZipSignature(signature)) {
        ZipArchive package = ZipArchive::OpenStream(file.ReleaseAsStream());
        return ReadOoxmlPresentation(package, request);
    }
    if (HasCompoundFileSignature(signature)) {
        if (file.Size() > limits::kMaxBinaryFileSize) ThrowTooLarge(TooLarge::File);
        const std::string bytes = file.ReadAt(0, file.Size());
        if (bytes.size() != file.Size()) ThrowCannotRead(CannotRead::ReadCompletely);
        return ReadCompoundFilePresentation(bytes, request);
    }
    ThrowNotAPresentation(NotAPresentation::UnknownFormat);
}

PresentationContent ReadMemory(std::string_view bytes, const ReadRequest& request) {
    if (bytes.empty()) ThrowNotAPresentation(NotAPresentation::EmptyFile);
    if (HasZipSignature(bytes)) {
        ZipArchive package = ZipArchive::OpenMemory(bytes);
        return ReadOoxmlPresentation(package, request);
    }
    if (HasCompoundFileSignature(bytes)) return ReadCompoundFilePresentation(bytes, request);
    ThrowNotAPresentation(NotAPresentation::UnknownFormat);
}

// Out of memory is one more reason a file cannot be read, told in a sentence
// like the others.
template <typename Read>
PresentationContent ReadTellingOutOfMemory(Read&& read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        ThrowCannotRead(CannotRead::OutOfMemory);
    }
}

}  // namespace

PresentationContent ReadPresentation(const std::filesystem::path& path, const ReadRequest& request) {
    return ReadTellingOutOfMemory([&] { return ReadFile(path, request); });
}

PresentationContent ReadPresentationFromMemory(std::string_view bytes, const ReadRequest& request) {
    return ReadTellingOutOfMemory([&] { return ReadMemory(bytes, request); });
}

std::u16string ReadPresentationText(const std::filesystem::path& path) {
    return PresentationText(ReadPresentation(path), {});
}

std::u16string ReadPresentationTextFromMemory(std::string_view bytes) {
    return PresentationText(ReadPresentationFromMemory(bytes), {});
}

}  // namespace tallyquill
