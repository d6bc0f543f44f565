#include "filelist/windows_rules.h"

#include "unicode.h"

namespace tallyquill {
namespace {

// Windows-1252 codes that a safe name does not use: the control characters
// and the stand-in for a character the code page has no place for.
constexpr unsigned kFirstPrintable = 32;
constexpr unsigned kFirstHighControl = 127;  // DEL and the C1 range
constexpr unsigned kLastHighControl = 159;
constexpr unsigned kUnmappable = '?';

}  // namespace

bool HasUnsafeChars(std::string_view name) {
    for (const char16_t unit : Utf8ToUtf16(name)) {
        const unsigned code = EncodeWindows1252(unit).value_or(kUnmappable);
        if (code < kFirstPrintable || (code >= kFirstHighControl && code <= kLastHighControl) ||
            code == kUnmappable) {
            return true;
        }
    }
    return false;
}

}  // namespace tallyquill
