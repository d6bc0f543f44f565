// The window's menu bar, its keyboard use and stopping a run.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>

#include "shell/menu_bar.h"
#include "shell/remembered_checks.h"
#include "window_fixture.h"

namespace tallyquill::shell_test {
namespace {

using Command = WindowMenuBar::Command;

// Text that Start shows when the file list is empty; the menu test expects it as the first of the
// two messages.
const QString kNoFiles = QStringLiteral("No files added.");

}  // namespace

// Drives the window through its menu bar and keyboard: menu commands against the buttons, the
// standard shortcuts, count options kept in step between menu and frame, remembered check items,
// Enter and Tab focus order, stopping a run, and the progress bar's text.
class WindowKeyboardTest : public QObject {
    Q_OBJECT

private slots:
    // Each menu command runs the same handler as its button. Start on an empty list shows the
    // no-files message, then Help shows its text, so exactly two messages arrive in that order.
    void menuItemsRunTheButtonsHandlers() {
        Window window;
        auto* menu = window.Control<WindowMenuBar>("MenuBar");
        menu->Action(Command::Start)->trigger();
        menu->Action(Command::Help)->trigger();
        QCOMPARE(window.scripted.messages.Texts().size(), 2);
        QCOMPARE(window.scripted.messages.Texts().front(), kNoFiles);
        QVERIFY(window.scripted.messages.Texts().back().startsWith("This program works with"));

        // The scripted dialog queue hands this selection to the next Add Files dialog.
        window.scripted.dialogs.selections.push_back({kFox, kDog});
        menu->Action(Command::AddFiles)->trigger();
        QCOMPARE(window.Rows(), (QStringList{kFox, kDog}));
        menu->Action(Command::ClearFiles)->trigger();
        QCOMPARE(window.Rows(), QStringList{});

        // Chosen files are offered again under File > Recent Files.
        QCOMPARE(window.scripted.settings.values.value("RecentFiles"), kDog + "\n" + kFox);
        // A second window is built over a copy of the first one's settings. The stored list holds
        // the last-added path first, so the dog deck comes before the fox deck.
        Window later({}, window.scripted.settings.values);
        QMenu* recentFiles = nullptr;
        for (QMenu* m : later.form.findChildren<QMenu*>()) {
            if (m->title() == QStringLiteral("&Recent Files")) recentFiles = m;
        }
        QVERIFY(recentFiles != nullptr);
        // The Recent Files submenu is filled when it is about to show, so the signal is emitted by
        // hand to build its items.
        emit recentFiles->aboutToShow();
        QCOMPARE(recentFiles->actions().size(), 4);  // two files, a separator, Clear Recent Files
        // Item 0 is the most recent path (dog), so item 1 is the fox deck, and only that file is
        // added.
        recentFiles->actions().at(1)->trigger();
        QCOMPARE(later.Rows(), QStringList{kFox});
    }

    // Open, Save and Copy use the platform's standard key sequences. Start, Stop and Quit use
    // fixed keys.
    void shortcutsAreTheStandardOnes_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("add files") << int(Command::AddFiles) << QKeySequence(QKeySequence::Open);
        QTest::newRow("save text") << int(Command::SaveText) << QKeySequence(QKeySequence::Save);
        QTest::newRow("copy") << int(Command::Copy) << QKeySequence(QKeySequence::Copy);
        QTest::newRow("start") << int(Command::Start) << QKeySequence(Qt::Key_F5);
        QTest::newRow("stop") << int(Command::Stop) << QKeySequence(Qt::Key_Escape);
        QTest::newRow("quit") << int(Command::Quit) << QKeySequence(Qt::CTRL | Qt::Key_Q);
    }

    void shortcutsAreTheStandardOnes() {
        // The command is carried as an int in the data table and cast back to Command when its
        // action is looked up.
        QFETCH(int, command);
        QFETCH(QKeySequence, shortcut);
        Window window;
        QCOMPARE(window.Control<WindowMenuBar>("MenuBar")->Action(Command(command))->shortcut(), shortcut);
    }

    // The count options of the menu and those of the frame are one.
    void countOptionsMirrorTheFrame() {
        Window window;
        auto* menu = window.Control<WindowMenuBar>("MenuBar");
        // Separate Counts checks the frame's second option and rebuilds the results with three
        // columns: file, word and count.
        menu->Action(Command::SeparateCounts)->trigger();
        QVERIFY(window.Control<QRadioButton>("Option2")->isChecked());
        QCOMPARE(window.form.Results().columnCount(), 3);
        // Clicking the frame's option checks the matching menu item, so the link works both ways.
        window.Control<QRadioButton>("Option1")->click();
        QVERIFY(menu->Action(Command::OneCount)->isChecked());
        // Ignore case starts checked, so one trigger clears both the menu item and the frame's
        // box.
        menu->Action(Command::IgnoreCase)->trigger();
        QVERIFY(!window.Control<QCheckBox>("Check3")->isChecked());
        QVERIFY(!menu->Action(Command::IgnoreCase)->isChecked());
        // With no run and no results, Statistics and Stop are both unavailable.
        QVERIFY(!menu->Action(Command::Statistics)->isEnabled());
        QVERIFY(!menu->Action(Command::Stop)->isEnabled());
    }

    // A remembered check item is one line of a table: it keeps its state
    // under its key and sets its count option.
    void rememberedCheckSetsItsCountOption() {
        // One table line: the menu text, the settings key, an accessor that returns a reference to
        // the CountOptions field, and the default used when nothing is stored.
        const RememberedCheck table[] = {
            {"&Ignore case", "TestIgnoreCase", [](CountOptions& o) -> bool& { return o.ignoreCase; }, true}};
        MemorySettings settings;
        {
            QMenu menu;
            RememberedChecks checks(settings, menu, table);
            QAction* action = checks.Action("TestIgnoreCase");
            // Nothing is stored yet, so the item takes the table's default of true.
            QVERIFY(action->isChecked());
            action->trigger();
            CountOptions options;
            // ApplyTo writes each item's state through its accessor, so the unchecked item turns
            // ignoreCase off.
            checks.ApplyTo(options);
            QVERIFY(!options.ignoreCase);
        }
        QCOMPARE(settings.values.value("TestIgnoreCase"), QStringLiteral("0"));
        QMenu menu;
        // A new set over the same settings reads back the stored "0", which overrides the default
        // of true.
        RememberedChecks again(settings, menu, table);
        QVERIFY(!again.IsChecked("TestIgnoreCase"));
    }

    void enterPressesTheFocusedButtonAndTabFollowsTheLayout() {
        Window window;
        window.form.show();
        // Key events only reach the focus widget of an active window, so the test waits for
        // activation before pressing keys.
        QApplication::setActiveWindow(&window.form);
        QVERIFY(QTest::qWaitForWindowActive(&window.form));
        window.Control("PushButton1")->setFocus();
        QTest::keyClick(window.Control("PushButton1"), Qt::Key_Return);
        // QTRY_COMPARE retries while events run, because the click that Return causes may land
        // only after further event processing.
        QTRY_COMPARE(window.scripted.messages.shown.size(), std::size_t(1));

        QStringList order{QApplication::focusWidget()->objectName()};
        // Thirteen Tab presses give fourteen names, counting the start. Option2 is not among them,
        // because an exclusive radio group takes one tab stop at its checked button.
        for (int i = 0; i < 13; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(order, (QStringList{"PushButton1", "ListView1", "PushButton2", "PushButton5", "PushButton4",
                                     "PushButton10", "PushButton8", "Option1", "Check3", "ListView2",
                                     "PushButton6", "PushButton7", "PushButton3", "PushButton9"}));
    }

    void stoppedRunSaysSoAndAddsNothing() {
        Window window;
        // Five thousand copies of one deck keep the run going long enough for Stop to arrive
        // before it ends.
        window.form.FileList().Append(QStringList(5000, kFox));
        auto* menu = window.Control<WindowMenuBar>("MenuBar");
        // The spy is set up before the click so the finish signal cannot be missed.
        QSignalSpy finished(&window.form, &Form1::countingFinished);
        window.Click("PushButton8");
        QVERIFY(menu->Action(Command::Stop)->isEnabled());
        // During the run Stop becomes available and the count options are locked.
        QVERIFY(!menu->Action(Command::OneCount)->isEnabled());
        menu->Action(Command::Stop)->trigger();
        QVERIFY(finished.wait(20000));
        // A stopped run shows only this message, and no "Done.".
        QCOMPARE(window.scripted.messages.Texts(),
                 QStringList{"Counting was stopped. No results were added."});
        QCOMPARE(window.form.Results().rowCount(), 0);
        QCOMPARE(window.Labels(), kInitialLabels);
        QCOMPARE(window.Control<QProgressBar>("ProgressBar1")->text(), QStringLiteral("Progress Bar"));
        QVERIFY(!window.form.IsBusy());
        QVERIFY(!menu->Action(Command::Stop)->isEnabled());
        QVERIFY(menu->Action(Command::OneCount)->isEnabled());
    }

    void progressBarCountsTheFiles() {
        Window window;
        auto* progress = window.Control<QProgressBar>("ProgressBar1");
        QStringList shown;
        // The text is recorded at every value change, so each step the run shows is captured, not
        // just the last.
        connect(progress, &QProgressBar::valueChanged, this, [&] { shown.append(progress->text()); });
        window.Count({kFox, kDog});
        // On failure, the message lists every text seen, separated by '|'.
        QVERIFY2(shown.contains("1 of 2 files") && shown.contains("2 of 2 files"),
                 qPrintable(shown.join('|')));
        // Once the run ends, the bar goes back to its idle caption.
        QCOMPARE(progress->text(), QStringLiteral("Progress Bar"));
    }
};

}  // namespace tallyquill::shell_test

QTEST_MAIN(tallyquill::shell_test::WindowKeyboardTest)
#include "window_keyboard_test.moc"
