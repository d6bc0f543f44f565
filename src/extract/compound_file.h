// A read-only reader of Compound File Binary containers (the OLE2 "structured
// storage" of Office 97-2003 files), over bytes in memory or in a file. Only
// the header, the allocation tables, the directory and the streams (or the
// ranges of streams) asked for are read; a file is never held whole.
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

#include "extract/byte_source.h"
#include "extract/byte_view.h"

namespace tallyquill {

class CompoundFile {
public:
    // Reads the header, the sector allocation tables and the directory.
    // Throws Error ("The file is damaged: ...") when they are broken.
    static CompoundFile Open(const ByteSource& source);
    // `bytes` must outlive the compound file.
    static CompoundFile Open(std::string_view bytes) { return Open(ByteSource::OfMemory(bytes)); }

    struct Entry {
        std::u16string name;
        bool isStream = false;    // otherwise a storage
        std::uint32_t child = 0;  // a storage's tree of entries
        std::uint32_t startSector = 0;
        std::uint64_t size = 0;
    };
    // The entries of one storage, in directory-tree order.
    using Storage = std::vector<Entry>;

    const Storage& Root() const { return root_; }
    // The entries of a storage of `parent`, or nothing when there is no
    // storage of this name. Names compare without regard to letter case, as
    // the format does.
    std::optional<Storage> OpenStorage(const Storage& parent, std::u16string_view name) const;
    // True when the root storage holds a stream or storage of this name.
    bool Contains(std::u16string_view name) const { return Find(root_, name) != nullptr; }

    // The content of the stream of this name in `storage`, or nothing when
    // there is no such stream. Throws Error when its chain is broken.
    std::optional<std::string> ReadStream(const Storage& storage, std::u16string_view name) const;
    // The same stream as a source of its bytes read by range: only the
    // sectors that hold a range are read, when it is read (a stream in the
    // mini stream, at most 4 KiB, is read at once). Its chain is followed
    // and checked against the file here. The source reads through the
    // compound file's source, which must outlive it.
    std::optional<ByteSource> OpenStream(const Storage& storage, std::u16string_view name) const;

private:
    // The fields of the header that the reader uses ([MS-CFB] 2.2).
    struct Header {
        std::uint16_t majorVersion = 0;
        std::uint16_t byteOrder = 0;
        std::uint16_t sectorShift = 0;
        std::uint16_t miniSectorShift = 0;
        std::uint32_t numberOfFatSectors = 0;
        std::uint32_t firstDirectorySectorLocation = 0;
        std::uint32_t firstMiniFatSectorLocation = 0;
        std::uint32_t firstDifatSectorLocation = 0;
    };
    // The fields of a directory entry that the reader uses ([MS-CFB] 2.6.1).
    struct DirectoryEntryFields {
        std::u16string name;
        std::uint8_t objectType = 0;
        std::uint32_t leftSiblingId = 0;
        std::uint32_t rightSiblingId = 0;
        std::uint32_t childId = 0;
        std::uint32_t startingSectorLocation = 0;
        std::uint64_t streamSize = 0;
    };

    explicit CompoundFile(const ByteSource& source) : source_(source) {}

    void ReadHeader();
    void ReadFat();
    void ReadDirectory();
    void ReadMiniFat();
    // Appends the entries of the table held in `sectors` to `table`.
    void ReadTable(const std::vector<std::uint32_t>& sectors, std::vector<std::uint32_t>& table) const;

    // The sectors of the chain starting at `start` in `table`, at most
    // `maxSectors` of them (the chain may go on; the caller needs no more).
    std::vector<std::uint32_t> Chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                     std::uint64_t maxSectors, std::string_view what) const;
    // The bytes of `count` sectors from `first` on, read at once (kept in
    // `buffer` when read from a file); fewer than full sectors only at the
    // end of a truncated file. Throws when one of them is outside the file.
    std::string_view Sectors(std::uint32_t first, std::uint64_t count, std::string& buffer) const;
    // Calls visit(first, count) for each run of consecutive sector numbers
    // of `sectors`, so that each run is read at once.
    template <typename Visit>
    static void ForEachRun(const std::vector<std::uint32_t>& sectors, Visit&& visit);
    // A stream of `size` bytes stored in sectors from `start` on.
    ByteSource SectorStream(std::uint32_t start, std::uint64_t size) const;
    std::string ReadFromMiniStream(std::uint32_t start, std::uint64_t size) const;
    static const Entry* Find(const Storage& storage, std::u16string_view name);
    // The entries of the tree whose top entry is `top`.
    Storage ReadStorage(std::uint32_t top) const;
    DirectoryEntryFields DirectoryEntry(std::uint64_t index) const;

    ByteSource source_;
    Header header_;
    std::uint64_t sectorSize_ = 512;
    std::uint64_t sectorCount_ = 0;  // sectors present in the file after the header

    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    std::vector<std::uint32_t> directorySectors_;
    std::uint64_t directoryEntryCount_ = 0;
    // The directory sector read last: a storage's entries are looked up one
    // by one, mostly within one sector.
    mutable std::uint64_t cachedDirectorySector_ = ~std::uint64_t{0};
    mutable std::string directorySector_;
    Storage root_;
    std::uint32_t miniStreamStart_ = 0;
    std::uint64_t miniStreamSize_ = 0;
    mutable std::optional<std::string> miniStream_;
};

}  // namespace tallyquill
