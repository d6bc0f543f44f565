/*
 * Lays out a version 3 compound file in one buffer. Streams below the cutoff are packed into a
 * mini stream with its own mini allocation table. The number of allocation table sectors, and of
 * the DIFAT sectors that list those past the header's capacity, is found by iteration. Then the
 * header, DIFAT, allocation table, directory, mini table, mini stream and large streams are
 * written in that sector order. The returned image records the allocation table, directory and
 * stream start sectors, so tests can patch fields with PutU32. Property set streams and their
 * typed values are built separately as plain strings.
 */
#include "support/compound_file_builder.h"

#include <stdexcept>

#include "extract/cfb_layout.h"
#include "support/little_endian.h"

namespace tallyquill::test_support {
namespace {

using namespace cfb;

constexpr std::uint32_t kSectorSize = 1u << header::kSectorShiftVersion3;
constexpr std::uint32_t kMiniSectorSize = 1u << header::kMiniSectorShiftValue;
constexpr std::uint32_t kCutoff = header::kMiniStreamCutoffSizeValue;
// With 4-byte sector numbers, a 512-byte sector holds 128 table entries.
constexpr std::uint32_t kEntriesPerSector = kSectorSize / kSectorNumberSize;

// Ceiling division: 100 bytes in 64-byte mini sectors needs 2, and 0 bytes needs 0.
std::uint32_t SectorsFor(std::size_t size, std::uint32_t unit) {
    return static_cast<std::uint32_t>((size + unit - 1) / unit);
}

// Appends `count` sectors linked as one chain to `table`; returns the first.
std::uint32_t AddChain(std::vector<std::uint32_t>& table, std::uint32_t count) {
    // An empty stream owns no sectors and starts at end of chain.
    if (count == 0) return kEndOfChain;
    const auto first = static_cast<std::uint32_t>(table.size());
    // Each new entry points to the next index and the last one ends the chain. For example, with 5
    // entries and count 3, indexes 5, 6 and 7 hold 6, 7 and end of chain, and 5 is returned.
    for (std::uint32_t i = 0; i < count; ++i) table.push_back(i + 1 < count ? first + i + 1 : kEndOfChain);
    return first;
}

std::string DirectoryEntry(const std::string& name, std::uint8_t type, std::uint32_t right,
                           std::uint32_t child, std::uint32_t start, std::uint32_t size) {
    using namespace directory_entry;
    std::string entry(kSize, '\0');
    // Each character takes two bytes, plus a two-byte terminator, and all of it must fit the name
    // field.
    if (2 * (name.size() + 1) > kNameFieldSize)
        throw std::invalid_argument("compound file names have at most 31 characters");
    for (std::size_t i = 0; i < name.size(); ++i)
        Put16(entry, kDirectoryEntryName + 2 * i, static_cast<unsigned char>(name[i]));
    // The length counts the terminator, so "Root Entry" (10 characters) gives 22.
    Put16(entry, kDirectoryEntryNameLength, static_cast<std::uint16_t>(2 * (name.size() + 1)));
    entry[kObjectType] = static_cast<char>(type);
    entry[kColorFlag] = static_cast<char>(kBlack);
    // No entry ever has a left sibling; the directory links entries only to the right.
    Put32(entry, kLeftSiblingId, kNoStream);
    Put32(entry, kRightSiblingId, right);
    Put32(entry, kChildId, child);
    Put32(entry, kStartingSectorLocation, start);
    Put32(entry, kStreamSize, size);
    return entry;
}

}  // namespace

std::uint64_t CompoundFileImage::SectorOffset(std::uint32_t sector) const {
    // The header fills the first 512 bytes, so sector n starts at (n + 1) × 512, and sector 0
    // starts at 512.
    return (std::uint64_t{sector} + 1) * kSectorSize;
}

std::uint64_t CompoundFileImage::DirectoryEntryOffset(std::uint32_t index) const {
    // Entries are read as one run across sectors, which holds because the directory chain is
    // allocated contiguously.
    return SectorOffset(firstDirectorySector) + std::uint64_t{index} * directory_entry::kSize;
}

void CompoundFileImage::PutU32(std::uint64_t offset, std::uint32_t value) {
    Put32(bytes, offset, value);
}

CompoundFileImage BuildCompoundFile(const std::vector<std::pair<std::string, std::string>>& streams,
                                    const std::vector<std::string>& storages) {
    CompoundFileImage image;
    // The mini stream and the mini allocation table.
    std::string miniStream;
    std::vector<std::uint32_t> miniFat;
    std::vector<std::uint32_t> miniStarts;
    for (const auto& [name, content] : streams) {
        if (content.size() >= kCutoff) {
            // Large streams get a placeholder, so miniStarts stays indexed like streams.
            miniStarts.push_back(kEndOfChain);
            continue;
        }
        const std::uint32_t first = AddChain(miniFat, SectorsFor(content.size(), kMiniSectorSize));
        miniStarts.push_back(first);
        image.streamStart[name] = first;
        miniStream += content;
        // Padding to whole mini sectors puts each small stream on its own mini sector boundary;
        // 100 bytes grow to 128.
        miniStream.resize(miniFat.size() * kMiniSectorSize, '\0');
    }

    // Sector layout: allocation table, directory, mini allocation table,
    // mini stream, then the large streams.
    const std::uint32_t entryCount = static_cast<std::uint32_t>(1 + streams.size() + storages.size());
    // One entry each for the root, every stream and every storage.
    const std::uint32_t directorySectors = SectorsFor(entryCount * directory_entry::kSize, kSectorSize);
    const std::uint32_t miniFatSectors = SectorsFor(miniFat.size() * kSectorNumberSize, kSectorSize);
    const std::uint32_t miniStreamSectors = SectorsFor(miniStream.size(), kSectorSize);
    // This counts every sector except the allocation table and DIFAT sectors, which depend on it.
    std::uint32_t dataSectors = directorySectors + miniFatSectors + miniStreamSectors;
    for (const auto& [name, content] : streams) {
        if (content.size() >= kCutoff) dataSectors += SectorsFor(content.size(), kSectorSize);
    }
    // The allocation table's sectors come first, then the sectors that list
    // those beyond the 109 the header lists.
    const auto difatSectorsFor = [](std::uint32_t fatSectors) {
        // The header lists the first 109 table sectors. Each DIFAT sector lists 127 more and uses
        // its last slot as a link. For example, 200 table sectors need 1 DIFAT sector.
        return fatSectors <= header::kDifatEntries
                   ? 0
                   : SectorsFor(fatSectors - header::kDifatEntries, kEntriesPerSector - 1);
    };
    std::uint32_t fatSectors = 1;
    // The table must also map its own sectors and the DIFAT's. With 200 data sectors, 1 sector
    // (128 entries) is short of 201, while 2 sectors (256 entries) cover 202.
    while (fatSectors * kEntriesPerSector < fatSectors + difatSectorsFor(fatSectors) + dataSectors)
        ++fatSectors;
    const std::uint32_t difatSectors = difatSectorsFor(fatSectors);

    std::vector<std::uint32_t> fat;
    // Table sectors sit at 0 to fatSectors-1 and DIFAT sectors right after them, which the header
    // fields below assume.
    for (std::uint32_t i = 0; i < fatSectors; ++i) fat.push_back(kFatSect);
    for (std::uint32_t i = 0; i < difatSectors; ++i) fat.push_back(kDifSect);
    // FatEntryOffset relies on the table sectors being contiguous from sector 0, so the entry for
    // sector n lies 512 + 4n bytes past the header, even across table sectors.
    image.fatSector = 0;
    image.firstDirectorySector = AddChain(fat, directorySectors);
    const std::uint32_t firstMiniFatSector = AddChain(fat, miniFatSectors);
    const std::uint32_t miniStreamStart = AddChain(fat, miniStreamSectors);
    std::vector<std::uint32_t> starts;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::string& content = streams[i].second;
        if (content.size() < kCutoff) {
            // A small stream's start is a mini sector number, while a large one's is a regular
            // sector.
            starts.push_back(miniStarts[i]);
        } else {
            starts.push_back(AddChain(fat, SectorsFor(content.size(), kSectorSize)));
            image.streamStart[streams[i].first] = starts.back();
        }
    }
    // The count is taken before padding. The rest of the last table sector is then marked free.
    const auto totalSectors = static_cast<std::uint32_t>(fat.size());
    fat.resize(fatSectors * kEntriesPerSector, kFreeSect);

    std::string& bytes = image.bytes;
    // One header sector plus every allocated sector.
    bytes.assign(kSectorSize * (1 + totalSectors), '\0');
    bytes.replace(header::kHeaderSignature, kSignature.size(), kSignature);
    Put16(bytes, header::kMinorVersion, header::kMinorVersionValue);
    Put16(bytes, header::kMajorVersion, header::kMajorVersion3);
    Put16(bytes, header::kByteOrder, header::kByteOrderLittleEndian);
    Put16(bytes, header::kSectorShift, header::kSectorShiftVersion3);
    Put16(bytes, header::kMiniSectorShift, header::kMiniSectorShiftValue);
    Put32(bytes, header::kNumberOfFatSectors, fatSectors);
    Put32(bytes, header::kFirstDirectorySectorLocation, image.firstDirectorySector);
    Put32(bytes, header::kMiniStreamCutoffSize, kCutoff);
    Put32(bytes, header::kFirstMiniFatSectorLocation, firstMiniFatSector);
    Put32(bytes, header::kNumberOfMiniFatSectors, miniFatSectors);
    // The DIFAT chain starts right after the table sectors, or is end of chain when the header's
    // 109 slots suffice.
    Put32(bytes, header::kFirstDifatSectorLocation, difatSectors == 0 ? kEndOfChain : fatSectors);
    Put32(bytes, header::kNumberOfDifatSectors, difatSectors);
    for (std::uint32_t i = 0; i < header::kDifatEntries; ++i)
        Put32(bytes, header::kDifat + kSectorNumberSize * i, i < fatSectors ? i : kFreeSect);
    for (std::uint32_t d = 0; d < difatSectors; ++d) {
        const std::uint64_t at = image.SectorOffset(fatSectors + d);
        for (std::uint32_t i = 0; i + 1 < kEntriesPerSector; ++i) {
            // DIFAT sector d lists table sectors from 109 + 127·d on.
            const std::uint32_t fatSector = header::kDifatEntries + d * (kEntriesPerSector - 1) + i;
            Put32(bytes, at + kSectorNumberSize * i, fatSector < fatSectors ? fatSector : kFreeSect);
        }
        // The last slot links to the next DIFAT sector, or ends the chain.
        Put32(bytes, at + kSectorNumberSize * (kEntriesPerSector - 1),
              d + 1 < difatSectors ? fatSectors + d + 1 : kEndOfChain);
    }

    for (std::size_t i = 0; i < fat.size(); ++i)
        image.PutU32(image.FatEntryOffset(static_cast<std::uint32_t>(i)), fat[i]);

    // Directory: the root, then each entry as the right sibling of the one
    // before (a valid, if unbalanced, tree).
    std::string directory = DirectoryEntry(
        "Root Entry", directory_entry::kRootStorageObject, kNoStream, entryCount > 1 ? 1 : kNoStream,
        miniStream.empty() ? kEndOfChain : miniStreamStart, static_cast<std::uint32_t>(miniStream.size()));
    for (std::uint32_t i = 1; i < entryCount; ++i) {
        // Entry i's right sibling is i + 1, and the last entry has none.
        const std::uint32_t right = i + 1 < entryCount ? i + 1 : kNoStream;
        if (i <= streams.size()) {
            const auto& [name, content] = streams[i - 1];
            directory += DirectoryEntry(name, directory_entry::kStreamObject, right, kNoStream, starts[i - 1],
                                        static_cast<std::uint32_t>(content.size()));
        } else {
            // Storages are written empty, with start 0 and size 0.
            directory += DirectoryEntry(storages[i - 1 - streams.size()], directory_entry::kStorageObject,
                                        right, kNoStream, 0, 0);
        }
    }
    bytes.replace(image.DirectoryEntryOffset(0), directory.size(), directory);
    // Whole mini table sectors are written, with entries past the used ones free.
    for (std::size_t i = 0; i < miniFatSectors * kEntriesPerSector; ++i) {
        Put32(bytes, image.SectorOffset(firstMiniFatSector) + kSectorNumberSize * i,
              i < miniFat.size() ? miniFat[i] : kFreeSect);
    }
    if (!miniStream.empty())
        bytes.replace(image.SectorOffset(miniStreamStart), miniStream.size(), miniStream);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::string& content = streams[i].second;
        // A large stream is copied in one piece, since its chain is consecutive sectors.
        if (content.size() >= kCutoff) bytes.replace(image.SectorOffset(starts[i]), content.size(), content);
    }
    return image;
}

std::string PropertySetStream(const std::vector<std::pair<std::uint32_t, std::string>>& properties) {
    // Layout: section size (patched below), property count, then an identifier and offset pair per
    // property. Offsets are relative to the section start, so with 2 properties the values start
    // at 8 + 16 = 24.
    std::string set = Le32(0) + Le32(static_cast<std::uint32_t>(properties.size()));
    const std::size_t valuesStart = 8 + 8 * properties.size();
    std::string values;
    for (const auto& [id, value] : properties) {
        set += Le32(id) + Le32(static_cast<std::uint32_t>(valuesStart + values.size()));
        values += value;
    }
    set += values;
    // The size field is filled in once the values are appended.
    Put32(set, 0, static_cast<std::uint32_t>(set.size()));
    constexpr std::uint16_t kWindows = 2;
    // Byte order 0xFFFE and version 0 come first. The system identifier follows, with OS version 0
    // in its low word and OS kind 2 in its high word. Then a zero class ID, one set, a zero format
    // identifier, and offset 48, the length of this header, where the section begins.
    return Le16(0xFFFE) + Le16(0) + Le16(0) + Le16(kWindows) + std::string(16, '\0') + Le32(1) +
           std::string(16, '\0') + Le32(48) + set;
}

std::string IntegerPropertyValue(std::int32_t value) {
    // Type 3, two padding bytes, then the 4-byte value.
    return Le16(3) + Le16(0) + Le32(static_cast<std::uint32_t>(value));  // VT_I4
}

std::string FileTimePropertyValue(std::uint64_t fileTime) {
    // Type 0x40 and padding, then the 8-byte time.
    return Le16(0x40) + Le16(0) + Le64(fileTime);  // VT_FILETIME
}

}  // namespace tallyquill::test_support
