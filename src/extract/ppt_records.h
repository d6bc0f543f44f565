// The record structure shared by the binary PowerPoint format and its Office
// Drawing layer: an 8-byte header (version, instance, type, length) and a
// body, which for a container is a sequence of further records.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "extract/byte_view.h"

namespace tallyquill::ppt {

// Record types of the PowerPoint document stream.
enum RecordType : std::uint16_t {
    kDocument = 0x03E8,
    kSlide = 0x03EE,
    kSlidePersistAtom = 0x03F3,
    kDrawing = 0x040C,
    kOutlineTextRefAtom = 0x0F9E,
    kTextHeaderAtom = 0x0F9F,
    kTextCharsAtom = 0x0FA0,
    kTextBytesAtom = 0x0FA8,
    kSlideListWithText = 0x0FF0,
    kUserEditAtom = 0x0FF5,
    kCurrentUserAtom = 0x0FF6,
    kPersistDirectoryAtom = 0x1772,
    // Office Drawing records.
    kDrawingContainer = 0xF002,
    kGroupContainer = 0xF003,
    kShapeContainer = 0xF004,
    kShapeAtom = 0xF00A,
    kShapeOptions = 0xF00B,
    kClientTextbox = 0xF00D,
    kChildAnchor = 0xF00F,
    kClientAnchor = 0xF010,
    kTertiaryShapeOptions = 0xF122,
};

struct Record {
    std::uint16_t type = 0;
    std::uint16_t instance = 0;
    std::uint8_t version = 0;
    std::uint64_t offset = 0;  // of the header, within the data it was read from
    ByteView body;

    bool IsContainer() const { return version == 0xF; }
};

inline constexpr std::uint64_t kRecordHeaderSize = 8;

// The record whose header starts at `offset` in `data`, or nothing when its
// header or body does not fit inside `data`.
std::optional<Record> RecordAt(ByteView data, std::uint64_t offset);

// The records that make up a container's body, in order. A child that runs
// past the end of its container makes the file damaged.
std::vector<Record> Children(const Record& container);

// The first record of `type` among `records`, or null.
const Record* FindRecord(const std::vector<Record>& records, std::uint16_t type);

}  // namespace tallyquill::ppt
