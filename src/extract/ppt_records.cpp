#include "extract/ppt_records.h"

#include "extract/reader_errors.h"

namespace tallyquill::ppt {

std::optional<Record> RecordAt(ByteView data, std::uint64_t offset) {
    if (!data.Contains(offset, record_header::kSize)) return std::nullopt;
    const std::uint16_t versionAndInstance = data.U16(offset + record_header::kRecVerAndInstance);
    const std::uint32_t length = data.U32(offset + record_header::kRecLen);
    if (!data.Contains(offset + record_header::kSize, length)) return std::nullopt;
    Record record;
    record.version = static_cast<std::uint8_t>(versionAndInstance & record_header::kRecVerMask);
    record.instance = static_cast<std::uint16_t>(versionAndInstance >> record_header::kRecInstanceShift);
    record.type = data.U16(offset + record_header::kRecType);
    record.offset = offset;
    record.body = data.Sub(offset + record_header::kSize, length);
    return record;
}

std::vector<Record> Children(const Record& container) {
    std::vector<Record> children;
    std::uint64_t offset = 0;
    while (offset < container.body.size()) {
        std::optional<Record> child = RecordAt(container.body, offset);
        if (!child) ThrowDamaged("a record runs past the end of the record that holds it");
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

}  // namespace tallyquill::ppt
