// Unreadable files of a counting run: one report each as they are met, or,
// with the remembered Count menu item, one list at the run's end.
#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "shell/run_reports.h"
#include "window_fixture.h"

namespace tallyquill::shell_test {

namespace {

const QString kListKey = QStringLiteral("ListUnreadableAtEnd");

}  // namespace

class UnreadableListTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(folder_.isValid());
        broken_ = folder_.filePath(QStringLiteral("broken.pptx"));
        QFile file(broken_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04 not really a zip archive");
    }

    // Without the item each unreadable file gets its own report, as ever.
    void byDefaultEachUnreadableFileHasItsOwnReport() {
        Window window;
        window.Count({kNotAPresentation, kFox, broken_, kDog});
        const QStringList texts = window.scripted.messages.Texts();
        QCOMPARE(texts.size(), 3);
        QVERIFY2(texts[0].startsWith(kNotAPresentation + ": "), qPrintable(texts[0]));
        QVERIFY2(texts[1].startsWith(broken_ + ": "), qPrintable(texts[1]));
        QCOMPARE(texts[2], QStringLiteral("Done."));
        QVERIFY(window.scripted.lists.shown.empty());
        QCOMPARE(window.ResultRows(), kFoxAndDogRows);
    }

    void listedAtTheEndTheyShowOnceInListOrderBeforeDone() {
        Window window;
        window.form.findChild<QAction*>(kListKey)->trigger();
        window.scripted.lists.pressCopy = true;
        window.scripted.messages.pumpEvents = true;
        window.Count({kNotAPresentation, kFox, broken_, kDog});
        QCOMPARE(window.scripted.messages.Texts(), QStringList{"Done."});
        QCOMPARE(window.ResultRows(), kFoxAndDogRows);
        QCOMPARE(window.scripted.lists.shown.size(), std::size_t(1));
        const ShownList& list = window.scripted.lists.shown[0];
        QCOMPARE(list.title, window.form.ApplicationTitleText());
        QCOMPARE(list.text, QStringLiteral("These 2 files could not be read; their words are not counted."));
        QCOMPARE(list.headers, (QStringList{"File", "Reason"}));
        QCOMPARE(list.rows.size(), 2);
        QCOMPARE(list.rows[0][0], kNotAPresentation);
        QCOMPARE(list.rows[1][0], broken_);
        for (const QStringList& row : list.rows)
            QVERIFY2(row.size() == 2 && !row[1].isEmpty(), qPrintable(row.join('|')));
        // The reasons are the sentences the reports give.
        QVERIFY2(list.rows[0][1].startsWith(QStringLiteral("Not a presentation")),
                 qPrintable(list.rows[0][1]));

        QCOMPARE(window.scripted.clipboard.text,
                 std::optional<QString>(list.rows[0].join('\t') + "\r\n" + list.rows[1].join('\t') + "\r\n"));
    }

    void aRunWithoutUnreadableFilesShowsNoList() {
        Window window;
        window.form.findChild<QAction*>(kListKey)->trigger();
        window.Count({kFox});
        QVERIFY(window.scripted.lists.shown.empty());
        QCOMPARE(window.scripted.messages.Texts(), QStringList{"Done."});
    }

    void theMenuItemIsRemembered() {
        Window window;
        QAction* item = window.form.findChild<QAction*>(kListKey);
        QVERIFY(item != nullptr);
        QCOMPARE(item->text(), QStringLiteral("&List unreadable files at the end"));
        QVERIFY(!item->isChecked());
        item->trigger();
        QCOMPARE(window.scripted.settings.values.value(kListKey), QStringLiteral("1"));
    }

    // A user's remembered choice is there when the window opens, and the
    // first run follows it.
    void anItemRememberedFromBeforeIsCheckedAndUsed() {
        Window window({}, {{kListKey, QStringLiteral("1")}});
        QVERIFY(window.form.findChild<QAction*>(kListKey)->isChecked());
        window.Count({kNotAPresentation, kFox});
        QCOMPARE(window.scripted.messages.Texts(), QStringList{"Done."});
        QCOMPARE(window.scripted.lists.shown.size(), std::size_t(1));
        QCOMPARE(window.scripted.lists.shown[0].rows.size(), 1);
        QCOMPARE(window.scripted.settings.values.value(kListKey), QStringLiteral("1"));
    }

    // Files met before a stop are still listed; the run then ends as
    // stopped. A run that fails shows why after what came before, and ends
    // as a stopped one does.
    void aStoppedRunListsWhatItMet() {
        QStringList events;
        RunReports reports([&](const QString& description) { events.append("report " + description); },
                           [&](const std::vector<UnreadableFile>& files) {
                               for (const UnreadableFile& file : files) events.append("list " + file.path);
                           },
                           [&](const std::optional<Totals>& totals) {
                               events.append(totals ? QStringLiteral("finished") : QStringLiteral("stopped"));
                           });
        reports.RunStarted(true);
        reports.FileUnreadable({"/a.ppt", "Damaged."});
        reports.FileUnreadable({"/b.ppt", "Damaged."});
        reports.RunStopped();
        QCOMPARE(events, (QStringList{"list /a.ppt", "list /b.ppt", "stopped"}));

        events.clear();
        reports.RunStarted(false);
        reports.FileUnreadable({"/c.ppt", "Damaged."});
        reports.RunFinished({});
        QCOMPARE(events, (QStringList{"report /c.ppt: Damaged.", "finished"}));

        events.clear();
        reports.RunStarted(false);
        reports.FileUnreadable({"/d.ppt", "Damaged."});
        reports.RunFailed("No memory.");
        QCOMPARE(events, (QStringList{"report /d.ppt: Damaged.", "report No memory.", "stopped"}));
    }

private:
    QTemporaryDir folder_;
    QString broken_;
};

}  // namespace tallyquill::shell_test

QTEST_MAIN(tallyquill::shell_test::UnreadableListTest)
#include "unreadable_list_test.moc"
