#include "filelist/folder_walk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "error.h"
#include "filelist/folder_listing.h"
#include "filelist/windows_rules.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace tallyquill {
namespace {

using test_support::TempDir;

// The walk's result with `root` cut off every path, for short expectations.
std::vector<std::string> Relative(const std::vector<std::string>& paths, const std::filesystem::path& root) {
    std::vector<std::string> relative;
    // The trailing slash makes the root folder itself, which the walk lists with a slash, come out
    // as "". Paths outside the root are kept whole.
    const std::string prefix = root.string() + "/";
    for (const auto& path : paths)
        relative.push_back(path.starts_with(prefix) ? path.substr(prefix.size()) : path);
    return relative;
}

std::vector<std::string> WalkedFolders(const std::filesystem::path& root) {
    // The list is seeded with the root and extended in place, and each folder ends in a slash.
    std::vector<std::string> folders{root.string() + "/"};
    GetSubDirectories2016(folders, true);
    return Relative(folders, root);
}

TEST(FolderWalk, BreadthFirstWithEachParentsChildrenInOrder) {
    TempDir dir;
    for (const char* folder : {"b/b1", "a/a2/deep", "a/a1", ".hidden"}) {
        std::filesystem::create_directories(dir.Path() / folder);
    }
    // The first level comes in name order: '.' sorts before letters, and the hidden folder is
    // included. Then come the children of a, then those of b, then the third level.
    EXPECT_EQ(WalkedFolders(dir.Path()), (std::vector<std::string>{"", ".hidden/", "a/", "b/", "a/a1/",
                                                                   "a/a2/", "b/b1/", "a/a2/deep/"}));
}

TEST(FolderWalk, FilesOfTheTreeSkipLockFilesAndHiddenWritableFiles) {
    TempDir dir;
    dir.Write("deck.pptx", "x");
    dir.Write("~$deck.pptx", "x");
    dir.Write(".hidden.pptx", "x");
    dir.Write("notes.txt", "x");
    dir.Write("old.PPT", "x");
    dir.Write("sub/inner.pptm", "x");
    dir.Write(".hidden-folder/found.ppt", "x");
    std::filesystem::create_directories(dir.Path() / "folder.pptx");
    // Matching ignores case (old.PPT). The ~$ lock file and the hidden file in the root are
    // skipped, yet the file inside a hidden folder is kept, and a folder whose name matches is not
    // taken as a file. Root files come before those of subfolders, which follow the breadth-first
    // folder order.
    EXPECT_EQ(
        Relative(FindFilesInTree(dir.Path().string(), "*.ppt*"), dir.Path()),
        (std::vector<std::string>{"deck.pptx", "old.PPT", ".hidden-folder/found.ppt", "sub/inner.pptm"}));
    // There are five files: this pattern also takes notes.txt but still skips the lock and hidden
    // files. A trailing slash on the root is accepted.
    EXPECT_EQ(Relative(FindFilesInTree(dir.Path().string() + "/", "*.*"), dir.Path()).size(), 5u);
    // Doubled separators in the folder given do not reach the paths.
    EXPECT_EQ(Relative(FindFilesInTree(dir.Path().string() + "//sub//", "*.*"), dir.Path()),
              std::vector<std::string>{"sub/inner.pptm"});
}

// Names the Windows original could not hold, and paths beyond its 260
// characters, open fine here: their files must be found.
TEST(FolderWalk, EveryNameAndPathLengthIsWalked) {
    TempDir dir;
    // Each folder gets its own deck. The last nests two 250-character names, so its path passes
    // 500 characters.
    const std::vector<std::string> folders = {
        "\xCE\xB1\xCE\xB2",                          // Greek
        "\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0",  // Cyrillic
        "\xE6\x96\x87\xE4\xBB\xB6",                  // Chinese
        "what?",
        "tab\there",
        "bad\xFF"
        "byte",  // not UTF-8
        std::string(250, 'l') + "/" + std::string(250, 'm'),
    };
    std::vector<std::string> expected;
    for (const std::string& folder : folders) {
        dir.Write(folder + "/deck.pptx", "x");
        expected.push_back(folder + "/deck.pptx");
    }
    auto found = Relative(FindFilesInTree(dir.Path().string(), "*.pptx"), dir.Path());
    // Both sides are sorted because only the set of files is checked here, not the walk order.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST(FolderWalk, SymbolicLinkLoopsEndAndEachFolderIsWalkedOnce) {
    TempDir dir;
    dir.Write("a/b/deck.pptx", "x");
    // up leads back to the root and again leads back to a, forming two loops. link-to-b reaches
    // the real b by a second route.
    std::filesystem::create_directory_symlink(dir.Path(), dir.Path() / "a" / "b" / "up");
    std::filesystem::create_directory_symlink(dir.Path() / "a", dir.Path() / "a" / "again");
    std::filesystem::create_directory_symlink(dir.Path() / "a" / "b", dir.Path() / "link-to-b");
    const auto files = Relative(FindFilesInTree(dir.Path().string(), "*.pptx"), dir.Path());
    // A single result shows that the loops end and that the file under b is listed once, not once
    // per route.
    ASSERT_EQ(files.size(), 1u);
    // The link is met before the real folder (level 1 against level 2).
    EXPECT_EQ(files[0], "link-to-b/deck.pptx");
}

// A folder without any access, and one whose names may be listed but whose
// files cannot be opened (read but no search permission): both are reported,
// as a walk from above and as the folder asked for, never an empty success.
TEST(FolderWalk, FoldersThatCannotBeListedOrEnteredAreReported) {
    namespace fs = std::filesystem;
    TempDir dir;
    // The temporary root is opened to everyone so the unprivileged user below can reach the two
    // test folders.
    fs::permissions(dir.Path(), fs::perms::all);  // reachable for the other user
    dir.Write("open/deck.pptx", "x");
    dir.Write("closed/secret.pptx", "x");
    dir.Write("closed/below/deeper.pptx", "x");
    dir.Write("listed-only/visible.pptx", "x");
    dir.Write("listed-only/below/deeper.pptx", "x");
    // Read without execute: the names in listed-only can be read, but its entries cannot be opened
    // or entered.
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(dir.Path() / "closed", fs::perms::none);
    fs::permissions(dir.Path() / "listed-only", readOnly);
    const std::string closed = (dir.Path() / "closed").string();
    const std::string listedOnly = (dir.Path() / "listed-only").string();
    // This runs as an unprivileged user because a privileged one is not stopped by these
    // permissions. The collected output text is returned to the test.
    const std::string walked = test_support::OutputAsUnprivilegedUser([&] {
        std::ostringstream out;
        WalkHooks hooks;
        hooks.reportError = [&](const std::string& error) { out << "reported " << error << '\n'; };
        // The walk from the root goes on past both folders and hands each error to the hook
        // instead of throwing.
        for (const auto& path : Relative(FindFilesInTree(dir.Path().string(), "*.pptx", hooks), dir.Path())) {
            out << path << '\n';
        }
        for (const std::string& folder : {closed, listedOnly}) {
            try {
                // Asked for directly, the same folders throw instead of being reported.
                FindFilesInTree(folder, "*.pptx", hooks);
            } catch (const Error& e) {
                out << "refused " << e.what() << " (" << KindName(e.kind()) << ")\n";
            }
        }
        return out.str();
    });
    // Owner permissions are restored so the temporary folder can be removed.
    fs::permissions(dir.Path() / "closed", fs::perms::owner_all);
    fs::permissions(dir.Path() / "listed-only", fs::perms::owner_all);
    const std::string closedSentence = closed + ": The folder cannot be read: Permission denied.";
    const std::string listedSentence = listedOnly + ": The folder cannot be read: Permission denied.";
    // Both folders are reported, in name order, before the one file found. visible.pptx is not
    // among the files, although its name can be listed. Both direct walks throw with kind
    // cannot_read.
    EXPECT_EQ(walked, "reported " + closedSentence + "\nreported " + listedSentence +
                          "\nopen/deck.pptx\nrefused " + closedSentence + " (cannot_read)\nrefused " +
                          listedSentence + " (cannot_read)\n");
}

struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
};

TEST(FolderListing, WildcardsFollowTheWindowsFileSearch) {
    // Letters match without case, "*.*" also takes names with no dot, an extension must match to
    // its end, and ? stands for exactly one character.
    for (const PatternCase& c : std::vector<PatternCase>{{"deck.pptx", "*.ppt*", true},
                                                         {"deck.ppt", "*.ppt*", true},
                                                         {"DECK.PPTM", "*.ppt*", true},
                                                         {"deck.pps", "*.ppt*", false},
                                                         {"README", "*.*", true},
                                                         {"a.b.c", "*.*", true},
                                                         {"notes.txt", "*.txt", true},
                                                         {"notes.txt2", "*.txt", false},
                                                         {"x1.ppt", "x?.ppt", true},
                                                         {"x12.ppt", "x?.ppt", false}}) {
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
    }
}

TEST(FolderListing, AttributesMapFromPosix) {
    TempDir dir;
    const auto file = dir.Write("plain.pptx", "x").string();
    const auto hidden = dir.Write(".hidden.pptx", "x").string();
    std::filesystem::create_directory(dir.Path() / ".folder");
    std::filesystem::create_symlink(file, dir.Path() / "link.pptx");
    // A plain file gets only kArchive, a leading dot adds kHidden, and a folder gets kDirectory. A
    // link gets kReparsePoint together with kArchive, and a missing path gives 0.
    EXPECT_EQ(FileAttributes(file), attributes::kArchive);
    EXPECT_EQ(FileAttributes(hidden), attributes::kArchive | attributes::kHidden);
    EXPECT_EQ(FileAttributes((dir.Path() / ".folder").string()),
              attributes::kDirectory | attributes::kHidden);
    EXPECT_EQ(FileAttributes((dir.Path() / "link.pptx").string()),
              attributes::kReparsePoint | attributes::kArchive);
    EXPECT_EQ(FileAttributes((dir.Path() / "missing").string()), 0u);
    // IsExistingFile is true for a hidden file but false for a folder or a missing path.
    EXPECT_TRUE(IsExistingFile(hidden));
    EXPECT_FALSE(IsExistingFile(dir.Path().string()));
    EXPECT_FALSE(IsExistingFile((dir.Path() / "missing").string()));
}

}  // namespace
}  // namespace tallyquill
