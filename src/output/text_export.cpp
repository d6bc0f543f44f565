#include "output/text_export.h"

#include "unicode.h"

namespace tallyquill {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string RenderTextExport(std::size_t rows, std::size_t columns, const CellReader& cell) {
    std::u16string text;
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            if (column != 0) text.push_back(u'\t');
            text += cell(row, column);
        }
        text += u"\r\n";
    }

    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t unit : text) {
        const auto byte = EncodeWindows1252(unit);
        if (!byte) return std::string(kUtf8ByteOrderMark) + Utf16ToUtf8(text);
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

}  // namespace tallyquill
