// Saving the results from the window: the text file and the workbook.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "shell/result_exports.h"
#include "window_fixture.h"

namespace tallyquill::shell_test {

namespace {

// A file that is missing or cannot be read yields "(unreadable)" instead of an empty array.
// Otherwise it would wrongly match the empty file that an empty list is expected to produce.
QByteArray ContentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // QVERIFY returns only from this helper on failure, but the test is still marked as failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Both lookups made by the workbook button are expected to ask about exactly this type.
const QString kWorkbookType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

// The example rows of the results list: (the, 12) and (a, 3).
void ShowExampleRows(Window& window, const QString& path = {}) {
    // Appends one file entry and two rows, both pointing at file index 0. In the one-count mode
    // the path stays empty and is not shown.
    window.form.Results().Append({{path}, {{0, "the", 12}, {0, "a", 3}}});
}

}  // namespace

class ExportTest : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh folder, which is also where workbooks go.
    void initTestCase() { systemTemporaryFolder_ = QDir::tempPath(); }
    void init() {
        // The folder is created under the system temporary path saved in initTestCase.
        // QDir::tempPath would follow the TMPDIR that the previous init set, and that folder has
        // already been deleted.
        folderHolder_ =
            std::make_unique<QTemporaryDir>(systemTemporaryFolder_ + QStringLiteral("/export-XXXXXX"));
        QVERIFY(folderHolder_->isValid());
        // TMPDIR is set so that workbooks written by the window land in this test's folder, where
        // the tests can count them.
        qputenv("TMPDIR", folderHolder_->path().toLocal8Bit());
    }

    void textFileHoldsTheRowsAsTabSeparatedLines_data() {
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("OneCount") << false << QByteArray("the\t12\r\na\t3\r\n");
        QTest::newRow("SeparateCounts") << true << QByteArray("/d/x.pptx\tthe\t12\r\n/d/x.pptx\ta\t3\r\n");
    }
    void textFileHoldsTheRowsAsTabSeparatedLines() {
        QFETCH(bool, separate);
        QFETCH(QByteArray, bytes);
        Window window;
        // Option2 switches the window to separate counts, which adds the file name as a first
        // column.
        if (separate) window.Control<QRadioButton>("Option2")->click();
        ShowExampleRows(window, separate ? QStringLiteral("/d/x.pptx") : QString());
        // The name has no extension, and the file must be written under exactly that name.
        const QString name = folder().filePath(QStringLiteral("words"));  // no extension is added
        // The scripted save dialog returns these names one per call, in order.
        window.scripted.dialogs.saveNames = {name};
        window.Click("PushButton6");
        QCOMPARE(window.scripted.dialogs.titles, QStringList{"Save List"});
        // Besides the contents, the dialog's title and filter string are checked exactly.
        QCOMPARE(window.scripted.dialogs.filters, QStringList{"Text Files (*.txt);;All Files (*.*)"});
        QCOMPARE(ContentOf(name), bytes);
        QVERIFY(window.scripted.messages.shown.empty());
        QVERIFY(!window.form.IsBusy());
    }

    void existingFileIsReplacedOnlyAfterYes_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("content");
        // The answer is stored as an int in the data table and turned back into a
        // MessageBoxes::Answer in the test. "No" must leave the old bytes untouched.
        QTest::newRow("No") << int(MessageBoxes::Answer::No) << QByteArray("old content");
        QTest::newRow("Yes") << int(MessageBoxes::Answer::Yes) << QByteArray("the\t12\r\na\t3\r\n");
    }
    void existingFileIsReplacedOnlyAfterYes() {
        QFETCH(int, answer);
        QFETCH(QByteArray, content);
        Window window;
        ShowExampleRows(window);
        const QString name = folder().filePath(QStringLiteral("words.txt"));
        WriteFile(name, "old content");
        window.scripted.dialogs.saveNames = {name};
        window.scripted.messages.answers = {MessageBoxes::Answer(answer)};
        window.Click("PushButton6");
        // The question is checked word for word, including the space before "?".
        QCOMPARE(window.scripted.messages.Texts(),
                 QStringList{"Are you sure you wish to overwrite " + name + " ?"});
        QCOMPARE(window.scripted.messages.shown[0].buttons, MessageBoxes::Buttons::YesNo);
        QCOMPARE(window.scripted.messages.shown[0].icon, MessageBoxes::Icon::None);
        QCOMPARE(ContentOf(name), content);
    }

    void cancelledSaveWritesNothingAndEmptyListGivesEmptyFile() {
        Window window;
        // An empty name stands for a cancelled dialog, which writes nothing.
        window.scripted.dialogs.saveNames = {QString()};
        window.Click("PushButton6");
        QCOMPARE(QDir(folder().path()).entryList(QDir::Files).size(), 0);

        // With no rows, the file is created but is empty: no byte order mark and no line ends.
        const QString name = folder().filePath(QStringLiteral("empty.txt"));
        window.scripted.dialogs.saveNames = {name};
        window.Click("PushButton6");
        QCOMPARE(ContentOf(name), QByteArray());
    }

    void failedSaveIsReportedAndKeepsTheWindowUsable() {
        Window window;
        ShowExampleRows(window);
        // The folder does not exist, so opening the file fails and the error path runs.
        const QString name = folder().filePath(QStringLiteral("no-such-folder/words.txt"));
        window.scripted.dialogs.saveNames = {name};
        window.Click("PushButton6");
        QCOMPARE(window.scripted.messages.shown.size(), std::size_t(1));
        const QString report = window.scripted.messages.shown[0].text;
        // The report starts with the path and the system's error text; the exact tail comes from
        // Report.
        QVERIFY2(report.startsWith(name + ": The file cannot be saved: No such file or directory."),
                 qPrintable(report));
        // The tail is the report location built for PushButton6_Click with the same number the
        // window uses.
        QVERIFY(report.endsWith(Report(QString(), "PushButton6_Click", 106)));
        QVERIFY(!window.form.IsBusy());
    }

    void workbookIsWrittenToTheTemporaryFolderAndOpened() {
        Window window;
        ShowExampleRows(window);
        // PushButton7 writes the workbook to the temporary folder and asks the desktop to open it.
        window.Click("PushButton7");
        QVERIFY(window.scripted.messages.shown.empty());
        // The lookup that found the application is the one that opens it.
        QCOMPARE(window.scripted.urls.asked, QStringList(2, kWorkbookType));
        QCOMPARE(window.scripted.urls.openedFiles.size(), 1);
        const QString workbook = window.scripted.urls.openedFiles[0];
        QVERIFY2(workbook.startsWith(folder().filePath(QStringLiteral("Tallyquill results "))),
                 qPrintable(workbook));
        QVERIFY(workbook.endsWith(QStringLiteral(".xlsx")));
        // "PK" is the signature at the start of a zip archive, so the file is a packaged workbook
        // and not an empty placeholder.
        QVERIFY(ContentOf(workbook).startsWith("PK"));
        QVERIFY(!window.form.IsBusy());
    }

    void workbookNamesNeverMeetAnEarlierWorkbook() {
        // A fixed time makes the generated name predictable.
        const QDateTime when(QDate(2026, 12, 12), QTime(14, 3));
        const QString first = NewWorkbookPath(folder().path(), when);
        QCOMPARE(first, folder().filePath(QStringLiteral("Tallyquill results 2026-12-12 14-03.xlsx")));
        // Once a file with the first name exists, the next name for the same minute gets a " (2)"
        // suffix instead of replacing it.
        WriteFile(first, "x");
        QCOMPARE(NewWorkbookPath(folder().path(), when),
                 folder().filePath(QStringLiteral("Tallyquill results 2026-12-12 14-03 (2).xlsx")));
    }

    // Without an application the workbook is still worth having: it is
    // written and the window says where.
    void withoutASpreadsheetApplicationTheWorkbookIsSavedAndNamed() {
        Window window;
        ShowExampleRows(window);
        // The scripted desktop reports that no application handles any type.
        window.scripted.urls.hasApplications = false;
        window.Click("PushButton7");
        QVERIFY(window.scripted.urls.openedFiles.isEmpty());
        const QStringList workbooks = QDir(folder().path()).entryList(QDir::Files);
        QCOMPARE(workbooks.size(), 1);
        const QString workbook = folder().filePath(workbooks[0]);
        QVERIFY(ContentOf(workbook).startsWith("PK"));
        QCOMPARE(window.scripted.messages.Texts(),
                 QStringList{"No application on this computer opens workbooks. The results were saved as " +
                             workbook + " ."});
        QCOMPARE(window.scripted.messages.shown[0].icon, MessageBoxes::Icon::None);
        QVERIFY(!window.form.IsBusy());
    }

    void withoutASpreadsheetApplicationAnEmptyListGetsBothMessages() {
        Window window;
        window.scripted.urls.hasApplications = false;
        window.Click("PushButton7");
        // Without an application and with an empty list, two messages appear and no workbook is
        // written.
        QCOMPARE(
            window.scripted.messages.Texts(),
            (QStringList{"Excel is not installed on this computer. You need to have it installed to use this "
                         "software without error.",
                         "Excel is not installed on this computer. You need to have it installed to use this "
                         "feature."}));
        QCOMPARE(QDir(folder().path()).entryList(QDir::Files).size(), 0);
    }

    // With an application and an empty list, the button does nothing: no message, no file, nothing
    // opened.
    void workbookOfAnEmptyListIsNotMade() {
        Window window;
        window.Click("PushButton7");
        QVERIFY(window.scripted.messages.shown.empty());
        QVERIFY(window.scripted.urls.openedFiles.isEmpty());
        QCOMPARE(QDir(folder().path()).entryList(QDir::Files).size(), 0);
    }

    void workbookThatNoApplicationOpensIsReported() {
        Window window;
        ShowExampleRows(window);
        // The application is found, but opening the file fails, so the window reports it instead
        // of staying silent.
        window.scripted.urls.succeeds = false;
        window.Click("PushButton7");
        QCOMPARE(window.scripted.messages.shown.size(), std::size_t(1));
        const QString report = window.scripted.messages.shown[0].text;
        QVERIFY2(report.contains(QStringLiteral("but no application could open it.")), qPrintable(report));
        // Like the text save, the report ends with a location built for the button's click
        // handler.
        QVERIFY(report.endsWith(Report(QString(), "PushButton7_Click", 106)));
        QVERIFY(!window.form.IsBusy());
    }

private:
    // Valid only between init and the end of a test, while folderHolder_ is set.
    QTemporaryDir& folder() { return *folderHolder_; }

    // Captured once, before any init changes TMPDIR.
    QString systemTemporaryFolder_;
    // Replaced in each init, which deletes the previous test's folder.
    std::unique_ptr<QTemporaryDir> folderHolder_;
};

}  // namespace tallyquill::shell_test

QTEST_MAIN(tallyquill::shell_test::ExportTest)
#include "export_test.moc"
