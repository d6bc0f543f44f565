// Bounded little-endian reading of untrusted bytes: every read is checked
// against the end of the data before it happens.
#pragma once

#include <cstdint>
#include <string_view>

#include "extract/reader_errors.h"

namespace tallyquill {

class ByteView {
public:
    ByteView() = default;
    explicit ByteView(std::string_view bytes) : bytes_(bytes) {}

    std::uint64_t size() const { return bytes_.size(); }
    std::string_view Bytes() const { return bytes_; }

    // True when [offset, offset + length) lies inside the data. Written so
    // that no sum can overflow.
    bool Contains(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }

    std::uint8_t U8(std::uint64_t offset) const {
        Require(offset, 1);
        return static_cast<std::uint8_t>(bytes_[offset]);
    }
    std::uint16_t U16(std::uint64_t offset) const {
        Require(offset, 2);
        return static_cast<std::uint16_t>(Byte(offset) | Byte(offset + 1) << 8);
    }
    std::uint32_t U32(std::uint64_t offset) const {
        Require(offset, 4);
        return Byte(offset) | Byte(offset + 1) << 8 | Byte(offset + 2) << 16 |
               static_cast<std::uint32_t>(Byte(offset + 3)) << 24;
    }
    std::int32_t I32(std::uint64_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    std::uint64_t U64(std::uint64_t offset) const {
        return U32(offset) | static_cast<std::uint64_t>(U32(offset + 4)) << 32;
    }

    ByteView Sub(std::uint64_t offset, std::uint64_t length) const {
        Require(offset, length);
        return ByteView(bytes_.substr(offset, length));
    }

private:
    std::uint32_t Byte(std::uint64_t offset) const { return static_cast<std::uint8_t>(bytes_[offset]); }
    // Callers check the bounds that carry meaning themselves; this is the
    // last guard, so that no read can ever leave the data.
    void Require(std::uint64_t offset, std::uint64_t length) const {
        if (!Contains(offset, length)) ThrowDamaged("a structure runs past the end of its data");
    }

    std::string_view bytes_;
};

}  // namespace tallyquill
