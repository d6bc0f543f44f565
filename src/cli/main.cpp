// tallyquill-count: the counting engine for scripts and headless machines.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "cli/arguments.h"
#include "cli/run_output.h"
#include "counting/counting_run.h"
#include "error.h"
#include "extract/presentation_reader.h"
#include "extract/reader_errors.h"
#include "filelist/folder_walk.h"
#include "output/result_table.h"
#include "output/text_export.h"
#include "output/workbook_export.h"
#include "unicode.h"

namespace {

using namespace tallyquill;

constexpr int kExitAllRead = 0;
constexpr int kExitSomeUnreadable = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "Usage: tallyquill-count [--separate] [--keep-case] [--unicode [--numbers]]\n"
    "                        [--json] [--threads N] [--notes] [--skip-hidden]\n"
    "                        [--nested] [--comments] [--all] [--like-powerpoint]\n"
    "                        [--stats] [--ext EXT] [--tsv FILE] [--xlsx FILE] PATH...\n"
    "       tallyquill-count [--notes] [--skip-hidden] [--nested] [--comments] [--all]\n"
    "                        [--like-powerpoint] --dump-text FILE\n"
    "\n"
    "Counts the words of PowerPoint presentations (.ppt, .pptx and their kin).\n"
    "A folder PATH is searched, with its sub-folders, for files matching *.EXT.\n"
    "\n"
    "  --separate    one count per file instead of one count for all files\n"
    "  --keep-case   count \"The\" and \"the\" as two words\n"
    "  --unicode     count words in all languages by Unicode word boundaries,\n"
    "                with the totals of Asian characters and non-Asian words\n"
    "                (by default a word is the letters A-Z and a-z of a token)\n"
    "  --numbers     with --unicode: count numbers (\"2024\", \"3.14\") as words\n"
    "  --json        print one JSON object instead of TAB-separated rows\n"
    "  --ext EXT     extension pattern for folders (default ppt*; * for all files)\n"
    "  --threads N   read N files at a time (default: one per processor core)\n"
    "  --notes       also count the speaker notes\n"
    "  --skip-hidden leave out hidden slides\n"
    "  --nested      also count the text inside groups, diagrams (SmartArt) and charts\n"
    "  --comments    also count reviewers' comments\n"
    "  --all         all four: --notes --skip-hidden --nested --comments\n"
    "  --like-powerpoint\n"
    "                count as PowerPoint counts the words it saves in a file (File >\n"
    "                Info > Properties): slides, hidden ones too, with the text in\n"
    "                groups and diagrams, chart titles and the whole notes pages;\n"
    "                words between white space, with PowerPoint's rule for\n"
    "                punctuation; not with the four scopes or --unicode\n"
    "  --stats       print the figures of each file and slide by part (slide text,\n"
    "                nested text, notes, comments) beside the statistics the file\n"
    "                stores, instead of the word rows; with --json a \"stats\" object\n"
    "                per file; with --xlsx a second sheet \"Files\"\n"
    "  --tsv FILE    also save the rows as a TAB-separated text file (CR LF lines;\n"
    "                Windows-1252, or UTF-8 with a byte-order mark when needed)\n"
    "  --xlsx FILE   also save the rows as a spreadsheet workbook\n"
    "  --dump-text   print the text of one presentation exactly as it is counted\n"
    "  --help        show this help\n"
    "  --version     show the version\n"
    "\n"
    "Rows go to standard output, totals and unreadable files to standard error.\n"
    "Exit status: 0 when every file was read, 1 when some could not be (or when\n"
    "a folder could not be read, a FILE could not be saved, or the run itself\n"
    "failed), 2 on a usage error.\n";

int ShowUsageError(const UsageError& error) {
    std::cerr << "tallyquill-count: " << error.message << "\n\n" << kUsage;
    return kExitUsage;
}

// Expands folder arguments into the presentations found under them; other
// arguments stay as given, so a missing file is reported as unreadable. A
// folder that cannot be read, at the top or below, is told on standard error
// and makes the walk incomplete.
struct ExpandedPaths {
    std::vector<std::string> paths;
    bool complete = true;
};

ExpandedPaths ExpandPaths(const std::vector<std::string>& arguments, const std::string& extension) {
    ExpandedPaths expanded;
    WalkHooks hooks;
    hooks.reportError = [&expanded](const std::string& error) {
        std::cerr << error << '\n';
        expanded.complete = false;
    };
    for (const std::string& argument : arguments) {
        std::error_code error;
        if (!std::filesystem::is_directory(argument, error)) {
            expanded.paths.push_back(argument);
            continue;
        }
        try {
            for (auto& file : FindFilesInTree(argument, "*." + extension, hooks)) {
                expanded.paths.push_back(std::move(file));
            }
        } catch (const Error& e) {
            hooks.reportError(e.what());
        }
    }
    return expanded;
}

int DumpText(const std::string& path, const ReadScopes& scopes) {
    std::u16string text;
    try {
        text = PresentationText(ReadPresentation(std::filesystem::path(path), {scopes}), scopes);
    } catch (...) {
        std::cerr << AboutFile(path, ReadErrorOf(std::current_exception()).what()) << '\n';
        return kExitSomeUnreadable;
    }
    const std::string bytes = Utf16ToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return kExitAllRead;
}

// With --stats, the workbook also gets the figures of each file.
std::vector<WorksheetTable> FurtherSheets(const CountRun& run) {
    if (!run.options.statistics) return {};
    return {{"Files", FileSheetHeaders(), FileSheetRows(run)}};
}

// Writes the --tsv and --xlsx files; false when one could not be written.
bool SaveResults(const CountRun& run, const CliArguments& arguments) {
    const std::vector<std::u16string> headers = ResultHeaders(run.options.mode);
    const CellReader cells = ResultCells(run);
    bool saved = true;
    try {
        if (!arguments.tsvFile.empty()) {
            SaveTextExport(arguments.tsvFile, run.rows.size(), headers.size(), cells);
        }
    } catch (const Error& e) {
        std::cerr << e.what() << '\n';
        saved = false;
    }
    try {
        if (!arguments.xlsxFile.empty())
            WriteResultsWorkbook(arguments.xlsxFile, run.rows.size(), headers, cells, FurtherSheets(run));
    } catch (const Error& e) {
        std::cerr << e.what() << '\n';
        saved = false;
    }
    return saved;
}

// Rows are written out as the run hands them on, so that a run holds only a
// part of its rows at a time: text rows straight to standard output (nowhere
// when the figures take their place), JSON rows into a temporary file, since
// the object's "rows" come after the files and totals that are known only
// at the end. A saved file needs every row, so then the run keeps them.
class StreamedRows {
public:
    StreamedRows(const CliArguments& arguments, const std::vector<std::string>& paths)
        : arguments_(arguments), paths_(paths) {}
    ~StreamedRows() {
        if (spool_ != nullptr) std::fclose(spool_);
    }
    StreamedRows(const StreamedRows&) = delete;
    StreamedRows& operator=(const StreamedRows&) = delete;

    bool Wanted() const { return arguments_.tsvFile.empty() && arguments_.xlsxFile.empty(); }

    CountHooks Hooks() {
        CountHooks hooks;
        if (!Wanted()) return hooks;
        if (arguments_.json) {
            spool_ = std::tmpfile();
            if (spool_ == nullptr) throw Error("There is no room for a temporary file to hold the rows.");
            writer_.emplace(RowWriter::Format::Json, arguments_.options.mode, paths_,
                            [this](std::string_view text) {
                                if (std::fwrite(text.data(), 1, text.size(), spool_) != text.size())
                                    spoolFailed_ = true;
                            });
        } else if (!arguments_.options.statistics) {
            writer_.emplace(RowWriter::Format::Text, arguments_.options.mode, paths_,
                            [](std::string_view text) {
                                std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
                            });
        }
        // Rows that go nowhere are still taken, so that the run holds none.
        hooks.row = [this](const ResultRowView& row) {
            if (writer_) writer_->Write(row);
        };
        return hooks;
    }

    // Hands on the rows written but not yet handed on, once the run is done.
    void Flush() {
        if (writer_) writer_->Flush();
    }

    // The rows held for the JSON object, once the run is done and Flush()
    // has handed on the last of them.
    void CopyJsonRows(std::ostream& out) {
        char buffer[1 << 16];
        if (spoolFailed_ || std::fflush(spool_) != 0 || std::fseek(spool_, 0, SEEK_SET) != 0)
            throw Error("The rows could not be held in a temporary file.");
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, spool_)) > 0;)
            out.write(buffer, static_cast<std::streamsize>(n));
        if (std::ferror(spool_)) throw Error("The rows could not be read back from a temporary file.");
    }

private:
    const CliArguments& arguments_;
    const std::vector<std::string>& paths_;
    std::FILE* spool_ = nullptr;
    bool spoolFailed_ = false;
    std::optional<RowWriter> writer_;  // none when the rows go nowhere
};

int Count(const CliArguments& arguments) {
    const ExpandedPaths expanded = ExpandPaths(arguments.paths, arguments.extension);
    StreamedRows streamed(arguments, expanded.paths);
    const CountRun run = RunCount(expanded.paths, arguments.options, streamed.Hooks());
    streamed.Flush();
    if (arguments.json && streamed.Wanted()) {
        WriteRunAsJson(run, std::cout, [&streamed](std::ostream& out) { streamed.CopyJsonRows(out); });
    } else if (arguments.json) {
        WriteRunAsJson(run, std::cout);
    } else if (run.options.statistics) {
        // The figures take the place of the word rows; the notes stay.
        WriteStatisticsAsText(run, std::cout);
        WriteNotesAsText(run, std::cerr);
    } else {
        WriteRowsAsText(run, std::cout, std::cerr);
    }
    std::cout.flush();
    if (!SaveResults(run, arguments) || !expanded.complete) return kExitSomeUnreadable;
    for (const FileOutcome& file : run.files) {
        if (!file.WasRead()) return kExitSomeUnreadable;
    }
    return kExitAllRead;
}

int Run(const CliArguments& arguments) {
    switch (arguments.command) {
        case CliCommand::ShowHelp:
            std::cout << kUsage;
            return kExitAllRead;
        case CliCommand::ShowVersion:
            std::cout << "tallyquill-count " TALLYQUILL_VERSION "\n";
            return kExitAllRead;
        case CliCommand::DumpText:
            return DumpText(arguments.dumpText, arguments.options.scopes);
        case CliCommand::Count:
            break;
    }
    return Count(arguments);
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Whatever fails outside one file's reading ends the program with one
    // sentence, never with an abort.
    try {
        const auto parsed = ParseArguments(std::vector<std::string_view>(argv + 1, argv + argc));
        if (const auto* error = std::get_if<UsageError>(&parsed)) return ShowUsageError(*error);
        return Run(std::get<CliArguments>(parsed));
    } catch (const std::bad_alloc&) {
        std::cerr << "tallyquill-count: There is not enough memory to finish.\n";
    } catch (const std::exception& e) {
        std::cerr << "tallyquill-count: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "tallyquill-count: An unexpected error occurred.\n";
    }
    return kExitSomeUnreadable;
}
