/*
 * Tests CompoundFile, which reads compound file binary images made by BuildCompoundFile. Streams
 * are read whole by name, or opened as ByteSources for reads by range, both from memory and from a
 * file descriptor. One test uses an image whose allocation table needs more sectors than the
 * header lists. Each damage case patches one field of a sound image through CompoundFileImage's
 * offset helpers and expects the read to end in the "damaged" Error.
 */
#include "extract/compound_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "error.h"
#include "extract/cfb_layout.h"
#include "support/compound_file_builder.h"
#include "support/temp_dir.h"

namespace tallyquill {
namespace {

using test_support::BuildCompoundFile;
using test_support::CompoundFileImage;
namespace header = cfb::header;
namespace entry = cfb::directory_entry;

// Byte i is i*7 plus i/251, truncated to a char. The i/251 term keeps the bytes from repeating
// every 256, so a read that lands whole 512-byte sectors off still gives different bytes. For
// example, byte 0 is 0, while byte 512 is 3584 + 2, which truncates to 2.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

TEST(CompoundFile, ReadsSmallAndLargeStreamsByNameInAnyCase) {
    const std::string small = Pattern(300);    // in the mini stream
    const std::string large = Pattern(10000);  // in sectors of its own
    const CompoundFileImage image =
        BuildCompoundFile({{"Small", small}, {"Large Stream", large}, {"Empty", ""}}, {"Box"});
    const CompoundFile file = CompoundFile::Open(image.bytes);

    EXPECT_EQ(file.ReadStream(file.Root(), u"Small"), small);
    // Names are matched ignoring case, so "lARGE sTREAM" finds "Large Stream".
    EXPECT_EQ(file.ReadStream(file.Root(), u"lARGE sTREAM"), large);
    EXPECT_EQ(file.ReadStream(file.Root(), u"Empty"), "");
    // A missing name gives an empty optional, not an error.
    EXPECT_FALSE(file.ReadStream(file.Root(), u"Missing").has_value());
    EXPECT_FALSE(file.ReadStream(file.Root(), u"Box").has_value()) << "a storage is not a stream";
    // Contains also finds the storage, again ignoring case.
    EXPECT_TRUE(file.Contains(u"box"));
    EXPECT_TRUE(file.OpenStorage(file.Root(), u"Box").has_value());
}

// A file larger than the 109 allocation-table sectors the header lists can
// map: the rest are listed in a chain of sectors of their own. Read from
// memory and from a file, where it is read sector run by sector run.
TEST(CompoundFile, ReadsAllocationTablesBeyondTheHeadersList) {
    // At 512-byte sectors, 8 MiB is 16,384 sectors and needs 128 allocation-table sectors of 128
    // four-byte entries. The assert below checks that the count goes past the header's list, so
    // the chain of extra sectors is used.
    const std::string large = Pattern(8u << 20);
    const CompoundFileImage image = BuildCompoundFile({{"Small", "tiny"}, {"Large", large}});
    ASSERT_GT(ByteView(image.bytes).U32(header::kNumberOfFatSectors), header::kDifatEntries);
    test_support::TempDir dir;
    const std::filesystem::path path = dir.Path() / "large.cfb";
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before it is opened.
    std::ofstream(path, std::ios::binary) << image.bytes;
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    for (const ByteSource& source :
         {ByteSource::OfMemory(image.bytes), ByteSource::OfDescriptor(descriptor, image.bytes.size())}) {
        const CompoundFile file = CompoundFile::Open(source);
        EXPECT_EQ(file.ReadStream(file.Root(), u"Large"), large);
        EXPECT_EQ(file.ReadStream(file.Root(), u"Small"), "tiny");
    }
    // The descriptor is closed only after the loop, once no source that reads from it remains.
    close(descriptor);
}

// A stream opened for reading by range gives the same bytes as read whole,
// across sector boundaries and up to its end, from memory and from a file.
TEST(CompoundFile, StreamsReadByRangeGiveTheirBytes) {
    const std::string small = Pattern(300);
    const std::string large = Pattern(10000);
    const CompoundFileImage image = BuildCompoundFile({{"Small", small}, {"Large", large}});
    test_support::TempDir dir;
    const std::filesystem::path path = dir.Path() / "ranges.cfb";
    std::ofstream(path, std::ios::binary) << image.bytes;
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    // Each pair is an offset and a length. {511, 2} straddles the first 512-byte boundary, and
    // {9990, 100} runs past the end of the 10,000-byte stream, giving 10 bytes. {0, 20000} is the
    // whole stream and {20000, 5} starts beyond it. For the 300-byte stream, {100, 200} ends
    // exactly at its end.
    const std::pair<std::uint64_t, std::uint64_t> ranges[] = {
        {0, 1}, {511, 2}, {100, 200}, {1000, 5000}, {9990, 100}, {0, 20000}, {20000, 5}};
    for (const ByteSource& source :
         {ByteSource::OfMemory(image.bytes), ByteSource::OfDescriptor(descriptor, image.bytes.size())}) {
        const CompoundFile file = CompoundFile::Open(source);
        for (const auto& [name, content] : {std::pair{u"Small", small}, std::pair{u"Large", large}}) {
            const std::optional<ByteSource> stream = file.OpenStream(file.Root(), name);
            ASSERT_TRUE(stream.has_value());
            EXPECT_EQ(stream->Size(), content.size());
            for (const auto& [offset, length] : ranges) {
                std::string buffer;
                // substr throws for an offset past the end, so offsets at or beyond the size
                // expect an empty string; otherwise substr clips the length at the end.
                const std::string expected = offset < content.size() ? content.substr(offset, length) : "";
                EXPECT_EQ(stream->Read(offset, length, buffer), expected) << offset << "+" << length;
            }
        }
        EXPECT_FALSE(file.OpenStream(file.Root(), u"Missing").has_value());
    }
    close(descriptor);
}

// Each case damages one structure of a sound file; every one must end in
// the "damaged" error, never a crash, a hang or a huge allocation.
TEST(CompoundFile, DamagedStructuresAreReported) {
    struct Case {
        const char* what;
        std::function<void(CompoundFileImage&)> damage;
        const char* stream;
    };
    // Each lambda patches the image in place. Sizes, sector numbers and chain links are
    // overwritten with values that point outside the file, loop back on themselves or end too
    // soon.
    const Case cases[] = {
        {"truncated header", [](CompoundFileImage& f) { f.bytes.resize(300); }, "Large"},
        {"unknown sector size", [](CompoundFileImage& f) { f.bytes[header::kSectorShift] = 10; }, "Large"},
        {"allocation table larger than the file",
         [](CompoundFileImage& f) { f.PutU32(header::kNumberOfFatSectors, 0x7FFFFFFF); }, "Large"},
        {"allocation table sector outside the file",
         [](CompoundFileImage& f) { f.PutU32(header::kDifat, 5000); }, "Large"},
        {"directory outside the file",
         [](CompoundFileImage& f) { f.PutU32(header::kFirstDirectorySectorLocation, 0x00FFFFFF); }, "Large"},
        {"directory chain loops",
         [](CompoundFileImage& f) {
             // The directory's first sector becomes its own successor in the allocation table, so
             // following the chain would never end.
             f.PutU32(f.FatEntryOffset(f.firstDirectorySector), f.firstDirectorySector);
         },
         "Large"},
        {"stream chain loops",
         [](CompoundFileImage& f) {
             // The same self-link, made for the first sector of "Large".
             f.PutU32(f.FatEntryOffset(f.streamStart["Large"]), f.streamStart["Large"]);
         },
         "Large"},
        {"stream chain ends early",
         [](CompoundFileImage& f) { f.PutU32(f.FatEntryOffset(f.streamStart["Large"]), cfb::kEndOfChain); },
         "Large"},
        {"stream larger than the file",
         [](CompoundFileImage& f) { f.PutU32(f.DirectoryEntryOffset(2) + entry::kStreamSize, 0x7FFFFFF0); },
         "Large"},
        {"file cut short inside a stream", [](CompoundFileImage& f) { f.bytes.resize(f.bytes.size() - 700); },
         "Large"},
        {"directory tree loops",
         [](CompoundFileImage& f) { f.PutU32(f.DirectoryEntryOffset(2) + entry::kRightSiblingId, 1); },
         "Large"},
        {"small stream beyond the mini stream",
         [](CompoundFileImage& f) {
             // Points the directory entry at index 1 at a starting sector far past what the mini
             // stream holds; this case then reads "Small".
             f.PutU32(f.DirectoryEntryOffset(1) + entry::kStartingSectorLocation, 4000);
         },
         "Small"},
    };
    for (const Case& c : cases) {
        // A fresh image for each case, so each one damages exactly one structure.
        CompoundFileImage image = BuildCompoundFile({{"Small", Pattern(100)}, {"Large", Pattern(5000)}});
        c.damage(image);
        try {
            const CompoundFile file = CompoundFile::Open(image.bytes);
            // The ASCII name is widened unit by unit into the UTF-16 form the reader takes.
            const std::u16string name(c.stream, c.stream + std::char_traits<char>::length(c.stream));
            (void)file.ReadStream(file.Root(), name);
            // Reaching this line means that neither Open nor ReadStream threw.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error& error) {
            // An Error passes only if its message starts with the damaged prefix; any other
            // exception type escapes the catch and fails the test.
            EXPECT_TRUE(std::string(error.what()).starts_with("The file is damaged: "))
                << c.what << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace tallyquill
