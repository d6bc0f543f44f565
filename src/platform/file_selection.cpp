#include "platform/file_selection.h"

#include <QDir>
#include <QFileInfo>

namespace tallyquill {
namespace {

// The length of the folder followed by each chosen name, NUL-separated. A
// dialog returns files of one folder; a name relative to it still counts
// right should one come from elsewhere.
qsizetype SelectionLength(const QStringList& paths) {
    if (paths.size() <= 1) return paths.value(0).size();
    const QString folder = QFileInfo(paths.front()).absolutePath();
    const QDir dir(folder);
    qsizetype length = folder.size();
    for (const QString& path : paths) length += 1 + dir.relativeFilePath(path).size();
    return length;
}

}  // namespace

FileSelection ChosenFiles(const QStringList& paths) {
    if (SelectionLength(paths) > kMaxSelectionLength) return {{}, true};
    return {paths, false};
}

}  // namespace tallyquill
