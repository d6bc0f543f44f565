// What an open dialog hands back: the chosen files, or word that they were
// too many to hand back.
#pragma once

#include <QStringList>

namespace tallyquill {

struct FileSelection {
    // The chosen files' full paths in the dialog's order; empty when the
    // dialog was cancelled or the selection was too long.
    QStringList paths;
    // The folder and the chosen names, NUL-separated, would have taken more
    // than kMaxSelectionLength characters.
    bool tooLong = false;
};

// The longest selection an open dialog hands back, in characters of its
// folder and names separated by NUL characters (a single file: its path).
inline constexpr qsizetype kMaxSelectionLength = 30000;

// The selection of the chosen `paths`, flagged too long by the rule above.
FileSelection ChosenFiles(const QStringList& paths);

}  // namespace tallyquill
