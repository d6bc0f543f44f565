// Any bytes must give text or a tallyquill::Error: nothing else may escape.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "error.h"
#include "extract/presentation_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        tallyquill::ReadPresentationTextFromMemory(
            std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const tallyquill::Error&) {
    }
    return 0;
}
