// Beside the statistics window's words: where the selected word occurs,
// file, slide, part and a few words of context with the word marked, found
// on a worker thread while the window keeps answering, with a status line
// that says how many places there are and whether the search stopped. The
// selected places can be copied (Ctrl+C) as TAB-separated lines.
#pragma once

#include <QWidget>

#include "counting/counting_run.h"
#include "platform/desktop.h"

class QLabel;
class QTreeView;

namespace tallyquill {

class WordPlacesModel;
class WordPlacesRunner;

class WordPlacesPanel : public QWidget {
    Q_OBJECT

public:
    WordPlacesPanel(Clipboard& clipboard, QWidget* parent = nullptr);
    ~WordPlacesPanel() override;

    // Looks for `word`, as the results show it, in `paths` as `options`
    // counted them. A search still going is stopped.
    void Search(const QString& word, const QStringList& paths, const CountOptions& options);
    // Stops the search and shows no places.
    void Clear();
    // Stops the search; what it found stays.
    void StopSearch();

    QTreeView* List() const { return list_; }
    QLabel* Status() const { return status_; }
    const WordPlacesModel& Places() const { return *places_; }
    // The selected places as TAB-separated lines, in the order listed.
    QString SelectedRowsAsText() const;

signals:
    // The search ended, at the end of the files, at its limit or stopped.
    void searchEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowEnd(bool limitReached, bool stopped);
    void CopySelectedRows();

    Clipboard& clipboard_;
    WordPlacesModel* places_ = nullptr;
    WordPlacesRunner* runner_ = nullptr;
    QTreeView* list_ = nullptr;
    QLabel* status_ = nullptr;
    QString word_;
    int unreadable_ = 0;
};

}  // namespace tallyquill
