// Writes zip archives entry by entry with every field in the test's hands:
// the method, flags, data descriptors, zip64 fields and wrong values, which
// ordinary zip writers never produce. It also writes every package the test
// builders make, independently of the reader under test.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tallyquill::test_support {

struct ZipEntry {
    std::string name;
    std::string content;
    // Deflated (raw deflate by zlib) or stored; any other method stores the
    // content as given under that method number.
    std::uint16_t method = 8;
    std::uint16_t flags = 0;  // bit 3 also writes a data descriptor after the data
    // Sizes and the local header's offset in a zip64 extra field.
    bool zip64 = false;
    // An extra field in the local header only (writers may differ there).
    std::string localExtra;
    // Values written in place of the true ones.
    std::optional<std::uint32_t> crc32;
    std::optional<std::uint64_t> uncompressedSize;
};

// What the end records say, where a test wants them to differ from the truth.
struct ZipEnd {
    bool zip64 = false;                            // zip64 records even where not needed
    std::optional<std::uint64_t> declaredEntries;  // in place of the true count (in the zip64 record)
};

// The archive of `entries`, in this order, with its central directory and
// end records (zip64 ones too where the counts or offsets need them).
std::string BuildZip(const std::vector<ZipEntry>& entries, const ZipEnd& end = {});

}  // namespace tallyquill::test_support
