// Pointer images kept beside the program (.cur and .ico files).
#pragma once

#include <QCursor>
#include <QString>

#include <optional>

namespace tallyquill {

// The pointer stored in a .cur or .ico file, with the hot spot a .cur file
// names (an .ico file's pointer points with its centre). Nothing when the
// file cannot be read as either.
std::optional<QCursor> LoadCursorFile(const QString& path);

}  // namespace tallyquill
