// The package layer alone: any bytes opened as a zip archive and read as an
// Office Open XML presentation give text or a tallyquill::Error.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>

#include "error.h"
#include "extract/ooxml_reader.h"
#include "extract/presentation_reader.h"
#include "extract/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        tallyquill::ZipArchive package =
            tallyquill::ZipArchive::OpenMemory(std::string_view(reinterpret_cast<const char*>(data), size));
        // Every scope and the stored statistics, so that every part is read.
        tallyquill::ReadOoxmlPresentation(package, {tallyquill::ReadScopes::All(), true});
    } catch (const tallyquill::Error&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
