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
const std::filesystem::path kCorpus = std::filesystem::path(TALLYQUILL_CORPUS_DIR) / "poi";

BENCHMARK_CAPTURE(ReadFromMemory, twin_ppt, kFixtures / "features.ppt");
BENCHMARK_CAPTURE(ReadFromMemory, twin_pptx, kFixtures / "features.pptx");
BENCHMARK_CAPTURE(ReadFromMemory, corpus_53446_ppt, kCorpus / "53446.ppt");
BENCHMARK_CAPTURE(ReadFromMemory, corpus_bug56240_ppt, kCorpus / "bug56240.ppt");
BENCHMARK_CAPTURE(ReadFromMemory, corpus_iisd_report_ppt, kCorpus / "iisd_report.ppt");

}  // namespace

BENCHMARK_MAIN();
