// The records of a zip archive, named after the zip format's application note
// (APPNOTE.TXT 4.3): the end records that say where the central directory is
// and how many entries it holds (4.3.14 to 4.3.16), the directory's headers
// (4.3.12), the local headers before each entry's data (4.3.7) and the zip64
// extra field (4.5.3). Offsets are bytes from the start of the record;
// integers are little-endian. The reader and the test builders of zip
// archives share these names. Only the fields that one of them reads or
// writes are named.
#pragma once

#include <cstdint>
#include <string_view>

namespace tallyquill::zip_layout {

// The end-of-central-directory record (4.3.16): the last record of the file,
// followed only by the archive comment.
namespace end_of_central_directory {
inline constexpr std::string_view kSignature{"PK\x05\x06", 4};
inline constexpr std::uint64_t kNumberOfThisDisk = 4;          // u16
inline constexpr std::uint64_t kDiskWithCentralDirectory = 6;  // u16
inline constexpr std::uint64_t kEntriesOnThisDisk = 8;         // u16
inline constexpr std::uint64_t kTotalEntries = 10;             // u16
inline constexpr std::uint64_t kCentralDirectorySize = 12;     // u32
inline constexpr std::uint64_t kCentralDirectoryOffset = 16;   // u32
inline constexpr std::uint64_t kCommentLength = 20;            // u16
inline constexpr std::uint64_t kSize = 22;                     // without the comment
inline constexpr std::uint64_t kMaxCommentLength = 0xFFFF;
}  // namespace end_of_central_directory

// The zip64 end-of-central-directory locator (4.3.15), just before the
// end-of-central-directory record when the archive needs 64-bit counts.
namespace zip64_locator {
inline constexpr std::string_view kSignature{"PK\x06\x07", 4};
inline constexpr std::uint64_t kRecordOffset = 8;  // u64, of the zip64 record
inline constexpr std::uint64_t kTotalDisks = 16;   // u32
inline constexpr std::uint64_t kSize = 20;
}  // namespace zip64_locator

// The zip64 end-of-central-directory record (4.3.14).
namespace zip64_end_of_central_directory {
inline constexpr std::string_view kSignature{"PK\x06\x06", 4};
inline constexpr std::uint64_t kRecordSize = 4;                 // u64, of what follows this field
inline constexpr std::uint64_t kVersionMadeBy = 12;             // u16
inline constexpr std::uint64_t kVersionNeeded = 14;             // u16
inline constexpr std::uint64_t kNumberOfThisDisk = 16;          // u32
inline constexpr std::uint64_t kDiskWithCentralDirectory = 20;  // u32
inline constexpr std::uint64_t kEntriesOnThisDisk = 24;         // u64
inline constexpr std::uint64_t kTotalEntries = 32;              // u64
inline constexpr std::uint64_t kCentralDirectorySize = 40;      // u64
inline constexpr std::uint64_t kCentralDirectoryOffset = 48;    // u64
inline constexpr std::uint64_t kSize = 56;
}  // namespace zip64_end_of_central_directory

// A local file header (4.3.7), before each entry's data.
namespace local_file_header {
inline constexpr std::string_view kSignature{"PK\x03\x04", 4};
inline constexpr std::uint64_t kVersionNeeded = 4;      // u16
inline constexpr std::uint64_t kFlags = 6;              // u16
inline constexpr std::uint64_t kMethod = 8;             // u16
inline constexpr std::uint64_t kCrc32 = 14;             // u32
inline constexpr std::uint64_t kCompressedSize = 18;    // u32
inline constexpr std::uint64_t kUncompressedSize = 22;  // u32
inline constexpr std::uint64_t kNameLength = 26;        // u16
inline constexpr std::uint64_t kExtraLength = 28;       // u16
inline constexpr std::uint64_t kSize = 30;              // without name and extra field
}  // namespace local_file_header

// A central directory file header (4.3.12), one per entry.
namespace central_directory_header {
inline constexpr std::string_view kSignature{"PK\x01\x02", 4};
inline constexpr std::uint64_t kVersionMadeBy = 4;       // u16
inline constexpr std::uint64_t kVersionNeeded = 6;       // u16
inline constexpr std::uint64_t kFlags = 8;               // u16
inline constexpr std::uint64_t kMethod = 10;             // u16
inline constexpr std::uint64_t kCrc32 = 16;              // u32
inline constexpr std::uint64_t kCompressedSize = 20;     // u32
inline constexpr std::uint64_t kUncompressedSize = 24;   // u32
inline constexpr std::uint64_t kNameLength = 28;         // u16
inline constexpr std::uint64_t kExtraLength = 30;        // u16
inline constexpr std::uint64_t kCommentLength = 32;      // u16
inline constexpr std::uint64_t kDiskNumberStart = 34;    // u16
inline constexpr std::uint64_t kLocalHeaderOffset = 42;  // u32
inline constexpr std::uint64_t kSize = 46;               // without name, extra field and comment
}  // namespace central_directory_header

// An extra field (4.5.1): a header of tag and data size, then the data.
namespace extra_field {
inline constexpr std::uint64_t kTag = 0;       // u16
inline constexpr std::uint64_t kDataSize = 2;  // u16
inline constexpr std::uint64_t kSize = 4;      // without the data
// The zip64 extended information (4.5.3): the 64-bit values of the fields
// whose 32-bit form has all bits set, in this order, each only when needed.
inline constexpr std::uint16_t kZip64Tag = 0x0001;
}  // namespace extra_field

// The general-purpose flags of an entry (4.4.4).
namespace flags {
inline constexpr std::uint16_t kEncrypted = 1u << 0;
inline constexpr std::uint16_t kDataDescriptor = 1u << 3;  // sizes and CRC follow the data
inline constexpr std::uint16_t kStrongEncryption = 1u << 6;
inline constexpr std::uint16_t kUtf8Name = 1u << 11;
}  // namespace flags

// Compression methods (4.4.5). Office packages use only these two.
inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflated = 8;
// The method of an entry encrypted with AES (APPNOTE E.3).
inline constexpr std::uint16_t kMethodAesEncrypted = 99;

// A 16-bit count or 32-bit offset with all bits set means: see the zip64 record.
inline constexpr std::uint16_t kZip64Count = 0xFFFF;
inline constexpr std::uint32_t kZip64Value = 0xFFFFFFFF;

}  // namespace tallyquill::zip_layout
