// The bytes of a presentation, read by range: from memory, from an open file
// through its descriptor, or through a reader of ranges (a stream of a
// compound file). The readers of both formats fetch only the ranges they
// need, so a large file is never held whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tallyquill {

class ByteSource {
public:
    // Copies into `to` as much of the range [offset, offset + length), which
    // lies inside the data, as can be read; the number of bytes copied.
    using RangeReader = std::function<std::uint64_t(std::uint64_t offset, std::uint64_t length, char* to)>;

    // `bytes` must outlive the source.
    static ByteSource OfMemory(std::string_view bytes);
    // Reads through `descriptor` (borrowed: it must stay open while the
    // source is used) a file of `size` bytes.
    static ByteSource OfDescriptor(int descriptor, std::uint64_t size);
    // Reads `size` bytes through `reader`.
    static ByteSource OfReader(std::uint64_t size, RangeReader reader);

    std::uint64_t Size() const { return size_; }

    // The `length` bytes at `offset`, fewer only where the data ends (none
    // at or beyond its end). Bytes read from a file are kept in `buffer`,
    // which the view then points into; bytes in memory are not copied.
    // Throws Error when the file cannot be read.
    std::string_view Read(std::uint64_t offset, std::uint64_t length, std::string& buffer) const;

    // The same, appended to `out`.
    void AppendTo(std::string& out, std::uint64_t offset, std::uint64_t length) const;

    // The same, copied into `to`; the number of bytes copied.
    std::uint64_t CopyTo(char* to, std::uint64_t offset, std::uint64_t length) const;

private:
    ByteSource(std::string_view memory, RangeReader reader, std::uint64_t size)
        : memory_(memory), reader_(std::move(reader)), size_(size) {}

    std::string_view memory_;
    RangeReader reader_;  // none for bytes in memory
    std::uint64_t size_ = 0;
};

}  // namespace tallyquill
