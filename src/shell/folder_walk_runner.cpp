/*
 * Serves folder walks and drops on a one-thread pool, so requests run strictly in order. Queue
 * wraps each request: it skips the request once stopped, turns an escaping exception into
 * requestFailed and then emits requestFinished. WalkTree emits one pathsFound per tree that has
 * hits, and RunDrop interleaves runs of dropped files with folder trees in drop order. All of them
 * share one stop source, which Stop sets for good.
 */
#include "shell/folder_walk_runner.h"

#include <exception>
#include <string>
#include <vector>

#include "error.h"
#include "filelist/folder_listing.h"
#include "filelist/folder_walk.h"
#include "filelist/path_routines.h"
#include "platform/local_path.h"
#include "shell/error_report.h"

namespace tallyquill {
namespace {

// A dropped folder stands for every file in it, whatever its extension.
const QString kEveryFile = QStringLiteral("*.*");

}  // namespace

FolderWalkRunner::FolderWalkRunner(QObject* parent) : QObject(parent) {
    // One thread: requests are served in the order they were made.
    worker_.setMaxThreadCount(1);
}

FolderWalkRunner::~FolderWalkRunner() {
    Stop();
    worker_.waitForDone();
}

void FolderWalkRunner::Stop() {
    stop_.request_stop();
    // Requests not yet started are dropped; a running one sees the stop at its next check.
    worker_.clear();
}

template <class Work>
void FolderWalkRunner::Queue(Origin origin, Work work) {
    worker_.start([this, origin, work] {
        // Covers a request that was already leaving the queue when Stop cleared it.
        if (stop_.stop_requested()) return;
        try {
            work();
        } catch (...) {
            if (!stop_.stop_requested()) emit requestFailed(origin, DescriptionOf(std::current_exception()));
        }
        // Sent after requestFailed too, so the window can finish every request on this one signal.
        if (!stop_.stop_requested()) emit requestFinished(origin);
    });
}

void FolderWalkRunner::WalkFolder(const QString& folder, const QString& pattern) {
    Queue(Origin::FolderButton, [this, folder, pattern] { WalkTree(folder, pattern); });
}

void FolderWalkRunner::AddDropped(const QStringList& paths) {
    Queue(Origin::Drop, [this, paths] { RunDrop(paths); });
}

void FolderWalkRunner::WalkTree(const QString& folder, const QString& pattern) {
    WalkHooks hooks;
    hooks.stop = stop_.get_token();
    hooks.reportError = [this](const std::string& error) {
        if (!stop_.stop_requested()) emit walkErrorMet(QString::fromStdString(error));
    };
    const std::vector<std::string> files = FindFilesInTree(LocalPath(folder), pattern.toStdString(), hooks);
    // A tree with no matching file emits nothing.
    if (stop_.stop_requested() || files.empty()) return;
    QStringList paths;
    paths.reserve(qsizetype(files.size()));
    for (const std::string& file : files) paths.append(FromLocalPath(file));
    emit pathsFound(paths);
}

void FolderWalkRunner::RunDrop(const QStringList& paths) {
    // Dropped files go to the list as they are, together with their
    // neighbours; each folder's tree follows the files dropped before it.
    QStringList files;
    // Flushes the files gathered so far before a folder or a failure, keeping the drop order:
    // dropping a, F, b gives pathsFound([a]), then F's tree, then pathsFound([b]).
    const auto deliverFiles = [&] {
        if (!files.isEmpty() && !stop_.stop_requested()) emit pathsFound(files);
        files.clear();
    };
    for (const QString& path : paths) {
        if (stop_.stop_requested()) return;
        const std::string local = LocalPath(path);
        if (!PathExists(local)) {
            deliverFiles();
            // Queue catches this and sends requestFailed; files dropped before the missing path
            // were already flushed, and later paths are never reached.
            throw Error(ErrorKind::NotFound,
                        "The dropped file or folder " + local +
                            " no longer exists; it and what was dropped after it were not added.");
        }
        // A path counts as a folder by its directory attribute bit; anything else is listed as it
        // is.
        if ((FileAttributes(local) & attributes::kDirectory) != 0) {
            deliverFiles();
            WalkTree(path, kEveryFile);
        } else {
            files.append(path);
        }
    }
    deliverFiles();
}

}  // namespace tallyquill
