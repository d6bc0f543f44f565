// Every binary presentation of the shared real-world corpus gives text or a
// clear error; none crashes, hangs or throws anything else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "error.h"
#include "extract/presentation_reader.h"

namespace tallyquill {
namespace {

// Matches by extension only, lower-cased first so ".PPT" or ".Pps" also count; a name without an
// extension gives an empty string and is skipped.
bool IsBinaryPresentationName(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Casting to unsigned char before std::tolower keeps bytes above 127 out of undefined
    // behaviour.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".ppt" || extension == ".pps" || extension == ".pot";
}

TEST(PptCorpus, EveryFileGivesTextOrAClearError) {
    const std::filesystem::path corpus = std::filesystem::path(TALLYQUILL_CORPUS_DIR) / "poi";
    // Skipped rather than failed, so the test passes where the corpus folder is absent.
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (entry.is_regular_file() && IsBinaryPresentationName(entry.path())) files.push_back(entry.path());
    }
    // directory_iterator order is unspecified; sorting makes the reads and the printed report the
    // same on every run.
    std::sort(files.begin(), files.end());

    std::size_t read = 0;
    // The sorted map groups files refused with the same message, so two such files print once as
    // "2 x message" followed by both names.
    std::map<std::string, std::vector<std::string>> refused;  // message -> files
    for (const auto& file : files) {
        try {
            ReadPresentationText(file);
            ++read;
        } catch (const Error& error) {
            const std::string message = error.what();
            EXPECT_FALSE(message.empty()) << file;
            // A clear error here is a non-empty message ending in a full stop.
            EXPECT_EQ(message.back(), '.') << file << ": " << message;
            refused[message].push_back(file.filename().string());
        } catch (const std::exception& error) {
            ADD_FAILURE() << file << ": not a user-readable error: " << error.what();
        }
    }

    std::printf("%zu binary presentations: %zu read, %zu refused\n", files.size(), read, files.size() - read);
    for (const auto& [message, names] : refused) {
        std::printf("  %zu x %s\n", names.size(), message.c_str());
        for (const auto& name : names) std::printf("      %s\n", name.c_str());
    }
    // Without this check, a reader that refuses every file would still pass.
    EXPECT_GT(read, 0u);
}

}  // namespace
}  // namespace tallyquill
