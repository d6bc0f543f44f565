#include "unicode.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tallyquill {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

void AppendCodePoint(char32_t cp, std::u16string& out) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Windows-1252 differs from Latin-1 only in 0x80-0x9F.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// The length of the run of ASCII bytes that `text` starts with, found
// eight bytes at a time: most text of a presentation is ASCII.
std::size_t AsciiRunLength(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    std::size_t length = 0;
    for (; text.size() - length >= 8; length += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, text.data() + length, sizeof bytes);
        if (const std::uint64_t high = bytes & kHighBits; high != 0) {
            const int before =
                std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high);
            return length + static_cast<std::size_t>(before) / 8;
        }
    }
    while (length < text.size() && static_cast<unsigned char>(text[length]) < 0x80) ++length;
    return length;
}

// Appends ASCII bytes as the UTF-16 units of the same values.
void AppendWidened(std::string_view ascii, std::u16string& out) {
    const std::size_t at = out.size();
    out.resize(at + ascii.size());
    std::copy(ascii.begin(), ascii.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

void AppendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool Utf16OrderLess(std::string_view a, std::string_view b) {
    const auto [inA, inB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (inB == b.end()) return false;  // equal, or b is a prefix of a
    if (inA == a.end()) return true;   // a is a proper prefix of b
    // The bytes before the first difference are equal, so both differing
    // bytes are lead bytes, or both are continuation bytes of characters of
    // the same length (where byte order is code-unit order).
    return Utf16OrderRank(static_cast<unsigned char>(*inA)) <
           Utf16OrderRank(static_cast<unsigned char>(*inB));
}

std::optional<unsigned char> EncodeWindows1252(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<unsigned char>(unit);
    if (unit == kReplacement) return std::nullopt;
    for (unsigned i = 0; i < 32; ++i) {
        if (kWindows1252High[i] == unit) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

void AppendUtf8AsUtf16(std::string_view in, std::u16string& out) {
    // Room for the few layout characters that usually follow a run of text
    // (a paragraph's or a frame's end), so that adding them does not double
    // a long text's storage.
    constexpr std::size_t kRoomForLayout = 8;
    out.reserve(out.size() + in.size() + kRoomForLayout);
    size_t i = 0;
    while (i < in.size()) {
        const std::size_t ascii = AsciiRunLength(in.substr(i));
        if (ascii != 0) {
            AppendWidened(in.substr(i, ascii), out);
            i += ascii;
            if (i == in.size()) break;
        }
        const auto b0 = static_cast<unsigned char>(in[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if ((b0 & 0xE0) == 0xC0) {
            extra = 1, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, min = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        if (in.size() - i <= static_cast<size_t>(extra)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(in[i + k]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        AppendCodePoint(cp, out);
        i += extra + 1;
    }
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    AppendUtf8AsUtf16(utf8, out);
    return out;
}

std::string Utf16ToUtf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(cp, out);
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    return Utf16ToUtf8(Utf8ToUtf16(bytes)) == bytes;
}

}  // namespace tallyquill
