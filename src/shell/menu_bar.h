// The window's menu bar, built from one table: each command with its menu,
// caption, shortcut and the control whose handler it runs. Menu items click
// the window's own buttons and options, so they run the very handlers the
// buttons run and report under the buttons' names.
#pragma once

#include <QMenuBar>
#include <QStringList>

#include <functional>
#include <memory>

#include "shell/remembered_checks.h"

namespace tallyquill {

struct Form1Controls;
class SettingsStore;

class WindowMenuBar : public QMenuBar {
    Q_OBJECT

public:
    enum class Command {
        AddFiles,
        AddFolder,
        LoadSamples,
        SaveText,
        SaveWorkbook,
        Quit,
        Copy,
        SelectAll,
        ClearFiles,
        ClearResults,
        Start,
        Stop,
        OneCount,
        SeparateCounts,
        IgnoreCase,
        Statistics,
        Help,
        About,
    };
    // What the window does for the commands that no button does.
    struct Handlers {
        std::function<void()> quit, selectAll, stop, about, statistics;
        // A file picked from the recent files.
        std::function<void(const QString& path)> addRecentFile;
    };

    WindowMenuBar(SettingsStore& settings, Form1Controls& controls, Handlers handlers, QWidget* parent);
    ~WindowMenuBar() override;

    QAction* Action(Command command) const;
    // The remembered check items of the Count menu.
    const RememberedChecks& CountChecks() const { return *countChecks_; }
    // Whether a run lists its unreadable files together at its end rather
    // than report each as it is met.
    bool ListsUnreadableAtEnd() const;
    // Whether a run counts with the scopes and words of PowerPoint's own
    // statistics instead of the items that choose them.
    bool CountsLikePowerPoint() const;
    // Files added by hand, the most recent first, for File > Recent Files.
    void RememberRecentFiles(const QStringList& paths);
    // While a run counts, the count options are locked and Stop is offered.
    void ShowCounting(bool counting);

private:
    void FillRecentFiles();

    SettingsStore& settings_;
    Handlers handlers_;
    QHash<Command, QAction*> actions_;
    QMenu* recentFiles_ = nullptr;
    std::unique_ptr<RememberedChecks> countChecks_;
};

}  // namespace tallyquill
