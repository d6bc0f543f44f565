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

namespace tallyquill {

// Rows as TAB-separated lines (word, count; or path, word, count) on `rows`;
// one line per unreadable file, then the four totals (six with words in all
// languages), on `notes`. A TAB, CR or LF in a path is written as "?", so
// that each row stays one line.
void WriteRowsAsText(const CountRun& run, std::ostream& rows, std::ostream& notes);
// The notes of WriteRowsAsText alone, for a run whose rows were written as
// they came (CountHooks::rows).
void WriteNotesAsText(const CountRun& run, std::ostream& notes);
// A part of the rows of a run in `mode` over `paths`, as WriteRowsAsText
// writes them.
void WriteRowsPartAsText(std::span<const ResultRow> rows, CountMode mode,
                         const std::vector<std::string>& paths, std::ostream& out);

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
// A part of the rows of a run in `mode` over `paths` as elements of the
// "rows" array, `rowsBefore` rows of the array having been written before
// them.
void WriteRowsPartAsJson(std::span<const ResultRow> rows, CountMode mode,
                         const std::vector<std::string>& paths, std::size_t rowsBefore, std::ostream& out);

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
