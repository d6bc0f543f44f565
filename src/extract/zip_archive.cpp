#include "zip_archive.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "extract/byte_view.h"
#include "extract/limits.h"
#include "extract/reader_errors.h"
#include "extract/zip_layout.h"
#include "text/ascii.h"
#include "unicode.h"

namespace tallyquill {
namespace {

namespace eocd = zip_layout::end_of_central_directory;
namespace locator = zip_layout::zip64_locator;
namespace zip64 = zip_layout::zip64_end_of_central_directory;
namespace central = zip_layout::central_directory_header;
namespace local = zip_layout::local_file_header;

// Deflate cannot expand data by more than about 1032 to 1 (a 258-byte match
// in one bit or two), so a part that declares more than that of its
// compressed size is damaged, and nothing is allocated for it.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
// The buffer for compressed parts read from a file is kept from part to
// part, unless one large part made it larger than this.
constexpr std::size_t kMaxKeptReadBuffer = 1u << 20;

// The entries that the zip64 record named by the locator in `locator`
// declares, or 0 when there is no such record.
std::uint64_t Zip64DeclaredEntries(ByteView locatorBytes, const ByteSource& source) {
    const std::uint64_t offset = locatorBytes.U64(locator::kRecordOffset);
    std::string buffer;
    const ByteView record(source.Read(offset, zip64::kSize, buffer));
    if (record.size() < zip64::kSize) return 0;
    return record.U64(zip64::kTotalEntries);
}

std::string_view TailOf(const ByteSource& source, std::string& buffer, std::uint64_t& tailStart) {
    const std::uint64_t tailSize =
        std::min<std::uint64_t>(source.Size(), locator::kSize + eocd::kSize + eocd::kMaxCommentLength);
    tailStart = source.Size() - tailSize;
    return source.Read(tailStart, tailSize, buffer);
}

bool HasLocatorBefore(std::string_view tail, std::size_t at) {
    return at >= locator::kSize && tail.substr(at - locator::kSize).starts_with(locator::kSignature);
}

// The most entries that any end-of-central-directory record near the end of
// the archive declares, so that an archive too large to read is refused
// before its directory is read, whichever record a reader would trust.
std::uint64_t DeclaredEntries(std::string_view tail, const ByteSource& source) {
    const ByteView tailView(tail);
    std::uint64_t declared = 0;
    for (std::size_t at = tail.find(eocd::kSignature); at != std::string_view::npos;
         at = tail.find(eocd::kSignature, at + 1)) {
        if (!tailView.Contains(at, eocd::kSize)) break;
        declared = std::max<std::uint64_t>(declared, tailView.U16(at + eocd::kTotalEntries));
        if (HasLocatorBefore(tail, at)) {
            declared = std::max(
                declared, Zip64DeclaredEntries(tailView.Sub(at - locator::kSize, locator::kSize), source));
        }
    }
    return declared;
}

// Where the central directory is and how many entries it holds.
struct DirectoryLocation {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t entries = 0;
};

// The directory that the zip64 record named by the locator before the end
// record describes; `end` is where the locator starts.
DirectoryLocation Zip64Location(ByteView locatorBytes, std::uint64_t end, const ByteSource& source) {
    if (locatorBytes.U32(locator::kTotalDisks) > 1) ThrowZipDamaged(ZipDamage::SplitOverDisks);
    const std::uint64_t offset = locatorBytes.U64(locator::kRecordOffset);
    if (offset > end || end - offset < zip64::kSize) ThrowZipDamaged(ZipDamage::Inconsistent);
    std::string buffer;
    const std::string_view bytes = source.Read(offset, zip64::kSize, buffer);
    if (!bytes.starts_with(zip64::kSignature) || bytes.size() < zip64::kSize)
        ThrowZipDamaged(ZipDamage::Inconsistent);
    const ByteView record(bytes);
    if (record.U32(zip64::kNumberOfThisDisk) != 0 || record.U32(zip64::kDiskWithCentralDirectory) != 0 ||
        record.U64(zip64::kEntriesOnThisDisk) != record.U64(zip64::kTotalEntries))
        ThrowZipDamaged(ZipDamage::SplitOverDisks);
    DirectoryLocation location{record.U64(zip64::kCentralDirectoryOffset),
                               record.U64(zip64::kCentralDirectorySize), record.U64(zip64::kTotalEntries)};
    if (location.offset > offset || location.size > offset - location.offset)
        ThrowZipDamaged(ZipDamage::Inconsistent);
    return location;
}

// The directory that the last end-of-central-directory record of the
// archive describes (zip64 when a locator precedes the record).
DirectoryLocation LocateDirectory(std::string_view tail, std::uint64_t tailStart, const ByteSource& source) {
    const ByteView tailView(tail);
    std::size_t at = tail.rfind(eocd::kSignature);
    while (at != std::string_view::npos && !tailView.Contains(at, eocd::kSize)) {
        at = at == 0 ? std::string_view::npos : tail.rfind(eocd::kSignature, at - 1);
    }
    if (at == std::string_view::npos) ThrowZipDamaged(ZipDamage::Inconsistent);
    const ByteView record = tailView.Sub(at, eocd::kSize);
    if (HasLocatorBefore(tail, at)) {
        return Zip64Location(tailView.Sub(at - locator::kSize, locator::kSize),
                             tailStart + at - locator::kSize, source);
    }
    if (record.U16(eocd::kNumberOfThisDisk) != 0 || record.U16(eocd::kDiskWithCentralDirectory) != 0 ||
        record.U16(eocd::kEntriesOnThisDisk) != record.U16(eocd::kTotalEntries))
        ThrowZipDamaged(ZipDamage::SplitOverDisks);
    DirectoryLocation location{record.U32(eocd::kCentralDirectoryOffset),
                               record.U32(eocd::kCentralDirectorySize), record.U16(eocd::kTotalEntries)};
    const std::uint64_t end = tailStart + at;
    if (location.offset > end || location.size > end - location.offset)
        ThrowZipDamaged(ZipDamage::Inconsistent);
    return location;
}

// Code page 437, the encoding of names not marked as UTF-8, from 0x80 on.
constexpr char16_t kCodePage437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Appends `name` normalised for lookup: no leading "/", ASCII lower case,
// "\" as "/".
template <typename Out>
void AppendNormalisedName(std::string_view name, Out& out) {
    while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.remove_prefix(1);
    for (const char c : name) out.push_back(c == '\\' ? '/' : ascii::ToLower(c));
}

// An entry's name as UTF-8: names marked as UTF-8, or that are valid UTF-8,
// as they stand; others were written in code page 437, as the zip format
// says.
std::string CodePage437AsUtf8(std::string_view raw) {
    std::string name;
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            name.push_back(c);
        } else {
            AppendUtf8(kCodePage437High[byte - 0x80], name);
        }
    }
    return name;
}

void AppendEntryName(std::string_view raw, std::uint16_t flags, std::vector<char>& out) {
    if ((flags & zip_layout::flags::kUtf8Name) != 0 || IsValidUtf8(raw)) {
        AppendNormalisedName(raw, out);
    } else {
        AppendNormalisedName(CodePage437AsUtf8(raw), out);
    }
}

// The 64-bit values of the zip64 extra field among `extra`, for the fields
// of `entry` whose 32-bit form says "see the zip64 field".
void ReadZip64Values(ByteView extra, ZipArchive::Entry& entry, bool uncompressed, bool compressed,
                     bool offset) {
    namespace field = zip_layout::extra_field;
    std::uint64_t at = 0;
    while (extra.Contains(at, field::kSize)) {
        const std::uint16_t tag = extra.U16(at + field::kTag);
        const std::uint16_t size = extra.U16(at + field::kDataSize);
        if (!extra.Contains(at + field::kSize, size)) break;
        if (tag == field::kZip64Tag) {
            const ByteView data = extra.Sub(at + field::kSize, size);
            std::uint64_t next = 0;
            const auto take = [&](std::uint64_t& value) {
                if (!data.Contains(next, 8)) ThrowZipDamaged(ZipDamage::UnusableValues);
                value = data.U64(next);
                next += 8;
            };
            if (uncompressed) take(entry.uncompressedSize);
            if (compressed) take(entry.compressedSize);
            if (offset) take(entry.localHeaderOffset);
            return;
        }
        at += field::kSize + size;
    }
    ThrowZipDamaged(ZipDamage::UnusableValues);
}

}  // namespace

std::string NormalisePartName(std::string_view partName) {
    std::string name;
    name.reserve(partName.size());
    AppendNormalisedName(partName, name);
    return name;
}

void ZipArchive::FreeDecompressor::operator()(libdeflate_decompressor* decompressor) const {
    libdeflate_free_decompressor(decompressor);
}

ZipArchive ZipArchive::OpenFile(const std::filesystem::path& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) ThrowCannotRead(CannotRead::Open, std::strerror(errno));
    struct stat status;
    if (fstat(descriptor, &status) != 0) {
        close(descriptor);
        ThrowCannotRead(CannotRead::Open);
    }
    return ZipArchive(ByteSource::OfDescriptor(descriptor, static_cast<std::uint64_t>(status.st_size)),
                      descriptor);
}

ZipArchive ZipArchive::Open(const ByteSource& source) {
    return ZipArchive(source, -1);
}

ZipArchive ZipArchive::OpenMemory(std::string_view bytes) {
    return ZipArchive(ByteSource::OfMemory(bytes), -1);
}

ZipArchive::ZipArchive(const ByteSource& source, int ownedDescriptor)
    : source_(source), ownedDescriptor_(ownedDescriptor) {
    try {
        ReadDirectory();
    } catch (...) {
        if (ownedDescriptor_ >= 0) close(ownedDescriptor_);
        throw;
    }
}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : source_(other.source_),
      heldFile_(std::move(other.heldFile_)),
      ownedDescriptor_(std::exchange(other.ownedDescriptor_, -1)),
      entries_(std::move(other.entries_)),
      names_(std::move(other.names_)),
      nameEnds_(std::move(other.nameEnds_)),
      slots_(std::move(other.slots_)),
      shadowed_(std::move(other.shadowed_)),
      lastFound_(other.lastFound_),
      readBuffer_(std::move(other.readBuffer_)),
      decompressor_(std::move(other.decompressor_)),
      inflatedSoFar_(other.inflatedSoFar_) {}

ZipArchive::~ZipArchive() {
    if (ownedDescriptor_ >= 0) close(ownedDescriptor_);
}

void ZipArchive::ReadDirectory() {
    std::string tailBuffer;
    std::uint64_t tailStart = 0;
    std::string_view tail = TailOf(source_, tailBuffer, tailStart);
    if (tailStart == 0 && !tail.empty() && tail.data() == tailBuffer.data()) {
        // A small file was read whole for its tail: every later range is
        // taken from that copy instead of read again through the descriptor.
        heldFile_ = std::make_unique<const std::string>(std::move(tailBuffer));
        source_ = ByteSource::OfMemory(*heldFile_);
        tail = *heldFile_;
    }
    if (DeclaredEntries(tail, source_) > limits::kMaxPackageEntries) ThrowTooLarge(TooLarge::ZipEntries);
    const DirectoryLocation location = LocateDirectory(tail, tailStart, source_);
    if (location.entries > limits::kMaxPackageEntries) ThrowTooLarge(TooLarge::ZipEntries);
    if (location.entries > location.size / central::kSize) ThrowZipDamaged(ZipDamage::Inconsistent);

    std::string directoryBuffer;
    const std::string_view directoryBytes = source_.Read(location.offset, location.size, directoryBuffer);
    if (directoryBytes.size() != location.size) ThrowZipDamaged(ZipDamage::Inconsistent);
    const ByteView directory(directoryBytes);
    entries_.reserve(static_cast<std::size_t>(location.entries));
    names_.reserve(static_cast<std::size_t>(location.size));
    nameEnds_.reserve(static_cast<std::size_t>(location.entries));
    std::uint64_t at = 0;
    for (std::uint64_t i = 0; i < location.entries; ++i) {
        if (!directory.Contains(at, central::kSize) || directoryBytes.substr(at, 4) != central::kSignature)
            ThrowZipDamaged(ZipDamage::Inconsistent);
        const ByteView header = directory.Sub(at, central::kSize);
        const std::uint64_t nameLength = header.U16(central::kNameLength);
        const std::uint64_t extraLength = header.U16(central::kExtraLength);
        const std::uint64_t commentLength = header.U16(central::kCommentLength);
        const std::uint64_t nameAt = at + central::kSize;
        if (!directory.Contains(nameAt, nameLength + extraLength + commentLength))
            ThrowZipDamaged(ZipDamage::Inconsistent);

        Entry entry;
        entry.flags = header.U16(central::kFlags);
        entry.method = header.U16(central::kMethod);
        entry.crc32 = header.U32(central::kCrc32);
        entry.compressedSize = header.U32(central::kCompressedSize);
        entry.uncompressedSize = header.U32(central::kUncompressedSize);
        entry.localHeaderOffset = header.U32(central::kLocalHeaderOffset);
        const bool uncompressed64 = entry.uncompressedSize == zip_layout::kZip64Value;
        const bool compressed64 = entry.compressedSize == zip_layout::kZip64Value;
        const bool offset64 = entry.localHeaderOffset == zip_layout::kZip64Value;
        if (uncompressed64 || compressed64 || offset64) {
            ReadZip64Values(directory.Sub(nameAt + nameLength, extraLength), entry, uncompressed64,
                            compressed64, offset64);
        }
        AppendEntryName(directoryBytes.substr(nameAt, nameLength), entry.flags, names_);
        nameEnds_.push_back(names_.size());
        entries_.push_back(entry);
        at = nameAt + nameLength + extraLength + commentLength;
    }
    IndexNames();
}

std::string_view ZipArchive::NameOf(std::size_t entry) const {
    const std::size_t start = entry == 0 ? 0 : nameEnds_[entry - 1];
    return {names_.data() + start, nameEnds_[entry] - start};
}

void ZipArchive::IndexNames() {
    // At most half full, so that a probe ends soon.
    slots_.assign(std::bit_ceil(std::max<std::size_t>(16, 2 * entries_.size())), 0);
    shadowed_.assign(entries_.size(), 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
        const std::string_view name = NameOf(entry);
        for (std::size_t slot = std::hash<std::string_view>{}(name)&mask;; slot = (slot + 1) & mask) {
            if (slots_[slot] == 0) {
                slots_[slot] = static_cast<std::uint32_t>(entry + 1);
                break;
            }
            // The first entry of a duplicated name wins, as in most zip readers.
            if (NameOf(slots_[slot] - 1) == name) {
                shadowed_[entry] = 1;
                break;
            }
        }
    }
}

std::optional<std::size_t> ZipArchive::Find(std::string_view normalisedName) const {
    // Parts are most often read in the order they are stored, slide after
    // slide: the entry after the last one found is tried first, which spares
    // a large package's index two fetches from memory.
    const std::size_t next = lastFound_ + 1;
    if (next < entries_.size() && !shadowed_[next] && NameOf(next) == normalisedName)
        return lastFound_ = next;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(normalisedName)&mask;; slot = (slot + 1) & mask) {
        if (slots_[slot] == 0) return std::nullopt;
        if (NameOf(slots_[slot] - 1) == normalisedName) return lastFound_ = slots_[slot] - 1;
    }
}

bool ZipArchive::Contains(std::string_view partName) const {
    return Find(NormalisePartName(partName)).has_value();
}

std::string_view ZipArchive::CompressedData(const Entry& entry) {
    // One read for the local header and the data behind it; the header's
    // name and extra field may differ in length from the directory's, so a
    // second read follows only when they are longer than room was left for.
    constexpr std::uint64_t kRoomForNameAndExtra = 512;
    const std::uint64_t offset = entry.localHeaderOffset;
    if (entry.compressedSize > source_.Size()) ThrowZipDamaged(ZipDamage::Inconsistent);
    std::string_view bytes =
        source_.Read(offset, local::kSize + kRoomForNameAndExtra + entry.compressedSize, readBuffer_);
    if (!bytes.starts_with(local::kSignature) || bytes.size() < local::kSize)
        ThrowZipDamaged(ZipDamage::Inconsistent);
    const ByteView header(bytes);
    const std::uint64_t dataAt =
        local::kSize + header.U16(local::kNameLength) + header.U16(local::kExtraLength);
    if (bytes.size() < dataAt + entry.compressedSize) {
        bytes = source_.Read(offset + dataAt, entry.compressedSize, readBuffer_);
        if (bytes.size() != entry.compressedSize) ThrowZipDamaged(ZipDamage::Inconsistent);
        return bytes;
    }
    return bytes.substr(dataAt, entry.compressedSize);
}

std::string ZipArchive::Inflate(const Entry& entry, std::string_view compressed) {
    const std::uint64_t size = entry.uncompressedSize;
    if (entry.method == zip_layout::kMethodStored) {
        if (compressed.size() != size) ThrowZipDamaged(ZipDamage::Inconsistent);
        return std::string(compressed);
    }
    if (size > kMaxDeflateRatio * compressed.size() + kMaxDeflateRatio)
        ThrowZipDamaged(ZipDamage::CorruptPart);
    if (!decompressor_) {
        decompressor_.reset(libdeflate_alloc_decompressor());
        if (!decompressor_) throw std::bad_alloc();
    }
    std::string data(static_cast<std::size_t>(size), '\0');
    std::size_t inflated = 0;
    const libdeflate_result result = libdeflate_deflate_decompress(
        decompressor_.get(), compressed.data(), compressed.size(), data.data(), data.size(), &inflated);
    if (result != LIBDEFLATE_SUCCESS || inflated != size) ThrowZipDamaged(ZipDamage::CorruptPart);
    return data;
}

std::optional<std::string> ZipArchive::Read(std::string_view partName) {
    lookupName_.clear();
    AppendNormalisedName(partName, lookupName_);
    const std::optional<std::size_t> found = Find(lookupName_);
    if (!found) return std::nullopt;
    const Entry& entry = entries_[*found];

    namespace flags = zip_layout::flags;
    if ((entry.flags & (flags::kEncrypted | flags::kStrongEncryption)) != 0 ||
        entry.method == zip_layout::kMethodAesEncrypted) {
        ThrowPasswordProtected();
    }
    if (entry.method != zip_layout::kMethodStored && entry.method != zip_layout::kMethodDeflated)
        ThrowZipDamaged(ZipDamage::UnsupportedMethod);
    // The declared size is checked before anything is allocated; inflating
    // never writes beyond it.
    if (entry.uncompressedSize > limits::kMaxPartSize ||
        entry.uncompressedSize > limits::kMaxTotalInflatedSize - inflatedSoFar_) {
        ThrowTooLarge(TooLarge::Part);
    }
    std::string data = Inflate(entry, CompressedData(entry));
    if (libdeflate_crc32(0, data.data(), data.size()) != entry.crc32) ThrowZipDamaged(ZipDamage::Checksum);
    inflatedSoFar_ += data.size();
    if (readBuffer_.capacity() > kMaxKeptReadBuffer) std::string().swap(readBuffer_);
    return data;
}

}  // namespace tallyquill
