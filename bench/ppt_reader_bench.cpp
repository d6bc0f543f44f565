// Throughput of the binary presentation reader beside the Office Open XML
// reader, on the same deck written both ways by LibreOffice, and on the
// largest real-world binary decks of the shared corpus when it is present.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "extract/presentation_reader.h"
#include "support/temp_dir.h"

namespace {

void ReadFromMemory(benchmark::State& state, const std::filesystem::path& path) {
    if (path.empty()) {
        state.SkipWithError("no corpus folder configured (CMake option TALLYQUILL_CORPUS_DIR)");
        return;
    }
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("input missing");
        return;
    }
    const std::string bytes = tallyquill::test_support::FileContent(path);
    std::size_t textUnits = 0;
    for (auto _ : state) {
        const std::u16string text = tallyquill::ReadPresentationTextFromMemory(bytes);
        textUnits = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["text_units"] = static_cast<double>(textUnits);
}

const std::filesystem::path kFixtures = std::filesystem::path(TALLYQUILL_FIXTURES_DIR) / "ppt";
// A file of the corpus, or an empty path when no corpus is configured.
std::filesystem::path CorpusFile(const char* name) {
    const std::filesystem::path corpus = TALLYQUILL_CORPUS_DIR;
    return corpus.empty() ? std::filesystem::path() : corpus / "poi" / name;
}

BENCHMARK_CAPTURE(ReadFromMemory, twin_ppt, kFixtures / "features.ppt");
BENCHMARK_CAPTURE(ReadFromMemory, twin_pptx, kFixtures / "features.pptx");
BENCHMARK_CAPTURE(ReadFromMemory, corpus_53446_ppt, CorpusFile("53446.ppt"));
BENCHMARK_CAPTURE(ReadFromMemory, corpus_bug56240_ppt, CorpusFile("bug56240.ppt"));
BENCHMARK_CAPTURE(ReadFromMemory, corpus_iisd_report_ppt, CorpusFile("iisd_report.ppt"));

}  // namespace

BENCHMARK_MAIN();
