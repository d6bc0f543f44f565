// Saving the results list: aligned text on the clipboard, a TAB-separated
// text file, and a workbook opened with the desktop's spreadsheet
// application.
#pragma once

#include <QString>

#include "output/cell_reader.h"
#include "platform/desktop.h"

class QDateTime;

namespace tallyquill {

class ResultsModel;
class WindowMessages;

// A name for a new workbook in `folder` that no file has yet:
// "Tallyquill results 2026-12-12 14-03.xlsx", then " (2)" and so on.
QString NewWorkbookPath(const QString& folder, const QDateTime& now);

class ResultExports {
public:
    ResultExports(Desktop& desktop, const WindowMessages& messages, const ResultsModel& results)
        : desktop_(desktop), messages_(messages), results_(results) {}

    // The rows as aligned text; an empty list leaves the clipboard alone.
    void CopyToClipboard() const;

    // The name chosen in the save dialog; empty when cancelled.
    QString AskTextFileName() const;
    // The first `cellsPerRow` cells of every row as TAB-separated lines. The
    // file is replaced only once the new one is completely written, so a
    // failure never costs the old content.
    void WriteTextFile(const QString& name, int cellsPerRow) const;

    // Whether a spreadsheet application can show the workbook, asked of the
    // same desktop lookup that opens it. Never throws.
    bool SaveResultsAsExcelFileIsExcelInstalled() const;
    // The rows as a new workbook in the temporary folder; its path.
    QString WriteWorkbook() const;
    // Shows the workbook at `path` with the spreadsheet application where
    // there is one, else says where the workbook was saved; nothing for an
    // empty path (no workbook was written).
    void ShowWorkbook(const QString& path, bool applicationFound) const;

private:
    CellReader Cells() const;

    Desktop& desktop_;
    const WindowMessages& messages_;
    const ResultsModel& results_;
};

}  // namespace tallyquill
