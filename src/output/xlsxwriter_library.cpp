#include "output/xlsxwriter_library.h"

#include <dlfcn.h>

#include <optional>
#include <string>

#include "error.h"

namespace tallyquill {
namespace {

template <typename Function>
bool Resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

std::optional<XlsxWriterLibrary> Load() {
    // Never closed: the library stays for the rest of the process, like a
    // linked one.
    void* handle = dlopen(TALLYQUILL_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return std::nullopt;
    XlsxWriterLibrary library;
    const bool complete = Resolve(handle, "workbook_new", library.workbookNew) &&
                          Resolve(handle, "workbook_add_worksheet", library.workbookAddWorksheet) &&
                          Resolve(handle, "workbook_close", library.workbookClose) &&
                          Resolve(handle, "worksheet_write_number", library.worksheetWriteNumber) &&
                          Resolve(handle, "worksheet_write_string", library.worksheetWriteString) &&
                          Resolve(handle, "worksheet_set_column", library.worksheetSetColumn);
    if (!complete) return std::nullopt;
    return library;
}

}  // namespace

const XlsxWriterLibrary& LoadXlsxWriter() {
    static const std::optional<XlsxWriterLibrary> library = Load();
    if (!library) {
        throw Error(ErrorKind::CannotSave, std::string("The workbook cannot be written: the library ") +
                                               TALLYQUILL_XLSXWRITER_SONAME + " is not installed.");
    }
    return *library;
}

}  // namespace tallyquill
