// The bytes of a presentation, read by range: from memory, or from an open
// file through its descriptor. The readers of both formats fetch only the
// ranges they need, so a large file is never held whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tallyquill {

class ByteSource {
public:
    // `bytes` must outlive the source.
    static ByteSource OfMemory(std::string_view bytes);
    // Reads through `descriptor` (borrowed: it must stay open while the
    // source is used) a file of `size` bytes.
    static ByteSource OfDescriptor(int descriptor, std::uint64_t size);

    std::uint64_t Size() const { return size_; }

    // The `length` bytes at `offset`, fewer only where the data ends (none
    // at or beyond its end). Bytes read from a file are kept in `buffer`,
    // which the view then points into; bytes in memory are not copied.
    // Throws Error when the file cannot be read.
    std::string_view Read(std::uint64_t offset, std::uint64_t length, std::string& buffer) const;

    // The same, appended to `out`.
    void AppendTo(std::string& out, std::uint64_t offset, std::uint64_t length) const;

private:
    ByteSource(std::string_view memory, int descriptor, std::uint64_t size)
        : memory_(memory), descriptor_(descriptor), size_(size) {}
    // Reads into `to` as much of the range as the file holds; the number of
    // bytes read.
    std::uint64_t ReadFile(std::uint64_t offset, std::uint64_t length, char* to) const;

    std::string_view memory_;
    int descriptor_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace tallyquill
