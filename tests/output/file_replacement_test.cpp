/*
 * These tests run the file replacement routines on real files. ReplaceFileContent writes a string,
 * ReplaceFile hands a temporary path to a callback, and ReplaceFileWith hands over a ByteSink; the
 * old content stays unless writing succeeds. Temporary files carry the target's name with a
 * .tallyquill-<digits>.tmp ending. The tests check that failures, a killed process and later saves
 * leave only the target, that mode bits and symbolic links survive, and that dangling links and
 * loops are handled.
 */
#include "output/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "error.h"
#include "support/temp_dir.h"

namespace tallyquill {
namespace {

std::size_t FilesIn(const std::filesystem::path& folder) {
    // This counts every entry in the folder, so any leftover temporary file raises the count.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(FileReplacement, WritesNewAndReplacesOldContent) {
    test_support::TempDir dir;
    const auto file = dir.Path() / "words";
    ReplaceFileContent(file, "first");
    EXPECT_EQ(test_support::FileContent(file), "first");
    ReplaceFileContent(file, "second, longer");
    EXPECT_EQ(test_support::FileContent(file), "second, longer");
    // There is one file, so the temporary file used by each save does not stay.
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(FileReplacement, FailureHalfWayKeepsTheOldFile) {
    test_support::TempDir dir;
    const auto file = dir.Write("words.txt", "old content");
    // The callback writes part of the temporary file and then throws. The Error reaches the
    // caller, and the target keeps its content.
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
    // A missing parent folder and a target that is itself a folder must both fail with the "cannot
    // be saved" sentence.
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
    // The mode is 0640, and it is checked after the save, so the new file must take the old one's
    // mode bits.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    const auto link = dir.Path() / "link.txt";
    std::filesystem::create_symlink(file, link);
    ReplaceFileContent(link, "new");
    // Saving through the link keeps it a link and writes to the file it points to.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(test_support::FileContent(file), "new");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(FileReplacement, KilledSaveLeavesNothingBehind) {
    test_support::TempDir dir;
    const auto file = dir.Write("words.txt", "old content");
    // The child writes 200000 bytes, then kills itself with SIGKILL before the save returns, so
    // none of its cleanup runs. _exit is reached only if the kill does not happen.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ReplaceFileWith(file, [](const ByteSink& write) {
            write(std::string(200000, 'x'));
            ::kill(::getpid(), SIGKILL);
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have died from the signal, not by returning.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(test_support::FileContent(file), "old content");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(FileReplacement, NextSaveRemovesWhatKilledSavesOfTheSameFileLeft) {
    test_support::TempDir dir;
    const auto file = dir.Write("words.txt", "old");
    // These are leftovers of this target with digits in the name, and the next save removes them.
    for (const char* name : {"words.txt.tallyquill-123.tmp", "words.txt.tallyquill-9.tmp"})
        dir.Write(name, "stale");
    // Names that differ from that form must survive: another target, non-digits, no digits, or an
    // extra ending.
    const std::vector<std::string> kept = {"other.txt.tallyquill-1.tmp", "words.txt.tallyquill-x.tmp",
                                           "words.txt.tallyquill-.tmp", "words.txt.tallyquill-5.tmp.keep"};
    for (const auto& name : kept) dir.Write(name, "not ours");
    // A save that is still writing holds a lock on its temporary file.
    const auto running = dir.Write("words.txt.tallyquill-77.tmp", "being written");
    const int fd = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // An exclusive flock marks the temporary file of a save that is still running, and the cleanup
    // must leave that file alone.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    ReplaceFileContent(file, "new");
    ::close(fd);
    EXPECT_EQ(test_support::FileContent(file), "new");
    for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(dir.Path() / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(running));
    // The folder holds the target, the locked temporary and the four kept names: 1 + 1 + 4 = 6.
    EXPECT_EQ(FilesIn(dir.Path()), kept.size() + 2);
}

TEST(FileReplacement, DanglingLinksAreWrittenWhereTheyPoint) {
    struct Case {
        std::string link;
        std::string pointsTo;  // relative to the folder when not absolute
        std::string created;   // the file that must hold the content
    };
    test_support::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "sub");
    // Relative targets resolve from the link's own folder. up.txt in sub reaches c.txt in the
    // root, and chain.txt resolves through a second dangling link to d.txt.
    const std::vector<Case> cases = {
        {"absolute.txt", (dir.Path() / "sub" / "a.txt").string(), "sub/a.txt"},
        {"relative.txt", "sub/b.txt", "sub/b.txt"},
        {"sub/up.txt", "../c.txt", "c.txt"},
        {"chain.txt", "relative-link.txt", "d.txt"},
    };
    // This is made once, before the loop, so the chain case finds it.
    std::filesystem::create_symlink("d.txt", dir.Path() / "relative-link.txt");
    for (const Case& c : cases) {
        const auto link = dir.Path() / c.link;
        std::filesystem::create_symlink(c.pointsTo, link);
        ReplaceFileContent(link, "saved");
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << c.link;
        EXPECT_EQ(test_support::FileContent(dir.Path() / c.created), "saved") << c.link;
    }
}

TEST(FileReplacement, LinkLoopIsRefused) {
    test_support::TempDir dir;
    const auto a = dir.Path() / "a.txt", b = dir.Path() / "b.txt";
    std::filesystem::create_symlink("b.txt", a);
    std::filesystem::create_symlink("a.txt", b);
    try {
        ReplaceFileContent(a, "x");
        ADD_FAILURE() << "a loop was saved into";
    } catch (const Error& e) {
        // The sentence names the path that was asked for and the kind is CannotSave. Neither link
        // is replaced, and no temporary file is left.
        EXPECT_EQ(std::string(e.what()),
                  a.string() + ": The file cannot be saved: its symbolic links lead round in a loop.");
        EXPECT_EQ(e.kind(), ErrorKind::CannotSave);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(a));
    EXPECT_TRUE(std::filesystem::is_symlink(b));
    EXPECT_EQ(FilesIn(dir.Path()), 2u);
}

}  // namespace
}  // namespace tallyquill
