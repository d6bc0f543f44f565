#include "output/xlsxwriter_library.h"

#include <optional>

#include "shared_library.h"

namespace tallyquill {
namespace {

std::optional<XlsxWriterLibrary> Load() {
    void* handle = OpenSharedLibrary(TALLYQUILL_XLSXWRITER_SONAME);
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
    if (!library)
        throw MissingLibrary(ErrorKind::CannotSave, "The workbook cannot be written",
                             TALLYQUILL_XLSXWRITER_SONAME);
    return *library;
}

}  // namespace tallyquill
