// Little-endian integers for the builders of binary test files: written at a
// named offset of a buffer, or as bytes to append.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tallyquill::test_support {

inline void Put16(std::string& bytes, std::uint64_t offset, std::uint16_t value) {
    for (int i = 0; i < 2; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
inline void Put32(std::string& bytes, std::uint64_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
inline void Put64(std::string& bytes, std::uint64_t offset, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string Le8(std::uint8_t value) {
    return std::string(1, static_cast<char>(value));
}
inline std::string Le16(std::uint16_t value) {
    std::string bytes(2, '\0');
    Put16(bytes, 0, value);
    return bytes;
}
inline std::string Le32(std::uint32_t value) {
    std::string bytes(4, '\0');
    Put32(bytes, 0, value);
    return bytes;
}
inline std::string Le64(std::uint64_t value) {
    return Le32(static_cast<std::uint32_t>(value)) + Le32(static_cast<std::uint32_t>(value >> 32));
}
// UTF-16 text as the little-endian code units a binary file stores.
inline std::string Utf16Le(std::u16string_view text) {
    std::string bytes;
    for (const char16_t c : text) bytes += Le16(c);
    return bytes;
}

}  // namespace tallyquill::test_support
