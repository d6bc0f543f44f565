// The window's optional skin: the file x/o.cjs beside the program.
#pragma once

#include <QString>

class QWidget;

namespace tallyquill {

// With a skin file in `programFolder` the window takes the colour of button
// faces and the file's content as its style sheet; without one it keeps its
// look. Throws Error when the file is there but cannot serve as a skin.
void ApplySkin(QWidget& window, const QString& programFolder);

}  // namespace tallyquill
