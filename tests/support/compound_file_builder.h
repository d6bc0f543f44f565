// Builds small compound files (512-byte sectors) in memory, so that tests can
// state the exact streams, and damage exactly one structure, of a binary
// Office file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tallyquill::test_support {

struct CompoundFileImage {
    std::string bytes;
    // Where things are, for tests that damage them. Sectors count from 0,
    // the sector after the header.
    std::uint32_t fatSector = 0;
    std::uint32_t firstDirectorySector = 0;
    std::map<std::string, std::uint32_t> streamStart;  // first (mini) sector of each stream

    // Offsets in `bytes` of a sector, of the allocation table's entry for a
    // sector and of a directory entry (the root is entry 0, then the streams
    // and storages in the order given). Field offsets within the header and
    // within a directory entry are named in extract/cfb_layout.h.
    std::uint64_t SectorOffset(std::uint32_t sector) const;
    std::uint64_t FatEntryOffset(std::uint32_t sector) const {
        return SectorOffset(fatSector) + 4ull * sector;
    }
    std::uint64_t DirectoryEntryOffset(std::uint32_t index) const;
    void PutU32(std::uint64_t offset, std::uint32_t value);
};

// A compound file whose root storage holds `streams` (ASCII name, content) in
// this order, and `storages` (empty storages) after them. Streams shorter than
// 4096 bytes go to the mini stream, as the format requires.
CompoundFileImage BuildCompoundFile(const std::vector<std::pair<std::string, std::string>>& streams,
                                    const std::vector<std::string>& storages = {});

// A property set stream ([MS-OLEPS]) holding one property per entry of
// `properties`: its identifier and its TypedPropertyValue. The stream says
// it was written on Windows.
std::string PropertySetStream(const std::vector<std::pair<std::uint32_t, std::string>>& properties);

// A TypedPropertyValue of type VT_I4.
std::string IntegerPropertyValue(std::int32_t value);
// A TypedPropertyValue of type VT_FILETIME.
std::string FileTimePropertyValue(std::uint64_t fileTime);

}  // namespace tallyquill::test_support
