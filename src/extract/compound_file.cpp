#include "extract/compound_file.h"

#include <algorithm>

#include "extract/byte_view.h"
#include "extract/reader_errors.h"

namespace tallyquill {
namespace {

constexpr std::uint64_t kHeaderSize = 512;
constexpr std::uint32_t kHeaderDifatEntries = 109;
constexpr std::uint32_t kMiniSectorShift = 6;
constexpr std::uint64_t kMiniSectorSize = 1u << kMiniSectorShift;
// The format fixes the size below which a stream lives in the mini stream.
constexpr std::uint64_t kMiniStreamCutoff = 4096;
constexpr std::uint64_t kDirectoryEntrySize = 128;

// Special sector numbers.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

// Directory entry object types.
constexpr std::uint8_t kStorageObject = 1;
constexpr std::uint8_t kStreamObject = 2;
constexpr std::uint8_t kRootStorageObject = 5;

std::uint64_t DivideRoundingUp(std::uint64_t value, std::uint64_t divisor) {
    return value / divisor + (value % divisor != 0 ? 1 : 0);
}

char16_t FoldCase(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return FoldCase(x) == FoldCase(y);
           });
}

void AppendTableEntries(std::string_view sector, std::vector<std::uint32_t>& table, std::size_t count) {
    const ByteView view(sector);
    for (std::size_t i = 0; i < count; ++i) {
        table.push_back(view.Contains(i * 4, 4) ? view.U32(i * 4) : kFreeSector);
    }
}

}  // namespace

CompoundFile CompoundFile::Open(std::string_view bytes) {
    CompoundFile file(bytes);
    file.ReadHeader();
    file.ReadFat();
    file.ReadDirectory();
    file.ReadMiniFat();
    return file;
}

void CompoundFile::ReadHeader() {
    const ByteView header(bytes_);
    if (!header.Contains(0, kHeaderSize)) ThrowDamaged("the file is too short for its compound-file header");
    if (header.U16(28) != 0xFFFE) ThrowDamaged("the compound-file header is not valid");
    majorVersion_ = header.U16(26);
    sectorShift_ = header.U16(30);
    if (sectorShift_ != 9 && sectorShift_ != 12) ThrowDamaged("the compound file has an unknown sector size");
    if (header.U16(32) != kMiniSectorShift) ThrowDamaged("the compound file has an unknown mini sector size");
    sectorSize_ = std::uint64_t{1} << sectorShift_;
    // The header takes the whole first sector; the last sector of a file
    // may be cut short.
    sectorCount_ =
        bytes_.size() <= sectorSize_ ? 0 : DivideRoundingUp(bytes_.size() - sectorSize_, sectorSize_);
    fatSectorCount_ = header.U32(44);
    firstDirectorySector_ = header.U32(48);
    firstMiniFatSector_ = header.U32(60);
    firstDifatSector_ = header.U32(68);
}

std::string_view CompoundFile::Sector(std::uint32_t sector) const {
    if (sector >= sectorCount_) ThrowDamaged("a sector number points outside the file");
    const std::uint64_t offset = (std::uint64_t{sector} + 1) * sectorSize_;
    return bytes_.substr(offset, std::min<std::uint64_t>(sectorSize_, bytes_.size() - offset));
}

void CompoundFile::ReadFat() {
    if (fatSectorCount_ > sectorCount_) ThrowDamaged("the sector allocation table is larger than the file");

    // The locations of the allocation table's own sectors: the first 109 in
    // the header, the rest in a chain of extension sectors.
    const ByteView header(bytes_);
    std::vector<std::uint32_t> fatSectors;
    fatSectors.reserve(fatSectorCount_);
    for (std::uint32_t i = 0; i < kHeaderDifatEntries && fatSectors.size() < fatSectorCount_; ++i) {
        fatSectors.push_back(header.U32(76 + 4 * i));
    }
    const std::uint64_t entriesPerDifatSector = sectorSize_ / 4 - 1;
    std::vector<bool> visited(sectorCount_, false);
    std::uint32_t difatSector = firstDifatSector_;
    while (fatSectors.size() < fatSectorCount_) {
        if (difatSector >= sectorCount_) ThrowDamaged("the sector allocation table is incomplete");
        if (visited[difatSector]) ThrowDamaged("the sector allocation table runs in a loop");
        visited[difatSector] = true;
        const ByteView sector(Sector(difatSector));
        for (std::uint64_t i = 0; i < entriesPerDifatSector && fatSectors.size() < fatSectorCount_; ++i) {
            fatSectors.push_back(sector.Contains(4 * i, 4) ? sector.U32(4 * i) : kFreeSector);
        }
        difatSector = sector.Contains(4 * entriesPerDifatSector, 4) ? sector.U32(4 * entriesPerDifatSector)
                                                                    : kEndOfChain;
    }

    const std::size_t entriesPerSector = sectorSize_ / 4;
    fat_.reserve(fatSectors.size() * entriesPerSector);
    for (const std::uint32_t fatSector : fatSectors) {
        if (fatSector >= sectorCount_) ThrowDamaged("the sector allocation table points outside the file");
        AppendTableEntries(Sector(fatSector), fat_, entriesPerSector);
    }
}

std::vector<std::uint32_t> CompoundFile::Chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                               std::uint64_t maxSectors, std::string_view what) const {
    std::vector<std::uint32_t> chain;
    std::vector<bool> visited(table.size(), false);
    std::uint32_t sector = start;
    while (chain.size() < maxSectors && sector != kEndOfChain) {
        if (sector >= table.size()) ThrowDamaged(std::string(what) + " points outside the file");
        if (visited[sector]) ThrowDamaged(std::string(what) + " runs in a loop");
        visited[sector] = true;
        chain.push_back(sector);
        sector = table[sector];
    }
    return chain;
}

ByteView CompoundFile::DirectoryEntry(std::uint64_t index) const {
    const std::uint64_t entriesPerSector = sectorSize_ / kDirectoryEntrySize;
    const ByteView sector(Sector(directorySectors_[index / entriesPerSector]));
    const std::uint64_t offset = index % entriesPerSector * kDirectoryEntrySize;
    if (!sector.Contains(offset, kDirectoryEntrySize)) ThrowDamaged("the directory is cut short");
    return sector.Sub(offset, kDirectoryEntrySize);
}

void CompoundFile::ReadDirectory() {
    directorySectors_ = Chain(firstDirectorySector_, fat_, fat_.size(), "the directory's sector chain");
    directoryEntryCount_ = directorySectors_.size() * (sectorSize_ / kDirectoryEntrySize);
    if (directoryEntryCount_ == 0) ThrowDamaged("the compound file has no directory");
    const ByteView root = DirectoryEntry(0);
    if (root.U8(66) != kRootStorageObject) ThrowDamaged("the compound file has no root entry");
    miniStreamStart_ = root.U32(116);
    miniStreamSize_ = majorVersion_ == 3 ? root.U32(120) : root.U64(120);
    root_ = ReadStorage(root.U32(76));
}

CompoundFile::Storage CompoundFile::ReadStorage(std::uint32_t top) const {
    // The entries of a storage form a binary tree (left and right siblings);
    // walk it in order, each entry at most once.
    Storage storage;
    std::vector<bool> visited(directoryEntryCount_, false);
    std::vector<std::uint32_t> pending;
    std::uint32_t current = top;
    while (current != kNoStream || !pending.empty()) {
        while (current != kNoStream) {
            if (current >= directoryEntryCount_ || current == 0)
                ThrowDamaged("the directory points outside itself");
            if (visited[current]) ThrowDamaged("the directory runs in a loop");
            visited[current] = true;
            pending.push_back(current);
            current = DirectoryEntry(current).U32(68);  // left sibling
        }
        const std::uint32_t index = pending.back();
        pending.pop_back();
        const ByteView entry = DirectoryEntry(index);
        const std::uint8_t type = entry.U8(66);
        if (type == kStorageObject || type == kStreamObject) {
            Entry& found = storage.emplace_back();
            const std::uint64_t nameBytes = std::min<std::uint64_t>(entry.U16(64), 64);
            for (std::uint64_t i = 0; i + 1 < nameBytes; i += 2) {
                const char16_t c = entry.U16(i);
                if (c == 0) break;
                found.name.push_back(c);
            }
            found.isStream = type == kStreamObject;
            found.child = entry.U32(76);
            found.startSector = entry.U32(116);
            found.size = majorVersion_ == 3 ? entry.U32(120) : entry.U64(120);
        }
        current = entry.U32(72);  // right sibling
    }
    return storage;
}

std::optional<CompoundFile::Storage> CompoundFile::OpenStorage(const Storage& parent,
                                                               std::u16string_view name) const {
    const Entry* entry = Find(parent, name);
    if (entry == nullptr || entry->isStream) return std::nullopt;
    return ReadStorage(entry->child);
}

void CompoundFile::ReadMiniFat() {
    const std::vector<std::uint32_t> sectors =
        Chain(firstMiniFatSector_, fat_, fat_.size(), "the mini allocation table's sector chain");
    const std::size_t entriesPerSector = sectorSize_ / 4;
    miniFat_.reserve(sectors.size() * entriesPerSector);
    for (const std::uint32_t sector : sectors) AppendTableEntries(Sector(sector), miniFat_, entriesPerSector);
}

const CompoundFile::Entry* CompoundFile::Find(const Storage& storage, std::u16string_view name) {
    for (const Entry& entry : storage) {
        if (SameName(entry.name, name)) return &entry;
    }
    return nullptr;
}

std::optional<std::string> CompoundFile::ReadStream(const Storage& storage, std::u16string_view name) const {
    const Entry* entry = Find(storage, name);
    if (entry == nullptr || !entry->isStream) return std::nullopt;
    if (entry->size > bytes_.size()) ThrowDamaged("a stream is larger than the whole file");
    if (entry->size < kMiniStreamCutoff) return ReadFromMiniStream(entry->startSector, entry->size);
    return ReadFromSectors(entry->startSector, entry->size);
}

std::string CompoundFile::ReadFromSectors(std::uint32_t start, std::uint64_t size) const {
    const std::uint64_t needed = DivideRoundingUp(size, sectorSize_);
    const std::vector<std::uint32_t> chain = Chain(start, fat_, needed, "a stream's sector chain");
    if (chain.size() < needed) ThrowDamaged("a stream is shorter than the directory says");
    std::string data;
    data.reserve(size);
    for (const std::uint32_t sector : chain) {
        const std::string_view bytes = Sector(sector);
        data.append(bytes.substr(0, std::min<std::uint64_t>(bytes.size(), size - data.size())));
    }
    if (data.size() < size) ThrowDamaged("the file is cut short");
    return data;
}

std::string CompoundFile::ReadFromMiniStream(std::uint32_t start, std::uint64_t size) const {
    if (!miniStream_) {
        if (miniStreamSize_ > bytes_.size()) ThrowDamaged("the mini stream is larger than the whole file");
        miniStream_ = ReadFromSectors(miniStreamStart_, miniStreamSize_);
    }
    const std::uint64_t needed = DivideRoundingUp(size, kMiniSectorSize);
    const std::vector<std::uint32_t> chain = Chain(start, miniFat_, needed, "a small stream's chain");
    if (chain.size() < needed) ThrowDamaged("a small stream is shorter than the directory says");
    std::string data;
    data.reserve(size);
    for (const std::uint32_t miniSector : chain) {
        const std::uint64_t offset = std::uint64_t{miniSector} * kMiniSectorSize;
        const std::uint64_t length = std::min<std::uint64_t>(kMiniSectorSize, size - data.size());
        if (!ByteView(*miniStream_).Contains(offset, length))
            ThrowDamaged("a small stream points outside the mini stream");
        data.append(*miniStream_, offset, length);
    }
    return data;
}

}  // namespace tallyquill
