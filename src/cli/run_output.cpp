#include "cli/run_output.h"

#include <cstdio>
#include <span>

#include "output/result_table.h"
#include "unicode.h"

namespace tallyquill {
namespace {

const std::string& PathOf(const CountRun& run, const ResultRow& row) {
    return run.files[row.file].path;
}

// A cell or path as one piece of a TAB-separated line.
std::string OnOneLine(std::string text) {
    ReplaceCellSeparators(text);
    return text;
}

// The bytes of `text` in hexadecimal digits, two per byte.
std::string Hexadecimal(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

// A path that is not UTF-8 cannot be told exactly in a JSON string; its
// bytes go beside it so that scripts can still find the file.
std::string JsonPathBytes(std::string_view path) {
    if (IsValidUtf8(path)) return {};
    return ", \"path_hex\": \"" + Hexadecimal(path) + "\"";
}

}  // namespace

void WriteRowsAsText(const CountRun& run, std::ostream& rows, std::ostream& notes) {
    const std::span<const ResultColumn> columns = ResultColumns(run.options.mode);
    for (const ResultRow& row : run.rows) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            rows << (c ? "\t" : "") << OnOneLine(CellText(row, columns[c].field, PathOf(run, row)));
        }
        rows << '\n';
    }
    for (const FileOutcome& file : run.files) {
        if (!file.WasRead()) notes << AboutFile(OnOneLine(file.path), file.error->what()) << '\n';
    }
    notes << " Word count: " << run.totals.words << '\n'
          << " Line Count: " << run.totals.lines << '\n'
          << " Character Count With Spaces: " << run.totals.charactersWithSpaces << '\n'
          << " Character Count Without Spaces: " << run.totals.charactersWithoutSpaces << '\n';
}

std::string JsonString(std::string_view text) {
    // Paths are bytes; a round trip through UTF-16 makes them valid UTF-8.
    const std::string valid = Utf16ToUtf8(Utf8ToUtf16(text));
    std::string out = "\"";
    for (const char c : valid) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

void WriteRunAsJson(const CountRun& run, std::ostream& out) {
    const bool separate = run.options.mode == CountMode::SeparateCounts;
    out << "{\"mode\": " << (separate ? "\"separate\"" : "\"one\"")
        << ", \"ignore_case\": " << (run.options.ignoreCase ? "true" : "false") << ", \"files\": [";
    for (std::size_t i = 0; i < run.files.size(); ++i) {
        const FileOutcome& file = run.files[i];
        out << (i ? ", " : "") << "{\"path\": " << JsonString(file.path) << JsonPathBytes(file.path);
        if (file.WasRead()) {
            out << ", \"error\": null, \"kind\": null}";
        } else {
            out << ", \"error\": " << JsonString(file.error->what()) << ", \"kind\": \""
                << KindName(file.error->kind()) << "\"}";
        }
    }
    out << "], \"totals\": {\"words\": " << run.totals.words << ", \"lines\": " << run.totals.lines
        << ", \"chars_with_spaces\": " << run.totals.charactersWithSpaces
        << ", \"chars_without_spaces\": " << run.totals.charactersWithoutSpaces << "}, \"rows\": [";
    const std::span<const ResultColumn> columns = ResultColumns(run.options.mode);
    for (std::size_t i = 0; i < run.rows.size(); ++i) {
        const ResultRow& row = run.rows[i];
        out << (i ? ", " : "") << '[';
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::string text = CellText(row, columns[c].field, PathOf(run, row));
            out << (c ? ", " : "") << (columns[c].field == ResultField::Count ? text : JsonString(text));
        }
        out << ']';
    }
    out << "]}\n";
}

}  // namespace tallyquill
