// Filling the file list from a folder tree, by dropping files and folders,
// and from the sample presentations, with the desktop scripted.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "filelist/sample_snapshot.h"
#include "platform/qt_desktop.h"
#include "shell/error_report.h"
#include "shell/folder_walk_runner.h"
#include "window_fixture.h"

namespace tallyquill::shell_test {
namespace {

// The prompt is compared exactly, including the two "\r" characters between its two sentences.
const QString kExtensionPrompt = QStringLiteral(
    "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc files, etc.)");
// The question asked each time the sample button is pressed.
const QString kSamplesQuestion = QStringLiteral(
    "Would you like this software to open the folder where these sample files are stored (so that you "
    "can view them before working with them)?");

// Creates `root`/`name` (and the folders on the way) with a little content.
void Write(const QString& root, const QString& name) {
    // Parent folders are created first. qFatal stops the whole test program, because a void helper
    // cannot fail the test any other way.
    const QString path = root + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1) qFatal("cannot write %s", qPrintable(path));
}

// Joins each relative name onto root with "/", keeping the order given.
QStringList Under(const QString& root, const QStringList& names) {
    QStringList paths;
    for (const QString& name : names) paths.append(root + QLatin1Char('/') + name);
    return paths;
}

// The paths a stored record names, read with the built-in key.
QStringList RecordedPaths(const QString& record) {
    // The record is stored as text and turned back into bytes one Latin-1 character per byte
    // before being decoded with the key.
    QStringList paths;
    for (const std::string& path : SnapshotPaths(record.toLatin1().toStdString(), kDefaultSnapshotKey)) {
        paths.append(QString::fromStdString(path));
    }
    return paths;
}

}  // namespace

class FileListFillersTest : public QObject {
    Q_OBJECT

private slots:
    // Folder button: asks for an extension and a folder, walks the tree on a worker and stores
    // both answers.
    void addFolderListsTheTreeInWalkOrderAndRemembersTheAnswers();
    void addFolderEndsWhenAskedForNothing_data();
    void addFolderEndsWhenAskedForNothing();
    void walkFailuresAreReportedWithTheWalksLocation();
    void closingDuringAWalkListsNothingMore();

    // Drops and start-up paths: files are listed as given and folders are walked.
    void dropListsFilesAsGivenAndWalksFolders_data();
    void dropListsFilesAsGivenAndWalksFolders();
    void dropRefusesEverythingButLocalFiles_data();
    void dropRefusesEverythingButLocalFiles();
    void dropOfAVanishedPathEndsThatDrop();
    void pathsNamedAtStartAreAddedAsIfDropped();

    // Sample files: recorded once at start-up in a keyed record, then listed by the sample button.
    void samplesAreRecordedAtTheFirstStartOnly();
    void samplesAreRecordedOnceTheFolderHasFiles();
    void sampleButtonListsEachFileOnceAndOffersTheFolder();
    void sampleButtonAfterTheProgramFolderMoved();
    void sampleRecordKeepsEveryByteInTheSettingsFile();
};

void FileListFillersTest::addFolderListsTheTreeInWalkOrderAndRemembersTheAnswers() {
    QTemporaryDir tree;
    const QString root = tree.path();
    // The tree holds an Office lock file ("~$"), a dot file, a dot folder, a text file and an
    // upper-case extension at several depths.
    for (const char* name : {"a.pptx", "~$a.pptx", "notes.txt", ".hidden.pptx", "sub/b.ppt",
                             "sub/deep/d.PPTX", ".hid/c.pptm", "x/y.pptx"}) {
        Write(root, QLatin1String(name));
    }
    QTemporaryDir program;
    Window window(program.path());
    // A row already in the list must survive the walk and stay first.
    window.form.FileList().Append({"/kept.pptx"});

    window.scripted.inputs.answers.push_back("ppt*");
    window.scripted.folders.answers.push_back(root);
    // The spy is attached before the click so that a quickly finished walk is not missed.
    QSignalSpy finished(&window.form, &Form1::folderWalkFinished);
    window.Click("PushButton5");
    // The walk runs in the background, so the window is busy right after the click.
    QVERIFY(window.form.IsBusy());
    // PushButton4 is pressed while busy; the list keeps its rows afterwards.
    window.Click("PushButton4");  // busy: the list is not cleared
    QVERIFY(finished.wait(10000));
    QVERIFY(!window.form.IsBusy());
    // The walk order: root files first, then the files of each first-level folder (.hid, sub, x),
    // then deeper levels. "~$a.pptx", ".hidden.pptx" and notes.txt are left out, while d.PPTX
    // matches in upper case.
    const QStringList pptFiles =
        Under(root, {"a.pptx", ".hid/c.pptm", "sub/b.ppt", "x/y.pptx", "sub/deep/d.PPTX"});
    QCOMPARE(window.Rows(), QStringList{"/kept.pptx"} + pptFiles);

    const AskedFor& asked = window.scripted.inputs.asked.at(0);
    QCOMPARE(asked.prompt, kExtensionPrompt);
    QCOMPARE(asked.title, QStringLiteral("Tallyquill"));
    // With no stored extension, the prompt is prefilled with "ppt*".
    QCOMPARE(asked.prefill, QStringLiteral("ppt*"));
    QCOMPARE(window.scripted.folders.asked.at(0).title, QStringLiteral("Please select folder:"));
    // With no stored folder, the folder dialog starts empty.
    QCOMPARE(window.scripted.folders.asked.at(0).prefill, QString());
    // Both answers are stored after the walk, under Extension and LastFolder.
    QCOMPARE(window.scripted.settings.values.value("Extension"), QStringLiteral("ppt*"));
    QCOMPARE(window.scripted.settings.values.value("LastFolder"), root);

    // Asked again with the last answers; "*" lists every file but the "~"
    // ones, and a folder listed twice is listed twice.
    window.AddFolder("*", root + "/sub");
    // The second run's dialogs are prefilled with the answers stored by the first.
    QCOMPARE(window.scripted.inputs.asked.at(1).prefill, QStringLiteral("ppt*"));
    QCOMPARE(window.scripted.folders.asked.at(1).prefill, root);
    // Rows 0 to 5 are the kept row and the five files from the first walk, so the new rows start
    // at index 6.
    QCOMPARE(window.Rows().mid(6), Under(root, {"sub/b.ppt", "sub/deep/d.PPTX"}));
    QCOMPARE(window.scripted.settings.values.value("Extension"), QStringLiteral("*"));
    window.AddFolder("txt", root);
    // The two sub files added before bring the count to 8, where the single text file follows.
    QCOMPARE(window.Rows().mid(8), Under(root, {"notes.txt"}));
    QVERIFY(window.scripted.messages.shown.empty());
}

void FileListFillersTest::addFolderEndsWhenAskedForNothing_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("folderDialogs");
    QTest::addColumn<QString>("extensionAfter");
    QTest::addColumn<QString>("lastFolderAfter");
    // A cancelled extension prompt ends at once: no folder dialog is shown and both stored
    // settings keep their earlier values.
    QTest::newRow("extension cancelled") << ""
                                         << "/t" << 0 << "doc"
                                         << "/before";
    // Cancelling the folder still stores the extension already given, while LastFolder stays as it
    // was.
    QTest::newRow("folder cancelled") << "txt"
                                      << "" << 1 << "txt"
                                      << "/before";
}

void FileListFillersTest::addFolderEndsWhenAskedForNothing() {
    QFETCH(QString, extension);
    QFETCH(QString, folder);
    QFETCH(int, folderDialogs);
    QFETCH(QString, extensionAfter);
    QFETCH(QString, lastFolderAfter);
    QTemporaryDir program;
    // Starts the window with stored settings, as if from an earlier session.
    Window window(program.path(), {{"Extension", "doc"}, {"LastFolder", "/before"}});
    window.scripted.inputs.answers.push_back(extension);
    window.scripted.folders.answers.push_back(folder);
    window.Click("PushButton5");
    QCOMPARE(window.scripted.inputs.asked.at(0).prefill, QStringLiteral("doc"));
    QCOMPARE(int(window.scripted.folders.asked.size()), folderDialogs);
    // The folder dialog's prefill is checked only when the dialog was actually shown.
    if (folderDialogs > 0) QCOMPARE(window.scripted.folders.asked.at(0).prefill, QStringLiteral("/before"));
    QCOMPARE(window.scripted.settings.values.value("Extension"), extensionAfter);
    QCOMPARE(window.scripted.settings.values.value("LastFolder"), lastFolderAfter);
    QVERIFY(!window.form.IsBusy());
    QVERIFY(window.Rows().isEmpty());
    QVERIFY(window.scripted.messages.shown.empty());
}

void FileListFillersTest::walkFailuresAreReportedWithTheWalksLocation() {
    QTemporaryDir program;
    Window window(program.path());
    // The runner is found as a child of the form, so its signals can be emitted directly.
    auto* walker = window.form.findChild<FolderWalkRunner*>();
    QVERIFY(walker != nullptr);
    // Emitting the signals by hand reports failures without any real walk.
    emit walker->walkErrorMet("There is not enough memory to finish this step.");
    emit walker->requestFailed(FolderWalkRunner::Origin::FolderButton, "The disk failed.");
    // A walk error is reported with its own fixed location text, while a failed folder-button
    // request is reported as PushButton5_Click, each with its own number.
    QCOMPARE(window.scripted.messages.Texts(),
             (QStringList{ErrorReportText("There is not enough memory to finish this step.",
                                          "in Brisquet2021/08/31.AddFolder.GetSubDirectories2016 ", 106),
                          ErrorReportText("The disk failed.", LocationText("PushButton5_Click"), 112)}));
    QCOMPARE(window.scripted.messages.shown.front().title, QStringLiteral("Application Error"));
}

void FileListFillersTest::closingDuringAWalkListsNothingMore() {
    QTemporaryDir tree;
    // Fifty folders keep the walk running long enough for the close to arrive before it finishes.
    for (int i = 0; i < 50; ++i) Write(tree.path(), QStringLiteral("f%1/deck.pptx").arg(i));
    QTemporaryDir program;
    auto window = std::make_unique<Window>(program.path());
    window->scripted.inputs.answers.push_back("ppt*");
    window->scripted.folders.answers.push_back(tree.path());
    window->form.show();
    window->Click("PushButton5");
    // Closing is accepted even though a walk is under way.
    QVERIFY(window->form.close());
    // Gives the worker time to deliver results, which must not reach the list after the close.
    QTest::qWait(100);
    QVERIFY(window->Rows().isEmpty());
    QVERIFY(window->scripted.messages.shown.empty());
    window.reset();  // waits for the worker, which stops between folders
}

void FileListFillersTest::dropListsFilesAsGivenAndWalksFolders_data() {
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("listed");
    // Dropped files are listed exactly as given: a lock-file name, a .txt file and a doubled slash
    // all stay as they are.
    QTest::newRow("files as given, whatever their name")
        << QStringList{"loose/~$lock.pptx", "loose/notes.txt", "loose//notes.txt"}
        << QStringList{"loose/~$lock.pptx", "loose/notes.txt", "loose//notes.txt"};
    // A dropped folder lists every file except the "~" ones, with the subfolder's file after the
    // folder's own files.
    QTest::newRow("a folder: every file but the ~ ones")
        << QStringList{"one"} << QStringList{"one/a.pptx", "one/readme.txt", "one/sub/b.ppt"};
    // Two dropped folders are listed one whole tree after the other, in the order dropped.
    QTest::newRow("two folders, one tree after the other")
        << QStringList{"two", "one"}
        << QStringList{"two/c.pptx", "one/a.pptx", "one/readme.txt", "one/sub/b.ppt"};
    QTest::newRow("files and a folder in the order dropped")
        << QStringList{"loose/notes.txt", "two", "loose/~$lock.pptx"}
        << QStringList{"loose/notes.txt", "two/c.pptx", "loose/~$lock.pptx"};
    // A dropped empty folder adds nothing and reports nothing.
    QTest::newRow("an empty folder") << QStringList{"empty"} << QStringList{};
}

void FileListFillersTest::dropListsFilesAsGivenAndWalksFolders() {
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, listed);
    QTemporaryDir tree;
    for (const char* name : {"loose/~$lock.pptx", "loose/notes.txt", "one/a.pptx", "one/~$a.pptx",
                             "one/readme.txt", "one/sub/b.ppt", "two/c.pptx"}) {
        Write(tree.path(), QLatin1String(name));
    }
    // Write creates only files, so the empty folder is made on its own.
    QVERIFY(QDir(tree.path()).mkdir("empty"));
    QTemporaryDir program;
    Window window(program.path());
    window.DropPaths(Under(tree.path(), dropped));
    QCOMPARE(window.Rows(), Under(tree.path(), listed));
    QVERIFY(window.scripted.messages.shown.empty());
    QVERIFY(!window.form.IsBusy());
}

void FileListFillersTest::dropRefusesEverythingButLocalFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << "text";
    QTest::newRow("image") << "image";
    QTest::newRow("web address") << "web";
    QTest::newRow("a file and a web address") << "mixed";
}

void FileListFillersTest::dropRefusesEverythingButLocalFiles() {
    QFETCH(QString, kind);
    QTemporaryDir tree;
    Write(tree.path(), "deck.pptx");
    const QString deck = tree.filePath("deck.pptx");
    QMimeData data;
    if (kind == "text") data.setText(deck);
    if (kind == "image") data.setImageData(QImage(4, 4, QImage::Format_RGB32));
    if (kind == "web") data.setUrls({QUrl("https://example.org/deck.pptx")});
    // A local file mixed with a web address is refused as a whole, not half accepted.
    if (kind == "mixed") data.setUrls({QUrl::fromLocalFile(deck), QUrl("https://example.org/deck.pptx")});
    QTemporaryDir program;
    Window window(program.path());
    const Window::DropAnswers answers = window.Drop(data);
    // The data is refused at every step, from entering through moving to dropping.
    QVERIFY(!answers.entered && !answers.moved && !answers.dropped);
    // A drop after it is all the list gets.
    window.DropPaths({deck});
    QCOMPARE(window.Rows(), QStringList{deck});
}

void FileListFillersTest::dropOfAVanishedPathEndsThatDrop() {
    QTemporaryDir tree;
    Write(tree.path(), "a.pptx");
    Write(tree.path(), "b.pptx");
    QTemporaryDir program;
    Window window(program.path());
    QMimeData data;
    // The middle path does not exist. Everything from it onward is dropped, while the file before
    // it is still listed.
    data.setUrls({QUrl::fromLocalFile(tree.filePath("a.pptx")), QUrl::fromLocalFile(tree.filePath("gone")),
                  QUrl::fromLocalFile(tree.filePath("b.pptx"))});
    QSignalSpy finished(&window.form, &Form1::folderWalkFinished);
    const Window::DropAnswers answers = window.Drop(data);
    QVERIFY(answers.dropped);
    // The drop is accepted as a copy, never as a move.
    QCOMPARE(answers.action, Qt::CopyAction);  // never a move: the files stay where they are
    // The drop finishes through the walker, so the test waits for folderWalkFinished.
    QVERIFY(finished.wait(10000));
    QCOMPARE(window.Rows(), QStringList{tree.filePath("a.pptx")});
    QCOMPARE(window.scripted.messages.Texts(),
             QStringList{"The dropped file or folder " + tree.filePath("gone") +
                         " no longer exists; it and what was dropped after it were not added."});
    QCOMPARE(window.scripted.messages.shown.front().title, QStringLiteral("Tallyquill"));
    // A later drop works normally after the failed one.
    window.DropPaths({tree.filePath("b.pptx")});
    QCOMPARE(window.Rows(), QStringList({tree.filePath("a.pptx"), tree.filePath("b.pptx")}));
}

// "Open with" in a file manager starts the program with the chosen files;
// a shell may pass names relative to its current folder.
void FileListFillersTest::pathsNamedAtStartAreAddedAsIfDropped() {
    QTemporaryDir tree;
    for (const char* name : {"a.pptx", "folder/b.ppt", "folder/sub/c.pptx"}) Write(tree.path(), name);
    // The current folder is saved so it can be put back after the relative names are resolved.
    const QString startFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(tree.path()));
    QTemporaryDir program;
    Window window(program.path());
    QSignalSpy finished(&window.form, &Form1::folderWalkFinished);
    // Relative names are resolved against the current folder. "./folder/../a.pptx" becomes the
    // same a.pptx as the first name and is listed a second time; the folder in between is walked.
    window.form.AddPathsNamedAtStart({"a.pptx", tree.filePath("folder"), "./folder/../a.pptx"});
    QVERIFY(finished.wait(10000));
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the test program in the tree folder.
    QVERIFY(QDir::setCurrent(startFolder));
    QCOMPARE(window.Rows(), Under(tree.path(), {"a.pptx", "folder/b.ppt", "folder/sub/c.pptx", "a.pptx"}));
    QVERIFY(window.scripted.messages.shown.empty());

    Window untouched(program.path());
    // With no paths there is no walk and no finished signal, so a short wait is all that can show
    // nothing was added.
    untouched.form.AddPathsNamedAtStart({});
    QTest::qWait(50);
    QVERIFY(untouched.Rows().isEmpty());
}

void FileListFillersTest::samplesAreRecordedAtTheFirstStartOnly() {
    QTemporaryDir parent;
    // Paths are kept byte for byte, also outside ASCII.
    const QString program = parent.filePath(QStringLiteral("Programme \u00e9t\u00e9 \u20ac"));
    Write(program, "Samples/b.pptx");
    Write(program, "Samples/a deck.ppt");
    // The record lists the samples sorted by name, with "a deck.ppt" first even though it was
    // written second.
    const QStringList samples = Under(program, {"Samples/a deck.ppt", "Samples/b.pptx"});

    Window first(program);
    // Record returns the stored sample record, which is filled in while the first window starts.
    const QString record = first.Record();
    QVERIFY(!record.isEmpty());
    QVERIFY(!record.contains("Samples"));  // not in the clear
    QCOMPARE(RecordedPaths(record), samples);

    // A later start keeps the record: a file added since is no sample.
    Write(program, "Samples/c.pptx");
    // A second window sharing the first one's settings keeps the record unchanged, so c.pptx,
    // added later, is not listed by the button.
    Window later(program, first.scripted.settings.values);
    QCOMPARE(later.Record(), record);
    later.Click("PushButton10");
    QCOMPARE(later.Rows(), samples);

    // The key is a setting of its own.
    Write(parent.filePath("elsewhere"), "Samples/x.pptx");
    // With a SnapshotKey setting, the record is decoded with that key instead of the built-in one.
    Window keyed(parent.filePath("elsewhere"), {{"SnapshotKey", "tide"}});
    QCOMPARE(SnapshotPaths(keyed.Record().toLatin1().toStdString(), "tide"),
             std::vector<std::string>{parent.filePath("elsewhere/Samples/x.pptx").toStdString()});
    keyed.Click("PushButton10");
    QCOMPARE(keyed.Rows(), QStringList{parent.filePath("elsewhere/Samples/x.pptx")});
}

void FileListFillersTest::samplesAreRecordedOnceTheFolderHasFiles() {
    QTemporaryDir program;
    Window withoutSamples(program.path());
    // No Samples folder means no record is stored.
    QCOMPARE(withoutSamples.Record(), QString());
    QVERIFY(QDir(program.path()).mkdir("Samples"));
    Window emptySamples(program.path(), withoutSamples.scripted.settings.values);
    // An empty Samples folder still leaves the record empty, so a later start tries again.
    QCOMPARE(emptySamples.Record(), QString());
    Write(program.path(), "Samples/deck.pptx");
    Window withSamples(program.path(), emptySamples.scripted.settings.values);
    // The first start that finds a file in Samples records it.
    QCOMPARE(RecordedPaths(withSamples.Record()), Under(program.path(), {"Samples/deck.pptx"}));
    QVERIFY(withSamples.scripted.messages.shown.empty());
}

void FileListFillersTest::sampleButtonListsEachFileOnceAndOffersTheFolder() {
    QTemporaryDir program;
    Write(program.path(), "Samples/a.pptx");
    Write(program.path(), "Samples/b.ppt");
    Window window(program.path());
    // b.ppt is already in the list, so the sample button adds only a.pptx after it, and repeated
    // presses add nothing more.
    window.form.FileList().Append({program.filePath("Samples/b.ppt")});
    // The first question is answered No and the second Yes, so the folder is opened only once.
    window.scripted.messages.answers = {MessageBoxes::Answer::No, MessageBoxes::Answer::Yes};
    window.Click("PushButton10");
    window.Click("PushButton10");
    QCOMPARE(window.Rows(), Under(program.path(), {"Samples/b.ppt", "Samples/a.pptx"}));
    QCOMPARE(window.scripted.messages.Texts(), (QStringList{kSamplesQuestion, kSamplesQuestion}));
    for (const ShownMessage& question : window.scripted.messages.shown) {
        QCOMPARE(question.title, QStringLiteral("Tallyquill"));
        QCOMPARE(question.icon, MessageBoxes::Icon::None);
        QCOMPARE(question.buttons, MessageBoxes::Buttons::YesNo);
    }
    QCOMPARE(window.scripted.urls.opened,
             QList<QUrl>{QUrl::fromLocalFile(program.filePath("Samples") + "/")});

    // When the desktop cannot show the folder, the user is told.
    window.scripted.urls.succeeds = false;
    window.scripted.messages.answers = {MessageBoxes::Answer::Yes};
    window.Click("PushButton10");
    QCOMPARE(window.scripted.messages.Texts().last(),
             ErrorReportText(
                 "The folder of the sample files could not be opened: " + program.filePath("Samples") + "/",
                 LocationText("PushButton10_Click"), 100));
}

void FileListFillersTest::sampleButtonAfterTheProgramFolderMoved() {
    QTemporaryDir parent;
    Write(parent.filePath("old"), "Samples/a.pptx");
    // The temporary window stores the record while starting and is destroyed at the end of this
    // statement; only its settings are kept.
    const QHash<QString, QString> settings = Window(parent.filePath("old")).scripted.settings.values;
    // Renaming the parent moves the program folder, so the recorded paths no longer exist.
    QVERIFY(QDir(parent.path()).rename("old", "new"));

    Window moved(parent.filePath("new"), settings);
    // The stored record is kept as it is, not recorded again from the new folder.
    QCOMPARE(moved.Record(), settings.value("Snapshot"));
    moved.scripted.messages.answers = {MessageBoxes::Answer::Yes};
    moved.Click("PushButton10");
    // Recorded paths that are gone add no rows, but the question is still asked and the folder at
    // the new place is opened.
    QVERIFY(moved.Rows().isEmpty());
    QCOMPARE(moved.scripted.messages.Texts(), QStringList{kSamplesQuestion});
    QCOMPARE(moved.scripted.urls.opened, QList<QUrl>{QUrl::fromLocalFile(parent.filePath("new/Samples/"))});
}

void FileListFillersTest::sampleRecordKeepsEveryByteInTheSettingsFile() {
    QTemporaryDir config;
    // The user-scope native settings are redirected into the temporary folder, so the real
    // settings file is left alone.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QString everyByte;
    // The string holds every code from 1 to 255, followed by characters that INI files treat
    // specially.
    for (int code = 1; code <= 255; ++code) everyByte.append(QChar(code));
    everyByte += QStringLiteral("@|\\\"=;#[]");
    {
        // The store lives in its own block so that it is destroyed, and its settings written out,
        // before the file is copied.
        QtSettingsStore store;
        store.Write("Snapshot", everyByte);
    }
    // Read from a copy of the file, which no settings object has cached.
    const QString file = config.filePath("Dravoniq/Tallyquill.conf");
    // A freshly copied file is read, so no cached settings object can supply the value instead of
    // the file.
    QVERIFY(QFile::copy(file, config.filePath("copy.conf")));
    const QSettings copy(config.filePath("copy.conf"), QSettings::IniFormat);
    // The key is read as "Tallyquill/Snapshot", so the store writes it in a Tallyquill group.
    QCOMPARE(copy.value("Tallyquill/Snapshot").toString(), everyByte);
}

}  // namespace tallyquill::shell_test

// Provides main() for this test class. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(tallyquill::shell_test::FileListFillersTest)
#include "file_list_fillers_test.moc"
