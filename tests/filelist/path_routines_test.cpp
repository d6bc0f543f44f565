/*
 * These tests check two path helpers. CleanPath collapses doubled separators of the given kind in
 * one left-to-right pass and leaves the other kind alone. PathExists tells an existing file or
 * folder apart from a missing path, a dangling link or an empty string.
 */
#include "filelist/path_routines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tallyquill {
namespace {

struct CleanPathCase {
    std::string path;
    char separator;
    std::string cleaned;
};

void PrintTo(const CleanPathCase& c, std::ostream* os) {
    *os << '"' << c.path << "\" with '" << c.separator << "'";
}

class CleanPathTest : public ::testing::TestWithParam<CleanPathCase> {};

TEST_P(CleanPathTest, CollapsesDoubledSeparators) {
    EXPECT_EQ(CleanPath(GetParam().path, GetParam().separator), GetParam().cleaned);
}

// The last case keeps its doubled backslashes because only '/' is collapsed there.
INSTANTIATE_TEST_SUITE_P(
    Cases, CleanPathTest,
    ::testing::Values(CleanPathCase{R"(C:\\a.pptx)", '\\', R"(C:\a.pptx)"},
                      CleanPathCase{R"(C:\Talks\\deck.pptx)", '\\', R"(C:\Talks\deck.pptx)"},
                      CleanPathCase{R"(C:\a\\\b)", '\\', R"(C:\a\\b)"},  // one pass: three become two
                      CleanPathCase{"", '/', ""}, CleanPathCase{"//deck.pptx", '/', "/deck.pptx"},
                      CleanPathCase{"/a///b", '/', "/a//b"},
                      CleanPathCase{"/home/ann//talks/deck.pptx", '/', "/home/ann/talks/deck.pptx"},
                      CleanPathCase{R"(/home/a\\b.pptx)", '/', R"(/home/a\\b.pptx)"}));

TEST(PathExists, TellsFilesAndFoldersFromNothing) {
    // A fixed folder under the system temporary folder is removed first, so a leftover from an
    // earlier run cannot change the result, and removed again at the end.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tallyquill_path_exists";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / ".hidden.pptx") << "x";
    // The link points to a file that never exists, so PathExists must follow it and find nothing.
    std::filesystem::create_symlink(folder / "gone.pptx", folder / "dangling.pptx");

    EXPECT_TRUE(PathExists(folder));
    EXPECT_TRUE(PathExists(folder / ".hidden.pptx"));
    EXPECT_FALSE(PathExists(folder / "missing.pptx"));
    EXPECT_FALSE(PathExists(folder / "dangling.pptx"));
    EXPECT_FALSE(PathExists(""));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tallyquill
