// The least work any .pptx word counter has to do, as a yardstick for
// bench/peers.sh: per file, read it whole, find the slide parts
// (ppt/slides/slideN.xml) through the zip central directory, inflate each
// with libdeflate and count the whitespace-separated tokens of the text
// between tags. One thread, no XML parsing, no word table. Prints the totals
// and a checksum of every token so that no work can be optimised away.
// Usage: slide_floor FILE...
#include <libdeflate.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace tallyquill {
namespace {

// Field offsets and signatures of the zip format (APPNOTE 4.3).
constexpr std::uint32_t kEndOfCentralDirectorySignature = 0x06054b50;
constexpr std::size_t kEndOfCentralDirectorySize = 22;
constexpr std::size_t kMaxCommentSize = 0xFFFF;
constexpr std::size_t kEocdEntryCount = 10;
constexpr std::size_t kEocdDirectoryOffset = 16;

// A deck of more than 65,535 parts keeps its counts in the zip64 record.
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64LocatorRecordOffset = 8;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kZip64EntryCount = 32;
constexpr std::size_t kZip64DirectoryOffset = 48;

constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kCentralMethod = 10;
constexpr std::size_t kCentralCompressedSize = 20;
constexpr std::size_t kCentralUncompressedSize = 24;
constexpr std::size_t kCentralNameLength = 28;
constexpr std::size_t kCentralExtraLength = 30;
constexpr std::size_t kCentralCommentLength = 32;
constexpr std::size_t kCentralLocalHeaderOffset = 42;

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kLocalNameLength = 26;
constexpr std::size_t kLocalExtraLength = 28;

constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;

// A slide part larger than this is treated as damage, not inflated.
constexpr std::size_t kMaxPartSize = std::size_t{1} << 30;

std::uint16_t Read16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t Read32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(Read16(bytes, at)) | static_cast<std::uint32_t>(Read16(bytes, at + 2))
                                                               << 16;
}

std::uint64_t Read64(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint64_t>(Read32(bytes, at)) | static_cast<std::uint64_t>(Read32(bytes, at + 4))
                                                               << 32;
}

bool Fits(std::string_view bytes, std::uint64_t offset, std::uint64_t length) {
    return offset <= bytes.size() && length <= bytes.size() - offset;
}

// "ppt/slides/slide" + digits + ".xml"; the slides' own relationship parts
// and anything below the folder do not match.
bool IsSlidePart(std::string_view name) {
    constexpr std::string_view kPrefix = "ppt/slides/slide";
    constexpr std::string_view kSuffix = ".xml";
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
    const std::string_view number =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    if (number.empty()) return false;
    for (const char c : number) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

struct Tally {
    std::uint64_t files = 0;
    std::uint64_t unreadable = 0;
    std::uint64_t slides = 0;
    std::uint64_t words = 0;
    std::uint64_t checksum = 0;
};

// Counts the tokens of the text outside markup: runs of bytes that are
// neither inside a tag nor white space. A tag ends a token, as a run
// boundary usually does.
void ScanWords(std::string_view xml, Tally& tally) {
    // Locals, not the tally's fields: stores through those could alias the
    // text and keep the loop from staying in registers.
    bool inTag = false;
    bool inWord = false;
    std::uint64_t words = 0;
    std::uint64_t hash = tally.checksum;
    for (const char c : xml) {
        if (inTag) {
            inTag = c != '>';
            continue;
        }
        if (c == '<') {
            inTag = true;
            inWord = false;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            inWord = false;
        } else {
            words += inWord ? 0 : 1;
            inWord = true;
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        }
    }
    tally.words += words;
    tally.checksum = hash;
}

class SlideScanner {
public:
    SlideScanner() : decompressor_(libdeflate_alloc_decompressor(), &libdeflate_free_decompressor) {
        if (!decompressor_) throw std::bad_alloc();
    }

    // False when the file is not a zip archive this scanner can walk (parts
    // beyond 4 GiB included: no deck of the benchmark has them).
    bool ScanFile(const std::string& path, Tally& tally) {
        if (!ReadWhole(path)) return false;
        const std::string_view bytes = file_;
        const std::size_t end = FindEndOfCentralDirectory(bytes);
        if (end == std::string_view::npos) return false;
        std::uint64_t entries = Read16(bytes, end + kEocdEntryCount);
        std::uint64_t at = Read32(bytes, end + kEocdDirectoryOffset);
        if (end >= kZip64LocatorSize && Read32(bytes, end - kZip64LocatorSize) == kZip64LocatorSignature) {
            const std::uint64_t record = Read64(bytes, end - kZip64LocatorSize + kZip64LocatorRecordOffset);
            if (!Fits(bytes, record, kZip64EndSize) || Read32(bytes, record) != kZip64EndSignature)
                return false;
            entries = Read64(bytes, record + kZip64EntryCount);
            at = Read64(bytes, record + kZip64DirectoryOffset);
        }
        for (std::uint64_t i = 0; i < entries; ++i) {
            if (!Fits(bytes, at, kCentralHeaderSize) || Read32(bytes, at) != kCentralHeaderSignature)
                return false;
            const std::size_t nameLength = Read16(bytes, at + kCentralNameLength);
            const std::size_t next = at + kCentralHeaderSize + nameLength +
                                     Read16(bytes, at + kCentralExtraLength) +
                                     Read16(bytes, at + kCentralCommentLength);
            if (!Fits(bytes, at + kCentralHeaderSize, nameLength)) return false;
            if (IsSlidePart(bytes.substr(at + kCentralHeaderSize, nameLength))) {
                if (!ScanSlide(bytes, at, tally)) return false;
            }
            at = next;
        }
        return true;
    }

private:
    bool ReadWhole(const std::string& path) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) return false;
        const std::streamoff size = in.tellg();
        if (size < 0) return false;
        file_.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        return static_cast<bool>(in.read(file_.data(), size));
    }

    static std::size_t FindEndOfCentralDirectory(std::string_view bytes) {
        if (bytes.size() < kEndOfCentralDirectorySize) return std::string_view::npos;
        const std::size_t last = bytes.size() - kEndOfCentralDirectorySize;
        const std::size_t first = last > kMaxCommentSize ? last - kMaxCommentSize : 0;
        for (std::size_t at = last + 1; at-- > first;) {
            if (Read32(bytes, at) == kEndOfCentralDirectorySignature) return at;
        }
        return std::string_view::npos;
    }

    bool ScanSlide(std::string_view bytes, std::size_t header, Tally& tally) {
        const std::uint16_t method = Read16(bytes, header + kCentralMethod);
        const std::size_t compressed = Read32(bytes, header + kCentralCompressedSize);
        const std::size_t size = Read32(bytes, header + kCentralUncompressedSize);
        const std::size_t local = Read32(bytes, header + kCentralLocalHeaderOffset);
        if (!Fits(bytes, local, kLocalHeaderSize) || Read32(bytes, local) != kLocalHeaderSignature)
            return false;
        const std::size_t data = local + kLocalHeaderSize + Read16(bytes, local + kLocalNameLength) +
                                 Read16(bytes, local + kLocalExtraLength);
        if (!Fits(bytes, data, compressed) || size > kMaxPartSize) return false;
        const std::string_view stored = bytes.substr(data, compressed);
        ++tally.slides;
        if (method == kMethodStored) {
            ScanWords(stored, tally);
            return true;
        }
        if (method != kMethodDeflated) return false;
        if (part_.size() < size) part_.resize(size);
        std::size_t inflated = 0;
        if (libdeflate_deflate_decompress(decompressor_.get(), stored.data(), stored.size(), part_.data(),
                                          size, &inflated) != LIBDEFLATE_SUCCESS) {
            return false;
        }
        ScanWords(std::string_view(part_.data(), inflated), tally);
        return true;
    }

    std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decompressor_;
    std::string file_;
    std::vector<char> part_;
};

}  // namespace
}  // namespace tallyquill

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: slide_floor FILE...\n";
        return 2;
    }
    tallyquill::SlideScanner scanner;
    tallyquill::Tally tally;
    for (int i = 1; i < argc; ++i) {
        ++tally.files;
        if (!scanner.ScanFile(argv[i], tally)) ++tally.unreadable;
    }
    std::printf("files %llu unreadable %llu slides %llu words %llu checksum %016llx\n",
                static_cast<unsigned long long>(tally.files),
                static_cast<unsigned long long>(tally.unreadable),
                static_cast<unsigned long long>(tally.slides), static_cast<unsigned long long>(tally.words),
                static_cast<unsigned long long>(tally.checksum));
    return 0;
}
