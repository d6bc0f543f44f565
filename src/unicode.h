// Conversions between UTF-8 (file names, XML, output) and UTF-16 (the unit in
// which every length of presentation text is measured).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyquill {

// Decodes UTF-8; each malformed byte becomes U+FFFD, so no input is refused.
std::u16string Utf8ToUtf16(std::string_view utf8);
// Appends the UTF-16 form of `utf8` to `out`.
void AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out);

// Encodes UTF-16; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);
// Appends the UTF-8 form of one code point (at most U+10FFFF, no surrogate).
void AppendUtf8(char32_t codePoint, std::string& out);

// True when UTF-8 text `a` comes before `b` in the order of their UTF-16
// code units, the order in which the results are sorted. It differs from
// byte order only where a character above U+FFFF meets one in
// U+E000-U+FFFF: UTF-16 puts the surrogate pair first.
bool Utf16OrderLess(std::string_view a, std::string_view b);
// The place of a byte of UTF-8 text in UTF-16 order: the lead bytes of
// U+E000-U+FFFF (0xEE, 0xEF) move behind those of the characters above
// U+FFFF (0xF0-0xF4), to 0xFE and 0xFF, which valid UTF-8 never uses. Every
// other byte keeps its value.
inline unsigned char Utf16OrderRank(unsigned char byte) {
    return byte == 0xEE || byte == 0xEF ? static_cast<unsigned char>(byte + 0x10) : byte;
}

// True when `bytes` is UTF-8 that decodes without a U+FFFD put in its place,
// so that it survives a round trip through UTF-16 unchanged.
bool IsValidUtf8(std::string_view bytes);

// The Windows-1252 ("ANSI") byte for a UTF-16 code unit, or nullopt when
// that code page has no such character.
std::optional<unsigned char> EncodeWindows1252(char16_t unit);

}  // namespace tallyquill
