// The results model under Qt's model checker, and at the size of a big run.
#include <QAbstractItemModelTester>
#include <QTest>

#include <algorithm>

#include "shell/results_model.h"

namespace tallyquill::shell_test {

// These tests drive ResultsModel through Append, SetLayout, sort, removeRows and Clear, and check
// what data, headerData, Cell and the row signals report. Several run under
// QAbstractItemModelTester, which checks each signal and index against Qt's model rules while the
// model changes. Sorting is checked per column and order against fixed expected rows: sort(-1)
// must return to the order the rows were added, and a new layout starts from that order. Two tests
// use a million rows to check for a single insert signal, and that sorting keeps equal counts in
// the order they were added.
class ResultsModelTest : public QObject {
    Q_OBJECT

private slots:
    void keepsTheModelContractThroughEveryChange();
    void cellsFollowTheLayout();
    void eachBatchNamesItsOwnFiles();
    void takesAMillionRowsInOneInsert();

    void sortsEachColumnBothWaysAndBack_data();
    void sortsEachColumnBothWaysAndBack();
    void rowsAddedWhileSortedTakeTheirPlaces();
    void removalTakesTheShownRows();
    void fileColumnShowsTheNameWithThePathAsTip();
    void sortingAMillionRowsKeepsEqualCountsInAddedOrder();
};

namespace {

// Every shown row, its cells joined by "|".
QStringList Shown(const ResultsModel& model) {
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        // Cell gives the full path in the file column, not the shown name, so these strings carry
        // paths.
        for (int c = 0; c < model.columnCount(); ++c) cells.append(model.Cell(r, c));
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

// Rows of three files: words that UTF-16 order and code-point order put
// differently, names that differ in letter case only, equal counts.
ResultsBatch MixedRows() {
    // The first field of each row indexes this batch's file list: the first two rows belong to
    // /b/Deck.pptx, then one row each to /a/deck.pptx and /z/apple.pptx. Counts are 2, 10, 2, 1,
    // so two rows tie at 2.
    return {{"/b/Deck.pptx", "/a/deck.pptx", "/z/apple.pptx"},
            {{0, "z", 2}, {0, "\xef\xbc\xa1", 10}, {1, "\xc3\xa9", 2}, {2, "\xf0\x9f\x98\x80", 1}}};
}

}  // namespace

void ResultsModelTest::keepsTheModelContractThroughEveryChange() {
    ResultsModel model;
    // QtTest reporting turns any contract breach the tester sees into a failure of this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.Append({{}, {{0, "the", 3}, {0, "a", 1}, {0, "of", 2}}});
    // An empty batch must be accepted without breaking the contract.
    model.Append({});
    QVERIFY(model.removeRows(1, 1));
    // Two rows remain after the previous removal, so start row 2 is past the end and must be
    // refused.
    QVERIFY(!model.removeRows(2, 1));
    QVERIFY(!model.removeRows(-1, 1));
    model.SetLayout(ResultsModel::Layout::SeparateCounts);
    model.Append({{"/p/a.pptx"}, {{0, "word", 7}}});
    // The next Append arrives while the model is sorted, so the tester also checks rows inserted
    // into sorted places.
    model.sort(2, Qt::DescendingOrder);
    model.Append({{"/p/b.pptx"}, {{0, "more", 9}, {0, "less", 1}}});
    QVERIFY(model.removeRows(0, 2));
    model.sort(0);
    model.sort(-1);
    // Column 7 is past the last column, and the model must stay consistent all the same.
    model.sort(7);
    model.Clear();
    // Clearing an already empty model must hold as well.
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
    // Three columns after Clear shows that the SeparateCounts layout outlives clearing.
    QCOMPARE(model.columnCount(), 3);
}

void ResultsModelTest::cellsFollowTheLayout() {
    ResultsModel model;
    model.SetLayout(ResultsModel::Layout::OneCount);
    // 1234567890123 is above the 32-bit limit of 2147483647, so the cell must show the full 64-bit
    // count.
    model.Append({{}, {{0, "the", 1234567890123}}});
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("the"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("1234567890123"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Word"));

    // SetLayout empties the model: row 0 below is the new row, not "the".
    model.SetLayout(ResultsModel::Layout::SeparateCounts);
    model.Append({{"/p/ä.pptx"}, {{0, "quill", 2}}});
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("ä.pptx"));  // the path is its tip
    QCOMPARE(model.Cell(0, 0), QStringLiteral("/p/ä.pptx"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("quill"));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("2"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Count"));
    // Column 3 does not exist in this layout, and Cell returns a null string there.
    QCOMPARE(model.Cell(0, 3), QString());

    // The window opens with its own headers over one-count cells.
    model.SetLayout(ResultsModel::Layout::StartUp);
    model.Append({{"/p/a.pptx"}, {{0, "quill", 2}}});
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral(" Word"));
    QCOMPARE(model.Cell(0, 0), QStringLiteral("quill"));
    QCOMPARE(model.Cell(0, 1), QStringLiteral("2"));
}

void ResultsModelTest::eachBatchNamesItsOwnFiles() {
    ResultsModel model;
    model.SetLayout(ResultsModel::Layout::SeparateCounts);
    // Each row's file index is read against the file list of its own batch, so index 0 in the
    // second batch resolves to /c.pptx and not /a.pptx.
    model.Append({{"/a.pptx", "/b.pptx"}, {{0, "x", 1}, {1, "y", 1}}});
    model.Append({{"/c.pptx"}, {{0, "z", 1}}});
    model.Append({{}, {{0, "none", 1}}});  // rows that name no file
    QStringList files;
    for (int r = 0; r < model.rowCount(); ++r) files.append(model.Cell(r, 0));
    QCOMPARE(files, (QStringList{"/a.pptx", "/b.pptx", "/c.pptx", QString()}));
    // Removing row 0 must not shift the remaining rows onto another file.
    QVERIFY(model.removeRows(0, 1));
    QCOMPARE(model.Cell(0, 0), QStringLiteral("/b.pptx"));
    model.Clear();
    // After Clear, index 0 of a new batch resolves to the new list only.
    model.Append({{"/d.pptx"}, {{0, "w", 1}}});
    QCOMPARE(model.Cell(0, 0), QStringLiteral("/d.pptx"));
}

void ResultsModelTest::takesAMillionRowsInOneInsert() {
    ResultsModel model;
    int inserts = 0;
    connect(&model, &QAbstractItemModel::rowsInserted, this, [&] { ++inserts; });
    ResultsBatch batch;
    batch.rows.resize(1'000'000);
    for (std::size_t i = 0; i < batch.rows.size(); ++i)
        batch.rows[i] = {0, "w" + std::to_string(i), std::int64_t(i)};
    model.Append(std::move(batch));
    // The whole batch must arrive as one rowsInserted signal, not one per row.
    QCOMPARE(inserts, 1);
    QCOMPARE(model.rowCount(), 1'000'000);
    QCOMPARE(model.data(model.index(999'999, 0)).toString(), QStringLiteral("w999999"));
}

// Each case lists the Shown rows expected after sorting MixedRows. Equal keys stay in added order
// in both directions: with counts descending, z|2 still comes before the other |2 row.
void ResultsModelTest::sortsEachColumnBothWaysAndBack_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("rows");
    const QString deckB = "/b/Deck.pptx|", deckA = "/a/deck.pptx|", apple = "/z/apple.pptx|";
    const QString fullA = QString::fromUtf8("\xef\xbc\xa1"), acute = QString::fromUtf8("\xc3\xa9"),
                  smile = QString::fromUtf8("\xf0\x9f\x98\x80");
    QTest::newRow("count ascending, ties as added")
        << 2 << int(Qt::AscendingOrder)
        << QStringList{apple + smile + "|1", deckB + "z|2", deckA + acute + "|2", deckB + fullA + "|10"};
    QTest::newRow("count descending, ties as added")
        << 2 << int(Qt::DescendingOrder)
        << QStringList{deckB + fullA + "|10", deckB + "z|2", deckA + acute + "|2", apple + smile + "|1"};
    // UTF-16 code units put U+1F600 (a surrogate pair) before U+FF21.
    QTest::newRow("word ascending") << 1 << int(Qt::AscendingOrder)
                                    << QStringList{deckB + "z|2", deckA + acute + "|2", apple + smile + "|1",
                                                   deckB + fullA + "|10"};
    QTest::newRow("word descending") << 1 << int(Qt::DescendingOrder)
                                     << QStringList{deckB + fullA + "|10", apple + smile + "|1",
                                                    deckA + acute + "|2", deckB + "z|2"};
    // The two deck files are equal ignoring case; the expected rows put /b/Deck.pptx ahead of
    // /a/deck.pptx ascending and behind it descending, while the two /b/Deck.pptx rows keep added
    // order both ways.
    QTest::newRow("file ascending: name regardless of case, then path")
        << 0 << int(Qt::AscendingOrder)
        << QStringList{apple + smile + "|1", deckB + "z|2", deckB + fullA + "|10", deckA + acute + "|2"};
    QTest::newRow("file descending") << 0 << int(Qt::DescendingOrder)
                                     << QStringList{deckA + acute + "|2", deckB + "z|2",
                                                    deckB + fullA + "|10", apple + smile + "|1"};
}

void ResultsModelTest::sortsEachColumnBothWaysAndBack() {
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, rows);
    ResultsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.SetLayout(ResultsModel::Layout::SeparateCounts);
    model.Append(MixedRows());
    const QStringList added = Shown(model);
    model.sort(column, Qt::SortOrder(order));
    QCOMPARE(Shown(model), rows);
    // sort(-1) must give back exactly the rows as added.
    model.sort(-1);
    QCOMPARE(Shown(model), added);
    // A new layout starts in the added order.
    model.sort(column, Qt::SortOrder(order));
    // Four rows after this Append show that SetLayout dropped the sorted rows, and that the new
    // rows are not sorted.
    model.SetLayout(ResultsModel::Layout::SeparateCounts);
    model.Append(MixedRows());
    QCOMPARE(Shown(model), added);
}

void ResultsModelTest::rowsAddedWhileSortedTakeTheirPlaces() {
    ResultsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.SetLayout(ResultsModel::Layout::OneCount);
    model.Append({{}, {{0, "c", 3}, {0, "a", 1}}});
    model.sort(1, Qt::DescendingOrder);
    // The selected row stays selected wherever it moves.
    const QPersistentModelIndex selected = model.index(1, 0);
    QCOMPARE(selected.data().toString(), QStringLiteral("a"));
    model.Append({{}, {{0, "b", 2}, {0, "d", 3}, {0, "e", 9}}});
    // Each appended row is placed by count: d|3 lands after c|3 because c was added first.
    QCOMPARE(Shown(model), (QStringList{"e|9", "c|3", "d|3", "b|2", "a|1"}));
    QCOMPARE(selected.row(), 4);
    model.Clear();  // the order chosen outlives clearing
    model.Append({{}, {{0, "x", 1}, {0, "y", 5}}});
    QCOMPARE(Shown(model), (QStringList{"y|5", "x|1"}));
    model.sort(-1);
    QCOMPARE(Shown(model), (QStringList{"x|1", "y|5"}));
}

void ResultsModelTest::removalTakesTheShownRows() {
    ResultsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.SetLayout(ResultsModel::Layout::SeparateCounts);
    model.Append(MixedRows());
    // Removal indexes refer to the shown order: rows 1 and 2, then the new row 1, leave only z.
    model.sort(1, Qt::AscendingOrder);  // z, é, 😀, Ａ
    QVERIFY(model.removeRows(1, 2));
    QVERIFY(model.removeRows(1, 1));
    QCOMPARE(Shown(model), QStringList{"/b/Deck.pptx|z|2"});
    model.Append({{"/n.pptx"}, {{0, "a", 4}}});
    model.sort(-1);
    // The removed rows are gone from the added order too, and the new row follows z.
    QCOMPARE(Shown(model), (QStringList{"/b/Deck.pptx|z|2", "/n.pptx|a|4"}));
}

void ResultsModelTest::fileColumnShowsTheNameWithThePathAsTip() {
    ResultsModel model;
    model.SetLayout(ResultsModel::Layout::SeparateCounts);
    model.Append({{"/talks/2024/Q1 review.pptx"}, {{0, "quill", 2}}});
    model.Append({{}, {{0, "none", 1}}});
    // The display role shows only the part after the last slash.
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("Q1 review.pptx"));
    QCOMPARE(model.data(model.index(0, 0), Qt::ToolTipRole).toString(),
             QStringLiteral("/talks/2024/Q1 review.pptx"));
    QCOMPARE(model.Cell(0, 0), QStringLiteral("/talks/2024/Q1 review.pptx"));
    // Only the file column has a tooltip.
    QVERIFY(!model.data(model.index(0, 1), Qt::ToolTipRole).isValid());
    // A row that names no file shows an empty file cell.
    QCOMPARE(model.data(model.index(1, 0)).toString(), QString());
}

void ResultsModelTest::sortingAMillionRowsKeepsEqualCountsInAddedOrder() {
    ResultsModel model;
    ResultsBatch batch;
    batch.rows.resize(1'000'000);
    for (std::size_t i = 0; i < batch.rows.size(); ++i)
        batch.rows[i] = {0, "w" + std::to_string(i), std::int64_t(i % 7)};
    model.Append(std::move(batch));
    model.sort(1, Qt::DescendingOrder);
    // Counts are i % 7, so the highest count 6 first appears at i = 6 and next at i = 13; the
    // stable sort keeps them in that order.
    QCOMPARE(model.Cell(0, 0), QStringLiteral("w6"));
    QCOMPARE(model.Cell(1, 0), QStringLiteral("w13"));
    QCOMPARE(model.Cell(999'999, 0), QStringLiteral("w999999"));  // 999999 % 7 == 0
    model.sort(-1);
    // Row 123456 holds w123456 again only if the added order was kept intact under the sort.
    QCOMPARE(model.Cell(123'456, 0), QStringLiteral("w123456"));
}

}  // namespace tallyquill::shell_test

QTEST_MAIN(tallyquill::shell_test::ResultsModelTest)
#include "results_model_test.moc"
