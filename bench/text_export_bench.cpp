// Saves a generated results list of many rows as a text file and prints the
// time and the peak memory of the process, which the export must keep small
// however many rows there are: rows are written as they are produced.
// Usage: text_export_bench FILE [ROWS]   (default 5,000,000 separate-count rows)
#include <sys/resource.h>

#include <chrono>
#include <iostream>
#include <string>

#include "output/text_export.h"
#include "unicode.h"

namespace {

// Separate-count rows: a path out of a thousand, a distinct word, a count.
std::u16string GeneratedCell(std::size_t row, std::size_t column) {
    switch (column) {
        case 0:
            return tallyquill::Utf8ToUtf16("/home/user/Talks/deck-" + std::to_string(row % 1000) + ".pptx");
        case 1:
            return tallyquill::Utf8ToUtf16("word" + std::to_string(row));
        default:
            return tallyquill::Utf8ToUtf16(std::to_string(row % 97 + 1));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: text_export_bench FILE [ROWS]\n";
        return 2;
    }
    const std::size_t rows = argc > 2 ? std::stoul(argv[2]) : 5000000;
    const auto start = std::chrono::steady_clock::now();
    tallyquill::SaveTextExport(argv[1], rows, 3, GeneratedCell);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::cout << rows << " rows: " << seconds << " s, peak memory " << usage.ru_maxrss / 1024 << " MiB\n";
    return 0;
}
