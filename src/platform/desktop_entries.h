// The applications a freedesktop.org desktop offers for a kind of file, read
// from their desktop entries, and how to start one on a file. Finding and
// starting go the same way, so an application that is found can be started.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tallyquill {

struct DesktopApplication {
    QString entryPath;  // the .desktop file
    QString exec;       // its Exec line, field codes and all
};

// The user's default application for `mimeType` (mimeapps.list), else the
// first installed one that lists it; none when no application opens it.
std::optional<DesktopApplication> ApplicationFor(const QString& mimeType);

// The program and arguments of an Exec line (quoting and escapes of the
// Desktop Entry Specification) for opening `path`: %f and %F give the path,
// %u and %U its file URL, %% a percent sign; other field codes are dropped.
// Empty when the line is malformed. No shell ever sees the result.
QStringList ExecArguments(const QString& exec, const QString& path);

// Starts `application` on `path`; false when it could not be started.
bool StartApplication(const DesktopApplication& application, const QString& path);

}  // namespace tallyquill
