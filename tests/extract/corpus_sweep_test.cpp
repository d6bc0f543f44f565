// Every real-world presentation of the shared corpus must give text or a
// clear error: no crash, no hang, no other exception. The corpus lives
// outside the repository (CMake option TALLYQUILL_CORPUS_DIR) and the test
// skips when none is configured or the folder is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <vector>

#include "error.h"
#include "extract/presentation_reader.h"

namespace tallyquill {
namespace {

// .ppt, .pps, .pot and their Office Open XML kin (.pptx, .ppsm, .potx ...).
bool IsPresentationName(const std::filesystem::path& path) {
    const std::string extension = path.extension().string().substr(0, 4);
    return extension == ".ppt" || extension == ".pps" || extension == ".pot";
}

struct Sweep {
    int files = 0;
    std::map<std::string, std::vector<std::string>> refusals;  // message -> files
    std::set<std::string> refused;
};

// Reads every presentation of the corpus with `readFile`, checking that each
// gives text or an error with a sentence.
template <typename Read>
Sweep SweepCorpus(const std::filesystem::path& corpus, Read readFile) {
    Sweep sweep;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file() || !IsPresentationName(entry.path())) continue;
        ++sweep.files;
        try {
            readFile(entry.path());
        } catch (const Error& e) {
            const std::string message = e.what();
            EXPECT_FALSE(message.empty()) << entry.path();
            EXPECT_EQ(message.back(), '.') << entry.path() << ": " << message;
            sweep.refusals[message].push_back(entry.path().filename().string());
            sweep.refused.insert(entry.path().string());
        } catch (const std::exception& e) {
            ADD_FAILURE() << entry.path() << ": unexpected " << e.what();
        }
    }
    const int read = sweep.files - static_cast<int>(sweep.refused.size());
    std::cout << sweep.files << " presentations: " << read << " read, " << sweep.refused.size()
              << " refused\n";
    for (const auto& [message, names] : sweep.refusals) {
        std::cout << "  " << names.size() << " x " << message << '\n';
        for (const auto& name : names) std::cout << "      " << name << '\n';
    }
    EXPECT_GT(sweep.files, 0);
    EXPECT_GT(read, 0);
    return sweep;
}

std::filesystem::path CorpusOrSkip() {
    const std::filesystem::path corpus = TALLYQUILL_CORPUS_DIR;
    if (corpus.empty() || !std::filesystem::is_directory(corpus)) return {};
    return corpus;
}

TEST(CorpusSweep, EveryFileGivesTextOrAClearError) {
    const std::filesystem::path corpus = CorpusOrSkip();
    if (corpus.empty()) GTEST_SKIP() << "no corpus (CMake option TALLYQUILL_CORPUS_DIR)";
    SweepCorpus(corpus, [](const std::filesystem::path& path) { ReadPresentationText(path); });
}

// Every scope and the stored statistics read at once: still text or a clear
// error, and no file that reads by default is refused.
TEST(CorpusSweep, AllScopesReadEveryFileThatReadsByDefault) {
    const std::filesystem::path corpus = CorpusOrSkip();
    if (corpus.empty()) GTEST_SKIP() << "no corpus (CMake option TALLYQUILL_CORPUS_DIR)";
    const Sweep byDefault =
        SweepCorpus(corpus, [](const std::filesystem::path& path) { ReadPresentationText(path); });
    const Sweep all = SweepCorpus(corpus, [](const std::filesystem::path& path) {
        PresentationText(ReadPresentation(path, {ReadScopes::All(), true}), ReadScopes::All());
    });
    EXPECT_EQ(all.refused, byDefault.refused);
}

}  // namespace
}  // namespace tallyquill
