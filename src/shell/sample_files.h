// The sample presentations beside the program and their record: the files
// found in the sample folder at the first start, kept in the setting
// "Snapshot", so that the sample button lists exactly these and not what the
// user puts there later.
#pragma once

#include <QString>

#include <string>
#include <utility>

#include "platform/desktop.h"

namespace tallyquill {

class FileListModel;
class WindowMessages;

class SampleFiles {
public:
    SampleFiles(Desktop& desktop, const WindowMessages& messages, QString programFolder)
        : desktop_(desktop), messages_(messages), programFolder_(std::move(programFolder)) {}

    // Whether a record has been taken; it stays empty while the sample folder
    // has no files.
    bool IsRecorded() const;
    // Records the files now in the sample folder.
    void TakeSampleSnapshot();
    // Lists each recorded sample file that is still there and not yet
    // listed, then offers to show the sample folder.
    void LoadSampleFiles(FileListModel& files) const;

private:
    std::string SnapshotKey() const;

    Desktop& desktop_;
    const WindowMessages& messages_;
    QString programFolder_;
};

}  // namespace tallyquill
