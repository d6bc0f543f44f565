/*
 * Builds the window's menu bar from one table of entries, creating each menu the first time an
 * entry names it, and wires each action either to click one of the window's controls or to a
 * function from Handlers. After the table's items, RememberedChecks appends the Count menu's check
 * items and keeps their state in the settings. The count-mode and letter-case items mirror the
 * window's option buttons and check box in both directions. The Recent Files submenu is rebuilt
 * from the settings each time it opens, from the list that RememberRecentFiles writes.
 */
#include "shell/menu_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <array>

#include "platform/desktop.h"
#include "shell/control_table.h"

namespace tallyquill {
namespace {

using Command = WindowMenuBar::Command;
using enum WindowMenuBar::Command;

// Radio entries join one action group and become checkable; Check entries are checkable on their
// own; RecentFilesAfter puts the Recent Files submenu right after the entry's own item.
enum class Kind { Plain, Radio, Check, RecentFilesAfter };

struct MenuEntry {
    Command command;
    const char* menu;
    const char* caption;
    // Tried first; `shortcut` applies when this is kNoKey or the platform binds nothing to it.
    QKeySequence::StandardKey standardKey;
    const char* shortcut;  // where no standard key fits
    Kind kind = Kind::Plain;
    // Puts a separator line in the menu just above this entry's item.
    bool separatorBefore = false;
};

constexpr auto kNoKey = QKeySequence::UnknownKey;

// In menu order; each menu appears where its first entry is.
// clang-format off
constexpr MenuEntry kMenuEntries[] = {
    {AddFiles,       "&File",  "&Add PowerPoint Files...",        QKeySequence::Open,   nullptr},
    {AddFolder,      "&File",  "Add All Files in &Folder...",     kNoKey,               "Ctrl+Shift+O"},
    {LoadSamples,    "&File",  "&Load Sample/Example Files",      kNoKey,               nullptr,
     Kind::RecentFilesAfter},
    {SaveText,       "&File",  "Save Results as &Text File...",   QKeySequence::Save,   nullptr,
     Kind::Plain, true},
    {SaveWorkbook,   "&File",  "Save Results as &Excel File",     kNoKey,               "Ctrl+Shift+S"},
    {Quit,           "&File",  "&Quit",                           QKeySequence::Quit,   "Ctrl+Q",
     Kind::Plain, true},
    {Copy,           "&Edit",  "&Copy Results to Clipboard",      QKeySequence::Copy,   nullptr},
    {SelectAll,      "&Edit",  "Select &All",                     QKeySequence::SelectAll, nullptr},
    {ClearFiles,     "&Edit",  "Clear &File List",                kNoKey,               nullptr,
     Kind::Plain, true},
    {ClearResults,   "&Edit",  "Clear &Results",                  kNoKey,               nullptr},
    {Start,          "&Count", "&Start Counting",                 kNoKey,               "F5"},
    {Stop,           "&Count", "S&top Counting",                  kNoKey,               "Esc"},
    {OneCount,       "&Count", "Give &one count for all PowerPoint files", kNoKey,      nullptr,
     Kind::Radio, true},
    {SeparateCounts, "&Count", "Give se&parate counts for each PowerPoint file", kNoKey, nullptr,
     Kind::Radio},
    {IgnoreCase,     "&Count", "&Ignore letter case",             kNoKey,               nullptr,
     Kind::Check},
    {Statistics,     "&View",  "&Statistics",                     kNoKey,               nullptr},
    {Help,           "&Help",  "&Help",                           QKeySequence::HelpContents, "F1"},
    {About,          "&Help",  "&About Tallyquill",               kNoKey,               nullptr},
};

// These two keys name the items the window reads itself; ListsUnreadableAtEnd and
// CountsLikePowerPoint look them up under the same constants, so the table and the lookups stay in
// step.
constexpr char kListUnreadableAtEndKey[] = "ListUnreadableAtEnd";
constexpr char kLikePowerPointKey[] = "CountLikePowerPoint";

// The remembered check items of the Count menu, below the count options.
// One line binds an item to a field of CountOptions; an item without one is
// read by the window itself.
constexpr std::array<RememberedCheck, 8> kCountOptionChecks{{
    {"Count like Po&werPoint's statistics", kLikePowerPointKey},
    {"Count speaker &notes", "CountNotes", [](CountOptions& o) -> bool& { return o.scopes.notes; }},
    {"S&kip hidden slides", "SkipHiddenSlides", [](CountOptions& o) -> bool& { return o.scopes.skipHidden; }},
    {"Count text in &groups, SmartArt and charts", "CountNestedText",
     [](CountOptions& o) -> bool& { return o.scopes.nested; }},
    {"Count co&mments", "CountComments", [](CountOptions& o) -> bool& { return o.scopes.comments; }},
    {"Count words in &all languages", "CountAllLanguages", [](CountOptions& o) -> bool& { return o.unicodeWords; }},
    {"Count n&umbers as words", "CountNumbers", [](CountOptions& o) -> bool& { return o.countNumbers; }},
    {"&List unreadable files at the end", kListUnreadableAtEndKey},
}};
// clang-format on

constexpr int kRecentFilesKept = 10;
// All recent paths are kept in this one setting, joined by newlines, the most recent first.
const QString kRecentFilesKey = QStringLiteral("RecentFiles");

// For example, Quit asks for the platform's Quit binding; where that list is empty, "Ctrl+Q" is
// used instead, and an entry with neither gets an empty sequence and so no shortcut.
QKeySequence ShortcutOf(const MenuEntry& entry) {
    if (entry.standardKey != kNoKey) {
        const QList<QKeySequence> keys = QKeySequence::keyBindings(entry.standardKey);
        if (!keys.isEmpty()) return keys.front();
    }
    return entry.shortcut ? QKeySequence(QLatin1String(entry.shortcut)) : QKeySequence();
}

}  // namespace

WindowMenuBar::WindowMenuBar(SettingsStore& settings, Form1Controls& controls, Handlers handlers,
                             QWidget* parent)
    : QMenuBar(parent), settings_(settings), handlers_(std::move(handlers)) {
    setObjectName(QStringLiteral("MenuBar"));
    // The menus speak in the desktop's own font, not the layout's.
    setFont(QApplication::font());
    // Looking up a title that is not yet here inserts a null entry, which is how the loop knows to
    // create that menu.
    QHash<QString, QMenu*> menus;
    // A QActionGroup is exclusive by default, so checking one count mode unchecks the other.
    auto* countModes = new QActionGroup(this);
    for (const MenuEntry& entry : kMenuEntries) {
        const QString title = QLatin1String(entry.menu);
        QMenu*& menu = menus[title];
        if (menu == nullptr) menu = addMenu(title);
        if (entry.separatorBefore) menu->addSeparator();
        QAction* action = menu->addAction(QLatin1String(entry.caption));
        action->setShortcut(ShortcutOf(entry));
        action->setCheckable(entry.kind == Kind::Radio || entry.kind == Kind::Check);
        if (entry.kind == Kind::Radio) countModes->addAction(action);
        // Action() looks commands up here and returns null for one not in the table, so every
        // command used below must have an entry.
        actions_.insert(entry.command, action);
        if (entry.kind == Kind::RecentFilesAfter) {
            // Read afresh each time it opens: another window may have
            // added files meanwhile.
            recentFiles_ = menu->addMenu(QStringLiteral("&Recent Files"));
            // Each time the submenu is about to open it is refilled from the settings.
            connect(recentFiles_, &QMenu::aboutToShow, this, &WindowMenuBar::FillRecentFiles);
        }
    }
    // Separates the table's own Count items from the remembered check items that follow.
    if (!kCountOptionChecks.empty()) menus[QStringLiteral("&Count")]->addSeparator();
    // Created after the loop so that its items come after every table entry of the Count menu.
    countChecks_ = std::make_unique<RememberedChecks>(settings_, *menus[QStringLiteral("&Count")],
                                                      std::span<const RememberedCheck>(kCountOptionChecks));

    // The action clicks the control, so the control's own click handlers run; click() does nothing
    // on a disabled button, so a menu item cannot do what its disabled button would refuse.
    const auto clicks = [this](Command command, QAbstractButton* button) {
        connect(Action(command), &QAction::triggered, button, [button] { button->click(); });
    };
    clicks(AddFiles, controls.PushButton2);
    clicks(AddFolder, controls.PushButton5);
    clicks(LoadSamples, controls.PushButton10);
    clicks(SaveText, controls.PushButton6);
    clicks(SaveWorkbook, controls.PushButton7);
    clicks(Copy, controls.PushButton3);
    clicks(ClearFiles, controls.PushButton4);
    clicks(ClearResults, controls.PushButton9);
    clicks(Start, controls.PushButton8);
    clicks(Help, controls.PushButton1);
    // Commands without a button go to the window's handlers; Stop is one of them.
    connect(Action(Quit), &QAction::triggered, this, [this] { handlers_.quit(); });
    connect(Action(SelectAll), &QAction::triggered, this, [this] { handlers_.selectAll(); });
    connect(Action(Stop), &QAction::triggered, this, [this] { handlers_.stop(); });
    connect(Action(About), &QAction::triggered, this, [this] { handlers_.about(); });
    connect(Action(Statistics), &QAction::triggered, this, [this] { handlers_.statistics(); });

    // The count options mirror the option buttons and the check box, both
    // ways; choosing one in the menu clicks the control.
    const auto mirrors = [this](Command command, QAbstractButton* control) {
        // Starts in the control's state, since the action's own default is unchecked.
        QAction* action = Action(command);
        action->setChecked(control->isChecked());
        // Keeps the action in step whenever the control changes, by a click, the keyboard or code.
        connect(control, &QAbstractButton::toggled, action, &QAction::setChecked);
        connect(action, &QAction::triggered, control, [action, control] {
            // Clicking an auto-exclusive option that is already checked would leave it checked and
            // rerun its click handlers, so that case is skipped; the check box is always clicked
            // and so toggles.
            if (!control->isChecked() || !control->autoExclusive()) control->click();
            // Triggering a checkable action has already flipped it; setting it back from the
            // control undoes any change the control did not follow, such as a click on a disabled
            // control.
            action->setChecked(control->isChecked());
        });
    };
    mirrors(OneCount, controls.Option1);
    mirrors(SeparateCounts, controls.Option2);
    mirrors(IgnoreCase, controls.Check3);

    // While counting like PowerPoint, the preset decides what the items
    // that set count options would: they are shown unavailable.
    connect(countChecks_->Action(QLatin1String(kLikePowerPointKey)), &QAction::toggled, this,
            [this](bool checked) { countChecks_->SetOptionItemsEnabled(!checked); });

    // The statistics are those of a run: there are none before the first.
    Action(Statistics)->setEnabled(false);
    // Sets the idle enabled states and, through CountsLikePowerPoint, locks the option items if
    // the remembered state is checked.
    ShowCounting(false);
}

WindowMenuBar::~WindowMenuBar() = default;

QAction* WindowMenuBar::Action(Command command) const {
    // Null for a command that has no entry in the table.
    return actions_.value(command);
}

// While counting, Stop is enabled and the count options are locked; when a run ends, every item is
// unlocked again.
void WindowMenuBar::ShowCounting(bool counting) {
    Action(Stop)->setEnabled(counting);
    for (const Command option : {OneCount, SeparateCounts, IgnoreCase}) Action(option)->setEnabled(!counting);
    countChecks_->SetEnabled(!counting);
    // SetEnabled has just unlocked every remembered item, so the option items are locked again
    // while the preset is in force.
    if (CountsLikePowerPoint()) countChecks_->SetOptionItemsEnabled(false);
}

bool WindowMenuBar::ListsUnreadableAtEnd() const {
    return countChecks_->IsChecked(QLatin1String(kListUnreadableAtEndKey));
}

bool WindowMenuBar::CountsLikePowerPoint() const {
    return countChecks_->IsChecked(QLatin1String(kLikePowerPointKey));
}

void WindowMenuBar::RememberRecentFiles(const QStringList& paths) {
    // SkipEmptyParts turns an empty or missing setting into an empty list rather than one empty
    // path.
    QStringList recent = settings_.Read(kRecentFilesKey, {}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Each path is moved to the front, so the last one given ends up first: with [a, b] stored and
    // [b, c] given, the list becomes [b, a] and then [c, b, a].
    for (const QString& path : paths) {
        recent.removeAll(path);
        recent.prepend(path);
    }
    // Only the first kRecentFilesKept (ten) paths are written back; older ones drop off.
    settings_.Write(kRecentFilesKey, recent.mid(0, kRecentFilesKept).join(QLatin1Char('\n')));
}

// The old items go once their signals are done: Clear Recent Files is one.
void WindowMenuBar::FillRecentFiles() {
    for (QAction* old : recentFiles_->actions()) {
        // Removed from the menu at once, so the rebuilt menu never shows old and new items
        // together.
        recentFiles_->removeAction(old);
        old->deleteLater();
    }
    const QStringList recent =
        settings_.Read(kRecentFilesKey, {}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& path : recent) {
        QAction* action =
            recentFiles_->addAction(QString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
        // The path is captured by value, so each item keeps its own path after the local list is
        // gone.
        connect(action, &QAction::triggered, this, [this, path] { handlers_.addRecentFile(path); });
    }
    // With no recent files the submenu stays empty, with no separator and no Clear item.
    if (recent.isEmpty()) return;
    recentFiles_->addSeparator();
    connect(recentFiles_->addAction(QStringLiteral("&Clear Recent Files")), &QAction::triggered, this,
            [this] {
                // Writing an empty string empties the stored list; the refill then leaves the
                // submenu empty.
                settings_.Write(kRecentFilesKey, QString());
                FillRecentFiles();
            });
}

}  // namespace tallyquill
