// A read-only view of a zip package whose reads are bounded: the directory is
// checked against the file before it is used, every entry is inflated with a
// size cap and its CRC-32 checked, and the total inflated by one archive is
// capped as well, so a zip bomb costs an error instead of memory.
//
// Only the directory and the parts asked for are read from the file, each
// part once, straight into a buffer of its declared size (libdeflate), so
// pictures and media in a package cost nothing. A file so small that the
// search for its directory reads all of it is read once, and kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extract/byte_source.h"

struct libdeflate_decompressor;

namespace tallyquill {

class ZipArchive {
public:
    static ZipArchive OpenFile(const std::filesystem::path& path);
    // Reads through `source`, which must outlive the archive.
    static ZipArchive Open(const ByteSource& source);
    // `bytes` must outlive the archive.
    static ZipArchive OpenMemory(std::string_view bytes);

    ZipArchive(ZipArchive&& other) noexcept;
    ZipArchive& operator=(ZipArchive&&) = delete;
    ZipArchive(const ZipArchive&) = delete;
    ~ZipArchive();

    // Part names compare case-insensitively (as package part names do) and
    // without a leading "/".
    bool Contains(std::string_view partName) const;
    // The inflated bytes of a part; nullopt when the package has no such part.
    // Throws when the part is damaged, encrypted or larger than the caps.
    std::optional<std::string> Read(std::string_view partName);

    // What the central directory says about one entry.
    struct Entry {
        std::uint64_t localHeaderOffset = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t uncompressedSize = 0;
        std::uint32_t crc32 = 0;
        std::uint16_t method = 0;
        std::uint16_t flags = 0;
    };

private:
    ZipArchive(const ByteSource& source, int ownedDescriptor);
    void ReadDirectory();
    // The compressed bytes of `entry`, after its local header.
    std::string_view CompressedData(const Entry& entry);
    std::string Inflate(const Entry& entry, std::string_view compressed);

    ByteSource source_;
    std::unique_ptr<const std::string> heldFile_;  // a small file read whole, which source_ then reads
    int ownedDescriptor_ = -1;                     // closed with the archive when OpenFile opened it
    std::vector<Entry> entries_;
    // The entries by name: a table of open addressing over the names, so
    // that a package of many parts costs no allocation per part.
    std::string_view NameOf(std::size_t entry) const;
    std::optional<std::size_t> Find(std::string_view normalisedName) const;
    void IndexNames();
    std::vector<char> names_;                   // every entry's normalised name, one after the other
    std::vector<std::size_t> nameEnds_;         // where each entry's name ends in names_
    std::vector<std::uint32_t> slots_;          // an entry's index + 1, or 0 for a free slot
    std::vector<char> shadowed_;                // 1 for an entry whose name an earlier entry has
    mutable std::size_t lastFound_ = SIZE_MAX;  // the entry Find gave last
    std::string lookupName_;                    // the name Read looks up, reused
    std::string readBuffer_;                    // the last compressed part read from a file, reused
    struct FreeDecompressor {
        void operator()(libdeflate_decompressor* decompressor) const;
    };
    std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor_;
    std::uint64_t inflatedSoFar_ = 0;
};

// Normalises a part name for lookup: no leading "/", ASCII lower case.
std::string NormalisePartName(std::string_view partName);

}  // namespace tallyquill
