// Sorting the results list by its column headers, and what follows the
// shown order: the exports and the removal of rows.
#include <QFile>
#include <QHeaderView>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "window_fixture.h"

namespace tallyquill::shell_test {

namespace {

// Rows of two files in the order a run adds them.
void ShowRows(Window& window) {
    // Rows 0 and 1 belong to zebra.pptx and rows 2 and 3 to Ant.pptx; "the" and "fox" tie at count
    // 4.
    window.form.Results().Append({{"/talks/zebra.pptx", "/talks/Ant.pptx"},
                                  {{0, "quill", 1}, {0, "the", 4}, {1, "fox", 4}, {1, "a", 2}}});
}

void ClickHeader(ColumnListView* view, int column) {
    QHeaderView* header = view->header();
    // The centre of the section, in header viewport coordinates, so the click lands on the header
    // as a sort click.
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

QByteArray ContentOf(const QString& path) {
    QFile file(path);
    // A marker instead of empty bytes makes a failed read show up clearly in the comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

}  // namespace

class ResultsSortingTest : public QObject {
    Q_OBJECT

private slots:
    // Each case gives the layout's radio control, the column to click, and the rows expected after
    // one, two and three clicks. In "separate, file" the descending rows equal the added rows:
    // zebra sorts before Ant in that direction, and each file's rows keep added order.
    void headerClicksCycleAscendingDescendingAndAddedOrder_data() {
        QTest::addColumn<QString>("option");  // empty: the start-up layout
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ascending");
        QTest::addColumn<QStringList>("descending");
        QTest::addColumn<QStringList>("added");
        const QStringList oneCount = {"quill|1", "the|4", "fox|4", "a|2"};
        QTest::newRow("start-up, count") << QString() << 1 << QStringList{"quill|1", "a|2", "the|4", "fox|4"}
                                         << QStringList{"the|4", "fox|4", "a|2", "quill|1"} << oneCount;
        QTest::newRow("one count, word") << "Option1" << 0 << QStringList{"a|2", "fox|4", "quill|1", "the|4"}
                                         << QStringList{"the|4", "quill|1", "fox|4", "a|2"} << oneCount;
        const QString zebra = "/talks/zebra.pptx|", ant = "/talks/Ant.pptx|";
        const QStringList separate = {zebra + "quill|1", zebra + "the|4", ant + "fox|4", ant + "a|2"};
        QTest::newRow("separate, word")
            << "Option2" << 1 << QStringList{ant + "a|2", ant + "fox|4", zebra + "quill|1", zebra + "the|4"}
            << QStringList{zebra + "the|4", zebra + "quill|1", ant + "fox|4", ant + "a|2"} << separate;
        QTest::newRow("separate, file")
            << "Option2" << 0 << QStringList{ant + "fox|4", ant + "a|2", zebra + "quill|1", zebra + "the|4"}
            << separate << separate;
    }
    void headerClicksCycleAscendingDescendingAndAddedOrder() {
        QFETCH(QString, option);
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        QFETCH(QStringList, descending);
        QFETCH(QStringList, added);
        Window window;
        // The option string names the radio control that selects the layout.
        if (!option.isEmpty()) window.Control<QRadioButton>(option.toLatin1().constData())->click();
        ShowRows(window);
        ColumnListView* view = window.ResultsView();
        window.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.form));
        QHeaderView* header = view->header();
        // No sort indicator before the first click.
        QCOMPARE(header->sortIndicatorSection(), -1);
        QCOMPARE(window.ResultRows(), added);

        ClickHeader(view, column);
        QCOMPARE(header->sortIndicatorSection(), column);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(window.ResultRows(), ascending);
        ClickHeader(view, column);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(window.ResultRows(), descending);
        // A third click clears the indicator and gives back the added order.
        ClickHeader(view, column);
        QCOMPARE(header->sortIndicatorSection(), -1);
        QCOMPARE(window.ResultRows(), added);

        // Another layout starts in the added order, its indicator cleared.
        ClickHeader(view, column);
        // Switches to the other layout, so the indicator must reset even though a sort is active.
        window.Control<QRadioButton>(option == "Option2" ? "Option1" : "Option2")->click();
        QCOMPARE(header->sortIndicatorSection(), -1);
    }

    // A run into a sorted list gives the rows the same run gives an
    // unsorted list, sorted: equal counts stay in the run's order.
    void rowsCountedWhileSortedLandInOrder() {
        Window window;
        window.Control<QRadioButton>("Option2")->click();
        window.Count({kFox, kDog});
        QStringList expected = window.ResultRows();
        const auto count = [](const QString& row) { return row.section(QLatin1Char('|'), -1).toInt(); };
        // A stable sort on the last field, descending, models the expected rows: equal counts keep
        // the order the run produced.
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const QString& a, const QString& b) { return count(a) > count(b); });
        // If the run already gave sorted rows, the later comparison would prove nothing.
        QVERIFY(expected != window.ResultRows());

        window.Click("PushButton9");
        // The list is sorted before the second run, so that run's rows must find their places in a
        // sorted model.
        window.ResultsView()->sortByColumn(2, Qt::DescendingOrder);
        window.form.FileList().Clear();
        window.Count({kFox, kDog});
        QCOMPARE(window.ResultRows(), expected);
    }

    // The exports write what the list shows, with full paths.
    void exportsFollowTheShownOrder() {
        QTemporaryDir folder;
        Window window;
        window.Control<QRadioButton>("Option2")->click();
        ShowRows(window);
        window.ResultsView()->sortByColumn(1, Qt::AscendingOrder);
        const QString name = folder.filePath(QStringLiteral("words.txt"));
        // The scripted save dialog answers with this path.
        window.scripted.dialogs.saveNames = {name};
        window.Click("PushButton6");
        // Tab-separated lines ending in CRLF, in the shown word order, with full paths in place of
        // the shown file names.
        QCOMPARE(ContentOf(name), QByteArray("/talks/Ant.pptx\ta\t2\r\n/talks/Ant.pptx\tfox\t4\r\n"
                                             "/talks/zebra.pptx\tquill\t1\r\n/talks/zebra.pptx\tthe\t4\r\n"));
        window.Click("PushButton3");
        // Clipboard cells are padded with spaces to the widest value in their column:
        // "/talks/Ant.pptx" gets two spaces to reach the 17 characters of "/talks/zebra.pptx", and
        // words are padded to the 5 of "quill". The last column is not padded.
        QCOMPARE(window.scripted.clipboard.text,
                 std::optional<QString>("/talks/Ant.pptx  \ta    \t2\r\n/talks/Ant.pptx  \tfox  \t4\r\n"
                                        "/talks/zebra.pptx\tquill\t1\r\n/talks/zebra.pptx\tthe  \t4\r\n"));
    }

    void doubleClickRemovesTheShownRow() {
        Window window;
        window.Control<QRadioButton>("Option1")->click();
        ShowRows(window);
        ColumnListView* view = window.ResultsView();
        view->sortByColumn(0, Qt::AscendingOrder);  // a, fox, quill, the
        window.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.form));
        // Row 1 of the sorted view is "fox", which is the row the double-click must remove.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(window.form.Results().index(1, 0)).center());
        QCOMPARE(window.ResultRows(), (QStringList{"a|2", "quill|1", "the|4"}));
        view->sortByColumn(-1, Qt::AscendingOrder);
        // Back in added order, "fox" is still gone, so the model removed the row it showed and not
        // row 1 as added.
        QCOMPARE(window.ResultRows(), (QStringList{"quill|1", "the|4", "a|2"}));
    }

    void separateListShowsFileNamesWithPathTips() {
        Window window;
        window.Control<QRadioButton>("Option2")->click();
        ShowRows(window);
        ResultsModel& results = window.form.Results();
        // Row 2 is the first row of Ant.pptx.
        QCOMPARE(results.data(results.index(2, 0)).toString(), QStringLiteral("Ant.pptx"));
        QCOMPARE(results.data(results.index(2, 0), Qt::ToolTipRole).toString(),
                 QStringLiteral("/talks/Ant.pptx"));
    }
};

}  // namespace tallyquill::shell_test

QTEST_MAIN(tallyquill::shell_test::ResultsSortingTest)
#include "results_sorting_test.moc"
