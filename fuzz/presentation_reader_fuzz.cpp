// Any bytes must give text or a tallyquill::Error: nothing else may escape.
// Running out of memory is no fault of the reader when a fuzzer caps the
// memory below what a file within the limits may take.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>

#include "counting/counting_run.h"
#include "error.h"
#include "extract/presentation_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const std::string_view bytes(reinterpret_cast<const char*>(data), size);
        tallyquill::ReadPresentationTextFromMemory(bytes);
        // Every scope and the stored statistics, so that every part is read,
        // and the PowerPoint preset's, which shows what the others do not.
        tallyquill::ReadPresentationFromMemory(bytes, {tallyquill::ReadScopes::All(), true});
        tallyquill::ReadPresentationFromMemory(bytes, {tallyquill::LikePowerPoint({}).scopes, true});
    } catch (const tallyquill::Error&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
