/*
 * Writes the results as TAB-separated lines. WriteTextExport first reads every cell to choose
 * Windows-1252 or UTF-8 with a byte-order mark. It then reads them again, builds each row as one
 * UTF-16 line and hands it, encoded, to the sink. SaveTextExport passes that sink through
 * ReplaceFileWith, so the target is replaced only after the last row.
 */
#include "output/text_export.h"

#include <string>

#include "output/result_table.h"
#include "unicode.h"

namespace tallyquill {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool FitsWindows1252(std::u16string_view text) {
    for (const char16_t unit : text) {
        // A single unit without a Windows-1252 byte rules out that encoding for the whole file;
        // empty text fits.
        if (!EncodeWindows1252(unit)) return false;
    }
    return true;
}

bool EveryCellFitsWindows1252(std::size_t rows, std::size_t columns, const CellReader& cell) {
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            if (!FitsWindows1252(cell(row, column))) return false;
        }
    }
    return true;
}

std::string Windows1252Of(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t unit : text)
        bytes.push_back(static_cast<char>(EncodeWindows1252(unit).value_or('?')));
    return bytes;
}

}  // namespace

void WriteTextExport(std::size_t rows, std::size_t columns, const CellReader& cell, const ByteSink& write) {
    // With zero rows the check passes trivially and nothing at all is written: an empty file with
    // no byte-order mark.
    const bool windows1252 = EveryCellFitsWindows1252(rows, columns, cell);
    // The mark goes out once, before the first line, and only in the UTF-8 case.
    if (!windows1252) write(kUtf8ByteOrderMark);
    std::u16string line;
    for (std::size_t row = 0; row < rows; ++row) {
        line.clear();
        for (std::size_t column = 0; column < columns; ++column) {
            if (column != 0) line.push_back(u'\t');
            std::u16string text = cell(row, column);
            ReplaceCellSeparators(text);
            line += text;
        }
        line += u"\r\n";
        // One sink call per row, so memory use does not grow with the number of rows.
        write(windows1252 ? Windows1252Of(line) : Utf16ToUtf8(line));
    }
}

void SaveTextExport(const std::filesystem::path& path, std::size_t rows, std::size_t columns,
                    const CellReader& cell) {
    ReplaceFileWith(path, [&](const ByteSink& write) { WriteTextExport(rows, columns, cell, write); });
}

}  // namespace tallyquill
