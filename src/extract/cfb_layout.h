// The layout of a Compound File Binary container, named after the format
// document [MS-CFB]: the header (2.2), the directory entry (2.6.1) and the
// special values their fields take. Offsets are bytes from the start of the
// structure; integers are little-endian. The reader and the test builder of
// compound files share these names, so each offset is written once. Only the
// fields that one of them reads or writes are named.
#pragma once

#include <cstdint>
#include <string_view>

namespace tallyquill::cfb {

inline constexpr std::string_view kSignature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};

// Sector numbers with a meaning of their own ([MS-CFB] 2.1).
inline constexpr std::uint32_t kDifSect = 0xFFFFFFFC;     // a sector of the allocation table's locations
inline constexpr std::uint32_t kFatSect = 0xFFFFFFFD;     // a sector of the allocation table
inline constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;  // the end of a sector chain
inline constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;    // an unallocated sector
// The stream id that ends a sibling or child link.
inline constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

// Every sector number and table entry is 4 bytes.
inline constexpr std::uint64_t kSectorNumberSize = 4;

namespace header {

inline constexpr std::uint64_t kHeaderSignature = 0x00;               // 8 bytes
inline constexpr std::uint64_t kMinorVersion = 0x18;                  // u16
inline constexpr std::uint64_t kMajorVersion = 0x1A;                  // u16
inline constexpr std::uint64_t kByteOrder = 0x1C;                     // u16
inline constexpr std::uint64_t kSectorShift = 0x1E;                   // u16
inline constexpr std::uint64_t kMiniSectorShift = 0x20;               // u16
inline constexpr std::uint64_t kNumberOfFatSectors = 0x2C;            // u32
inline constexpr std::uint64_t kFirstDirectorySectorLocation = 0x30;  // u32
inline constexpr std::uint64_t kMiniStreamCutoffSize = 0x38;          // u32
inline constexpr std::uint64_t kFirstMiniFatSectorLocation = 0x3C;    // u32
inline constexpr std::uint64_t kNumberOfMiniFatSectors = 0x40;        // u32
inline constexpr std::uint64_t kFirstDifatSectorLocation = 0x44;      // u32
inline constexpr std::uint64_t kNumberOfDifatSectors = 0x48;          // u32
inline constexpr std::uint64_t kDifat = 0x4C;                         // kDifatEntries u32
inline constexpr std::uint32_t kDifatEntries = 109;
// The header takes 512 bytes, also in a file of 4096-byte sectors.
inline constexpr std::uint64_t kSize = 512;

inline constexpr std::uint16_t kMinorVersionValue = 0x003E;
inline constexpr std::uint16_t kMajorVersion3 = 3;  // 512-byte sectors, 32-bit stream sizes
inline constexpr std::uint16_t kByteOrderLittleEndian = 0xFFFE;
inline constexpr std::uint16_t kSectorShiftVersion3 = 9;   // 512-byte sectors
inline constexpr std::uint16_t kSectorShiftVersion4 = 12;  // 4096-byte sectors
inline constexpr std::uint16_t kMiniSectorShiftValue = 6;  // 64-byte mini sectors
// Streams shorter than this live in the mini stream.
inline constexpr std::uint32_t kMiniStreamCutoffSizeValue = 4096;

}  // namespace header

namespace directory_entry {

inline constexpr std::uint64_t kDirectoryEntryName = 0x00;        // UTF-16, up to 32 units with the NUL
inline constexpr std::uint64_t kDirectoryEntryNameLength = 0x40;  // u16, in bytes, with the NUL
inline constexpr std::uint64_t kObjectType = 0x42;                // u8
inline constexpr std::uint64_t kColorFlag = 0x43;                 // u8
inline constexpr std::uint64_t kLeftSiblingId = 0x44;             // u32
inline constexpr std::uint64_t kRightSiblingId = 0x48;            // u32
inline constexpr std::uint64_t kChildId = 0x4C;                   // u32
inline constexpr std::uint64_t kStartingSectorLocation = 0x74;    // u32
inline constexpr std::uint64_t kStreamSize = 0x78;  // u64; a version 3 file uses the low u32 only
inline constexpr std::uint64_t kSize = 128;
inline constexpr std::uint64_t kNameFieldSize = 64;

// Object Type values.
inline constexpr std::uint8_t kStorageObject = 0x01;
inline constexpr std::uint8_t kStreamObject = 0x02;
inline constexpr std::uint8_t kRootStorageObject = 0x05;
// Color Flag values.
inline constexpr std::uint8_t kBlack = 0x01;

}  // namespace directory_entry

}  // namespace tallyquill::cfb
