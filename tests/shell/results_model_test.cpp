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
    void takesAMillionRowsInOneInsert();
};

void ResultsModelTest::keepsTheModelContractThroughEveryChange() {
    ResultsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.Append({{"", "the", 3}, {"", "a", 1}, {"", "of", 2}});
    model.Append({});
    QVERIFY(model.removeRows(1, 1));
    QVERIFY(!model.removeRows(2, 1));
    QVERIFY(!model.removeRows(-1, 1));
    model.SetLayout(ResultsModel::Layout::SeparateCounts);
    model.Append({{"/p/a.pptx", "word", 7}});
    model.Clear();
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 3);
}

void ResultsModelTest::cellsFollowTheLayout() {
    ResultsModel model;
    model.SetLayout(ResultsModel::Layout::OneCount);
    model.Append({{"", "the", 1234567890123}});
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("the"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("1234567890123"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Word"));

    model.SetLayout(ResultsModel::Layout::SeparateCounts);
    model.Append({{"/p/ä.pptx", "quill", 2}});
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("/p/ä.pptx"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("quill"));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("2"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Count"));
}

void ResultsModelTest::takesAMillionRowsInOneInsert() {
    ResultsModel model;
    int inserts = 0;
    connect(&model, &QAbstractItemModel::rowsInserted, this, [&] { ++inserts; });
    ResultsBatch rows(1'000'000);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = {{}, "w" + std::to_string(i), std::int64_t(i)};
    model.Append(std::move(rows));
    QCOMPARE(inserts, 1);
    QCOMPARE(model.rowCount(), 1'000'000);
    QCOMPARE(model.data(model.index(999'999, 0)).toString(), QStringLiteral("w999999"));
}

}  // namespace tallyquill::shell_test

QTEST_MAIN(tallyquill::shell_test::ResultsModelTest)
#include "results_model_test.moc"
