/*
 * Turns a finished CountRun into TAB-separated text, a JSON object, or header and cell callbacks
 * for a results list. The text and JSON writers walk run.rows in their stored order and use each
 * row's file index to find its path in run.files only in separate-counts mode. JsonString escapes
 * every string that the JSON writer emits. ResultHeaders and ResultCells must agree on the column
 * layout for a given mode.
 */
#include "cli/report.h"

#include <cstdio>

#include "unicode.h"

namespace tallyquill {

void WriteTextReport(const CountRun& run, std::ostream& rows, std::ostream& notes) {
    const bool separate = run.options.mode == CountMode::SeparateCounts;
    for (const ResultRow& row : run.rows) {
        // row.file is an index into run.files; only separate counts have a path column, so
        // one-count rows print just word and count.
        if (separate) rows << run.files[row.file].path << '\t';
        rows << row.word << '\t' << row.count << '\n';
    }
    for (const FileOutcome& file : run.files) {
        // Each unread file gets one note line before the totals, so the totals come last on the
        // notes stream.
        if (!file.Read()) notes << file.path << ": " << file.error << '\n';
    }
    notes << " Word count: " << run.totals.words << '\n'
          << " Line Count: " << run.totals.lines << '\n'
          << " Character Count With Spaces: " << run.totals.charactersWithSpaces << '\n'
          << " Character Count Without Spaces: " << run.totals.charactersWithoutSpaces << '\n';
}

std::vector<std::u16string> ResultHeaders(CountMode mode) {
    if (mode == CountMode::SeparateCounts) return {u"Filename", u"Word", u"Count"};
    return {u"Word", u"Count"};
}

CellReader ResultCells(const CountRun& run) {
    const bool separate = run.options.mode == CountMode::SeparateCounts;
    // The reader holds run by reference, so it must not be called once the run is gone. Example:
    // in separate counts, column 2 maps to cell 1, the count; in one count, column 1 is already
    // the count.
    return [&run, separate](std::size_t row, std::size_t column) -> std::u16string {
        const ResultRow& result = run.rows[row];
        if (separate && column == 0) return Utf8ToUtf16(run.files[result.file].path);
        const std::size_t cell = separate ? column - 1 : column;
        if (cell == 0) return Utf8ToUtf16(result.word);
        return Utf8ToUtf16(std::to_string(result.count));
    };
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

void WriteJsonReport(const CountRun& run, std::ostream& out) {
    const bool separate = run.options.mode == CountMode::SeparateCounts;
    out << "{\"mode\": " << (separate ? "\"separate\"" : "\"one\"")
        << ", \"ignore_case\": " << (run.options.ignoreCase ? "true" : "false") << ", \"files\": [";
    for (std::size_t i = 0; i < run.files.size(); ++i) {
        const FileOutcome& file = run.files[i];
        // A read file's error is the literal null rather than a string.
        out << (i ? ", " : "") << "{\"path\": " << JsonString(file.path)
            << ", \"error\": " << (file.Read() ? "null" : JsonString(file.error)) << '}';
    }
    out << "], \"totals\": {\"words\": " << run.totals.words << ", \"lines\": " << run.totals.lines
        << ", \"chars_with_spaces\": " << run.totals.charactersWithSpaces
        << ", \"chars_without_spaces\": " << run.totals.charactersWithoutSpaces << "}, \"rows\": [";
    for (std::size_t i = 0; i < run.rows.size(); ++i) {
        const ResultRow& row = run.rows[i];
        out << (i ? ", " : "") << '[';
        if (separate) out << JsonString(run.files[row.file].path) << ", ";
        out << JsonString(row.word) << ", " << row.count << ']';
    }
    out << "]}\n";
}

}  // namespace tallyquill
