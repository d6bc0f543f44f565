#include "support/compound_file_builder.h"

#include <stdexcept>

namespace tallyquill::testing {
namespace {

constexpr std::uint32_t kSectorSize = 512;
constexpr std::uint32_t kMiniSectorSize = 64;
constexpr std::uint32_t kCutoff = 4096;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kFatSectorMark = 0xFFFFFFFD;

void Put16(std::string& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}
void Put32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
std::uint32_t SectorsFor(std::size_t size, std::uint32_t unit) {
    return static_cast<std::uint32_t>((size + unit - 1) / unit);
}

// Appends `count` sectors linked as one chain to `table`; returns the first.
std::uint32_t AddChain(std::vector<std::uint32_t>& table, std::uint32_t count) {
    if (count == 0) return kEndOfChain;
    const auto first = static_cast<std::uint32_t>(table.size());
    for (std::uint32_t i = 0; i < count; ++i) table.push_back(i + 1 < count ? first + i + 1 : kEndOfChain);
    return first;
}

std::string DirectoryEntry(const std::string& name, std::uint8_t type, std::uint32_t right,
                           std::uint32_t child, std::uint32_t start, std::uint32_t size) {
    std::string entry(128, '\0');
    if (name.size() > 31) throw std::invalid_argument("compound file names have at most 31 characters");
    for (std::size_t i = 0; i < name.size(); ++i) Put16(entry, 2 * i, static_cast<unsigned char>(name[i]));
    Put16(entry, 64, static_cast<std::uint16_t>(2 * (name.size() + 1)));
    entry[66] = static_cast<char>(type);
    entry[67] = 1;  // black
    Put32(entry, 68, 0xFFFFFFFF);
    Put32(entry, 72, right);
    Put32(entry, 76, child);
    Put32(entry, 116, start);
    Put32(entry, 120, size);
    return entry;
}

}  // namespace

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
            miniStarts.push_back(kEndOfChain);
            continue;
        }
        const std::uint32_t first = AddChain(miniFat, SectorsFor(content.size(), kMiniSectorSize));
        miniStarts.push_back(first);
        image.streamStart[name] = first;
        miniStream += content;
        miniStream.resize(miniFat.size() * kMiniSectorSize, '\0');
    }

    // Sector layout: allocation table, directory, mini allocation table,
    // mini stream, then the large streams.
    const std::uint32_t entryCount = static_cast<std::uint32_t>(1 + streams.size() + storages.size());
    const std::uint32_t directorySectors = SectorsFor(entryCount * 128ull, kSectorSize);
    const std::uint32_t miniFatSectors = SectorsFor(miniFat.size() * 4, kSectorSize);
    const std::uint32_t miniStreamSectors = SectorsFor(miniStream.size(), kSectorSize);
    std::uint32_t dataSectors = directorySectors + miniFatSectors + miniStreamSectors;
    for (const auto& [name, content] : streams) {
        if (content.size() >= kCutoff) dataSectors += SectorsFor(content.size(), kSectorSize);
    }
    std::uint32_t fatSectors = 1;
    while (fatSectors * (kSectorSize / 4) < fatSectors + dataSectors) ++fatSectors;
    if (fatSectors > 109) throw std::invalid_argument("test compound files are kept small");

    std::vector<std::uint32_t> fat;
    for (std::uint32_t i = 0; i < fatSectors; ++i) fat.push_back(kFatSectorMark);
    image.fatSector = 0;
    image.firstDirectorySector = AddChain(fat, directorySectors);
    const std::uint32_t firstMiniFatSector = AddChain(fat, miniFatSectors);
    const std::uint32_t miniStreamStart = AddChain(fat, miniStreamSectors);
    std::vector<std::uint32_t> starts;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::string& content = streams[i].second;
        if (content.size() < kCutoff) {
            starts.push_back(miniStarts[i]);
        } else {
            starts.push_back(AddChain(fat, SectorsFor(content.size(), kSectorSize)));
            image.streamStart[streams[i].first] = starts.back();
        }
    }
    const auto totalSectors = static_cast<std::uint32_t>(fat.size());
    fat.resize(fatSectors * (kSectorSize / 4), kFree);

    std::string& bytes = image.bytes;
    bytes.assign(kSectorSize * (1 + totalSectors), '\0');
    bytes.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    Put16(bytes, 24, 0x003E);
    Put16(bytes, 26, 3);
    Put16(bytes, 28, 0xFFFE);
    Put16(bytes, 30, 9);
    Put16(bytes, 32, 6);
    Put32(bytes, 44, fatSectors);
    Put32(bytes, 48, image.firstDirectorySector);
    Put32(bytes, 56, kCutoff);
    Put32(bytes, 60, firstMiniFatSector);
    Put32(bytes, 64, miniFatSectors);
    Put32(bytes, 68, kEndOfChain);
    for (std::uint32_t i = 0; i < 109; ++i) Put32(bytes, 76 + 4 * i, i < fatSectors ? i : kFree);

    for (std::size_t i = 0; i < fat.size(); ++i) Put32(bytes, image.SectorOffset(0) + 4 * i, fat[i]);

    // Directory: the root, then each entry as the right sibling of the one
    // before (a valid, if unbalanced, tree).
    std::string directory = DirectoryEntry("Root Entry", 5, 0xFFFFFFFF, entryCount > 1 ? 1 : 0xFFFFFFFF,
                                           miniStream.empty() ? kEndOfChain : miniStreamStart,
                                           static_cast<std::uint32_t>(miniStream.size()));
    for (std::uint32_t i = 1; i < entryCount; ++i) {
        const std::uint32_t right = i + 1 < entryCount ? i + 1 : 0xFFFFFFFF;
        if (i <= streams.size()) {
            const auto& [name, content] = streams[i - 1];
            directory += DirectoryEntry(name, 2, right, 0xFFFFFFFF, starts[i - 1],
                                        static_cast<std::uint32_t>(content.size()));
        } else {
            directory += DirectoryEntry(storages[i - 1 - streams.size()], 1, right, 0xFFFFFFFF, 0, 0);
        }
    }
    bytes.replace(image.SectorOffset(image.firstDirectorySector), directory.size(), directory);
    for (std::size_t i = 0; i < miniFat.size(); ++i)
        Put32(bytes, image.SectorOffset(firstMiniFatSector) + 4 * i, miniFat[i]);
    for (std::size_t i = miniFat.size(); i < miniFatSectors * (kSectorSize / 4); ++i) {
        Put32(bytes, image.SectorOffset(firstMiniFatSector) + 4 * i, kFree);
    }
    if (!miniStream.empty())
        bytes.replace(image.SectorOffset(miniStreamStart), miniStream.size(), miniStream);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::string& content = streams[i].second;
        if (content.size() >= kCutoff) bytes.replace(image.SectorOffset(starts[i]), content.size(), content);
    }
    return image;
}

}  // namespace tallyquill::testing
