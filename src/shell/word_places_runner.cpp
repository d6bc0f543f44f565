/*
 * Runs one word search at a time on a pool of one thread and relays its findings through queued
 * calls on this object's thread. Start first abandons the previous search by raising current_ and
 * stopping its token. Each delivery compares its search number with current_ when it runs, so
 * anything left from an older search is dropped. Stop only stops the token, so a stopped search
 * still delivers its findings and its end.
 */
#include "shell/word_places_runner.h"

#include <string>
#include <utility>

#include "platform/local_path.h"

namespace tallyquill {

WordPlacesRunner::WordPlacesRunner(QObject* parent) : QObject(parent) {
    // One thread: a search that was stopped ends before the next begins.
    worker_.setMaxThreadCount(1);
}

WordPlacesRunner::~WordPlacesRunner() {
    Stop();
    // The worker's task captures this, so it must finish before the members are destroyed.
    worker_.waitForDone();
}

void WordPlacesRunner::Start(const QStringList& paths, const PlaceSearch& search) {
    Abandon();
    stop_ = std::stop_source();
    // Read here, on the caller's thread, right after Abandon raised it, so the worker never reads
    // current_.
    const quint64 id = current_;
    worker_.start([this, id, paths, search, stop = stop_.get_token()] { Search(id, paths, search, stop); });
}

void WordPlacesRunner::Stop() {
    stop_.request_stop();
}

void WordPlacesRunner::Abandon() {
    ++current_;
    stop_.request_stop();
}

template <class Deliver>
void WordPlacesRunner::DeliverIfCurrent(quint64 search, Deliver deliver) {
    QMetaObject::invokeMethod(
        this,
        [this, search, deliver = std::move(deliver)] {
            // Checked when the call runs, not when it is posted, so a search abandoned in between
            // delivers nothing.
            if (search == current_) deliver();
        },
        Qt::QueuedConnection);
}

void WordPlacesRunner::Search(quint64 search, const QStringList& paths, const PlaceSearch& request,
                              std::stop_token stop) {
    std::vector<std::string> files;
    files.reserve(std::size_t(paths.size()));
    for (const QString& path : paths) files.push_back(LocalPath(path));

    PlaceHooks hooks;
    hooks.stop = stop;
    hooks.found = [&](std::size_t file, std::span<const WordPlace> places) {
        if (places.empty()) return;
        DeliverIfCurrent(search, [this, path = paths.at(qsizetype(file)),
                                  places = std::vector<WordPlace>(places.begin(), places.end())] {
            emit placesFound(path, places);
        });
    };
    hooks.unreadable = [&](std::size_t file, const Error& error) {
        DeliverIfCurrent(
            search, [this, path = paths.at(qsizetype(file)), reason = QString::fromStdString(error.what())] {
                emit fileUnreadable(path, reason);
            });
    };
    const WordPlaces found = FindWordPlaces(files, request, hooks);
    DeliverIfCurrent(search, [this, limitReached = found.limitReached, stopped = found.stopped] {
        emit ended(limitReached, stopped);
    });
}

}  // namespace tallyquill
