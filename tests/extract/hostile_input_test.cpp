// Small instances of files that once cost a reader gigabytes or minutes
// (bench/hostile_inputs.sh runs them at full size), and paths that cannot be
// read as files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "error.h"
#include "extract/limits.h"
#include "extract/ppt_layout.h"
#include "extract/presentation_reader.h"
#include "support/binary_presentation_builder.h"
#include "support/child_process.h"
#include "support/hostile_inputs.h"
#include "support/package_builder.h"
#include "support/reading.h"
#include "support/temp_dir.h"
#include "unicode.h"

namespace tallyquill {
namespace {

using namespace test_support;

std::string Repeated(const std::string& piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

TEST(HostileInput, SharedOutlineTextIsReadOncePerCellWithinTheTextLimit) {
    EXPECT_EQ(TextRead(PptTableSharingOneOutlineText(3, 4)), Repeated("xxxx\r\n", 3));
    // 1,100 cells of 64 Ki characters each would be 70 Mi characters.
    EXPECT_EQ(ErrorRead(PptTableSharingOneOutlineText(1100, 1 << 16)),
              "The presentation holds too much text to read.");
}

// The document stream is read by range, object by object: embedded objects
// and sounds beside the slides are never read, from memory or from a file.
TEST(HostileInput, EmbeddedObjectsInTheDocumentStreamAreNeverRead) {
    const std::string text = Repeated("A slide beside embedded objects\r\n", 3);
    const std::string small = PptWithLargeEmbeddedObjects(1 << 20);
    EXPECT_EQ(TextRead(small), text);
    TempDir dir;
    EXPECT_EQ(Utf16ToUtf8(ReadPresentationText(dir.Write("embedded.ppt", small))), text);
#if !defined(__SANITIZE_ADDRESS__)
    // 48 MiB of objects read with 16 MiB to spare.
    EXPECT_EQ(ReadingWithLittleMemory(PptWithLargeEmbeddedObjects(48 << 20), 16 << 20), "read");
#endif
}

// An object (here a slide) or what is kept of the document container larger
// than any real one is refused before it is read.
TEST(HostileInput, BinaryObjectsBeyondTheSizeLimitAreRefusedAsTooLarge) {
    const std::string beyondLimit(limits::kMaxBinaryObjectSize + 1, 'x');
    BinaryDeck largeSlide;
    largeSlide.slides = {{{TextBox(u"x")}, {}}};
    largeSlide.slideRecords[0] = {Record(ppt::kSlideShowSlideInfoAtom, beyondLimit)};
    EXPECT_EQ(ErrorRead(largeSlide.Build()), "The file is too large to read.");
    BinaryDeck largeDocument;
    largeDocument.documentRecords = {Container(ppt::kHeadersFooters, {Record(ppt::kCString, beyondLimit)},
                                               ppt::headers_footers::kSlidesInstance)};
    EXPECT_EQ(ErrorRead(largeDocument.Build()), "The file is too large to read.");
}

TEST(HostileInput, TableGridLargerThanItsCells) {
    EXPECT_EQ(TextRead(PptxTableWithLargeGrid(100000, 100000)), "a\r\nc\r\nb\r\n");
}

// Column by column over rows of different lengths: the grid says how many
// columns there are; without one the widest row does.
TEST(HostileInput, RaggedTablesKeepTheirColumnOrder) {
    const auto withGrid = [](std::string table, std::size_t columns) {
        const std::size_t start = table.find("<a:tblGrid>");
        const std::size_t end = table.find("</a:tblGrid>");
        table.replace(start, end - start, "<a:tblGrid>" + Repeated("<a:gridCol w=\"1\"/>", columns));
        return table;
    };
    const std::string ragged = TableFrame({{"a"}, {"b", "c", "d"}, {"", "e"}, {"f", "g"}});
    const struct {
        const char* what;
        std::string table;
        const char* text;
    } cases[] = {
        {"grid as wide as the widest row", ragged, "a\r\nb\r\nf\r\nc\r\ne\r\ng\r\nd\r\n"},
        {"grid narrower than a row", withGrid(ragged, 2), "a\r\nb\r\nf\r\nc\r\ne\r\ng\r\n"},
        {"no grid", withGrid(ragged, 0), "a\r\nb\r\nf\r\nc\r\ne\r\ng\r\nd\r\n"},
    };
    for (const auto& c : cases) {
        PackageBuilder package;
        package.AddSlide(c.table);
        EXPECT_EQ(TextRead(package.Build()), c.text) << c.what;
    }
}

TEST(HostileInput, LongSlideListAmongManyRelationships) {
    EXPECT_EQ(TextRead(PptxWithManySlideRelationships(1000, 20000)), Repeated("x\r\n", 1000));
}

TEST(HostileInput, PartsWhoseTreeWouldTakeTooMuchMemoryAreRefused) {
    EXPECT_EQ(ErrorRead(PptxSlideOfEmptyElements(3 << 20)),
              "The file is too large to read: the XML of slide 1 has too many elements.");
    EXPECT_EQ(TextRead(PptxSlideOfEmptyElements(100000)), "");
    EXPECT_EQ(TextRead(PptxSlideOfLongText(3 << 20)), std::string(3 << 20, 'x') + "\r\n");
}

TEST(HostileInput, PartsDeclaringTooManyNamespacesAreRefused) {
    // The slide's root declares three.
    EXPECT_EQ(TextRead(PptxShapeOfManyNamespaces(limits::kMaxNamespacesInScope - 3, 1000)), "x\r\n");
    EXPECT_EQ(ErrorRead(PptxShapeOfManyNamespaces(limits::kMaxNamespacesInScope - 2, 1000)),
              "The file is damaged: too many namespaces are declared.");
}

TEST(HostileInput, ZipDeclaringTooManyEntriesIsRefusedAsTooLarge) {
    EXPECT_EQ(ErrorRead(ZipDeclaringEntries(1, 300000)),
              "The file is too large to read: the zip archive has too many entries.");
    EXPECT_EQ(ErrorRead(ZipDeclaringEntries(2, 2)),
              "Not a presentation: the file is a zip archive but not an Office document.");
}

std::string ErrorReadingPath(const std::filesystem::path& path) {
    try {
        ReadPresentationText(path);
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(HostileInput, PathsThatCannotBeReadAsFilesSayWhy) {
    TempDir dir;
    PackageBuilder package;
    package.AddSlide(TextShape({TextRun("linked")}));
    const auto deck = dir.Write("deck.pptx", package.Build());
    std::filesystem::create_symlink("loop-b", dir.Path() / "loop-a");
    std::filesystem::create_symlink("loop-a", dir.Path() / "loop-b");
    std::filesystem::create_symlink(deck, dir.Path() / "link.pptx");
    const auto fifo = dir.Path() / "fifo.pptx";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    EXPECT_EQ(Utf16ToUtf8(ReadPresentationText(dir.Path() / "link.pptx")), "linked\r\n");
    EXPECT_EQ(ErrorReadingPath(dir.Path() / "loop-a"),
              "The file cannot be opened: Too many levels of symbolic links.");
    EXPECT_EQ(ErrorReadingPath(dir.Path() / std::string(300, 'n')),
              "The file cannot be opened: File name too long.");
    EXPECT_EQ(ErrorReadingPath(deck / "inside"), "The file does not exist.");
    // A FIFO with no writer would block a reader that waits for one.
    EXPECT_EQ(ErrorReadingPath(fifo), "Not a presentation: the path is not a regular file.");
}

TEST(HostileInput, FileInAFolderWithoutPermission) {
    TempDir dir;
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);  // reachable for the other user
    const auto locked = dir.Path() / "locked";
    const auto deck = dir.Write("locked/deck.pptx", "x");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    EXPECT_EQ(test_support::OutputAsUnprivilegedUser([&] { return ErrorReadingPath(deck); }),
              "The file cannot be opened: Permission denied.");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace tallyquill
