// Throughput of the counting core: tokenizing and counting a large text (the
// default count on slide-like, mostly distinct and mixed-case words, and
// words in all languages beside it), and reading presentations.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "counting/word_counting.h"
#include "extract/presentation_reader.h"
#include "support/package_builder.h"

namespace tallyquill {
namespace {

// About `units` UTF-16 code units of slide-like text: words from a
// vocabulary of a few thousand, punctuation, digits, paragraph and piece
// ends. The words are ASCII, or drawn from several scripts (accented Latin,
// Greek, Cyrillic, Arabic, and Chinese, Japanese and Thai, which are cut by
// dictionary).
std::u16string SyntheticText(std::size_t units, bool multilingual = false) {
    std::mt19937 random(42);
    const std::u16string alphabets[] = {
        u"abcdefghijklmnopqrstuvwxyz\u00e4\u00e9\u00df\u00f6",
        u"\u03b1\u03b2\u03b3\u03b4\u03b5\u03bb\u03bf\u03c2",
        u"\u0430\u0431\u0432\u0433\u0434\u0435\u0436\u0451",
        u"\u0627\u0628\u062a\u0633\u0644\u0645",
    };
    const std::u16string spacelessPhrases[] = {u"我们喜欢学习中文", u"東京は日本の首都です",
                                               u"ภาษาไทยง่ายมาก"};
    std::vector<std::u16string> vocabulary;
    for (int i = 0; i < 5000; ++i) {
        const std::u16string& letters = multilingual ? alphabets[i % std::size(alphabets)] : alphabets[0];
        const std::size_t alphabet = multilingual ? letters.size() : 26;
        std::u16string word;
        const int length = 2 + static_cast<int>(random() % 9);
        for (int k = 0; k < length; ++k) word.push_back(letters[random() % alphabet]);
        if (i % 7 == 0 && word[0] < 0x80) word[0] = static_cast<char16_t>(word[0] - u'a' + u'A');
        vocabulary.push_back(word);
    }
    if (multilingual) {
        for (int i = 0; i < 1000; ++i)
            vocabulary.push_back(spacelessPhrases[i % std::size(spacelessPhrases)]);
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

// About `units` UTF-16 code units of words that are nearly all distinct
// (random letters, four to ten of them), as in an index or a word list: every
// word is new to the table.
std::u16string DistinctWordsText(std::size_t units) {
    std::mt19937 random(7);
    std::u16string text;
    text.reserve(units + 16);
    while (text.size() < units) {
        const int length = 4 + static_cast<int>(random() % 7);
        for (int k = 0; k < length; ++k) text.push_back(static_cast<char16_t>(u'a' + random() % 26));
        text += u' ';
    }
    return text;
}

// The slide-like text with every letter's case drawn at random.
std::u16string MixedCaseText(std::size_t units) {
    std::u16string text = SyntheticText(units);
    std::mt19937 random(11);
    for (char16_t& c : text) {
        if (c >= u'a' && c <= u'z' && random() % 2 == 0) c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return text;
}

// Counts `text` as one presentation and sorts its table, as a count does.
void BM_Count(benchmark::State& state, const std::u16string& text, const WordRules& rules) {
    for (auto _ : state) {
        Totals totals;
        FrequencyTable table;
        CountPresentationText(text, rules, totals, table);
        benchmark::DoNotOptimize(table.Sorted());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
    state.counters["units/s"] =
        benchmark::Counter(static_cast<double>(text.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// Arguments of the slide-like texts: the text's length in UTF-16 units; 1
// for a multilingual text.
std::u16string SlideLikeText(const benchmark::State& state) {
    return SyntheticText(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
}

void BM_CountText(benchmark::State& state) {
    BM_Count(state, SlideLikeText(state), {});
}
BENCHMARK(BM_CountText)
    ->Args({1 << 20, 0})
    ->Args({16 << 20, 0})
    ->Args({1 << 20, 1})
    ->Unit(benchmark::kMillisecond);

void BM_CountTextAllLanguages(benchmark::State& state) {
    BM_Count(state, SlideLikeText(state), {true, true, false});
}
BENCHMARK(BM_CountTextAllLanguages)
    ->Args({1 << 20, 0})
    ->Args({16 << 20, 0})
    ->Args({1 << 20, 1})
    ->Unit(benchmark::kMillisecond);

// Argument: the text's length in UTF-16 units.
void BM_CountDistinctWords(benchmark::State& state) {
    BM_Count(state, DistinctWordsText(static_cast<std::size_t>(state.range(0))), {});
}
BENCHMARK(BM_CountDistinctWords)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// Arguments: the text's length in UTF-16 units; 1 to ignore letter case.
void BM_CountMixedCase(benchmark::State& state) {
    BM_Count(state, MixedCaseText(static_cast<std::size_t>(state.range(0))), {state.range(1) != 0});
}
BENCHMARK(BM_CountMixedCase)->Args({1 << 20, 1})->Args({1 << 20, 0})->Unit(benchmark::kMillisecond);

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
