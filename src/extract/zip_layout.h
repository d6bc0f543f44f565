// The records at the end of a zip archive that say how many entries its
// central directory holds, named after the zip format's application note
// (APPNOTE.TXT 4.3.14 to 4.3.16), and the headers of one stored entry. Offsets
// are bytes from the start of the record; integers are little-endian. The
// reader and the test builder of zip archives share these names. Only the
// fields that one of them reads or writes are named.
#pragma once

#include <cstdint>
#include <string_view>

namespace tallyquill::zip_layout {

// The end-of-central-directory record (4.3.16): the last record of the file,
// followed only by the archive comment.
namespace end_of_central_directory {
inline constexpr std::string_view kSignature{"PK\x05\x06", 4};
inline constexpr std::uint64_t kEntriesOnThisDisk = 8;        // u16
inline constexpr std::uint64_t kTotalEntries = 10;            // u16
inline constexpr std::uint64_t kCentralDirectorySize = 12;    // u32
inline constexpr std::uint64_t kCentralDirectoryOffset = 16;  // u32
inline constexpr std::uint64_t kCommentLength = 20;           // u16
inline constexpr std::uint64_t kSize = 22;                    // without the comment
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
inline constexpr std::uint64_t kRecordSize = 4;               // u64, of what follows this field
inline constexpr std::uint64_t kVersionMadeBy = 12;           // u16
inline constexpr std::uint64_t kVersionNeeded = 14;           // u16
inline constexpr std::uint64_t kEntriesOnThisDisk = 24;       // u64
inline constexpr std::uint64_t kTotalEntries = 32;            // u64
inline constexpr std::uint64_t kCentralDirectorySize = 40;    // u64
inline constexpr std::uint64_t kCentralDirectoryOffset = 48;  // u64
inline constexpr std::uint64_t kSize = 56;
}  // namespace zip64_end_of_central_directory

// A local file header (4.3.7), before each entry's data.
namespace local_file_header {
inline constexpr std::string_view kSignature{"PK\x03\x04", 4};
inline constexpr std::uint64_t kVersionNeeded = 4;  // u16
inline constexpr std::uint64_t kNameLength = 26;    // u16
inline constexpr std::uint64_t kSize = 30;          // without name and extra field
}  // namespace local_file_header

// A central directory file header (4.3.12), one per entry.
namespace central_directory_header {
inline constexpr std::string_view kSignature{"PK\x01\x02", 4};
inline constexpr std::uint64_t kVersionMadeBy = 4;       // u16
inline constexpr std::uint64_t kVersionNeeded = 6;       // u16
inline constexpr std::uint64_t kNameLength = 28;         // u16
inline constexpr std::uint64_t kLocalHeaderOffset = 42;  // u32
inline constexpr std::uint64_t kSize = 46;               // without name, extra field and comment
}  // namespace central_directory_header

// A 16-bit count or 32-bit offset with all bits set means: see the zip64 record.
inline constexpr std::uint16_t kZip64Count = 0xFFFF;

}  // namespace tallyquill::zip_layout
