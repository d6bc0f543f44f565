// How tallyquill-count prints a counting run.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "counting/counting_run.h"

namespace tallyquill {

// Rows as TAB-separated lines (word, count; or path, word, count) on `rows`;
// one line per unreadable file, then the four totals (six with words in all
// languages), on `notes`.
void WriteRowsAsText(const CountRun& run, std::ostream& rows, std::ostream& notes);

// The whole run as one JSON object. Each file has "error" and "kind": both
// null when the file was read. With words in all languages the totals hold
// "asian_characters" and "non_asian_words" as well.
void WriteRunAsJson(const CountRun& run, std::ostream& out);

// `text` (UTF-8) as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

}  // namespace tallyquill
