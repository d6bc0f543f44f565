// View > Statistics: the figures of the last run's files and slides, their
// sorting, and the table saved as text.
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "shell/menu_bar.h"
#include "shell/statistics_model.h"
#include "shell/statistics_window.h"
#include "window_fixture.h"

namespace tallyquill::shell_test {
namespace {

using Command = WindowMenuBar::Command;

const QString kNotAPresentationError = QStringLiteral(
    "Not a presentation: the file is neither a PowerPoint file nor an Office Open XML package.");

// The cells of the rows under `parent` that the table shows, joined by "|".
QStringList ShownRows(const QTreeView& table, const QModelIndex& parent = {}) {
    const QAbstractItemModel& model = *table.model();
    QStringList rows;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(parent); ++c) {
            if (!table.isColumnHidden(c)) cells.append(model.index(r, c, parent).data().toString());
        }
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

QStringList ShownHeaders(const QTreeView& table) {
    QStringList headers;
    for (int c = 0; c < table.model()->columnCount(); ++c) {
        if (!table.isColumnHidden(c)) headers.append(table.model()->headerData(c, Qt::Horizontal).toString());
    }
    return headers;
}

// A window that has counted the fox, the dog and a file that is none, with
// its statistics window open.
struct CountedWindow : Window {
    explicit CountedWindow(const QStringList& checks = {}) {
        for (const QString& check : checks) Menu().CountChecks().Action(check)->trigger();
        Count({kFox, kDog, kNotAPresentation});
        Menu().Action(Command::Statistics)->trigger();
    }
    WindowMenuBar& Menu() { return *Control<WindowMenuBar>("MenuBar"); }
    QTreeView& Table() { return *form.Statistics().Table(); }
};

}  // namespace

class StatisticsWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Each file of the run is a row with its figures, in the order listed;
    // a file that could not be read says why and has no figures.
    void listsTheFilesOfTheLastRun() {
        CountedWindow window;
        QVERIFY(window.Menu().Action(Command::Statistics)->isEnabled());
        QVERIFY(window.form.Statistics().isVisible());
        QCOMPARE(
            ShownHeaders(window.Table()),
            QStringList({"File", "Slides", "Words", "Characters with spaces", "Characters without spaces",
                         "Lines", "Slide text words", "PowerPoint words", "Error"}));
        QCOMPARE(ShownRows(window.Table()),
                 QStringList({"fox.pptx|2|11|50|42|3|11||", "dog.pptx|2|5|22|19|2|5||",
                              "not_a_presentation.pptx||||||||" + kNotAPresentationError}));
        QCOMPARE(window.Table().model()->index(0, 0).data(Qt::ToolTipRole).toString(), kFox);
    }

    // A file's slides are its children, in the order of the show; an
    // unreadable file has none.
    void slidesAreTheFilesChildren() {
        CountedWindow window;
        const QAbstractItemModel& model = *window.Table().model();
        QCOMPARE(ShownRows(window.Table(), model.index(0, 0)),
                 QStringList({"Slide 1||4|19|16|1|4||", "Slide 2||7|31|26|2|7||"}));
        QCOMPARE(model.rowCount(model.index(2, 0)), 0);
    }

    // The parts read beyond the slides' text get a column each.
    void partsReadGetTheirColumns() {
        CountedWindow window({QStringLiteral("CountNotes"), QStringLiteral("CountComments")});
        QCOMPARE(ShownHeaders(window.Table()).mid(6, 3),
                 QStringList({"Slide text words", "Notes words", "Comments words"}));
    }

    // A click on a header sorts the files by it, numbers as numbers; a
    // second click turns the order round.
    void sortsByTheColumnClicked() {
        CountedWindow window;
        QHeaderView& header = *window.Table().header();
        const auto names = [&] {
            QStringList names;
            for (const QString& row : ShownRows(window.Table()))
                names.append(row.section(QLatin1Char('|'), 0, 0));
            return names;
        };
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(StatisticsModel::Words) + 5, 5));
        QCOMPARE(names(), QStringList({"not_a_presentation.pptx", "dog.pptx", "fox.pptx"}));
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(StatisticsModel::Words) + 5, 5));
        QCOMPARE(names(), QStringList({"fox.pptx", "dog.pptx", "not_a_presentation.pptx"}));
        window.Table().sortByColumn(StatisticsModel::Name, Qt::AscendingOrder);
        QCOMPARE(names(), QStringList({"dog.pptx", "fox.pptx", "not_a_presentation.pptx"}));
    }

    // "Save as Text File" writes the table as shown, header first, each file
    // followed by its slides; an existing file is replaced only when the
    // user agrees.
    void savesTheTableAsText() {
        CountedWindow window;
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("statistics.txt"));
        window.scripted.dialogs.saveNames.push_back(name);
        window.form.Statistics().findChild<QPushButton*>(QStringLiteral("SaveStatisticsText"))->click();
        QFile saved(name);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QCOMPARE(bytes,
                 QByteArray("File\tSlides\tWords\tCharacters with spaces\tCharacters without spaces\tLines\t"
                            "Slide text words\tPowerPoint words\tError\r\n"
                            "fox.pptx\t2\t11\t50\t42\t3\t11\t\t\r\n"
                            "Slide 1\t\t4\t19\t16\t1\t4\t\t\r\n"
                            "Slide 2\t\t7\t31\t26\t2\t7\t\t\r\n"
                            "dog.pptx\t2\t5\t22\t19\t2\t5\t\t\r\n"
                            "Slide 1\t\t3\t14\t12\t1\t3\t\t\r\n"
                            "Slide 2\t\t2\t8\t7\t1\t2\t\t\r\n"
                            "not_a_presentation.pptx\t\t\t\t\t\t\t\t") +
                     kNotAPresentationError.toLatin1() + "\r\n");
        saved.close();

        window.scripted.dialogs.saveNames.push_back(name);
        window.scripted.messages.answers.push_back(MessageBoxes::Answer::No);
        window.Table().sortByColumn(StatisticsModel::Name, Qt::DescendingOrder);
        window.form.Statistics().findChild<QPushButton*>(QStringLiteral("SaveStatisticsText"))->click();
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), bytes);
        QCOMPARE(window.scripted.messages.Texts().last(),
                 QStringLiteral("Are you sure you wish to overwrite ") + name + QStringLiteral(" ?"));
    }

    // The Words page shows the results list's words that hold the text
    // typed, in either letter case; clearing it shows them all again.
    void filtersTheWords() {
        CountedWindow window;
        auto* filter = window.form.Statistics().findChild<QLineEdit*>(QStringLiteral("WordFilter"));
        auto* matching =
            window.form.Statistics().findChild<QAbstractItemModel*>(QStringLiteral("MatchingWords"));
        QTest::keyClicks(filter, QStringLiteral("O"));
        QStringList words;
        for (int r = 0; r < matching->rowCount(); ++r) words.append(matching->index(r, 0).data().toString());
        QStringList expected;
        for (const QString& row : window.ResultRows()) {
            if (row.section(QLatin1Char('|'), 0, 0).contains(QLatin1Char('o')))
                expected.append(row.section(QLatin1Char('|'), 0, 0));
        }
        QVERIFY(!expected.isEmpty());
        QCOMPARE(words, expected);
        filter->clear();
        QCOMPARE(matching->rowCount(), window.form.Results().rowCount());
    }

    // "Save as Excel File" writes a new workbook in the temporary folder and
    // opens it with the spreadsheet application.
    void savesTheTableAsAWorkbook() {
        QTemporaryDir folder;
        const QByteArray systemTemporaryFolder = qgetenv("TMPDIR");
        qputenv("TMPDIR", folder.path().toLocal8Bit());
        CountedWindow window;
        window.form.Statistics().findChild<QPushButton*>(QStringLiteral("SaveStatisticsWorkbook"))->click();
        if (systemTemporaryFolder.isEmpty()) {
            qunsetenv("TMPDIR");
        } else {
            qputenv("TMPDIR", systemTemporaryFolder);
        }
        QCOMPARE(window.scripted.urls.openedFiles.size(), 1);
        const QString workbook = window.scripted.urls.openedFiles[0];
        QVERIFY2(workbook.startsWith(folder.filePath(QStringLiteral("Tallyquill results "))),
                 qPrintable(workbook));
        QFile saved(workbook);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("PK"));
        QVERIFY(window.scripted.messages.Texts().filter(QStringLiteral("workbook")).isEmpty());
    }
};

}  // namespace tallyquill::shell_test

QTEST_MAIN(tallyquill::shell_test::StatisticsWindowTest)
#include "statistics_window_test.moc"
