#include "extract/property_sets.h"

#include <cstdint>
#include <optional>

#include "extract/byte_view.h"
#include "unicode.h"

namespace tallyquill {
namespace {

// PropertySetStream ([MS-OLEPS] 2.21): a header, then one FMTID and offset
// per property set.
namespace property_set_stream {
inline constexpr std::uint64_t kByteOrder = 0;  // u16: 0xFFFE
inline constexpr std::uint64_t kOsType = 6;     // u16: the system that wrote the stream
inline constexpr std::uint64_t kNumPropertySets = 24;
inline constexpr std::uint64_t kOffset0 = 44;  // u32: the first property set, from the stream's start
inline constexpr std::uint64_t kSize = 48;
inline constexpr std::uint16_t kByteOrderMark = 0xFFFE;
inline constexpr std::uint16_t kOsTypeMacintosh = 1;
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
inline constexpr std::uint16_t kVtLpstr = 0x001E;
inline constexpr std::uint16_t kVtFiletime = 0x0040;
}  // namespace typed_property_value

inline constexpr std::int64_t kCodePageUtf16 = 1200;
// An application's name is a few words; a longer text is no name.
inline constexpr std::uint64_t kMaxTextPropertySize = 4096;

// Property identifiers ([MS-OLEPS] 2.25.x).
inline constexpr std::uint32_t kPidCodePage = 0x01;
inline constexpr std::uint32_t kPidsiAppName = 0x12;
inline constexpr std::uint32_t kPidsiWordCount = 0x0F;
inline constexpr std::uint32_t kPidsiLastSaveTime = 0x0D;
inline constexpr std::uint32_t kPiddsiSlideCount = 0x07;
inline constexpr std::uint32_t kPiddsiNoteCount = 0x08;
inline constexpr std::uint32_t kPiddsiHiddenCount = 0x09;
inline constexpr std::uint32_t kPiddsiVersion = 0x17;  // major version in the high word, build in the low

// Where the value of property `id` of the stream's first property set
// starts, with room for its type and a 32-bit value or length.
std::optional<std::uint64_t> PropertyValue(const ByteView& stream, std::uint32_t id) {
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
        return value;
    }
    return std::nullopt;
}

// The whole-number property `id` of the stream's first property set.
std::optional<std::int64_t> IntegerProperty(std::string_view bytes, std::uint32_t id) {
    const ByteView stream(bytes);
    const std::optional<std::uint64_t> value = PropertyValue(stream, id);
    if (!value) return std::nullopt;
    const std::uint16_t type = stream.U16(*value + typed_property_value::kType);
    if (type == typed_property_value::kVtI4) return stream.I32(*value + typed_property_value::kValue);
    if (type == typed_property_value::kVtI2)
        return static_cast<std::int16_t>(stream.U16(*value + typed_property_value::kValue));
    return std::nullopt;
}

// The 8-bit text property `id` (CodePageString, [MS-OLEPS] 2.5), as UTF-8:
// UTF-16 when the set's code page says so, otherwise ASCII, with the other
// bytes read as Latin-1 (Windows-1252 beyond its few extra characters),
// without the terminating nulls.
std::optional<std::string> TextProperty(std::string_view bytes, std::uint32_t id) {
    const ByteView stream(bytes);
    const std::optional<std::uint64_t> value = PropertyValue(stream, id);
    if (!value || stream.U16(*value + typed_property_value::kType) != typed_property_value::kVtLpstr)
        return std::nullopt;
    const std::uint64_t size = stream.U32(*value + typed_property_value::kValue);
    const std::uint64_t start = *value + typed_property_value::kValue + 4;
    if (size > kMaxTextPropertySize || !stream.Contains(start, size)) return std::nullopt;
    std::string text;
    if (IntegerProperty(bytes, kPidCodePage) == kCodePageUtf16) {
        std::u16string units;
        for (std::uint64_t i = 0; i + 1 < size; i += 2) units.push_back(stream.U16(start + i));
        text = Utf16ToUtf8(units);
    } else {
        for (std::uint64_t i = 0; i < size; ++i) {
            const std::uint8_t byte = stream.U8(start + i);
            if (byte < 0x80) {
                text.push_back(static_cast<char>(byte));
            } else {
                AppendUtf8(byte >= 0xA0 ? byte : 0xFFFD, text);
            }
        }
    }
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

}  // namespace

StoredStatistics ReadSummaryStatistics(std::string_view summaryInformation,
                                       std::string_view documentSummary) {
    StoredStatistics stored;
    stored.words = IntegerProperty(summaryInformation, kPidsiWordCount);
    stored.application = TextProperty(summaryInformation, kPidsiAppName);
    stored.slides = IntegerProperty(documentSummary, kPiddsiSlideCount);
    stored.notes = IntegerProperty(documentSummary, kPiddsiNoteCount);
    stored.hiddenSlides = IntegerProperty(documentSummary, kPiddsiHiddenCount);
    return stored;
}

std::optional<CalendarTime> ReadLastSaveTime(std::string_view summaryInformation) {
    const ByteView stream(summaryInformation);
    const std::optional<std::uint64_t> value = PropertyValue(stream, kPidsiLastSaveTime);
    constexpr std::uint64_t kFileTimeSize = 8;
    if (!value || stream.U16(*value + typed_property_value::kType) != typed_property_value::kVtFiletime ||
        !stream.Contains(*value + typed_property_value::kValue, kFileTimeSize))
        return std::nullopt;
    const std::uint64_t fileTime = stream.U64(*value + typed_property_value::kValue);
    if (fileTime == 0) return std::nullopt;  // never saved
    return FromFileTime(fileTime);
}

std::optional<SavingApplication> ReadSavingApplication(std::string_view documentSummary) {
    const std::optional<std::int64_t> version = IntegerProperty(documentSummary, kPiddsiVersion);
    if (!version) return std::nullopt;
    const ByteView stream(documentSummary);  // IntegerProperty found the header whole
    return SavingApplication{
        .majorVersion = static_cast<int>(static_cast<std::uint32_t>(*version) >> 16),
        .macintosh = stream.U16(property_set_stream::kOsType) == property_set_stream::kOsTypeMacintosh};
}

}  // namespace tallyquill
