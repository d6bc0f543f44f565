// How tallyquill-count prints a counting run.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "counting/counting_run.h"
#include "output/result_table.h"

namespace tallyquill {

// Rows as TAB-separated lines (word, count; or path, word, count) on `rows`;
// one line per unreadable file, then the four totals (six with words in all
// languages), on `notes`. A TAB, CR or LF in a path is written as "?", so
// that each row stays one line.
void WriteRowsAsText(const CountRun& run, std::ostream& rows, std::ostream& notes);
// The notes of WriteRowsAsText alone, for a run whose rows were written as
// they came (CountHooks::row).
void WriteNotesAsText(const CountRun& run, std::ostream& notes);

// The whole run as one JSON object. Each file has "error" and "kind": both
// null when the file was read. With words in all languages the totals hold
// "asian_characters" and "non_asian_words" as well. A path that is not valid
// UTF-8 also has "path_hex": its bytes in hexadecimal, since "path" holds
// U+FFFD in place of the bytes it cannot tell.
void WriteRunAsJson(const CountRun& run, std::ostream& out);
// The same object with the content of its "rows" array written by
// `writeRows`, for a run whose rows were written out as they came.
void WriteRunAsJson(const CountRun& run, std::ostream& out,
                    const std::function<void(std::ostream&)>& writeRows);

// Writes the rows of a run in `mode` over `paths` one at a time: as the
// lines of WriteRowsAsText, or as the elements of the "rows" array of
// WriteRunAsJson. The text is handed to `write` some 64 KiB at a time, and
// the rest by Flush().
class RowWriter {
public:
    enum class Format { Text, Json };
    RowWriter(Format format, CountMode mode, const std::vector<std::string>& paths,
              std::function<void(std::string_view text)> write);

    void Write(const ResultRowView& row);
    void Flush();

private:
    void AppendTextLine(const ResultRowView& row);
    void AppendJsonElement(const ResultRowView& row);

    const Format format_;
    const std::span<const ResultColumn> columns_;
    const std::vector<std::string>& paths_;
    const std::function<void(std::string_view)> write_;
    std::string text_;
    bool firstElement_ = true;
};

// The figures of every file read (CountOptions::statistics), as TAB-separated
// lines under a header line: per file one line for each slide, then one for
// the whole file ("all") with the statistics the file stores.
void WriteStatisticsAsText(const CountRun& run, std::ostream& out);

// The files sheet of a workbook: one row per file with its figures, the
// statistics it stores, and why it could not be read.
std::vector<std::u16string> FileSheetHeaders();
std::vector<std::vector<std::string>> FileSheetRows(const CountRun& run);

// `text` (UTF-8) as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

}  // namespace tallyquill
