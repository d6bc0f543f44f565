// View > Statistics: the figures of the last run's files and slides, their
// sorting, and the table saved as text.
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "shell/menu_bar.h"
#include "shell/statistics_model.h"
#include "shell/statistics_window.h"
#include "shell/word_places_model.h"
#include "shell/word_places_panel.h"
#include "support/package_builder.h"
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

// The places listed, their cells joined by "|" and the word marked by [ ].
QStringList ShownPlaces(const QAbstractItemModel& places) {
    QStringList rows;
    for (int r = 0; r < places.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < places.columnCount(); ++c) cells.append(places.index(r, c).data().toString());
        QString& context = cells[WordPlacesModel::Context];
        const QVariant word = places.index(r, WordPlacesModel::Context).data(WordPlacesModel::kWordRole);
        if (word.isValid()) {
            context.insert(word.toPoint().x() + word.toPoint().y(), QLatin1Char(']'));
            context.insert(word.toPoint().x(), QLatin1Char('['));
        }
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

enum class Counts { One, Separate };

// A window that has counted the fox, the dog and a file that is none, or
// the files given, with its statistics window open.
struct CountedWindow : Window {
    explicit CountedWindow(const QStringList& checks = {},
                           const QStringList& files = {kFox, kDog, kNotAPresentation},
                           Counts counts = Counts::One) {
        for (const QString& check : checks) Menu().CountChecks().Action(check)->trigger();
        if (counts == Counts::Separate) Control<QRadioButton>("Option2")->click();
        Count(files);
        Menu().Action(Command::Statistics)->trigger();
    }
    WindowMenuBar& Menu() { return *Control<WindowMenuBar>("MenuBar"); }
    QTreeView& Table() { return *form.Statistics().Table(); }
    WordPlacesPanel& Places() { return *form.Statistics().Places(); }
    // Selects `word` (in the words' column `column`) on the Words page and
    // waits until its places are found.
    void ShowPlacesOf(const QString& word, int column = 0, int nth = 0) {
        QTreeView& words = *form.Statistics().WordList();
        const QModelIndexList found = words.model()->match(words.model()->index(0, column), Qt::DisplayRole,
                                                           word, -1, Qt::MatchExactly);
        QVERIFY(found.size() > nth);
        QSignalSpy ended(&Places(), &WordPlacesPanel::searchEnded);
        words.setCurrentIndex(found[nth]);
        QVERIFY(ended.wait(20000));
    }
    QStringList PlaceRows() { return ShownPlaces(*Places().List()->model()); }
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

    // Selecting a word lists where it occurs in the files read, with a few
    // words of context; the status line says how many places there are, as
    // many as the word's count. Ctrl+C copies the selected places.
    void selectingAWordListsItsPlaces() {
        CountedWindow window;
        window.ShowPlacesOf(QStringLiteral("the"));
        QCOMPARE(window.PlaceRows(), QStringList({"fox.pptx|1|Slide text|[The] quick brown fox",
                                                  "fox.pptx|2|Slide text|jumps over [the] lazy dog. The end",
                                                  "fox.pptx|2|Slide text|jumps over the lazy dog. [The] end",
                                                  "dog.pptx|1|Slide text|[The] dog sleeps"}));
        QCOMPARE(window.Places().Status()->text(), QStringLiteral("\u201cthe\u201d: 4 places."));
        QAbstractItemModel& places = *window.Places().List()->model();
        QCOMPARE(places.index(3, WordPlacesModel::File).data(Qt::ToolTipRole).toString(), kDog);

        QTreeView& list = *window.Places().List();
        list.selectionModel()->select(places.index(3, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list.selectionModel()->select(places.index(0, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(window.scripted.clipboard.text,
                 std::optional<QString>(kFox + "\t1\tSlide text\tThe quick brown fox\r\n" + kDog +
                                        "\t1\tSlide text\tThe dog sleeps\r\n"));

        // Another word replaces the places of the one before.
        window.ShowPlacesOf(QStringLiteral("dog"));
        QCOMPARE(window.PlaceRows(),
                 QStringList({"fox.pptx|2|Slide text|jumps over the lazy [dog]. The end",
                              "dog.pptx|1|Slide text|The [dog] sleeps", "dog.pptx|2|Slide text|[Dog] days"}));
    }

    // Words that leave the results list take their places along.
    void clearingTheResultsClearsThePlaces() {
        for (const char* clear : {"PushButton9", "Option2"}) {
            CountedWindow window;
            window.ShowPlacesOf(QStringLiteral("the"));
            window.Control<QAbstractButton>(clear)->click();
            QCOMPARE(window.PlaceRows(), QStringList());
            QCOMPARE(window.Places().Status()->text(), QString());
        }
    }

    // Selecting another word while a search goes on drops that search:
    // nothing of it shows.
    void anotherWordSelectedDropsTheSearchGoingOn() {
        CountedWindow window;
        QTreeView& words = *window.form.Statistics().WordList();
        const auto row = [&](const QString& word) {
            return words.model()->match(words.model()->index(0, 0), Qt::DisplayRole, word, 1,
                                        Qt::MatchExactly)[0];
        };
        QSignalSpy ended(&window.Places(), &WordPlacesPanel::searchEnded);
        words.setCurrentIndex(row(QStringLiteral("the")));
        words.setCurrentIndex(row(QStringLiteral("fox")));
        QVERIFY(ended.wait(20000));
        QCOMPARE(window.PlaceRows(), QStringList({"fox.pptx|1|Slide text|The quick brown [fox]"}));
        QCOMPARE(window.Places().Status()->text(), QStringLiteral("\u201cfox\u201d: 1 place."));
        QCOMPARE(ended.size(), 1);
    }

    // A word more frequent than the list holds: the first places are listed,
    // and the status line says that the search stopped there.
    void aVeryFrequentWordListsItsFirstPlaces() {
        QTemporaryDir folder;
        const QString deck = folder.filePath(QStringLiteral("many.pptx"));
        QStringList many;
        for (std::size_t i = 0; i <= kMaxWordPlaces; ++i) many.append(QStringLiteral("fox"));
        QFile file(deck);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const std::string bytes =
            test_support::PackageBuilder()
                .AddSlide(test_support::TextShape({test_support::TextRun(many.join(' ').toStdString())}))
                .Build();
        file.write(bytes.data(), qint64(bytes.size()));
        file.close();
        CountedWindow window({}, {deck});
        window.ShowPlacesOf(QStringLiteral("fox"));
        QCOMPARE(window.Places().Places().Places(), int(kMaxWordPlaces));
        QCOMPARE(
            window.Places().Status()->text(),
            QStringLiteral("\u201cfox\u201d: the first 1000 places are shown; the search stopped there."));
    }

    // In separate counts a word's row is one file's: its places are that
    // file's alone.
    void aSeparateCountsWordIsLookedForInItsOwnFile() {
        CountedWindow window({}, {kFox, kDog}, Counts::Separate);
        window.ShowPlacesOf(QStringLiteral("the"), 1, 1);
        QCOMPARE(window.PlaceRows(), QStringList({"dog.pptx|1|Slide text|[The] dog sleeps"}));
    }

    // A file read by the run that can no longer be read is named with the
    // reason; the places in the other files are still listed.
    void aFileGoneSinceTheRunIsReported() {
        QTemporaryDir folder;
        const QString copy = folder.filePath(QStringLiteral("fox.pptx"));
        QVERIFY(QFile::copy(kFox, copy));
        CountedWindow window({}, {copy, kDog});
        QVERIFY(QFile::remove(copy));
        window.ShowPlacesOf(QStringLiteral("dog"));
        QCOMPARE(window.PlaceRows(),
                 QStringList({"fox.pptx|||The file does not exist.", "dog.pptx|1|Slide text|The [dog] sleeps",
                              "dog.pptx|2|Slide text|[Dog] days"}));
        QCOMPARE(window.Places().Status()->text(),
                 QStringLiteral("\u201cdog\u201d: 2 places. 1 file could not be read."));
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
