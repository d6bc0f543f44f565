// The largest table one presentation can give: a text at the text limit made
// of as many distinct words as fit (every word of one to four letters A-Z and
// a-z, then five-letter ones, each followed by a space), counted with letter
// case kept. Prints the distinct words, the time, the table's own size and
// the peak memory that counting added to the process, against 512 MiB.
// Usage: table_memory_bench [UNITS]   (default: the text limit)
#include <sys/resource.h>

#include <chrono>
#include <iostream>
#include <string>

#include "counting/word_counting.h"
#include "extract/limits.h"

namespace {

constexpr std::u16string_view kLetters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr double kGoalMiB = 512;

// Distinct words, shortest first, each followed by a space, up to `units`.
std::u16string MostDistinctWords(std::size_t units) {
    std::u16string text;
    text.reserve(units);
    for (std::size_t length = 1;; ++length) {
        std::u16string word(length, kLetters[0]);
        for (;;) {
            if (text.size() + length + 1 > units) return text;
            text += word;
            text += u' ';
            // The next word of this length, as a number in base 52.
            std::size_t digit = length;
            while (digit > 0 && word[digit - 1] == kLetters.back()) word[--digit] = kLetters[0];
            if (digit == 0) break;
            word[digit - 1] = kLetters[kLetters.find(word[digit - 1]) + 1];
        }
    }
}

double PeakMiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t units = argc > 1 ? std::stoul(argv[1]) : tallyquill::limits::kMaxPresentationText;
    const std::u16string text = MostDistinctWords(units);
    const double before = PeakMiB();

    const auto start = std::chrono::steady_clock::now();
    tallyquill::Totals totals;
    tallyquill::FrequencyTable table;
    tallyquill::CountPresentationText(text, {.ignoreCase = false}, totals, table);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double added = PeakMiB() - before;

    std::cout << text.size() << " units, " << table.Size() << " distinct words, counted in " << seconds
              << " s\ntable " << static_cast<double>(table.MemoryUsed()) / (1 << 20)
              << " MiB, peak memory added by counting " << added << " MiB (goal " << kGoalMiB
              << " MiB: " << (added <= kGoalMiB ? "met" : "exceeded") << ")\n";
    return added <= kGoalMiB ? 0 : 1;
}
