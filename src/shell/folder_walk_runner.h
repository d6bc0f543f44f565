// Walks folder trees for the file list on a worker thread, so that the window
// keeps answering while a large tree is read. Requests run one after another
// in the order they were made; what each finds reaches the window through
// queued signals, in walk order.
#pragma once

#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <stop_token>

namespace tallyquill {

class FolderWalkRunner : public QObject {
    Q_OBJECT

public:
    // Who asked, so that the window knows how to finish and what to report.
    enum class Origin { FolderButton, Drop };
    Q_ENUM(Origin)

    explicit FolderWalkRunner(QObject* parent = nullptr);
    // Stops the walks and waits for the worker.
    ~FolderWalkRunner() override;

    // Every file in `folder` and below whose name matches `pattern`.
    void WalkFolder(const QString& folder, const QString& pattern);
    // Dropped paths, in order: a folder stands for every file of its tree,
    // anything else for itself. A path that no longer exists ends the drop.
    void AddDropped(const QStringList& paths);
    // Ends every walk for good and delivers nothing more; for closing.
    void Stop();

signals:
    void pathsFound(const QStringList& paths);
    // A failure met inside the walk of a tree; the walk goes on.
    void walkErrorMet(const QString& description);
    // The request ended early on a failure outside the walk itself.
    void requestFailed(tallyquill::FolderWalkRunner::Origin origin, const QString& description);
    void requestFinished(tallyquill::FolderWalkRunner::Origin origin);

private:
    void WalkTree(const QString& folder, const QString& pattern);
    void RunDrop(const QStringList& paths);
    template <class Work>
    void Queue(Origin origin, Work work);

    std::stop_source stop_;
    QThreadPool worker_;
};

}  // namespace tallyquill
