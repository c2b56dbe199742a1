/*
 * Checks the cash arithmetic of closing a day. The expected drawer amount is opening float, sales,
 * credit cash and collections, less expenses and purchases, rounded to cents. A difference is then
 * sorted into exact, over or short, with anything below half a cent treated as exact. Both checks
 * are table driven and share no state.
 */
#include "core/utils/day_close.h"

#include <QTest>

#include <limits>

using namespace tillora;

// Lets the enum travel through addColumn and QFETCH as a table value. The macro has to stand
// outside any namespace and ahead of that use.
Q_DECLARE_METATYPE(tillora::DifferenceKind)

class TestDayClose : public QObject {
    Q_OBJECT

private slots:
    void expected_data()
    {
        QTest::addColumn<double>("openingFloat");
        QTest::addColumn<double>("sales");
        QTest::addColumn<double>("onCredit");
        QTest::addColumn<double>("collections");
        QTest::addColumn<double>("expenses");
        QTest::addColumn<double>("purchases");
        QTest::addColumn<double>("expected");
        // 500 + 1200.50 + 300 - 150.25 = 1850.25.
        QTest::newRow("typical day") << 500.0 << 1200.5 << 0.0 << 300.0 << 150.25 << 0.0 << 1850.25;
        QTest::newRow("credit cash adds, purchases take") << 100.0 << 0.0 << 40.0 << 0.0 << 0.0 << 60.0 << 80.0;
        // 0.1 + 0.2 is 0.30000000000000004 in binary: rounding to cents hides the noise.
        QTest::newRow("floating noise rounded") << 0.1 << 0.2 << 0.0 << 0.0 << 0.0 << 0.0 << 0.3;
        // 10 - 25.50 = -15.50: the result is not cut off at zero.
        QTest::newRow("drawer can go negative") << 0.0 << 10.0 << 0.0 << 0.0 << 25.5 << 0.0 << -15.5;
        QTest::newRow("empty day") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    }

    void expected()
    {
        QFETCH(double, openingFloat);
        QFETCH(double, sales);
        QFETCH(double, onCredit);
        QFETCH(double, collections);
        QFETCH(double, expenses);
        QFETCH(double, purchases);
        QFETCH(double, expected);
        // The braces fill the fields by position and all six are doubles, so a swapped pair would
        // still compile.
        QCOMPARE(expectedCash({openingFloat, sales, onCredit, collections, expenses, purchases}), expected);
    }

    void difference_data()
    {
        QTest::addColumn<double>("difference");
        QTest::addColumn<DifferenceKind>("kind");
        QTest::newRow("below half a cent over") << 0.004 << DifferenceKind::Exact;
        // The limit itself already counts as over; only amounts below it are exact.
        QTest::newRow("half a cent over") << 0.005 << DifferenceKind::Over;
        QTest::newRow("below half a cent short") << -0.004 << DifferenceKind::Exact;
        QTest::newRow("short") << -0.006 << DifferenceKind::Short;
        QTest::newRow("zero") << 0.0 << DifferenceKind::Exact;
        QTest::newRow("over") << 20.0 << DifferenceKind::Over;
        // NaN compares false with everything, so neither the over nor the short condition can hold
        // for it.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << DifferenceKind::Exact;
        QTest::newRow("infinitely over") << std::numeric_limits<double>::infinity() << DifferenceKind::Over;
        QTest::newRow("infinitely short") << -std::numeric_limits<double>::infinity() << DifferenceKind::Short;
    }

    void difference()
    {
        QFETCH(double, difference);
        QFETCH(DifferenceKind, kind);
        QCOMPARE(differenceKind(difference), kind);
    }
};

QTEST_GUILESS_MAIN(TestDayClose)
#include "test_day_close.moc"
