// The record structure shared by the binary PowerPoint format and its Office
// Drawing layer: an 8-byte header (version, instance, type, length) and a
// body, which for a container is a sequence of further records (see
// ppt_layout.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "extract/byte_view.h"
#include "extract/ppt_layout.h"

namespace tallyquill::ppt {

struct Record {
    std::uint16_t type = 0;
    std::uint16_t instance = 0;
    std::uint8_t version = 0;
    std::uint64_t offset = 0;  // of the header, within the data it was read from
    ByteView body;
};

// The record whose header starts at `offset` in `data`, or nothing when its
// header or body does not fit inside `data`.
std::optional<Record> RecordAt(ByteView data, std::uint64_t offset);

// The records that make up a container's body, in order. A child that runs
// past the end of its container makes the file damaged.
std::vector<Record> Children(const Record& container);

// The first record of `type` among `records`, or null.
const Record* FindRecord(const std::vector<Record>& records, std::uint16_t type);

}  // namespace tallyquill::ppt
