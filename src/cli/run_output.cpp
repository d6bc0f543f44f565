/*
 * Prints a finished counting run in four forms: TAB-separated rows and notes, one JSON object,
 * per-slide statistics lines, or rows of a workbook's files sheet. Result rows go through a
 * RowWriter, which formats each row into a buffer and hands it to a write callback in blocks of
 * about 64 KiB, so a large run is never built as one string; Flush must follow the last row.
 * WriteRunAsJson writes the object's frame itself and lets a callback fill the rows array, so rows
 * streamed by a RowWriter can be placed inside it. The statistics writers index run.statistics by
 * the same position as run.files.
 */
#include "cli/run_output.h"

#include <cstdio>
#include <span>

#include "output/result_table.h"
#include "unicode.h"

namespace tallyquill {
namespace {

// Rows are handed on some 64 KiB at a time, not one by one.
constexpr std::size_t kWrittenAtOnce = std::size_t{1} << 16;

// The paths of the run's files, by index, as a row writer takes them.
std::vector<std::string> PathsOf(const CountRun& run) {
    // Index i holds run.files[i].path, so a row's file index selects its path directly.
    std::vector<std::string> paths;
    paths.reserve(run.files.size());
    for (const FileOutcome& file : run.files) paths.push_back(file.path);
    return paths;
}

// The order follows TextPart's numeric values, since the loops cast each index from 0 to
// kTextPartCount-1 to a TextPart and look its name up here.
constexpr std::string_view kPartNames[kTextPartCount] = {"slide", "nested", "notes", "comments"};

// An absent stored figure becomes an empty TAB-separated cell; JsonOptional below writes null
// instead.
std::string Optional(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

std::string JsonOptional(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : std::string("null");
}

// Words, characters with and without spaces, lines.
std::string FiguresAsText(const Totals& totals) {
    // The order matches the column headers of WriteStatisticsAsText: _words, _chars,
    // _chars_without_spaces, _lines.
    return std::to_string(totals.words) + '\t' + std::to_string(totals.charactersWithSpaces) + '\t' +
           std::to_string(totals.charactersWithoutSpaces) + '\t' + std::to_string(totals.lines);
}

std::string FiguresAsJson(const Totals& totals) {
    return "{\"words\": " + std::to_string(totals.words) +
           ", \"chars_with_spaces\": " + std::to_string(totals.charactersWithSpaces) +
           ", \"chars_without_spaces\": " + std::to_string(totals.charactersWithoutSpaces) +
           ", \"lines\": " + std::to_string(totals.lines) + "}";
}

// figuresOf maps a TextPart to its Totals, so the same code serves a whole file and a single
// slide. The result is keyed by kPartNames, as in {"slide": {...}, "nested": {...}, ...}, with no
// comma before the first entry.
template <typename PartFigures>
std::string PartsAsJson(PartFigures figuresOf) {
    std::string out = "{";
    for (std::size_t part = 0; part < kTextPartCount; ++part) {
        out += (part ? ", \"" : "\"") + std::string(kPartNames[part]) +
               "\": " + FiguresAsJson(figuresOf(static_cast<TextPart>(part)));
    }
    return out + "}";
}

// The PowerPoint whose rule counted the words, as a field to go before the
// stored statistics; none when the words were counted otherwise.
std::string WordRuleAsJson(PowerPointWords rule) {
    // Each returned field starts with a comma, so it can be concatenated between "parts" and
    // "stored"; the empty string for No leaves the object unchanged.
    switch (rule) {
        case PowerPointWords::Since2007:
            return ", \"word_rule\": \"PowerPoint 2007 and later\"";
        case PowerPointWords::From2002To2003:
            return ", \"word_rule\": \"PowerPoint 2002 and 2003\"";
        case PowerPointWords::Before2002:
            return ", \"word_rule\": \"PowerPoint 97 and 2000\"";
        case PowerPointWords::No:
            break;
    }
    return "";
}

std::string StatisticsAsJson(const FileStatistics& statistics) {
    const StoredStatistics& stored = statistics.stored;
    // The computed figures come first (slide count, hidden slides, whole-file total and per-part
    // figures). Next come the figures stored in the file, each null when absent, and then one
    // entry per slide.
    std::string out =
        "{\"slide_count\": " + std::to_string(statistics.slides.size()) +
        ", \"hidden_slides\": " + std::to_string(statistics.HiddenSlides()) +
        ", \"total\": " + FiguresAsJson(statistics.All()) +
        ", \"parts\": " + PartsAsJson([&](TextPart part) { return statistics.Part(part); }) +
        WordRuleAsJson(statistics.powerPointWords) +
        ", \"stored\": {\"words\": " + JsonOptional(stored.words) +
        ", \"slides\": " + JsonOptional(stored.slides) + ", \"notes\": " + JsonOptional(stored.notes) +
        ", \"hidden_slides\": " + JsonOptional(stored.hiddenSlides) +
        ", \"application\": " + (stored.application ? JsonString(*stored.application) : "null") +
        "}, \"slides\": [";
    for (std::size_t i = 0; i < statistics.slides.size(); ++i) {
        const SlideFigures& slide = statistics.slides[i];
        // Slides are numbered from 1, so index 0 is written as slide 1.
        out += (i ? ", " : "") + std::string("{\"slide\": ") + std::to_string(i + 1) +
               ", \"hidden\": " + (slide.hidden ? "true" : "false") +
               ", \"counted\": " + (slide.counted ? "true" : "false") +
               ", \"parts\": " + PartsAsJson([&](TextPart part) { return slide.Part(part); }) + "}";
    }
    return out + "]}";
}

// A cell or path as one piece of a TAB-separated line.
std::string OnOneLine(std::string text) {
    // The argument is taken by value, so the caller's path is left as it was.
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
        // The high nibble comes first: the byte 0x2f gives the digits "2f".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

// A path that is not UTF-8 cannot be told exactly in a JSON string; its
// bytes go beside it so that scripts can still find the file.
std::string JsonPathBytes(std::string_view path) {
    // An empty result adds nothing after "path"; otherwise the field follows it in the same file
    // object.
    if (IsValidUtf8(path)) return {};
    return ", \"path_hex\": \"" + Hexadecimal(path) + "\"";
}

// Writes every row of `run` in `format` to `out`.
void WriteRows(const CountRun& run, RowWriter::Format format, std::ostream& out) {
    // The writer keeps only a reference to paths, so the vector must outlive it; it does here,
    // being local to this call.
    const std::vector<std::string> paths = PathsOf(run);
    RowWriter writer(format, run.options.mode, paths, [&out](std::string_view text) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    });
    for (const ResultRow& row : run.rows) writer.Write(row.View());
    // Without this final Flush the last block, which is under 64 KiB, would never reach out.
    writer.Flush();
}

}  // namespace

void WriteStatisticsAsText(const CountRun& run, std::ostream& out) {
    // The header has three fixed columns, four per part (sixteen for the four names), then four
    // stored columns, 23 in all.
    out << "path\tslide\thidden";
    for (const std::string_view part : kPartNames) {
        out << '\t' << part << "_words\t" << part << "_chars\t" << part << "_chars_without_spaces\t" << part
            << "_lines";
    }
    out << "\tstored_words\tstored_slides\tstored_notes\tstored_hidden_slides\n";
    for (std::size_t file = 0; file < run.statistics.size(); ++file) {
        // Files with no statistics, such as unread ones, get no lines at all.
        if (!run.statistics[file]) continue;
        const FileStatistics& statistics = *run.statistics[file];
        const std::string& path = run.files[file].path;
        for (std::size_t i = 0; i < statistics.slides.size(); ++i) {
            const SlideFigures& slide = statistics.slides[i];
            out << path << '\t' << i + 1 << '\t' << (slide.hidden ? 1 : 0);
            for (const Totals& part : slide.parts) out << '\t' << FiguresAsText(part);
            // Slide lines leave the four stored columns empty, so every line has the header's
            // column count.
            out << "\t\t\t\t\n";
        }
        const StoredStatistics& stored = statistics.stored;
        // The whole-file line puts "all" in the slide column and the hidden-slide count in the
        // hidden column.
        out << path << "\tall\t" << statistics.HiddenSlides();
        for (std::size_t part = 0; part < kTextPartCount; ++part)
            out << '\t' << FiguresAsText(statistics.Part(static_cast<TextPart>(part)));
        out << '\t' << Optional(stored.words) << '\t' << Optional(stored.slides) << '\t'
            << Optional(stored.notes) << '\t' << Optional(stored.hiddenSlides) << '\n';
    }
}

std::vector<std::u16string> FileSheetHeaders() {
    return {u"File",
            u"Slides",
            u"Hidden slides",
            u"Words",
            u"Characters with spaces",
            u"Characters without spaces",
            u"Lines",
            u"Slide text words",
            u"Nested text words",
            u"Notes words",
            u"Comments words",
            u"PowerPoint words",
            u"PowerPoint slides",
            u"PowerPoint notes",
            u"PowerPoint hidden slides",
            u"Error"};
}

std::vector<std::vector<std::string>> FileSheetRows(const CountRun& run) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t file = 0; file < run.files.size(); ++file) {
        std::vector<std::string>& row = rows.emplace_back();
        row.push_back(run.files[file].path);
        const FileStatistics* statistics =
            file < run.statistics.size() && run.statistics[file] ? &*run.statistics[file] : nullptr;
        if (statistics != nullptr) {
            const Totals all = statistics->All();
            const StoredStatistics& stored = statistics->stored;
            row.insert(row.end(),
                       {std::to_string(statistics->slides.size()), std::to_string(statistics->HiddenSlides()),
                        std::to_string(all.words), std::to_string(all.charactersWithSpaces),
                        std::to_string(all.charactersWithoutSpaces), std::to_string(all.lines)});
            for (std::size_t part = 0; part < kTextPartCount; ++part)
                row.push_back(std::to_string(statistics->Part(static_cast<TextPart>(part)).words));
            // The trailing empty string fills the Error column, giving 1 + 6 + 4 + 4 + 1 = 16
            // cells, matching FileSheetHeaders.
            row.insert(row.end(), {Optional(stored.words), Optional(stored.slides), Optional(stored.notes),
                                   Optional(stored.hiddenSlides), ""});
        } else {
            // A row without statistics is padded with empty cells up to the column before Error
            // (15 counting the path). The error text follows, or an empty cell when there is no
            // error.
            row.resize(FileSheetHeaders().size() - 1);
            row.push_back(run.files[file].error ? run.files[file].error->what() : "");
        }
    }
    return rows;
}

void WriteRowsAsText(const CountRun& run, std::ostream& rows, std::ostream& notes) {
    WriteRows(run, RowWriter::Format::Text, rows);
    WriteNotesAsText(run, notes);
}

void WriteNotesAsText(const CountRun& run, std::ostream& notes) {
    for (const FileOutcome& file : run.files) {
        // error is dereferenced only for files that were not read; the path is flattened so the
        // note stays on one line.
        if (!file.WasRead()) notes << AboutFile(OnOneLine(file.path), file.error->what()) << '\n';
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

void WriteRunAsJson(const CountRun& run, std::ostream& out,
                    const std::function<void(std::ostream&)>& writeRows) {
    const bool separate = run.options.mode == CountMode::SeparateCounts;
    out << "{\"mode\": " << (separate ? "\"separate\"" : "\"one\"")
        << ", \"ignore_case\": " << (run.options.ignoreCase ? "true" : "false") << ", \"files\": [";
    for (std::size_t i = 0; i < run.files.size(); ++i) {
        const FileOutcome& file = run.files[i];
        out << (i ? ", " : "") << "{\"path\": " << JsonString(file.path) << JsonPathBytes(file.path);
        // A read file gets null error and kind, plus "stats" only when statistics were gathered
        // for it; an unread one gets its message and its kind's name.
        if (file.WasRead()) {
            out << ", \"error\": null, \"kind\": null";
            if (i < run.statistics.size() && run.statistics[i])
                out << ", \"stats\": " << StatisticsAsJson(*run.statistics[i]);
            out << '}';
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
    // writeRows writes only the array's elements; the brackets around them are written here.
    writeRows(out);
    out << "]}\n";
}

void WriteRunAsJson(const CountRun& run, std::ostream& out) {
    // Rows are formatted as JSON elements straight into out, between the brackets the other
    // overload writes.
    WriteRunAsJson(run, out, [&run](std::ostream& rows) { WriteRows(run, RowWriter::Format::Json, rows); });
}

RowWriter::RowWriter(Format format, CountMode mode, const std::vector<std::string>& paths,
                     std::function<void(std::string_view text)> write)
    : format_(format), columns_(ResultColumns(mode)), paths_(paths), write_(std::move(write)) {
    // The spare 256 bytes leave room for the row that crosses the threshold, so a typical block
    // needs no reallocation before Flush.
    text_.reserve(kWrittenAtOnce + 256);
}

void RowWriter::Write(const ResultRowView& row) {
    if (format_ == Format::Text) {
        AppendTextLine(row);
    } else {
        AppendJsonElement(row);
    }
    // Flushing once the buffer reaches 64 KiB keeps its size to that plus one row.
    if (text_.size() >= kWrittenAtOnce) Flush();
}

void RowWriter::AppendTextLine(const ResultRowView& row) {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (c != 0) text_ += '\t';
        // Only this cell's bytes are passed to ReplaceCellSeparators, so the TAB just added
        // between cells and the final newline stay intact.
        const std::size_t cellStart = text_.size();
        AppendCellText(row, columns_[c].field, paths_[row.file], text_);
        std::span<char> cell = std::span<char>(text_).subspan(cellStart);
        ReplaceCellSeparators(cell);
    }
    text_ += '\n';
}

void RowWriter::AppendJsonElement(const ResultRowView& row) {
    // The flag, not the buffer, tracks the first element, because Flush empties the buffer between
    // elements.
    text_ += firstElement_ ? "[" : ", [";
    firstElement_ = false;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (c != 0) text_ += ", ";
        const std::string cell = CellText(row, columns_[c].field, paths_[row.file]);
        // The count is emitted as a bare JSON number; every other field is quoted and escaped.
        text_ += columns_[c].field == ResultField::Count ? cell : JsonString(cell);
    }
    text_ += ']';
}

void RowWriter::Flush() {
    // This is called even with an empty buffer; write_ then gets an empty view.
    write_(text_);
    text_.clear();
}

}  // namespace tallyquill
