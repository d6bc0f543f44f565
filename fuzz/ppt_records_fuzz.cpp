// The .ppt record layer alone, without a compound file around it. The input
// is the "Current User" stream's length (4 bytes, little-endian), that
// stream, and the "PowerPoint Document" stream; the live document is found
// through them and its slides' text read, which gives text or a
// tallyquill::Error.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "error.h"
#include "extract/byte_source.h"
#include "extract/ppt_persist.h"
#include "extract/ppt_slide_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.size() < 4) return 0;
    const std::uint32_t currentUserSize = static_cast<std::uint32_t>(data[0]) |
                                          (std::uint32_t{data[1]} << 8) | (std::uint32_t{data[2]} << 16) |
                                          (std::uint32_t{data[3]} << 24);
    const std::string_view streams = input.substr(4);
    const std::string_view currentUser = streams.substr(0, currentUserSize);
    const std::string_view document = streams.substr(currentUser.size());
    try {
        const auto objects =
            tallyquill::ppt::PersistDirectory::Read(currentUser, tallyquill::ByteSource::OfMemory(document));
        // Every scope, so that every part of a slide is read, the shapes kept
        // for round trips too, and every field shown.
        tallyquill::ReadScopes scopes = tallyquill::ReadScopes::All();
        scopes.savedDates = true;
        scopes.roundTripShapes = true;
        tallyquill::PresentationContent content;
        tallyquill::ppt::ReadPresentationContent(objects, scopes, tallyquill::CalendarTime{}, content);
    } catch (const tallyquill::Error&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
