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

}  // namespace

void WriteRowsAsText(const CountRun& run, std::ostream& rows, std::ostream& notes) {
    const std::span<const ResultColumn> columns = ResultColumns(run.options.mode);
    for (const ResultRow& row : run.rows) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            rows << (c ? "\t" : "") << CellText(row, columns[c].field, PathOf(run, row));
        }
        rows << '\n';
    }
    for (const FileOutcome& file : run.files) {
        if (!file.WasRead()) notes << AboutFile(file.path, file.error->what()) << '\n';
    }
    notes << " Word count: " << run.totals.words << '\n'
          << " Line Count: " << run.totals.lines << '\n'
          << " Character Count With Spaces: " << run.totals.charactersWithSpaces << '\n'
          << " Character Count Without Spaces: " << run.totals.charactersWithoutSpaces << '\n';
    if (run.options.unicodeWords) {
        notes << " Asian Characters: " << run.totals.asianCharacters << '\n'
              << " Non-Asian Words: " << run.totals.nonAsianWords << '\n';
    }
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
        out << (i ? ", " : "") << "{\"path\": " << JsonString(file.path);
        if (file.WasRead()) {
            out << ", \"error\": null, \"kind\": null}";
        } else {
            out << ", \"error\": " << JsonString(file.error->what()) << ", \"kind\": \""
                << KindName(file.error->kind()) << "\"}";
        }
    }
    out << "], \"totals\": {\"words\": " << run.totals.words << ", \"lines\": " << run.totals.lines
        << ", \"chars_with_spaces\": " << run.totals.charactersWithSpaces
        << ", \"chars_without_spaces\": " << run.totals.charactersWithoutSpaces;
    if (run.options.unicodeWords) {
        out << ", \"asian_characters\": " << run.totals.asianCharacters
            << ", \"non_asian_words\": " << run.totals.nonAsianWords;
    }
    out << "}, \"rows\": [";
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
