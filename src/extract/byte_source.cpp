#include "extract/byte_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "extract/reader_errors.h"

namespace tallyquill {

ByteSource ByteSource::OfMemory(std::string_view bytes) {
    return ByteSource(bytes, -1, bytes.size());
}

ByteSource ByteSource::OfDescriptor(int descriptor, std::uint64_t size) {
    return ByteSource({}, descriptor, size);
}

std::uint64_t ByteSource::ReadFile(std::uint64_t offset, std::uint64_t length, char* to) const {
    std::uint64_t done = 0;
    while (done < length) {
        const ssize_t n = pread(descriptor_, to + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowCannotRead(CannotRead::Read, std::strerror(errno));
        if (n == 0) break;  // the file has shrunk since it was opened
        done += static_cast<std::uint64_t>(n);
    }
    return done;
}

std::string_view ByteSource::Read(std::uint64_t offset, std::uint64_t length, std::string& buffer) const {
    if (offset >= size_) return {};
    length = std::min(length, size_ - offset);
    if (descriptor_ < 0) return memory_.substr(offset, length);
    buffer.resize(length);
    buffer.resize(ReadFile(offset, length, buffer.data()));
    return buffer;
}

void ByteSource::AppendTo(std::string& out, std::uint64_t offset, std::uint64_t length) const {
    if (offset >= size_) return;
    length = std::min(length, size_ - offset);
    if (descriptor_ < 0) {
        out.append(memory_.substr(offset, length));
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + length);
    out.resize(start + ReadFile(offset, length, out.data() + start));
}

}  // namespace tallyquill
