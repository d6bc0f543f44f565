#include "output/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "error.h"
#include "support/temp_dir.h"

namespace tallyquill {
namespace {

std::size_t FilesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(FileReplacement, WritesNewAndReplacesOldContent) {
    test_support::TempDir dir;
    const auto file = dir.Path() / "words";
    ReplaceFileContent(file, "first");
    EXPECT_EQ(test_support::FileContent(file), "first");
    ReplaceFileContent(file, "second, longer");
    EXPECT_EQ(test_support::FileContent(file), "second, longer");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(FileReplacement, FailureHalfWayKeepsTheOldFile) {
    test_support::TempDir dir;
    const auto file = dir.Write("words.txt", "old content");
    EXPECT_THROW(ReplaceFile(file,
                             [](const std::filesystem::path& temporary) {
                                 std::ofstream(temporary) << "half";
                                 throw Error("The disk is full.");
                             }),
                 Error);
    EXPECT_EQ(test_support::FileContent(file), "old content");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);  // no temporary file left behind
}

TEST(FileReplacement, UnwritablePlacesAreReported) {
    test_support::TempDir dir;
    for (const auto& target : {dir.Path() / "no-such-folder" / "x.txt", dir.Path()}) {
        try {
            ReplaceFileContent(target, "x");
            ADD_FAILURE() << "no error for " << target;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("cannot be saved"), std::string::npos) << e.what();
        }
    }
}

TEST(FileReplacement, KeepsPermissionsAndFollowsLinks) {
    test_support::TempDir dir;
    const auto file = dir.Write("real.txt", "old");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    const auto link = dir.Path() / "link.txt";
    std::filesystem::create_symlink(file, link);
    ReplaceFileContent(link, "new");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(test_support::FileContent(file), "new");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace tallyquill
