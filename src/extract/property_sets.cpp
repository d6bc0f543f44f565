#include "extract/property_sets.h"

#include <cstdint>
#include <optional>

#include "extract/byte_view.h"

namespace tallyquill {
namespace {

// PropertySetStream ([MS-OLEPS] 2.21): a header, then one FMTID and offset
// per property set.
namespace property_set_stream {
inline constexpr std::uint64_t kByteOrder = 0;  // u16: 0xFFFE
inline constexpr std::uint64_t kNumPropertySets = 24;
inline constexpr std::uint64_t kOffset0 = 44;  // u32: the first property set, from the stream's start
inline constexpr std::uint64_t kSize = 48;
inline constexpr std::uint16_t kByteOrderMark = 0xFFFE;
}  // namespace property_set_stream

// PropertySet ([MS-OLEPS] 2.20): size, count, then identifier and offset
// pairs whose offsets count from the set's start.
namespace property_set {
inline constexpr std::uint64_t kNumProperties = 4;
inline constexpr std::uint64_t kPairs = 8;
inline constexpr std::uint64_t kPairSize = 8;
inline constexpr std::uint64_t kPairOffset = 4;
}  // namespace property_set

// TypedPropertyValue ([MS-OLEPS] 2.15).
namespace typed_property_value {
inline constexpr std::uint64_t kType = 0;  // u16
inline constexpr std::uint64_t kValue = 4;
inline constexpr std::uint16_t kVtI2 = 0x0002;
inline constexpr std::uint16_t kVtI4 = 0x0003;
}  // namespace typed_property_value

// Property identifiers ([MS-OLEPS] 2.25.x).
inline constexpr std::uint32_t kPidsiWordCount = 0x0F;
inline constexpr std::uint32_t kPiddsiSlideCount = 0x07;
inline constexpr std::uint32_t kPiddsiNoteCount = 0x08;
inline constexpr std::uint32_t kPiddsiHiddenCount = 0x09;

// The whole-number property `id` of the stream's first property set.
std::optional<std::int64_t> IntegerProperty(std::string_view bytes, std::uint32_t id) {
    const ByteView stream(bytes);
    if (!stream.Contains(0, property_set_stream::kSize) ||
        stream.U16(property_set_stream::kByteOrder) != property_set_stream::kByteOrderMark ||
        stream.U32(property_set_stream::kNumPropertySets) == 0)
        return std::nullopt;
    const std::uint64_t set = stream.U32(property_set_stream::kOffset0);
    if (!stream.Contains(set, property_set::kPairs)) return std::nullopt;
    const std::uint64_t count = stream.U32(set + property_set::kNumProperties);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t pair = set + property_set::kPairs + i * property_set::kPairSize;
        if (!stream.Contains(pair, property_set::kPairSize)) return std::nullopt;
        if (stream.U32(pair) != id) continue;
        const std::uint64_t value = set + stream.U32(pair + property_set::kPairOffset);
        if (!stream.Contains(value, typed_property_value::kValue + 4)) return std::nullopt;
        const std::uint16_t type = stream.U16(value + typed_property_value::kType);
        if (type == typed_property_value::kVtI4) return stream.I32(value + typed_property_value::kValue);
        if (type == typed_property_value::kVtI2)
            return static_cast<std::int16_t>(stream.U16(value + typed_property_value::kValue));
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

StoredStatistics ReadSummaryStatistics(std::string_view summaryInformation,
                                       std::string_view documentSummary) {
    StoredStatistics stored;
    stored.words = IntegerProperty(summaryInformation, kPidsiWordCount);
    stored.slides = IntegerProperty(documentSummary, kPiddsiSlideCount);
    stored.notes = IntegerProperty(documentSummary, kPiddsiNoteCount);
    stored.hiddenSlides = IntegerProperty(documentSummary, kPiddsiHiddenCount);
    return stored;
}

}  // namespace tallyquill
