// Throughput of the counting core: tokenizing and counting a large text, and
// reading presentations.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "counting/word_counting.h"
#include "extract/presentation_reader.h"
#include "support/package_builder.h"

namespace tallyquill {
namespace {

// About `units` UTF-16 code units of slide-like text: words from a vocabulary
// of a few thousand, punctuation, digits, paragraph and piece ends.
std::u16string SyntheticText(std::size_t units) {
    std::mt19937 random(42);
    std::vector<std::u16string> vocabulary;
    for (int i = 0; i < 5000; ++i) {
        std::u16string word;
        const int length = 2 + static_cast<int>(random() % 9);
        for (int k = 0; k < length; ++k) word.push_back(static_cast<char16_t>(u'a' + random() % 26));
        if (i % 7 == 0) word[0] = static_cast<char16_t>(word[0] - u'a' + u'A');
        vocabulary.push_back(word);
    }
    const std::u16string separators[] = {u" ", u" ", u" ", u" ", u", ", u". ", u"\r", u"\r\n", u" 2024 "};
    std::u16string text;
    text.reserve(units + 32);
    while (text.size() < units) {
        text += vocabulary[random() % vocabulary.size()];
        text += separators[random() % std::size(separators)];
    }
    return text;
}

void BM_CountText(benchmark::State& state) {
    const std::u16string text = SyntheticText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Totals totals;
        FrequencyTable table;
        CountPresentationText(text, {}, totals, table);
        benchmark::DoNotOptimize(table.Sorted());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
    state.counters["units/s"] =
        benchmark::Counter(static_cast<double>(text.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CountText)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// A generated deck of `slides` slides, each with a title, five bullets and a
// 4x4 table.
std::string SyntheticDeck(int slides) {
    test_support::PackageBuilder package;
    for (int s = 0; s < slides; ++s) {
        std::vector<std::string> bullets;
        for (int b = 0; b < 5; ++b) {
            bullets.push_back(test_support::TextRun("Bullet point number " + std::to_string(b) +
                                                    " of slide " + std::to_string(s) + ", with some words"));
        }
        std::vector<std::vector<std::string>> rows(4, std::vector<std::string>(4, "cell text here"));
        package.AddSlide(
            test_support::TextShape({test_support::TextRun("Title of slide " + std::to_string(s))}) +
            test_support::TextShape(bullets) + test_support::TableFrame(rows));
    }
    return package.Build();
}

void BM_ReadPptx(benchmark::State& state) {
    const std::string deck = SyntheticDeck(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReadPresentationTextFromMemory(deck));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * deck.size()));
    state.counters["slides/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadPptx)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallyquill

BENCHMARK_MAIN();
