#include "extract/ppt_records.h"

#include "extract/reader_errors.h"

namespace tallyquill::ppt {

std::optional<Record> RecordAt(ByteView data, std::uint64_t offset) {
    if (!data.Contains(offset, kRecordHeaderSize)) return std::nullopt;
    const std::uint16_t versionAndInstance = data.U16(offset);
    const std::uint32_t length = data.U32(offset + 4);
    if (!data.Contains(offset + kRecordHeaderSize, length)) return std::nullopt;
    Record record;
    record.version = static_cast<std::uint8_t>(versionAndInstance & 0x0F);
    record.instance = static_cast<std::uint16_t>(versionAndInstance >> 4);
    record.type = data.U16(offset + 2);
    record.offset = offset;
    record.body = data.Sub(offset + kRecordHeaderSize, length);
    return record;
}

std::vector<Record> Children(const Record& container) {
    std::vector<Record> children;
    std::uint64_t offset = 0;
    while (offset < container.body.size()) {
        std::optional<Record> child = RecordAt(container.body, offset);
        if (!child) ThrowDamaged("a record runs past the end of the record that holds it");
        offset += kRecordHeaderSize + child->body.size();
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

}  // namespace tallyquill::ppt
