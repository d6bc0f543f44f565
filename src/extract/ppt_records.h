// The record structure shared by the binary PowerPoint format and its Office
// Drawing layer: an 8-byte header (version, instance, type, length) and a
// body, which for a container is a sequence of further records (see
// ppt_layout.h). Records are read one at a time from the document stream
// (RecordStream), each into bytes of its own, and walked as views into them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "extract/byte_source.h"
#include "extract/byte_view.h"
#include "extract/ppt_layout.h"

namespace tallyquill::ppt {

struct RecordHeader {
    std::uint16_t type = 0;
    std::uint16_t instance = 0;
    std::uint8_t version = 0;
    std::uint32_t length = 0;  // of the body
};

struct Record {
    std::uint16_t type = 0;
    std::uint16_t instance = 0;
    std::uint8_t version = 0;
    std::uint64_t offset = 0;  // of the header, within the data it was read from
    ByteView body;
};

// The header at `offset` in `data`, or nothing when it does not fit there.
std::optional<RecordHeader> HeaderAt(ByteView data, std::uint64_t offset);

// The record whose header starts at `offset` in `data`, or nothing when its
// header or body does not fit inside `data`.
std::optional<Record> RecordAt(ByteView data, std::uint64_t offset);

// The records that make up a container's body, in order. A child that runs
// past the end of its container makes the file damaged.
std::vector<Record> Children(const Record& container);

// The first record of `type` among `records`, or null.
const Record* FindRecord(const std::vector<Record>& records, std::uint16_t type);

// A record read from the document stream with bytes of its own, which are
// held on the heap so that `record` stays valid when this moves. Its
// offset is the one in the stream.
struct OwnedRecord {
    std::unique_ptr<const std::string> bytes;
    Record record;
};

// The "PowerPoint Document" stream, from which records are read one at a
// time: it can hold hundreds of megabytes of embedded objects and sounds
// that are never needed.
class RecordStream {
public:
    explicit RecordStream(ByteSource stream);

    std::uint64_t Size() const { return stream_.Size(); }

    // The `length` bytes at `offset`, fewer only where the stream ends; kept
    // in `buffer` when read from a file. Every object is read once, so a
    // stream read several times over holds records that overlap or repeat
    // without end: past limits::kMaxDocumentStreamReadings times its size
    // the file is damaged.
    std::string_view Read(std::uint64_t offset, std::uint64_t length, std::string& buffer) const;

    // The header of the record at `offset`, or nothing when the record does
    // not fit inside the stream.
    std::optional<RecordHeader> HeaderAt(std::uint64_t offset) const;

    // The record at `offset`, or nothing as above. Throws Error (too large)
    // when its body is larger than limits::kMaxBinaryObjectSize.
    std::optional<OwnedRecord> ReadRecord(std::uint64_t offset) const;

    // The container at `offset` (or nothing as above) holding only its
    // children of `keptTypes`, in order: the others are passed over by their
    // headers and never read. Throws Error as Children() does for a child
    // that runs past the end, and (too large) when what is kept is larger
    // than limits::kMaxBinaryObjectSize.
    std::optional<OwnedRecord> ReadContainer(std::uint64_t offset,
                                             std::span<const std::uint16_t> keptTypes) const;

private:
    // Appends `length` bytes at `offset`, all of which lie inside the stream.
    void AppendTo(std::string& out, std::uint64_t offset, std::uint64_t length) const;
    void Spend(std::uint64_t bytes) const;

    ByteSource stream_;
    mutable std::uint64_t unspent_ = 0;  // bytes that may still be read
    // The bytes read with the last header, from it on: a small record's
    // body comes with its header in one read. A copy, so that the stream
    // may move.
    mutable std::string prefix_;
    mutable std::uint64_t prefixStart_ = 0;
};

}  // namespace tallyquill::ppt
