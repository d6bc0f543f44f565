#include "extract/presentation_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "extract/byte_source.h"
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
    ByteSource Bytes() const { return ByteSource::OfDescriptor(descriptor_, size_); }

private:
    int descriptor_;
    std::uint64_t size_ = 0;
};

// The format is told by the first bytes.
PresentationContent ReadSource(const ByteSource& source, const ReadRequest& request) {
    std::string buffer;
    const std::string_view signature = source.Read(0, 8, buffer);
    if (HasZipSignature(signature)) {
        ZipArchive package = ZipArchive::Open(source);
        return ReadOoxmlPresentation(package, request);
    }
    if (HasCompoundFileSignature(signature)) {
        if (source.Size() > limits::kMaxBinaryFileSize) ThrowTooLarge(TooLarge::File);
        return ReadCompoundFilePresentation(source, request);
    }
    ThrowNotAPresentation(NotAPresentation::UnknownFormat);
}

PresentationContent ReadFile(const std::filesystem::path& path, const ReadRequest& request) {
    const OpenedFile file(path);
    return ReadSource(file.Bytes(), request);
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
    return ReadTellingOutOfMemory([&] {
        if (bytes.empty()) ThrowNotAPresentation(NotAPresentation::EmptyFile);
        return ReadSource(ByteSource::OfMemory(bytes), request);
    });
}

std::u16string ReadPresentationText(const std::filesystem::path& path) {
    return PresentationText(ReadPresentation(path), {});
}

std::u16string ReadPresentationTextFromMemory(std::string_view bytes) {
    return PresentationText(ReadPresentationFromMemory(bytes), {});
}

}  // namespace tallyquill
