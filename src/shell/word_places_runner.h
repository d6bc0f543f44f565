// Finds where a word occurs on a worker thread, so that the statistics
// window keeps answering while the files are read again. One search counts
// at a time: starting another stops the one before, and nothing more of it
// is delivered. What a search finds reaches the window through queued
// calls, file by file.
#pragma once

#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <stop_token>
#include <vector>

#include "counting/word_places.h"

namespace tallyquill {

class WordPlacesRunner : public QObject {
    Q_OBJECT

public:
    explicit WordPlacesRunner(QObject* parent = nullptr);
    // Stops the search and waits for its worker.
    ~WordPlacesRunner() override;

    // Looks for `search.word` in `paths`, in order.
    void Start(const QStringList& paths, const PlaceSearch& search);
    // Stops the search going; it ends as stopped.
    void Stop();
    // Stops the search going and delivers nothing more of it.
    void Abandon();

signals:
    void placesFound(const QString& path, const std::vector<tallyquill::WordPlace>& places);
    // `path` could not be read, for `reason` (a sentence).
    void fileUnreadable(const QString& path, const QString& reason);
    // Every file was searched, or the search stopped at its limit or
    // because it was asked to.
    void ended(bool limitReached, bool stopped);

private:
    // Runs `deliver` on this object's thread, unless a newer search has
    // started by then.
    template <class Deliver>
    void DeliverIfCurrent(quint64 search, Deliver deliver);
    void Search(quint64 search, const QStringList& paths, const PlaceSearch& request, std::stop_token stop);

    std::stop_source stop_;
    quint64 current_ = 0;  // the search whose findings are delivered
    QThreadPool worker_;
};

}  // namespace tallyquill
