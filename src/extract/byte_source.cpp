/*
 * Reads byte ranges from a memory view, a file descriptor or a caller's range reader, all through
 * one interface. Every access first clamps the range to the declared size, so reading past the end
 * gives nothing rather than failing. A reader may hand back fewer bytes than asked, for instance
 * when the file has shrunk, and Read, AppendTo and CopyTo shorten their results to match. A memory
 * source gives views into its memory without copying anything.
 */
#include "extract/byte_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "extract/reader_errors.h"

namespace tallyquill {
namespace {

// pread may return fewer bytes than asked, so the loop goes on until the range is full or the file
// ends. It retries on EINTR and returns the bytes it actually read.
std::uint64_t ReadFile(int descriptor, std::uint64_t offset, std::uint64_t length, char* to) {
    std::uint64_t done = 0;
    while (done < length) {
        const ssize_t n = pread(descriptor, to + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowCannotRead(CannotRead::Read, std::strerror(errno));
        if (n == 0) break;  // the file has shrunk since it was opened
        done += static_cast<std::uint64_t>(n);
    }
    return done;
}

}  // namespace

ByteSource ByteSource::OfMemory(std::string_view bytes) {
    return ByteSource(bytes, nullptr, bytes.size());
}

ByteSource ByteSource::OfDescriptor(int descriptor, std::uint64_t size) {
    // The descriptor is captured as a number and used on every read, so it must stay open for as
    // long as the source is used.
    return OfReader(size, [descriptor](std::uint64_t offset, std::uint64_t length, char* to) {
        return ReadFile(descriptor, offset, length, to);
    });
}

ByteSource ByteSource::OfReader(std::uint64_t size, RangeReader reader) {
    return ByteSource({}, std::move(reader), size);
}

std::string_view ByteSource::Read(std::uint64_t offset, std::uint64_t length, std::string& buffer) const {
    if (offset >= size_) return {};
    // For example, with size 100, offset 90 and length 50, only 10 bytes are read.
    length = std::min(length, size_ - offset);
    // Memory gives a view into itself and leaves `buffer` untouched; otherwise the view points
    // into `buffer` and holds only until the buffer changes.
    if (!reader_) return memory_.substr(offset, length);
    buffer.resize(length);
    buffer.resize(reader_(offset, length, buffer.data()));
    return buffer;
}

void ByteSource::AppendTo(std::string& out, std::uint64_t offset, std::uint64_t length) const {
    if (offset >= size_) return;
    length = std::min(length, size_ - offset);
    const std::size_t start = out.size();
    out.resize(start + length);
    // `out` grows by the full length first and is then trimmed to the bytes actually copied, so a
    // short read leaves no stale bytes behind.
    out.resize(start + CopyTo(out.data() + start, offset, length));
}

std::uint64_t ByteSource::CopyTo(char* to, std::uint64_t offset, std::uint64_t length) const {
    if (offset >= size_) return 0;
    length = std::min(length, size_ - offset);
    if (reader_) return reader_(offset, length, to);
    std::copy_n(memory_.data() + offset, length, to);
    return length;
}

}  // namespace tallyquill
