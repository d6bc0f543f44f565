/*
 * Writes .xlsx workbooks through the dynamically loaded libxlsxwriter. ReplaceWorkbook hands
 * ReplaceFile's temporary path to WriteWorkbook, which opens a workbook there with standard error
 * silenced. It lets a callback fill the first sheet, adds one sheet per extra table, and closes
 * the workbook, which is when the file is actually written. Sheet wraps one worksheet: it stores
 * whole numbers as numbers and the rest as strings, and it records the longest cell per column for
 * FitColumns. Library failures become one-sentence Errors, which are then re-labelled with the
 * path the user chose.
 */
#include "output/workbook_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>

#include "error.h"
#include "output/file_replacement.h"
#include "output/xlsxwriter_library.h"
#include "unicode.h"

namespace tallyquill {
namespace {

// Excel's widest column, in characters.
constexpr double kMaxColumnWidth = 255;
// Excel's default column width, in characters.
constexpr double kDefaultColumnWidth = 8.43;

// libxlsxwriter's own texts name its functions and guess at causes; the
// user gets one sentence instead, with the system's reason where there is
// one.
[[noreturn]] void ThrowCannotWrite(lxw_error result, int systemError) {
    // A failed allocation gets its own sentence whatever errno holds.
    if (result == LXW_ERROR_MEMORY_MALLOC_FAILED) {
        throw Error(ErrorKind::CannotSave, "There is not enough memory to write the workbook.");
    }
    // Only the workbookClose path supplies errno here; Sheet::Write passes 0, so a failed cell
    // write gets the generic sentence.
    if (systemError != 0) throw Error(ErrorKind::CannotSave, CannotSaveSentence(systemError));
    throw Error(ErrorKind::CannotSave, "The file cannot be saved: the workbook cannot be written.");
}

// libxlsxwriter prints its failures on standard error itself; they are
// reported through Error instead, so standard error is closed to it while it
// works. Saves are serialised because standard error belongs to the whole
// process.
class LibraryMessagesSilenced {
public:
    LibraryMessagesSilenced() : lock_(Mutex()) {
        // Flushing first sends anything already buffered to the real standard error before the
        // descriptor is swapped.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the original descriptor was saved, so the destructor can always
        // restore it; if /dev/null cannot be opened, standard error is left as it is.
        if (saved_ >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) ::close(nowhere);
    }
    ~LibraryMessagesSilenced() {
        std::fflush(stderr);
        // A negative saved_ means nothing was redirected, so there is nothing to restore.
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    LibraryMessagesSilenced(const LibraryMessagesSilenced&) = delete;
    LibraryMessagesSilenced& operator=(const LibraryMessagesSilenced&) = delete;

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }

    // lock_ is built before the constructor body and destroyed after the destructor body, so the
    // mutex is held for the whole redirect and restore.
    std::lock_guard<std::mutex> lock_;
    int saved_ = -1;
};

// The value of a plain decimal whole number that a double holds exactly.
std::optional<double> WholeNumber(std::u16string_view text) {
    // Leading zeros are refused so that "007" stays text with its zeros, while "0" alone is a
    // number. Fifteen digits keep the value below 10^15, well inside the 2^53 range that a double
    // holds exactly. Signs, decimal points and any other character give no number.
    if (text.empty() || text.size() > 15 || (text.size() > 1 && text[0] == u'0')) return std::nullopt;
    double value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

std::u16string WithoutEqualsSigns(std::u16string text) {
    // Removes every '=', not just a leading one.
    std::erase(text, u'=');
    return text;
}

class Sheet {
public:
    Sheet(const XlsxWriterLibrary& library, lxw_worksheet* worksheet)
        : library_(library), worksheet_(worksheet) {}

    void Write(lxw_row_t row, lxw_col_t column, const std::u16string& text) {
        lxw_error result;
        // "123" becomes the number 123; "12a" or "0123" are written as strings.
        if (const auto number = WholeNumber(text)) {
            result = library_.worksheetWriteNumber(worksheet_, row, column, *number, nullptr);
        } else {
            result =
                library_.worksheetWriteString(worksheet_, row, column, Utf16ToUtf8(text).c_str(), nullptr);
        }
        if (result != LXW_NO_ERROR) ThrowCannotWrite(result, 0);
        // Widths count UTF-16 units of every text written, headers included.
        if (widths_.size() <= column) widths_.resize(column + 1, 0);
        widths_[column] = std::max(widths_[column], text.size());
    }

    // Fits each column to its longest cell, as Excel's AutoFit would.
    void FitColumns() {
        for (std::size_t column = 0; column < widths_.size(); ++column) {
            // One character of padding, clamped: a longest cell of 5 units gives 6, raised to
            // 8.43; one of 300 units gives 255.
            const double width =
                std::clamp(static_cast<double>(widths_[column]) + 1.0, kDefaultColumnWidth, kMaxColumnWidth);
            library_.worksheetSetColumn(worksheet_, static_cast<lxw_col_t>(column),
                                        static_cast<lxw_col_t>(column), width, nullptr);
        }
    }

private:
    const XlsxWriterLibrary& library_;
    lxw_worksheet* worksheet_;
    std::vector<std::size_t> widths_;  // longest cell per column, in UTF-16 units
};

void FillSheet(Sheet& sheet, std::size_t rows, const std::vector<std::u16string>& headers,
               const CellReader& cell) {
    // One sheet row is taken by the headers, so the results may use at most LXW_ROW_MAX - 1 rows.
    if (rows > LXW_ROW_MAX - 1 || headers.size() > LXW_COL_MAX) {
        throw Error(ErrorKind::TooLarge, "The results do not fit on one worksheet.");
    }
    lxw_col_t next = 0;
    for (std::size_t column = 0; column < headers.size(); ++column) {
        // Headers are packed with the same counter as the cells, so they line up whenever each row
        // is empty in the same columns as the first.
        if (rows > 0 && !cell(0, column).empty()) sheet.Write(0, next++, headers[column]);
    }
    for (std::size_t row = 0; row < rows; ++row) {
        next = 0;
        for (std::size_t column = 0; column < headers.size(); ++column) {
            const std::u16string text = cell(row, column);
            // Empty cells are skipped and later cells in the row move left into their place.
            if (text.empty()) continue;
            // row + 1 leaves sheet row 0 for the headers; the casts fit because of the size check
            // above. The first column keeps its '=' signs.
            sheet.Write(static_cast<lxw_row_t>(row + 1), next++,
                        column == 0 ? text : WithoutEqualsSigns(text));
        }
    }
    sheet.FitColumns();
}

void FillTableSheet(Sheet& sheet, const WorksheetTable& table) {
    // The same size limits as FillSheet, checked on the table's own rows and headers.
    if (table.rows.size() > LXW_ROW_MAX - 1 || table.headers.size() > LXW_COL_MAX) {
        throw Error(ErrorKind::TooLarge, "The results do not fit on one worksheet.");
    }
    for (std::size_t column = 0; column < table.headers.size(); ++column)
        sheet.Write(0, static_cast<lxw_col_t>(column), table.headers[column]);
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        // Cells beyond the headers are ignored and short rows leave their last columns empty;
        // unlike FillSheet, cells keep their column positions.
        for (std::size_t column = 0; column < table.rows[row].size() && column < table.headers.size();
             ++column) {
            if (table.rows[row][column].empty()) continue;
            sheet.Write(static_cast<lxw_row_t>(row + 1), static_cast<lxw_col_t>(column),
                        Utf8ToUtf16(table.rows[row][column]));
        }
    }
    sheet.FitColumns();
}

// Writes a workbook whose first sheet, named `firstName` (the default name
// when null), `fillFirst` fills, followed by one sheet per table of `more`.
void WriteWorkbook(const std::filesystem::path& file, const char* firstName,
                   const std::function<void(Sheet&)>& fillFirst, const std::vector<WorksheetTable>& more) {
    // Loading may throw before any workbook or redirect exists.
    const XlsxWriterLibrary& library = LoadXlsxWriter();
    // Stays in force until the function returns, so it also covers workbookClose, where the file
    // is written.
    const LibraryMessagesSilenced silenced;
    lxw_workbook* workbook = library.workbookNew(file.c_str());
    lxw_worksheet* worksheet =
        workbook != nullptr ? library.workbookAddWorksheet(workbook, firstName) : nullptr;
    // Both a null workbook and a null worksheet are reported as lack of memory.
    if (worksheet == nullptr) {
        if (workbook != nullptr) library.workbookClose(workbook);
        throw Error(ErrorKind::CannotSave, "There is not enough memory to write the workbook.");
    }
    try {
        Sheet sheet(library, worksheet);
        fillFirst(sheet);
        for (const WorksheetTable& table : more) {
            lxw_worksheet* further = library.workbookAddWorksheet(workbook, table.name.c_str());
            if (further == nullptr) throw Error(ErrorKind::CannotSave, "The workbook cannot be created.");
            Sheet tableSheet(library, further);
            FillTableSheet(tableSheet, table);
        }
    } catch (...) {
        library.workbookClose(workbook);
        throw;
    }
    // errno is cleared so that a value left over from an earlier call is not mistaken for the
    // reason close failed.
    errno = 0;
    const lxw_error result = library.workbookClose(workbook);
    const int systemError = errno;
    if (result != LXW_NO_ERROR) ThrowCannotWrite(result, systemError);
}

// The workbook is written under a temporary name and replaces `path` once
// complete; errors name the file the user asked for.
void ReplaceWorkbook(const std::filesystem::path& path, const char* firstName,
                     const std::function<void(Sheet&)>& fillFirst, const std::vector<WorksheetTable>& more) {
    ReplaceFile(path, [&](const std::filesystem::path& temporary) {
        try {
            WriteWorkbook(temporary, firstName, fillFirst, more);
        } catch (const Error& e) {
            // The message is rebuilt around `path`, so it names the file the user chose rather
            // than the temporary one; the kind is kept.
            throw Error(e.kind(), AboutFile(path.string(), e.what()));
        }
    });
}

}  // namespace

void WriteResultsWorkbook(const std::filesystem::path& path, std::size_t rows,
                          const std::vector<std::u16string>& headers, const CellReader& cell,
                          const std::vector<WorksheetTable>& more) {
    // A null name leaves the library to give the first sheet its default name.
    ReplaceWorkbook(
        path, nullptr, [&](Sheet& sheet) { FillSheet(sheet, rows, headers, cell); }, more);
}

void WriteTableWorkbook(const std::filesystem::path& path, const WorksheetTable& table) {
    // The table's own name is used for the only sheet, and there are no further tables.
    ReplaceWorkbook(path, table.name.c_str(), [&](Sheet& sheet) { FillTableSheet(sheet, table); }, {});
}

}  // namespace tallyquill
