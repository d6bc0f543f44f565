// The results model under Qt's model checker, and at the size of a big run.
#include <QAbstractItemModelTester>
#include <QTest>

#include "shell/results_model.h"

namespace tallyquill::shell_test {

class ResultsModelTest : public QObject {
    Q_OBJECT

private slots:
    void keepsTheModelContractThroughEveryChange();
    void cellsFollowTheLayout();
    void eachBatchNamesItsOwnFiles();
    void takesAMillionRowsInOneInsert();
};

void ResultsModelTest::keepsTheModelContractThroughEveryChange() {
    ResultsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.Append({{}, {{0, "the", 3}, {0, "a", 1}, {0, "of", 2}}});
    model.Append({});
    QVERIFY(model.removeRows(1, 1));
    QVERIFY(!model.removeRows(2, 1));
    QVERIFY(!model.removeRows(-1, 1));
    model.SetLayout(ResultsModel::Layout::SeparateCounts);
    model.Append({{"/p/a.pptx"}, {{0, "word", 7}}});
    model.Clear();
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 3);
}

void ResultsModelTest::cellsFollowTheLayout() {
    ResultsModel model;
    model.SetLayout(ResultsModel::Layout::OneCount);
    model.Append({{}, {{0, "the", 1234567890123}}});
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("the"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("1234567890123"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Word"));

    model.SetLayout(ResultsModel::Layout::SeparateCounts);
    model.Append({{"/p/ä.pptx"}, {{0, "quill", 2}}});
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("/p/ä.pptx"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("quill"));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("2"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Count"));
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
    model.Append({{"/a.pptx", "/b.pptx"}, {{0, "x", 1}, {1, "y", 1}}});
    model.Append({{"/c.pptx"}, {{0, "z", 1}}});
    model.Append({{}, {{0, "none", 1}}});  // rows that name no file
    QStringList files;
    for (int r = 0; r < model.rowCount(); ++r) files.append(model.Cell(r, 0));
    QCOMPARE(files, (QStringList{"/a.pptx", "/b.pptx", "/c.pptx", QString()}));
    QVERIFY(model.removeRows(0, 1));
    QCOMPARE(model.Cell(0, 0), QStringLiteral("/b.pptx"));
    model.Clear();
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
    QCOMPARE(inserts, 1);
    QCOMPARE(model.rowCount(), 1'000'000);
    QCOMPARE(model.data(model.index(999'999, 0)).toString(), QStringLiteral("w999999"));
}

}  // namespace tallyquill::shell_test

QTEST_MAIN(tallyquill::shell_test::ResultsModelTest)
#include "results_model_test.moc"
