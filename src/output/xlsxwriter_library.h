// libxlsxwriter, loaded by its shared-object name when the first workbook is
// written instead of at every start of the programs: most runs never write
// one, and the library and what it links cost a start of the command-line
// tool more than counting a small file does.
#pragma once

#include <xlsxwriter.h>

namespace tallyquill {

struct XlsxWriterLibrary {
    decltype(&::workbook_new) workbookNew;
    decltype(&::workbook_add_worksheet) workbookAddWorksheet;
    decltype(&::workbook_close) workbookClose;
    decltype(&::worksheet_write_number) worksheetWriteNumber;
    decltype(&::worksheet_write_string) worksheetWriteString;
    decltype(&::worksheet_set_column) worksheetSetColumn;
};

// The library, loaded on the first call. Throws Error (CannotSave) naming
// the library when it is not installed.
const XlsxWriterLibrary& LoadXlsxWriter();

}  // namespace tallyquill
