// Finding the application for a kind of file in desktop entries, and the
// command line an entry's Exec line gives for a file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "platform/desktop_entries.h"

namespace tallyquill {
namespace {

// The MIME type of xlsx workbooks. It is used both to write the test entries and as the type being
// looked up.
const QString kWorkbook = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

void WriteFile(const QString& path, const QByteArray& text) {
    // QVERIFY inside a void helper only returns from the helper, but the failure is still recorded
    // against the running test.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

}  // namespace

class DesktopEntriesTest : public QObject {
    Q_OBJECT

private slots:
    // Every lookup sees only the entries and lists of its own folders.
    void init() {
        // A new folder per test. Resetting the unique_ptr deletes the previous test's folder and
        // its entries.
        folders_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folders_->isValid());
        // The four XDG variables point at subfolders of this test's folder, so lookups never see
        // the entries or lists installed on the machine.
        qputenv("XDG_DATA_HOME", Path("home").toLocal8Bit());
        qputenv("XDG_DATA_DIRS", Path("system").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", Path("config").toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", Path("config-system").toLocal8Bit());
    }

    void noEntryForTheTypeMeansNoApplication() {
        // This entry handles only image/png, so nothing is found for the workbook type.
        WriteFile(Path("system/applications/viewer.desktop"),
                  "[Desktop Entry]\nName=Viewer\nExec=viewer %f\nMimeType=image/png;\n");
        QVERIFY(!ApplicationFor(kWorkbook).has_value());
    }

    void installedEntryIsFoundAndTheUsersDefaultPreferred() {
        WriteFile(
            Path("system/applications/calc.desktop"),
            "[Desktop Entry]\nName=Calc\nExec=calc %U\nMimeType=text/csv;" + kWorkbook.toUtf8() + ";\n");
        // This entry lists the workbook type but is marked Hidden=true, so it must not be chosen;
        // calc.desktop is found instead.
        WriteFile(Path("system/applications/hidden.desktop"),
                  "[Desktop Entry]\nHidden=true\nExec=gone %f\nMimeType=" + kWorkbook.toUtf8() + ";\n");
        std::optional<DesktopApplication> found = ApplicationFor(kWorkbook);
        QVERIFY(found.has_value());
        QCOMPARE(found->exec, QStringLiteral("calc %U"));

        // An entry in a subfolder of applications gets a desktop file id that joins the folder and
        // file name with "-". Here that id is sheets-gnumeric.desktop, which is the name the
        // defaults list uses.
        WriteFile(Path("home/applications/sheets/gnumeric.desktop"),
                  "[Desktop Entry]\nExec=gnumeric %F\nMimeType=" + kWorkbook.toUtf8() + ";\n");
        // Under Default Applications, missing.desktop has no entry and is skipped. The next name,
        // sheets-gnumeric.desktop, then wins over both the added association and the system entry.
        WriteFile(Path("config/mimeapps.list"),
                  "[Added Associations]\n" + kWorkbook.toUtf8() + "=calc.desktop;\n[Default Applications]\n" +
                      kWorkbook.toUtf8() + "=missing.desktop;sheets-gnumeric.desktop;\n");
        found = ApplicationFor(kWorkbook);
        QVERIFY(found.has_value());
        QCOMPARE(found->exec, QStringLiteral("gnumeric %F"));
    }

    void execLineGivesProgramAndArguments_data() {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("arguments");
        // The spaces and "$(x)" would be split or expanded by a shell. They must reach the program
        // as part of a single argument.
        const QString path = QStringLiteral("/tmp/My results $(x).xlsx");
        // In the URL form the spaces are percent-encoded, while "$(x)" is left as it is.
        const QString url = QStringLiteral("file:///tmp/My%20results%20$(x).xlsx");
        QTest::newRow("file") << "calc %f" << QStringList{"calc", path};
        QTest::newRow("files") << "calc --view %F" << QStringList{"calc", "--view", path};
        QTest::newRow("url") << "calc %U" << QStringList{"calc", url};
        // An Exec line with no field code still gets the file, as a last argument.
        QTest::newRow("no code") << "calc" << QStringList{"calc", path};
        // The field codes %i, %c and %k expand to nothing here, and the file is passed once.
        QTest::newRow("dropped codes") << "calc %i %c %k %f" << QStringList{"calc", path};
        // "%%" becomes a single literal "%" inside the argument.
        QTest::newRow("percent") << "calc --rate=5%% %f" << QStringList{"calc", "--rate=5%", path};
        // Inside double quotes, spaces do not split arguments and \" gives a literal quote.
        QTest::newRow("quoted") << "\"/opt/Spread Sheet/calc\" \"--title=a \\\"b\\\"\" %f"
                                << QStringList{"/opt/Spread Sheet/calc", "--title=a \"b\"", path};
        QTest::newRow("quoted percent") << "calc \"100%\" %f" << QStringList{"calc", "100%", path};
        // Going by this row, the escaped blank \s outside quotes splits "calc" and "app" into two
        // arguments.
        QTest::newRow("escaped blank") << "calc\\sapp %f" << QStringList{"calc", "app", path};
        // An unclosed quote gives an empty list, meaning there is no command to run.
        QTest::newRow("unclosed quote") << "calc \"--x %f" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
    }

    void execLineGivesProgramAndArguments() {
        QFETCH(QString, exec);
        QFETCH(QStringList, arguments);
        QCOMPARE(ExecArguments(exec, QStringLiteral("/tmp/My results $(x).xlsx")), arguments);
    }

    // The file name reaches the program as one argument, never through a
    // shell.
    void startedApplicationGetsTheFile() {
        // If this name went through a shell, "; touch injected.xlsx" would run as a second command
        // and create injected.xlsx.
        const QString file = Path("a file; touch injected.xlsx");
        WriteFile(file, "x");
        // The first member of the application is left empty; only the Exec line is used. "%f.copy"
        // expands the file inside a larger word, so cp copies the file to its own name plus
        // ".copy".
        QVERIFY(StartApplication({{}, QStringLiteral("cp %f %f.copy")}, file));
        // cp runs in a separate process, so the check polls for up to 10 seconds for the copy to
        // appear.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(file + ".copy"), 10000);
        QVERIFY(!QFileInfo::exists(Path("injected.xlsx")));
        // A program that cannot be started makes StartApplication return false.
        QVERIFY(!StartApplication({{}, QStringLiteral("/no/such/program %f")}, file));
    }

private:
    // Resolves a name inside the current test's temporary folder.
    QString Path(const QString& name) const { return folders_->filePath(name); }

    std::unique_ptr<QTemporaryDir> folders_;
};

}  // namespace tallyquill

// QTEST_MAIN supplies main() for this class. The moc include is needed because a Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(tallyquill::DesktopEntriesTest)
#include "desktop_entries_test.moc"
