/*
 * Records the files of the sample folder into the Snapshot setting and later lists the recorded
 * files that still exist. The record passes between bytes and settings text through the two
 * Latin-1 helpers. It is written and read with the key from the SnapshotKey setting, or with
 * kDefaultSnapshotKey when that setting is absent.
 */
#include "shell/sample_files.h"

#include <QUrl>

#include "error.h"
#include "filelist/path_routines.h"
#include "filelist/sample_snapshot.h"
#include "platform/local_path.h"
#include "shell/file_list_model.h"
#include "shell/window_messages.h"

namespace tallyquill {
namespace {

const QString kSnapshotKey = QStringLiteral("Snapshot");
const QString kSnapshotKeyKey = QStringLiteral("SnapshotKey");
const QString kOpenSamplesQuestion = QStringLiteral(
    "Would you like this software to open the folder where these sample files are stored (so that you "
    "can view them before working with them)?");

// The record holds bytes (1-255); the settings keep them one character each,
// so that any path round-trips.
QString RecordText(const std::string& record) {
    // fromLatin1 maps each byte to the character of the same value, for example byte 233 to
    // U+00E9, and toLatin1 maps it back, so the bytes return unchanged.
    return QString::fromLatin1(record.data(), qsizetype(record.size()));
}

std::string RecordBytes(const QString& text) {
    return text.toLatin1().toStdString();
}

}  // namespace

bool SampleFiles::IsRecorded() const {
    return !desktop_.settings.Read(kSnapshotKey, {}).isEmpty();
}

void SampleFiles::TakeSampleSnapshot() {
    const std::string record = tallyquill::TakeSampleSnapshot(LocalPath(programFolder_), SnapshotKey());
    desktop_.settings.Write(kSnapshotKey, RecordText(record));
}

void SampleFiles::LoadSampleFiles(FileListModel& files) const {
    const std::string record = RecordBytes(desktop_.settings.Read(kSnapshotKey, {}));
    for (const std::string& path : SnapshotPaths(record, SnapshotKey())) {
        const QString listed = FromLocalPath(path);
        // Compared in the form the list holds, so a file already listed is not added twice; files
        // no longer on disk are skipped.
        if (PathExists(path) && !files.Paths().contains(listed)) files.Append({listed});
    }
    if (!messages_.Confirm(kOpenSamplesQuestion)) return;
    // Files added above stay listed even when opening the folder then fails and throws.
    const QString folder = FromLocalPath(SampleFolder(LocalPath(programFolder_))) + QLatin1Char('/');
    if (!desktop_.urls.OpenUrl(QUrl::fromLocalFile(folder))) {
        throw Error("The folder of the sample files could not be opened: " + folder.toStdString());
    }
}

std::string SampleFiles::SnapshotKey() const {
    // The default goes through RecordText as well, so both paths yield bytes in the same form.
    return RecordBytes(desktop_.settings.Read(kSnapshotKeyKey, RecordText(std::string(kDefaultSnapshotKey))));
}

}  // namespace tallyquill
