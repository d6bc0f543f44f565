/*
 * Loads libxlsxwriter once, by the shared-object name fixed at build time, and resolves the
 * functions the workbook export calls into XlsxWriterLibrary.
 */
#include "output/xlsxwriter_library.h"

#include "shared_library.h"

namespace tallyquill {
namespace {

bool ResolveAll(void* handle, XlsxWriterLibrary& library) {
    // The && chain stops at the first symbol that cannot be resolved and reports false for the
    // whole library.
    return Resolve(handle, "workbook_new", library.workbookNew) &&
           Resolve(handle, "workbook_add_worksheet", library.workbookAddWorksheet) &&
           Resolve(handle, "workbook_close", library.workbookClose) &&
           Resolve(handle, "worksheet_write_number", library.worksheetWriteNumber) &&
           Resolve(handle, "worksheet_write_string", library.worksheetWriteString) &&
           Resolve(handle, "worksheet_set_column", library.worksheetSetColumn);
}

}  // namespace

const XlsxWriterLibrary& LoadXlsxWriter() {
    // The error kind and sentence passed here are what a failed load reports.
    return LoadLibraryOnce(TALLYQUILL_XLSXWRITER_SONAME, ResolveAll, ErrorKind::CannotSave,
                           "The workbook cannot be written");
}

}  // namespace tallyquill
