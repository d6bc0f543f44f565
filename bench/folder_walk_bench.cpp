// The folder walk over a generated tree: folders per second with and without
// symbolic links that lead back up the tree.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "filelist/folder_walk.h"
#include "support/temp_dir.h"

namespace tallyquill {
namespace {

// `fanOut` sub-folders per folder on three levels (1 + fanOut + fanOut^2 +
// fanOut^3 folders in all), each with four presentations, a text file and a lock file; with
// `loops`, every deepest folder also links back to the top.
void BuildTree(const std::filesystem::path& root, int fanOut, bool loops) {
    for (int a = 0; a < fanOut; ++a) {
        for (int b = 0; b < fanOut; ++b) {
            for (int c = 0; c < fanOut; ++c) {
                const auto leaf = root / std::to_string(a) / std::to_string(b) / std::to_string(c);
                std::filesystem::create_directories(leaf);
                if (loops) std::filesystem::create_directory_symlink(root, leaf / "up");
            }
        }
    }
    std::vector<std::filesystem::path> folders{root};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_directory() && !entry.is_symlink()) folders.push_back(entry.path());
    }
    for (const auto& folder : folders) {
        for (const char* name : {"a.pptx", "b.pptx", "c.ppt", "d.pptm", "notes.txt", "~$a.pptx"}) {
            std::ofstream(folder / name) << "x";
        }
    }
}

void BM_FindFilesInTree(benchmark::State& state) {
    const test_support::TempDir dir;
    const int fanOut = static_cast<int>(state.range(0));
    BuildTree(dir.Path(), fanOut, state.range(1) != 0);
    std::size_t files = 0;
    for (auto _ : state) files = FindFilesInTree(dir.Path().string(), "*.ppt*").size();
    const double folders = 1 + fanOut + fanOut * fanOut + fanOut * fanOut * fanOut;
    state.counters["files"] = static_cast<double>(files);
    state.counters["folders/s"] = benchmark::Counter(folders, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FindFilesInTree)
    ->ArgNames({"fanOut", "loops"})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({20, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallyquill

BENCHMARK_MAIN();
