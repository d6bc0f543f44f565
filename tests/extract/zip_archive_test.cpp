// The zip layer alone: what it reads from each kind of entry, and the
// sentence each kind of damage gives, from memory and from a file.
#include "extract/zip_archive.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "error.h"
#include "extract/zip_layout.h"
#include "support/little_endian.h"
#include "support/temp_dir.h"
#include "support/zip_builder.h"

namespace tallyquill {
namespace {

using test_support::BuildZip;
using test_support::ZipEntry;

// The slide is 3015 bytes (7 + 3000 + 8), so the declared sizes of 100 and 10 in the damage cases
// fall short of it.
const std::string kSlide = "<p:sld>" + std::string(3000, 'x') + "</p:sld>";
const std::string kPart = "ppt/slides/slide1.xml";

// Only name and content are set, and BuildZip's defaults apply to the rest. With no change the
// entry is deflated, which the first read case relies on. `change` may then set the method, flags,
// sizes or extras.
ZipEntry Entry(std::string name, std::string content, const std::function<void(ZipEntry&)>& change = {}) {
    ZipEntry entry;
    entry.name = std::move(name);
    entry.content = std::move(content);
    if (change) change(entry);
    return entry;
}

// `bytes` with the longest comment a zip may have, so that reading the end
// of the package (where its directory is looked for) no longer reads all
// of it.
std::string WithLongestComment(std::string bytes) {
    namespace eocd = zip_layout::end_of_central_directory;
    // rfind finds the end record at the tail. Its comment length is raised to the maximum and
    // exactly that many spaces are appended, so the record stays consistent while the file grows.
    test_support::Put16(bytes, bytes.rfind(eocd::kSignature) + eocd::kCommentLength, eocd::kMaxCommentLength);
    return bytes + std::string(eocd::kMaxCommentLength, ' ');
}

// Opens `bytes` from memory and, written to a file, through its descriptor:
// a small file is read whole, a larger one by range. All must give the same
// answer.
std::vector<std::function<std::string(const std::string&)>> Readers(const std::string& bytes,
                                                                    test_support::TempDir& dir) {
    const std::filesystem::path small = dir.Path() / "package.zip";
    const std::filesystem::path large = dir.Path() / "commented.zip";
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before any reader opens them.
    std::ofstream(small, std::ios::binary) << bytes;
    std::ofstream(large, std::ios::binary) << WithLongestComment(bytes);
    const auto fromFile = [](std::filesystem::path path) {
        return [path](const std::string& part) { return ZipArchive::OpenFile(path).Read(part).value_or("<none>"); };
    };
    return {
        [&bytes](const std::string& part) {
            return ZipArchive::OpenMemory(bytes).Read(part).value_or("<none>");
        },
        fromFile(small),
        fromFile(large),
    };
}

// When no Error is thrown, the content comes back prefixed with "read: ", so a case that expects
// an error fails with a readable mismatch. Only Error is caught, so any other exception ends the
// test.
std::string ErrorOf(const std::function<std::string(const std::string&)>& read, const std::string& part) {
    try {
        return "read: " + read(part);
    } catch (const Error& e) {
        return e.what();
    }
}

TEST(ZipArchive, ReadsEveryKindOfEntryThatWritersProduce) {
    struct Case {
        const char* name;
        ZipEntry entry;
    };
    const Case cases[] = {
        {"deflated", Entry(kPart, kSlide)},
        {"stored", Entry(kPart, kSlide, [](ZipEntry& e) { e.method = zip_layout::kMethodStored; })},
        {"with a data descriptor",
         Entry(kPart, kSlide, [](ZipEntry& e) { e.flags = zip_layout::flags::kDataDescriptor; })},
        {"zip64 sizes and offset", Entry(kPart, kSlide, [](ZipEntry& e) { e.zip64 = true; })},
        {"empty", Entry(kPart, "")},
        {"a local extra field longer than the directory's",
         Entry(kPart, kSlide,
               [](ZipEntry& e) {
                   // This is a 2004-byte local extra field (two 16-bit header values, then 2000
                   // zero bytes) that the directory record lacks. The data therefore starts where
                   // the local header's own extra length says, not where the directory's does.
                   e.localExtra =
                       test_support::Le16(0xCAFE) + test_support::Le16(2000) + std::string(2000, '\0');
               })},
    };
    for (const Case& c : cases) {
        // The tested entry follows a content-types entry, so it must be found past another
        // directory record. Reading the first part then shows the odd entry leaves its neighbour
        // readable.
        const std::string bytes = BuildZip({Entry("[Content_Types].xml", "<Types/>"), c.entry});
        test_support::TempDir dir;
        // Each case gets three readers: one from memory, one from the small file, and one from the
        // same package padded with the longest comment.
        for (const auto& read : Readers(bytes, dir)) {
            EXPECT_EQ(read("ppt/slides/slide1.xml"), c.entry.content) << c.name;
            EXPECT_EQ(read("[Content_Types].xml"), "<Types/>") << c.name;
        }
    }
}

TEST(ZipArchive, NamesAreFoundAsPackagePartNames) {
    // 0x84 is "ä" in code page 437, the encoding of names not marked UTF-8.
    const std::string bytes = BuildZip(
        {Entry("Ppt/Slide.XML", "first"), Entry("ppt/slide.xml", "second of the same name"),
         Entry("m\x84rz.xml", "code page 437"), Entry("m\xC3\xA4rz-utf8.xml", "UTF-8", [](ZipEntry& e) {
             e.flags = zip_layout::flags::kUtf8Name;
         })});
    ZipArchive archive = ZipArchive::OpenMemory(bytes);
    // The leading slash is dropped and letters compare without case, so this finds
    // "Ppt/Slide.XML", the first of two entries that match.
    EXPECT_EQ(archive.Read("/ppt/slide.xml"), "first");
    // Read again: the entry stored after it, of the same name, stays hidden.
    EXPECT_EQ(archive.Read("ppt/slide.xml"), "first");
    // The lookup is given UTF-8, so the unflagged name's byte 0x84 must be converted before the
    // names can match.
    EXPECT_EQ(archive.Read("m\xC3\xA4rz.xml"), "code page 437");
    // Only the ASCII letters differ in case here; the UTF-8 bytes of the flagged name are
    // identical on both sides.
    EXPECT_EQ(archive.Read("M\xC3\xA4RZ-utf8.xml"), "UTF-8");
    EXPECT_TRUE(archive.Contains("PPT/SLIDE.xml"));
    EXPECT_FALSE(archive.Contains("ppt/missing.xml"));
    // A missing part gives an empty optional, not an error.
    EXPECT_EQ(archive.Read("ppt/missing.xml"), std::nullopt);
}

// `bytes` with the 32-bit value at `offset` from the first `signature` replaced.
std::string With32(std::string bytes, std::string_view signature, std::uint64_t offset, std::uint32_t value) {
    // find takes the first occurrence. For the one-entry package built below, that is the entry's
    // own header or the end record.
    test_support::Put32(bytes, bytes.find(signature) + offset, value);
    return bytes;
}

TEST(ZipArchive, EachDamageGivesItsSentence) {
    namespace central = zip_layout::central_directory_header;
    namespace eocd = zip_layout::end_of_central_directory;
    const std::string damaged = "The file is damaged: ";
    // This is an undamaged one-entry package. The last four cases are made from it by overwriting
    // a single field or two bytes.
    const std::string good = BuildZip({Entry("part", kSlide)});
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
    };
    // Each case breaks one thing. The size cases declare 100 and 10 against 3015 real bytes, and 1
    // MiB for the few deflated bytes of "tiny". The 65 MiB case exceeds the limit for a part, so
    // it gives the too-large sentence rather than a damage one. Offsets of 1u << 30 point far past
    // a package of a few kilobytes.
    const Case cases[] = {
        {"wrong CRC-32", BuildZip({Entry("part", kSlide, [](ZipEntry& e) { e.crc32 = 0x12345678; })}),
         damaged + "a part of the zip archive fails its checksum."},
        {"encrypted",
         BuildZip({Entry("part", kSlide, [](ZipEntry& e) { e.flags = zip_layout::flags::kEncrypted; })}),
         "The file is password-protected."},
        {"AES-encrypted",
         BuildZip({Entry("part", kSlide, [](ZipEntry& e) { e.method = zip_layout::kMethodAesEncrypted; })}),
         "The file is password-protected."},
        {"bzip2", BuildZip({Entry("part", kSlide, [](ZipEntry& e) { e.method = 12; })}),
         damaged + "a part is stored with a method that cannot be read."},
        {"inflating beyond its declared size",
         BuildZip({Entry("part", kSlide, [](ZipEntry& e) { e.uncompressedSize = 100; })}),
         damaged + "a part of the zip archive is corrupt."},
        {"declaring more than deflate can give",
         BuildZip({Entry("part", "tiny", [](ZipEntry& e) { e.uncompressedSize = 1u << 20; })}),
         damaged + "a part of the zip archive is corrupt."},
        {"declaring more than a part may take",
         BuildZip({Entry("part", kSlide, [](ZipEntry& e) { e.uncompressedSize = 65u << 20; })}),
         "The file is too large to read: a part inflates beyond the size limit."},
        {"stored with another size declared",
         BuildZip({Entry("part", kSlide,
                         [](ZipEntry& e) {
                             // Stored data is copied as it is, so its declared size must equal the
                             // 3015 bytes held, and 10 contradicts them.
                             e.method = zip_layout::kMethodStored;
                             e.uncompressedSize = 10;
                         })}),
         damaged + "the zip archive is incomplete or inconsistent."},
        {"local header overwritten", "XX" + good.substr(2),
         damaged + "the zip archive is incomplete or inconsistent."},
        {"local header beyond the file",
         With32(good, central::kSignature, central::kLocalHeaderOffset, 1u << 30),
         damaged + "the zip archive is incomplete or inconsistent."},
        {"directory beyond its end record",
         With32(good, eocd::kSignature, eocd::kCentralDirectoryOffset, 1u << 30),
         damaged + "the zip archive is incomplete or inconsistent."},
        {"a zip64 size without its field",
         With32(good, central::kSignature, central::kCompressedSize, zip_layout::kZip64Value),
         damaged + "the zip archive's directory holds values that cannot be used."},
    };
    // Each case gets its own folder, and every reader must give the identical sentence, the padded
    // large file included.
    for (const Case& c : cases) {
        test_support::TempDir dir;
        for (const auto& read : Readers(c.bytes, dir)) EXPECT_EQ(ErrorOf(read, "part"), c.error) << c.name;
    }
}

TEST(ZipArchive, CorruptDeflateDataIsRefused) {
    std::string bytes = BuildZip({Entry("part", kSlide)});
    // The first bytes of the deflate stream, right after the local header
    // and the name: block type 3 does not exist.
    bytes[zip_layout::local_file_header::kSize + 4] = '\x07';
    EXPECT_EQ(
        ErrorOf([&](const std::string& part) { return *ZipArchive::OpenMemory(bytes).Read(part); }, "part"),
        "The file is damaged: a part of the zip archive is corrupt.");
}

TEST(ZipArchive, DirectoryHoldingFewerEntriesThanDeclaredIsRefused) {
    std::string bytes = BuildZip({Entry("part", "x")});
    const std::size_t end = bytes.rfind(zip_layout::end_of_central_directory::kSignature);
    // Both counts in the end record say 2 while the directory holds one record, so the directory
    // ends before the declared count is reached.
    test_support::Put16(bytes, end + zip_layout::end_of_central_directory::kEntriesOnThisDisk, 2);
    test_support::Put16(bytes, end + zip_layout::end_of_central_directory::kTotalEntries, 2);
    EXPECT_EQ(
        ErrorOf([&](const std::string& part) { return *ZipArchive::OpenMemory(bytes).Read(part); }, "part"),
        "The file is damaged: the zip archive is incomplete or inconsistent.");
}

}  // namespace
}  // namespace tallyquill
