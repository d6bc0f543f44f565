// Paths as the window holds them (QString) and as the core and the file
// system take them (bytes in the local encoding), converted one way only.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

namespace tallyquill {

inline std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

inline QString FromLocalPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace tallyquill
