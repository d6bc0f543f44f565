// A read-only reader of Compound File Binary containers (the OLE2 "structured
// storage" of Office 97-2003 files), over bytes already in memory.
//
// Hostile input is expected: every sector number, chain, count and size read
// from the file is checked against the file before it is used, every chain is
// followed at most once around (a loop is reported, not followed), and nothing
// larger than the file itself is ever allocated.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyquill {

class CompoundFile {
public:
    // Reads the header, the sector allocation tables and the directory.
    // Throws Error ("The file is damaged: ...") when they are broken.
    static CompoundFile Open(std::string_view bytes);

    // True when the root storage holds an entry (stream or storage) of this
    // name; names compare without regard to letter case, as the format does.
    bool Contains(std::u16string_view name) const;

    // The content of the stream of this name in the root storage, or nothing
    // when there is no such stream. Throws Error when its chain is broken.
    std::optional<std::string> ReadStream(std::u16string_view name) const;

    struct Entry {
        std::u16string name;
        bool isStream = false;
        std::uint32_t startSector = 0;
        std::uint64_t size = 0;
    };
    // The entries of the root storage, in directory-tree order.
    const std::vector<Entry>& RootEntries() const { return rootEntries_; }

private:
    explicit CompoundFile(std::string_view bytes) : bytes_(bytes) {}

    void ReadHeader();
    void ReadFat();
    void ReadDirectory();
    void ReadMiniFat();

    // The sectors of the chain starting at `start` in `table`, at most
    // `maxSectors` of them (the chain may go on; the caller needs no more).
    std::vector<std::uint32_t> Chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                     std::uint64_t maxSectors, std::string_view what) const;
    // The bytes of one sector; fewer than a full sector only for the last
    // sector of a truncated file.
    std::string_view Sector(std::uint32_t sector) const;
    std::string ReadFromSectors(std::uint32_t start, std::uint64_t size) const;
    std::string ReadFromMiniStream(std::uint32_t start, std::uint64_t size) const;
    const Entry* Find(std::u16string_view name) const;

    std::string_view bytes_;
    std::uint32_t majorVersion_ = 3;
    std::uint32_t sectorShift_ = 9;
    std::uint64_t sectorSize_ = 512;
    std::uint64_t sectorCount_ = 0;  // sectors present in the file after the header
    std::uint32_t fatSectorCount_ = 0;
    std::uint32_t firstDirectorySector_ = 0;
    std::uint32_t firstMiniFatSector_ = 0;
    std::uint32_t firstDifatSector_ = 0;

    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    std::vector<Entry> rootEntries_;
    std::uint32_t miniStreamStart_ = 0;
    std::uint64_t miniStreamSize_ = 0;
    mutable std::optional<std::string> miniStream_;
};

}  // namespace tallyquill
