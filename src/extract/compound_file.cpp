/*
 * Opens a compound file in a fixed order: header, allocation table, directory, then mini
 * allocation table. Each step relies on what the previous one stored. The header fixes sectorSize_
 * and sectorCount_, which every sector check uses. fat_ drives the chains of the directory, the
 * mini table and large streams, and the root entry locates the mini stream. Streams are handed out
 * as ByteSources. A large stream reads its sectors by range through its checked chain. A small
 * stream is copied out of the mini stream, which is read whole on first use and then kept.
 */
#include "extract/compound_file.h"

#include <algorithm>
#include <memory>

#include "extract/byte_view.h"
#include "extract/cfb_layout.h"
#include "extract/reader_errors.h"
#include "text/ascii.h"

namespace tallyquill {
namespace {

using namespace cfb;

// 1 << 6 gives 64-byte mini sectors; mini sector n starts at byte n * 64 of the mini stream.
constexpr std::uint64_t kMiniSectorSize = std::uint64_t{1} << header::kMiniSectorShiftValue;

// Example: 1000 bytes in 512-byte sectors gives 1 + 1 = 2 sectors; 1024 gives exactly 2.
std::uint64_t DivideRoundingUp(std::uint64_t value, std::uint64_t divisor) {
    return value / divisor + (value % divisor != 0 ? 1 : 0);
}

// Compares unit by unit after ascii::ToUpper on both sides; names of different lengths never
// match.
bool SameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return ascii::ToUpper(x) == ascii::ToUpper(y);
           });
}

// Always appends exactly `count` entries, even when `sector` is short at the end of a cut-short
// file; the missing ones read as kFreeSect, so each sector adds the same number of entries.
void AppendTableEntries(std::string_view sector, std::vector<std::uint32_t>& table, std::size_t count) {
    const ByteView view(sector);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t offset = i * kSectorNumberSize;
        table.push_back(view.Contains(offset, kSectorNumberSize) ? view.U32(offset) : kFreeSect);
    }
}

// The whole of a stream; a file that shrinks while it is read is cut short.
std::string ReadWhole(const ByteSource& stream) {
    std::string data;
    stream.AppendTo(data, 0, stream.Size());
    // CopyFromChain stops at the first short copy, so missing sectors arrive here as a short
    // result and are reported rather than returned with a gap.
    if (data.size() < stream.Size()) ThrowDamaged("the file is cut short");
    return data;
}

// Copies the bytes [offset, offset + length) of a stream stored in the
// sectors `chain` of `source`, each run of consecutive sectors at once; the
// number of bytes copied.
std::uint64_t CopyFromChain(const ByteSource& source, const std::vector<std::uint32_t>& chain,
                            std::uint64_t sectorSize, std::uint64_t offset, std::uint64_t length, char* to) {
    std::uint64_t done = 0;
    while (done < length) {
        // Chain position `index` holds stream bytes [index * sectorSize, (index + 1) *
        // sectorSize). Example: sectorSize 512 and position 1300 give index 2 and within 276, so
        // the first run is 236 bytes.
        const std::uint64_t index = (offset + done) / sectorSize;
        const std::uint64_t within = (offset + done) % sectorSize;
        std::uint64_t run = sectorSize - within;
        // Grows the run while the next chain entry is the next sector number, so adjacent sectors
        // go in one CopyTo; it stops once the run covers what is left.
        for (std::uint64_t next = index + 1;
             run < length - done && next < chain.size() && chain[next] == chain[next - 1] + 1; ++next)
            run += sectorSize;
        const std::uint64_t wanted = std::min(run, length - done);
        const std::uint64_t copied =
            source.CopyTo(to + done, (std::uint64_t{chain[index]} + 1) * sectorSize + within, wanted);
        done += copied;
        // A short copy means the file ended there; the bytes copied so far are returned so the
        // caller sees the shortfall.
        if (copied < wanted) break;
    }
    return done;
}

}  // namespace

// ReadHeader sets the sector size and count that Sectors checks against, and ReadDirectory and
// ReadMiniFat follow chains through fat_, so ReadFat must come before both.
CompoundFile CompoundFile::Open(const ByteSource& source) {
    CompoundFile file(source);
    file.ReadHeader();
    file.ReadFat();
    file.ReadDirectory();
    file.ReadMiniFat();
    return file;
}

void CompoundFile::ReadHeader() {
    std::string buffer;
    // Read returns fewer than 512 bytes for a file shorter than a header; the Contains check
    // reports that before any field is read.
    const ByteView bytes(source_.Read(0, header::kSize, buffer));
    if (!bytes.Contains(0, header::kSize)) ThrowDamaged("the file is too short for its compound-file header");
    header_.majorVersion = bytes.U16(header::kMajorVersion);
    header_.byteOrder = bytes.U16(header::kByteOrder);
    header_.sectorShift = bytes.U16(header::kSectorShift);
    header_.miniSectorShift = bytes.U16(header::kMiniSectorShift);
    header_.numberOfFatSectors = bytes.U32(header::kNumberOfFatSectors);
    header_.firstDirectorySectorLocation = bytes.U32(header::kFirstDirectorySectorLocation);
    header_.firstMiniFatSectorLocation = bytes.U32(header::kFirstMiniFatSectorLocation);
    header_.firstDifatSectorLocation = bytes.U32(header::kFirstDifatSectorLocation);

    if (header_.byteOrder != header::kByteOrderLittleEndian)
        ThrowDamaged("the compound-file header is not valid");
    // Only shifts 9 and 12 pass, so sectorSize_ is 512 or 4096 and dividing it by 4 or by the
    // 128-byte entry size always comes out whole.
    if (header_.sectorShift != header::kSectorShiftVersion3 &&
        header_.sectorShift != header::kSectorShiftVersion4)
        ThrowDamaged("the compound file has an unknown sector size");
    if (header_.miniSectorShift != header::kMiniSectorShiftValue)
        ThrowDamaged("the compound file has an unknown mini sector size");
    sectorSize_ = std::uint64_t{1} << header_.sectorShift;
    // The header takes the whole first sector; the last sector of a file
    // may be cut short.
    const std::uint64_t size = source_.Size();
    // Example: a 2000-byte file with 512-byte sectors has 1488 bytes after the header, so 3
    // sectors, the last only 464 bytes; a file no longer than one sector has none.
    sectorCount_ = size <= sectorSize_ ? 0 : DivideRoundingUp(size - sectorSize_, sectorSize_);
}

std::string_view CompoundFile::Sectors(std::uint32_t first, std::uint64_t count, std::string& buffer) const {
    // Written as count > sectorCount_ - first so that no sum can overflow.
    if (first >= sectorCount_ || count > sectorCount_ - first)
        ThrowDamaged("a sector number points outside the file");
    const std::uint64_t offset = (std::uint64_t{first} + 1) * sectorSize_;
    return source_.Read(offset, count * sectorSize_, buffer);
}

template <typename Visit>
void CompoundFile::ForEachRun(const std::vector<std::uint32_t>& sectors, Visit&& visit) {
    // Example: sectors 5, 6, 7, 10 give visit(5, 3) and then visit(10, 1).
    for (std::size_t start = 0; start < sectors.size();) {
        std::size_t end = start + 1;
        while (end < sectors.size() && sectors[end] == sectors[end - 1] + 1) ++end;
        visit(sectors[start], std::uint64_t{end - start});
        start = end;
    }
}

void CompoundFile::ReadFat() {
    const std::uint32_t fatSectorCount = header_.numberOfFatSectors;
    // Each table sector must be a sector of the file, so a larger count is rejected before it can
    // size the reserve below.
    if (fatSectorCount > sectorCount_) ThrowDamaged("the sector allocation table is larger than the file");

    // The locations of the allocation table's own sectors: the first 109 in
    // the header, the rest in a chain of extension sectors, each ending with
    // the number of the next.
    std::string headerBuffer;
    const ByteView headerBytes(source_.Read(0, header::kSize, headerBuffer));
    std::vector<std::uint32_t> fatSectors;
    fatSectors.reserve(fatSectorCount);
    // The header holds at most 109 locations; only as many as the count asks for are taken.
    for (std::uint32_t i = 0; i < header::kDifatEntries && fatSectors.size() < fatSectorCount; ++i) {
        fatSectors.push_back(headerBytes.U32(header::kDifat + kSectorNumberSize * i));
    }
    // Each extension sector holds sectorSize / 4 - 1 locations, with the next sector's number in
    // the last slot: 127 locations and the link at byte 508 in a 512-byte sector.
    const std::uint64_t entriesPerDifatSector = sectorSize_ / kSectorNumberSize - 1;
    const std::uint64_t nextDifatSector = kSectorNumberSize * entriesPerDifatSector;
    std::vector<bool> visited(sectorCount_, false);
    std::uint32_t difatSector = header_.firstDifatSectorLocation;
    std::string buffer;
    while (fatSectors.size() < fatSectorCount) {
        // A kEndOfChain link, or any number past the file, that comes before enough locations are
        // collected ends here.
        if (difatSector >= sectorCount_) ThrowDamaged("the sector allocation table is incomplete");
        if (visited[difatSector]) ThrowDamaged("the sector allocation table runs in a loop");
        visited[difatSector] = true;
        const ByteView sector(Sectors(difatSector, 1, buffer));
        for (std::uint64_t i = 0; i < entriesPerDifatSector && fatSectors.size() < fatSectorCount; ++i) {
            const std::uint64_t offset = kSectorNumberSize * i;
            fatSectors.push_back(sector.Contains(offset, kSectorNumberSize) ? sector.U32(offset) : kFreeSect);
        }
        // In a short extension sector the missing entries become kFreeSect and the link becomes
        // kEndOfChain, which the loop check reports if more locations are still needed.
        difatSector =
            sector.Contains(nextDifatSector, kSectorNumberSize) ? sector.U32(nextDifatSector) : kEndOfChain;
    }

    // The locations taken from the header were not checked as they were read, so all of them are
    // checked here before any is read.
    for (const std::uint32_t fatSector : fatSectors) {
        if (fatSector >= sectorCount_) ThrowDamaged("the sector allocation table points outside the file");
    }
    ReadTable(fatSectors, fat_);
}

void CompoundFile::ReadTable(const std::vector<std::uint32_t>& sectors,
                             std::vector<std::uint32_t>& table) const {
    // Each table sector yields sectorSize / 4 entries: 128 for 512-byte sectors, 1024 for
    // 4096-byte ones.
    const std::size_t entriesPerSector = sectorSize_ / kSectorNumberSize;
    table.reserve(sectors.size() * entriesPerSector);
    std::string buffer;
    ForEachRun(sectors, [&](std::uint32_t first, std::uint64_t count) {
        const std::string_view run = Sectors(first, count, buffer);
        for (std::uint64_t i = 0; i < count; ++i) {
            // Clamping keeps substr from throwing when a cut-short run ends before sector i; that
            // sector then adds only kFreeSect entries.
            const std::uint64_t offset = std::min<std::uint64_t>(i * sectorSize_, run.size());
            AppendTableEntries(run.substr(offset, sectorSize_), table, entriesPerSector);
        }
    });
}

std::vector<std::uint32_t> CompoundFile::Chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                               std::uint64_t maxSectors, std::string_view what) const {
    std::vector<std::uint32_t> chain;
    std::vector<bool> visited(table.size(), false);
    std::uint32_t sector = start;
    // Stops after maxSectors even when the chain goes on, so a stream's chain is followed only as
    // far as its size needs. An early kEndOfChain yields a shorter chain, which the caller
    // compares with what it needs.
    while (chain.size() < maxSectors && sector != kEndOfChain) {
        if (sector >= table.size()) ThrowDamaged(std::string(what) + " points outside the file");
        // `visited` is sized to the table, so each sector appears at most once and no chain is
        // longer than the table.
        if (visited[sector]) ThrowDamaged(std::string(what) + " runs in a loop");
        visited[sector] = true;
        chain.push_back(sector);
        sector = table[sector];
    }
    return chain;
}

CompoundFile::DirectoryEntryFields CompoundFile::DirectoryEntry(std::uint64_t index) const {
    const std::uint64_t entriesPerSector = sectorSize_ / directory_entry::kSize;
    // Example: 512-byte sectors hold 4 entries, so entry 9 is in directory sector 2 at byte 1 *
    // 128.
    const std::uint64_t sectorIndex = index / entriesPerSector;
    // The initial all-ones cache index matches no real sector, so the first call always reads.
    if (sectorIndex != cachedDirectorySector_) {
        std::string buffer;
        directorySector_.assign(Sectors(directorySectors_[sectorIndex], 1, buffer));
        cachedDirectorySector_ = sectorIndex;
    }
    const ByteView sector(directorySector_);
    const std::uint64_t offset = index % entriesPerSector * directory_entry::kSize;
    // The last sector of a cut-short file may not hold the whole entry.
    if (!sector.Contains(offset, directory_entry::kSize)) ThrowDamaged("the directory is cut short");
    const ByteView entry = sector.Sub(offset, directory_entry::kSize);

    DirectoryEntryFields fields;
    // The length counts bytes, NUL included, and is capped at the 64-byte field. A length of 0 or
    // 1 yields an empty name, an odd length drops its last byte, and a NUL ends the name early.
    const std::uint64_t nameBytes =
        std::min(std::uint64_t{entry.U16(directory_entry::kDirectoryEntryNameLength)},
                 directory_entry::kNameFieldSize);
    for (std::uint64_t i = 0; i + 1 < nameBytes; i += 2) {
        const char16_t c = entry.U16(directory_entry::kDirectoryEntryName + i);
        if (c == 0) break;
        fields.name.push_back(c);
    }
    fields.objectType = entry.U8(directory_entry::kObjectType);
    fields.leftSiblingId = entry.U32(directory_entry::kLeftSiblingId);
    fields.rightSiblingId = entry.U32(directory_entry::kRightSiblingId);
    fields.childId = entry.U32(directory_entry::kChildId);
    fields.startingSectorLocation = entry.U32(directory_entry::kStartingSectorLocation);
    // A version 3 file uses only the low u32 of the size field, so only that half is read for it.
    fields.streamSize = header_.majorVersion == header::kMajorVersion3
                            ? entry.U32(directory_entry::kStreamSize)
                            : entry.U64(directory_entry::kStreamSize);
    return fields;
}

void CompoundFile::ReadDirectory() {
    directorySectors_ =
        Chain(header_.firstDirectorySectorLocation, fat_, fat_.size(), "the directory's sector chain");
    // Example: 3 directory sectors of 512 bytes give 12 entries, unused ones included.
    directoryEntryCount_ = directorySectors_.size() * (sectorSize_ / directory_entry::kSize);
    if (directoryEntryCount_ == 0) ThrowDamaged("the compound file has no directory");
    // Entry 0 must be the root; its starting sector and size describe the mini stream, not a
    // stream of its own.
    const DirectoryEntryFields root = DirectoryEntry(0);
    if (root.objectType != directory_entry::kRootStorageObject)
        ThrowDamaged("the compound file has no root entry");
    miniStreamStart_ = root.startingSectorLocation;
    miniStreamSize_ = root.streamSize;
    root_ = ReadStorage(root.childId);
}

CompoundFile::Storage CompoundFile::ReadStorage(std::uint32_t top) const {
    // The entries of a storage form a binary tree (left and right siblings);
    // walk it in order, each entry at most once.
    Storage storage;
    std::vector<bool> visited(directoryEntryCount_, false);
    std::vector<std::uint32_t> pending;
    std::uint32_t current = top;
    // An in-order walk with an explicit stack in `pending`, so a deep or one-sided tree cannot
    // exhaust the call stack.
    while (current != kNoStream || !pending.empty()) {
        while (current != kNoStream) {
            // Entry 0 is the root and cannot be a sibling, so a link to it is treated as pointing
            // outside.
            if (current >= directoryEntryCount_ || current == 0)
                ThrowDamaged("the directory points outside itself");
            // One `visited` serves both sibling directions, so each entry is read at most once and
            // the walk is bounded by the directory's size.
            if (visited[current]) ThrowDamaged("the directory runs in a loop");
            visited[current] = true;
            pending.push_back(current);
            current = DirectoryEntry(current).leftSiblingId;
        }
        const std::uint32_t index = pending.back();
        pending.pop_back();
        DirectoryEntryFields entry = DirectoryEntry(index);
        // Entries of other types are left out of the storage, but their right siblings are still
        // followed.
        if (entry.objectType == directory_entry::kStorageObject ||
            entry.objectType == directory_entry::kStreamObject) {
            storage.push_back({std::move(entry.name), entry.objectType == directory_entry::kStreamObject,
                               entry.childId, entry.startingSectorLocation, entry.streamSize});
        }
        current = entry.rightSiblingId;
    }
    return storage;
}

std::optional<CompoundFile::Storage> CompoundFile::OpenStorage(const Storage& parent,
                                                               std::u16string_view name) const {
    const Entry* entry = Find(parent, name);
    // A stream of that name gives nothing too, as no entry does.
    if (entry == nullptr || entry->isStream) return std::nullopt;
    return ReadStorage(entry->child);
}

void CompoundFile::ReadMiniFat() {
    // A start of kEndOfChain gives an empty chain and so an empty miniFat_.
    const std::vector<std::uint32_t> sectors = Chain(header_.firstMiniFatSectorLocation, fat_, fat_.size(),
                                                     "the mini allocation table's sector chain");
    ReadTable(sectors, miniFat_);
}

const CompoundFile::Entry* CompoundFile::Find(const Storage& storage, std::u16string_view name) {
    // The first match in directory-tree order wins, so of two names that differ only in case the
    // earlier is returned.
    for (const Entry& entry : storage) {
        if (SameName(entry.name, name)) return &entry;
    }
    return nullptr;
}

std::optional<std::string> CompoundFile::ReadStream(const Storage& storage, std::u16string_view name) const {
    const std::optional<ByteSource> stream = OpenStream(storage, name);
    if (!stream) return std::nullopt;
    return ReadWhole(*stream);
}

std::optional<ByteSource> CompoundFile::OpenStream(const Storage& storage, std::u16string_view name) const {
    const Entry* entry = Find(storage, name);
    if (entry == nullptr || !entry->isStream) return std::nullopt;
    // Checked before any chain walk or allocation, so a size from the directory cannot reserve
    // more than the file holds.
    if (entry->size > source_.Size()) ThrowDamaged("a stream is larger than the whole file");
    // Streams of 4096 bytes or more are stored in regular sectors; shorter ones are in the mini
    // stream and are copied out now, into a string the reader shares and keeps alive.
    if (entry->size >= header::kMiniStreamCutoffSizeValue)
        return SectorStream(entry->startSector, entry->size);
    auto bytes = std::make_shared<const std::string>(ReadFromMiniStream(entry->startSector, entry->size));
    return ByteSource::OfReader(bytes->size(), [bytes](std::uint64_t offset, std::uint64_t length, char* to) {
        // By the RangeReader contract the range lies inside the data, so the copy stays within the
        // string.
        std::copy_n(bytes->data() + offset, length, to);
        return length;
    });
}

ByteSource CompoundFile::SectorStream(std::uint32_t start, std::uint64_t size) const {
    // Example: 5000 bytes in 512-byte sectors need 10 sectors.
    const std::uint64_t needed = DivideRoundingUp(size, sectorSize_);
    auto chain = std::make_shared<const std::vector<std::uint32_t>>(
        Chain(start, fat_, needed, "a stream's sector chain"));
    if (chain->size() < needed) ThrowDamaged("a stream is shorter than the directory says");
    for (const std::uint32_t sector : *chain) {
        if (sector >= sectorCount_) ThrowDamaged("a sector number points outside the file");
    }
    // Only the last sector of the file may be cut short, and then only the
    // bytes of the stream that it holds must be there.
    for (std::uint64_t i = 0; i < chain->size(); ++i) {
        // Sector i must hold a full sector of stream bytes, except the last, which holds size - i
        // * sectorSize. Example: size 5000 leaves 392 bytes in sector 9, and only those must be in
        // the file.
        const std::uint64_t end =
            ((*chain)[i] + std::uint64_t{1}) * sectorSize_ + std::min(sectorSize_, size - i * sectorSize_);
        if (end > source_.Size()) ThrowDamaged("the file is cut short");
    }
    // The reader captures a copy of source_ and shares the chain, so it does not refer to this
    // CompoundFile; the bytes or descriptor behind source_ must still remain.
    return ByteSource::OfReader(size, [source = source_, chain, sectorSize = sectorSize_](
                                          std::uint64_t offset, std::uint64_t length, char* to) {
        return CopyFromChain(source, *chain, sectorSize, offset, length, to);
    });
}

std::string CompoundFile::ReadFromMiniStream(std::uint32_t start, std::uint64_t size) const {
    // The mini stream is read whole on the first small stream and kept for later ones; it is
    // mutable so a const reader can fill it.
    if (!miniStream_) {
        if (miniStreamSize_ > source_.Size()) ThrowDamaged("the mini stream is larger than the whole file");
        miniStream_ = ReadWhole(SectorStream(miniStreamStart_, miniStreamSize_));
    }
    const std::uint64_t needed = DivideRoundingUp(size, kMiniSectorSize);
    // This chain runs through miniFat_ and numbers 64-byte mini sectors within the mini stream,
    // not sectors of the file.
    const std::vector<std::uint32_t> chain = Chain(start, miniFat_, needed, "a small stream's chain");
    if (chain.size() < needed) ThrowDamaged("a small stream is shorter than the directory says");
    std::string data;
    data.reserve(size);
    for (const std::uint32_t miniSector : chain) {
        const std::uint64_t offset = std::uint64_t{miniSector} * kMiniSectorSize;
        // Each mini sector gives 64 bytes except the last, which gives what remains: a 150-byte
        // stream takes 64, 64 and 22.
        const std::uint64_t length = std::min<std::uint64_t>(kMiniSectorSize, size - data.size());
        // Mini sector numbers are bounded only by miniFat_'s length, so each range is checked
        // against the mini stream actually read.
        if (!ByteView(*miniStream_).Contains(offset, length))
            ThrowDamaged("a small stream points outside the mini stream");
        data.append(*miniStream_, offset, length);
    }
    return data;
}

}  // namespace tallyquill
