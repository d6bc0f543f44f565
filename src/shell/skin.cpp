/*
 * Applies the optional skin x/o.cjs from the program folder as the window's style sheet, with the
 * button-face colour as the window's background.
 */
#include "shell/skin.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include "error.h"

namespace tallyquill {

void ApplySkin(QWidget& window, const QString& programFolder) {
    constexpr qint64 kLargestSkinFile = 1 << 20;
    const QFileInfo skin(programFolder + QStringLiteral("/x/o.cjs"));
    // A missing, non-regular or hidden file means no skin and no error.
    if (!skin.isFile() || skin.isHidden()) return;
    QFile file(skin.filePath());
    if (!file.open(QIODevice::ReadOnly)) throw Error("The skin file x/o.cjs cannot be read.");
    // A file larger than 1 << 20 bytes (1,048,576) is refused before it is read.
    if (file.size() > kLargestSkinFile) throw Error("The skin file x/o.cjs is too large to be a skin.");
    const QString styleSheet = QString::fromUtf8(file.readAll());
    QPalette skinned = window.palette();
    skinned.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Button));
    window.setPalette(skinned);
    window.setStyleSheet(styleSheet);
}

}  // namespace tallyquill
