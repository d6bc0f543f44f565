/*
 * Reads records of the binary presentation format, either from bytes already in memory or from the
 * document stream. HeaderAt, RecordAt and Children decode records as views into a ByteView.
 * RecordStream reads records from the stream one at a time and copies each into bytes of its own,
 * which an OwnedRecord holds. Every read from the stream draws on one budget through Spend, so
 * overlapping or repeating records end in a damaged-file error. RecordStream::HeaderAt caches the
 * bytes after the header it reads in prefix_, and ReadRecord takes the record's first bytes from
 * that cache, so it must call HeaderAt first.
 */
#include "extract/ppt_records.h"

#include <algorithm>

#include "extract/limits.h"
#include "extract/reader_errors.h"

namespace tallyquill::ppt {
namespace {

// How much of a container is read at once while its children's headers are
// walked.
constexpr std::uint64_t kWindowSize = 64 << 10;
// How much is read with a record's header: most slides and notes pages of
// real decks are smaller.
constexpr std::uint64_t kPrefixSize = 4 << 10;

[[noreturn]] void ThrowChildPastEnd() {
    ThrowDamaged("a record runs past the end of the record that holds it");
}

// A record of `bytes` (a header, then its body) read from `offset` of a
// stream.
OwnedRecord Own(std::string bytes, std::uint64_t offset) {
    auto owned = std::make_unique<const std::string>(std::move(bytes));
    // The dereference relies on `bytes` being a header whose length field matches the rest of the
    // bytes, which both ReadRecord and ReadContainer ensure before calling Own.
    Record record = *RecordAt(ByteView(*owned), 0);
    // RecordAt saw the record at offset 0 of its own copy, so the stream offset replaces it.
    record.offset = offset;
    return {std::move(owned), record};
}

void PutU32(std::string& bytes, std::uint64_t offset, std::uint32_t value) {
    // Little-endian: value 0x0102 gives bytes 02 01 00 00.
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

}  // namespace

std::optional<RecordHeader> HeaderAt(ByteView data, std::uint64_t offset) {
    if (!data.Contains(offset, record_header::kSize)) return std::nullopt;
    // One 16-bit field holds both: the version in the bits under kRecVerMask, the instance above
    // kRecInstanceShift.
    const std::uint16_t versionAndInstance = data.U16(offset + record_header::kRecVerAndInstance);
    return RecordHeader{data.U16(offset + record_header::kRecType),
                        static_cast<std::uint16_t>(versionAndInstance >> record_header::kRecInstanceShift),
                        static_cast<std::uint8_t>(versionAndInstance & record_header::kRecVerMask),
                        data.U32(offset + record_header::kRecLen)};
}

std::optional<Record> RecordAt(ByteView data, std::uint64_t offset) {
    const std::optional<RecordHeader> header = HeaderAt(data, offset);
    if (!header || !data.Contains(offset + record_header::kSize, header->length)) return std::nullopt;
    return Record{header->type, header->instance, header->version, offset,
                  data.Sub(offset + record_header::kSize, header->length)};
}

std::vector<Record> Children(const Record& container) {
    std::vector<Record> children;
    std::uint64_t offset = 0;
    while (offset < container.body.size()) {
        std::optional<Record> child = RecordAt(container.body, offset);
        if (!child) ThrowChildPastEnd();
        // A child with an empty body still moves the offset by a header's size, so the loop always
        // ends.
        offset += record_header::kSize + child->body.size();
        children.push_back(*child);
    }
    return children;
}

const Record* FindRecord(const std::vector<Record>& records, std::uint16_t type) {
    for (const Record& record : records) {
        if (record.type == type) return &record;
    }
    return nullptr;
}

RecordStream::RecordStream(ByteSource stream)
    : stream_(std::move(stream)),
      // An object's worth more, so that the few records of a small stream may
      // be read again at no risk.
      unspent_(limits::kMaxDocumentStreamReadings * stream_.Size() + limits::kMaxBinaryObjectSize) {}

void RecordStream::Spend(std::uint64_t bytes) const {
    // Checked before subtracting, so unspent_ never wraps below zero.
    if (bytes > unspent_) ThrowDamaged("the presentation's records overlap or repeat too often");
    unspent_ -= bytes;
}

std::string_view RecordStream::Read(std::uint64_t offset, std::uint64_t length, std::string& buffer) const {
    // Clamped to the stream's end: with Size 100, offset 90 and length 20, 10 bytes are expected;
    // an offset at or past the end expects 0.
    const std::uint64_t expected = offset < Size() ? std::min(length, Size() - offset) : 0;
    Spend(expected);
    const std::string_view bytes = stream_.Read(offset, expected, buffer);
    if (bytes.size() < expected) ThrowDamaged("the file is cut short");
    return bytes;
}

void RecordStream::AppendTo(std::string& out, std::uint64_t offset, std::uint64_t length) const {
    Spend(length);
    const std::uint64_t before = out.size();
    stream_.AppendTo(out, offset, length);
    if (out.size() - before < length) ThrowDamaged("the file is cut short");
}

std::optional<RecordHeader> RecordStream::HeaderAt(std::uint64_t offset) const {
    Spend(record_header::kSize);
    // The cache is reused only when this whole header lies inside it; otherwise up to kPrefixSize
    // bytes are read from `offset` on.
    if (offset < prefixStart_ || !ByteView(prefix_).Contains(offset - prefixStart_, record_header::kSize)) {
        // Only the bytes used count against the budget; the rest of the
        // prefix is at most a few kilobytes per record asked for.
        const std::string_view bytes = stream_.Read(offset, kPrefixSize, prefix_);
        // When the source hands back a view of its own memory instead of filling prefix_, the
        // bytes are copied so that prefix_ owns them.
        if (bytes.data() != prefix_.data()) prefix_.assign(bytes);  // bytes in memory
        prefixStart_ = offset;
        // A short read is damage only when the stream has more bytes to give; near the end, fewer
        // than kPrefixSize is expected.
        if (offset < Size() && prefix_.size() < std::min(kPrefixSize, Size() - offset))
            ThrowDamaged("the file is cut short");
    }
    const std::optional<RecordHeader> header = ppt::HeaderAt(ByteView(prefix_), offset - prefixStart_);
    // Rejects a body that would run past the end of the stream; the header itself lies inside the
    // stream, so the subtraction cannot wrap.
    if (!header || header->length > Size() - offset - record_header::kSize) return std::nullopt;
    return header;
}

std::optional<OwnedRecord> RecordStream::ReadRecord(std::uint64_t offset) const {
    const std::optional<RecordHeader> header = HeaderAt(offset);
    if (!header) return std::nullopt;
    if (header->length > limits::kMaxBinaryObjectSize) ThrowTooLarge(TooLarge::File);
    const std::uint64_t size = record_header::kSize + header->length;
    std::string bytes(std::string_view(prefix_).substr(offset - prefixStart_, size));
    // The header was already spent in HeaderAt. This spends the body bytes taken from the prefix,
    // and AppendTo spends the rest, so every body byte counts once.
    Spend(bytes.size() - record_header::kSize);
    if (bytes.size() < size) AppendTo(bytes, offset + bytes.size(), size - bytes.size());
    return Own(std::move(bytes), offset);
}

std::optional<OwnedRecord> RecordStream::ReadContainer(std::uint64_t offset,
                                                       std::span<const std::uint16_t> keptTypes) const {
    const std::optional<RecordHeader> header = HeaderAt(offset);
    if (!header) return std::nullopt;
    std::string kept;  // the container's header, then the children kept
    // Its length field is rewritten at the end to cover only the kept children.
    AppendTo(kept, offset, record_header::kSize);
    const std::uint64_t end = offset + record_header::kSize + header->length;
    std::string buffer;
    std::uint64_t windowStart = 0;
    std::string_view window;
    const auto inWindow = [&](std::uint64_t position, std::uint64_t length) {
        return position >= windowStart && ByteView(window).Contains(position - windowStart, length);
    };
    for (std::uint64_t position = offset + record_header::kSize; position < end;) {
        if (!inWindow(position, record_header::kSize)) {
            // The window is refilled from the next header on, never past the container's end, so
            // skipped children are passed over a window at a time.
            window = Read(position, std::min(kWindowSize, end - position), buffer);
            windowStart = position;
        }
        const std::optional<RecordHeader> child = ppt::HeaderAt(ByteView(window), position - windowStart);
        if (!child || child->length > end - position - record_header::kSize) ThrowChildPastEnd();
        const std::uint64_t childSize = record_header::kSize + child->length;
        if (std::ranges::find(keptTypes, child->type) != keptTypes.end()) {
            // kept.size() minus the header is what is kept so far. The test is written as a
            // subtraction so that the sum cannot overflow.
            if (childSize > limits::kMaxBinaryObjectSize - (kept.size() - record_header::kSize))
                ThrowTooLarge(TooLarge::File);
            if (inWindow(position, childSize)) {
                kept.append(window.substr(position - windowStart, childSize));
            } else {
                // A kept child that overruns the window is read from the stream, and this read is
                // spent on top of the window's.
                AppendTo(kept, position, childSize);
            }
        }
        position += childSize;
    }
    // Rewriting the length makes the header match the kept bytes, which Own relies on.
    PutU32(kept, record_header::kRecLen, static_cast<std::uint32_t>(kept.size() - record_header::kSize));
    return Own(std::move(kept), offset);
}

}  // namespace tallyquill::ppt
