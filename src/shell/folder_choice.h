// What "Add All File(s) In Folder" asks before it walks: the extension of
// the files to list and the folder to start from, each prefilled with the
// last answer, which the settings keep.
#pragma once

#include <QString>

#include "platform/desktop.h"

namespace tallyquill {

class WindowMessages;

class FolderChoice {
public:
    FolderChoice(Desktop& desktop, const WindowMessages& messages) : desktop_(desktop), messages_(messages) {}

    // The extension asked for ("ppt*" until one is remembered); empty when
    // cancelled.
    QString AskExtension() const;
    void RememberExtension(const QString& extension) const;
    // The folder chosen, the dialog opening on the last one; empty when
    // cancelled.
    QString AskFolder() const;
    void RememberFolder(const QString& folder) const;

private:
    Desktop& desktop_;
    const WindowMessages& messages_;
};

}  // namespace tallyquill
