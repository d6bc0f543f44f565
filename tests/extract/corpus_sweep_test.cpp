// Every real-world presentation of the shared corpus must give text or a
// clear error: no crash, no hang, no other exception. The corpus lives
// outside the repository (CMake option TALLYQUILL_CORPUS_DIR) and the test
// skips when none is configured or the folder is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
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

TEST(CorpusSweep, EveryFileGivesTextOrAClearError) {
    const std::filesystem::path corpus = TALLYQUILL_CORPUS_DIR;
    if (corpus.empty()) GTEST_SKIP() << "no corpus folder configured (CMake option TALLYQUILL_CORPUS_DIR)";
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;

    int files = 0, read = 0;
    std::map<std::string, std::vector<std::string>> refusals;  // message -> files
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file() || !IsPresentationName(entry.path())) continue;
        ++files;
        try {
            ReadPresentationText(entry.path());
            ++read;
        } catch (const Error& e) {
            const std::string message = e.what();
            EXPECT_FALSE(message.empty()) << entry.path();
            EXPECT_EQ(message.back(), '.') << entry.path() << ": " << message;
            refusals[message].push_back(entry.path().filename().string());
        } catch (const std::exception& e) {
            ADD_FAILURE() << entry.path() << ": unexpected " << e.what();
        }
    }
    ASSERT_GT(files, 0);
    std::cout << files << " presentations: " << read << " read, " << files - read << " refused\n";
    for (const auto& [message, names] : refusals) {
        std::cout << "  " << names.size() << " x " << message << '\n';
        for (const auto& name : names) std::cout << "      " << name << '\n';
    }
    EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace tallyquill
