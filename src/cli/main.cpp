// tallyquill-count: the counting engine for scripts and headless machines.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/report.h"
#include "counting/counting_run.h"
#include "error.h"
#include "extract/presentation_reader.h"
#include "filelist/folder_walk.h"
#include "output/file_replacement.h"
#include "output/text_export.h"
#include "output/workbook_export.h"
#include "unicode.h"

namespace {

using namespace tallyquill;

constexpr int kExitAllRead = 0;
constexpr int kExitSomeUnreadable = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "Usage: tallyquill-count [--separate] [--keep-case] [--json] [--threads N]\n"
    "                        [--ext EXT] [--tsv FILE] [--xlsx FILE] PATH...\n"
    "       tallyquill-count --dump-text FILE\n"
    "\n"
    "Counts the words of PowerPoint presentations (.ppt, .pptx and their kin).\n"
    "A folder PATH is searched, with its sub-folders, for files matching *.EXT.\n"
    "\n"
    "  --separate    one count per file instead of one count for all files\n"
    "  --keep-case   count \"The\" and \"the\" as two words\n"
    "  --json        print one JSON object instead of TAB-separated rows\n"
    "  --ext EXT     extension pattern for folders (default ppt*; * for all files)\n"
    "  --threads N   read N files at a time (default: one per processor core)\n"
    "  --tsv FILE    also save the rows as a TAB-separated text file (CR LF lines;\n"
    "                Windows-1252, or UTF-8 with a byte-order mark when needed)\n"
    "  --xlsx FILE   also save the rows as a spreadsheet workbook\n"
    "  --dump-text   print the text of one presentation exactly as it is read\n"
    "  --help        show this help\n"
    "  --version     show the version\n"
    "\n"
    "Rows go to standard output, totals and unreadable files to standard error.\n"
    "Exit status: 0 when every file was read, 1 when some could not be, 2 on a\n"
    "usage error.\n";

struct Arguments {
    CountOptions options;
    bool json = false;
    std::string dumpText;
    std::string tsvFile;
    std::string xlsxFile;
    std::string extension = "ppt*";
    std::vector<std::string> paths;
};

int UsageError(const std::string& message) {
    std::cerr << "tallyquill-count: " << message << "\n\n" << kUsage;
    return kExitUsage;
}

// Expands folder arguments into the presentations found under them; other
// arguments stay as given, so a missing file is reported as unreadable.
std::vector<std::string> ExpandPaths(const std::vector<std::string>& arguments,
                                     const std::string& extension) {
    std::vector<std::string> paths;
    for (const std::string& argument : arguments) {
        std::error_code error;
        if (std::filesystem::is_directory(argument, error)) {
            for (auto& file : FindFilesInTree(argument, "*." + extension)) paths.push_back(std::move(file));
        } else {
            paths.push_back(argument);
        }
    }
    return paths;
}

int DumpText(const std::string& path) {
    try {
        const std::string text = Utf16ToUtf8(ReadPresentationText(std::filesystem::path(path)));
        std::fwrite(text.data(), 1, text.size(), stdout);
        return kExitAllRead;
    } catch (const Error& e) {
        std::cerr << path << ": " << e.what() << '\n';
        return kExitSomeUnreadable;
    }
}

// Writes the --tsv and --xlsx files; false when one could not be written.
bool SaveResults(const CountRun& run, const Arguments& arguments) {
    const std::vector<std::u16string> headers = ResultHeaders(run.options.mode);
    const CellReader cells = ResultCells(run);
    bool saved = true;
    try {
        if (!arguments.tsvFile.empty()) {
            ReplaceFileContent(arguments.tsvFile, RenderTextExport(run.rows.size(), headers.size(), cells));
        }
    } catch (const Error& e) {
        std::cerr << "tallyquill-count: " << e.what() << '\n';
        saved = false;
    }
    try {
        if (!arguments.xlsxFile.empty())
            WriteResultsWorkbook(arguments.xlsxFile, run.rows.size(), headers, cells);
    } catch (const Error& e) {
        std::cerr << "tallyquill-count: " << e.what() << '\n';
        saved = false;
    }
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    Arguments arguments;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || !argument.starts_with("--")) {
            arguments.paths.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--separate") {
            arguments.options.mode = CountMode::SeparateCounts;
        } else if (argument == "--keep-case") {
            arguments.options.ignoreCase = false;
        } else if (argument == "--json") {
            arguments.json = true;
        } else if (argument == "--threads") {
            if (i + 1 >= argc) return UsageError("--threads needs a number");
            const std::string value = argv[++i];
            if (value.empty() || value.size() > 4 ||
                value.find_first_not_of("0123456789") != std::string::npos || std::stoi(value) == 0) {
                return UsageError("--threads needs a number from 1 to 9999");
            }
            arguments.options.threads = static_cast<unsigned>(std::stoi(value));
        } else if (argument == "--ext") {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty())
                return UsageError("--ext needs an EXT");
            arguments.extension = argv[++i];
        } else if (argument == "--tsv" || argument == "--xlsx") {
            if (i + 1 >= argc) return UsageError(std::string(argument) + " needs a FILE");
            (argument == "--tsv" ? arguments.tsvFile : arguments.xlsxFile) = argv[++i];
        } else if (argument == "--dump-text") {
            if (i + 1 >= argc) return UsageError("--dump-text needs a FILE");
            arguments.dumpText = argv[++i];
        } else if (argument == "--help") {
            std::cout << kUsage;
            return kExitAllRead;
        } else if (argument == "--version") {
            std::cout << "tallyquill-count " TALLYQUILL_VERSION "\n";
            return kExitAllRead;
        } else {
            return UsageError("unknown option " + std::string(argument));
        }
    }

    if (!arguments.dumpText.empty()) {
        if (!arguments.paths.empty()) return UsageError("--dump-text takes exactly one FILE");
        return DumpText(arguments.dumpText);
    }
    if (arguments.paths.empty()) return UsageError("no PATH given");

    const CountRun run = RunCount(ExpandPaths(arguments.paths, arguments.extension), arguments.options);
    if (arguments.json) {
        WriteJsonReport(run, std::cout);
    } else {
        WriteTextReport(run, std::cout, std::cerr);
    }
    std::cout.flush();
    if (!SaveResults(run, arguments)) return kExitSomeUnreadable;
    for (const FileOutcome& file : run.files) {
        if (!file.Read()) return kExitSomeUnreadable;
    }
    return kExitAllRead;
}
