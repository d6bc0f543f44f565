// How tallyquill-count prints a counting run.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "counting/counting_run.h"

namespace tallyquill {

// Rows as TAB-separated lines (word, count; or path, word, count) on `rows`;
// one line per unreadable file, then the four totals, on `notes`. A TAB, CR
// or LF in a path is written as "?", so that each row stays one line.
void WriteRowsAsText(const CountRun& run, std::ostream& rows, std::ostream& notes);

// The whole run as one JSON object. Each file has "error" and "kind": both
// null when the file was read. A path that is not valid UTF-8 also has
// "path_hex": its bytes in hexadecimal, since "path" holds U+FFFD in place
// of the bytes it cannot tell.
void WriteRunAsJson(const CountRun& run, std::ostream& out);

// `text` (UTF-8) as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

}  // namespace tallyquill
