/*
 * Turns the results list into aligned text on the clipboard, a TAB-separated text file and a
 * workbook, each reading cells through the same CellReader over the model's shown order. The
 * workbook takes three calls that the window sequences: ask whether an application exists, write
 * the file to the temporary folder, then open it or report its path.
 */
#include "shell/result_exports.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <vector>

#include "error.h"
#include "output/aligned_text.h"
#include "output/file_replacement.h"
#include "output/text_export.h"
#include "output/workbook_export.h"
#include "platform/local_path.h"
#include "shell/results_model.h"
#include "shell/window_messages.h"

namespace tallyquill {
namespace {

const QString kSaveListTitle = QStringLiteral("Save List");
const QString kSaveListFilter = QStringLiteral("Text Files (*.txt);;All Files (*.*)");
const QString kWorkbookMimeType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

}  // namespace

QString NewWorkbookPath(const QString& folder, const QDateTime& now) {
    const QString stem =
        folder + QStringLiteral("/Tallyquill results ") + now.toString(QStringLiteral("yyyy-MM-dd HH-mm"));
    QString path = stem + QStringLiteral(".xlsx");
    // Counts up from 2 until a name is free: the plain name first, then " (2)", " (3)" and so on.
    for (int copy = 2; QFileInfo::exists(path); ++copy) {
        path = stem + QStringLiteral(" (%1).xlsx").arg(copy);
    }
    return path;
}

CellReader ResultExports::Cells() const {
    // The reader captures this object, so it is valid only while the ResultExports lives; rows and
    // columns are in the model's shown order.
    return [this](std::size_t row, std::size_t column) {
        return results_.Cell(static_cast<int>(row), static_cast<int>(column)).toStdU16String();
    };
}

void ResultExports::CopyToClipboard() const {
    const int rows = results_.rowCount();
    if (rows == 0) return;
    const std::u16string text =
        RenderAlignedText(std::size_t(rows), std::size_t(results_.columnCount()), Cells());
    // Cleared first, so only the new text stays on the clipboard.
    desktop_.clipboard.Clear();
    desktop_.clipboard.SetText(QString::fromStdU16String(text));
}

QString ResultExports::AskTextFileName() const {
    return desktop_.dialogs.SaveFile(kSaveListTitle, kSaveListFilter);
}

void ResultExports::WriteTextFile(const QString& name, int cellsPerRow) const {
    SaveTextExport(LocalPath(name), std::size_t(results_.rowCount()), std::size_t(cellsPerRow), Cells());
}

bool ResultExports::SaveResultsAsExcelFileIsExcelInstalled() const {
    try {
        // An exception from the lookup counts as no application found.
        return desktop_.urls.HasApplicationFor(kWorkbookMimeType);
    } catch (...) {
        return false;
    }
}

QString ResultExports::WriteWorkbook() const {
    std::vector<std::u16string> headers;
    // Headers come from the model's display headers, so the workbook's column titles match the
    // list's.
    for (int c = 0; c < results_.columnCount(); ++c) {
        headers.push_back(results_.headerData(c, Qt::Horizontal).toString().toStdU16String());
    }
    // The name is stamped with the current time and made unique within the temporary folder.
    const QString path = NewWorkbookPath(QDir::tempPath(), QDateTime::currentDateTime());
    WriteResultsWorkbook(LocalPath(path), std::size_t(results_.rowCount()), headers, Cells());
    return path;
}

void ResultExports::ShowWorkbook(const QString& path, bool applicationFound) const {
    if (path.isEmpty()) return;
    // Without an application, the user is told where the workbook is saved instead of being shown
    // it.
    if (!applicationFound) {
        messages_.Tell(QStringLiteral("No application on this computer opens workbooks. The results were "
                                      "saved as ") +
                       path + QStringLiteral(" ."));
        return;
    }
    // A failed opening throws an Error that still names the saved path.
    if (!desktop_.urls.OpenWithApplication(path, kWorkbookMimeType)) {
        throw Error("The workbook was saved as " + path.toStdString() +
                    ", but no application could open it.");
    }
}

}  // namespace tallyquill
