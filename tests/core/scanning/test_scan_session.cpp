#include "core/scanning/scan_session_state.h"
#include "manual_timers.h"

#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

using Rows = QList<ScanSessionRow>;

Rows rows(std::initializer_list<std::pair<const char *, double>> items)
{
    Rows list;
    for (const auto &[key, quantity] : items)
        list.append({QString::fromLatin1(key), QStringLiteral("Name of ") + QString::fromLatin1(key), quantity});
    return list;
}

} // namespace

class TestScanSession : public QObject {
    Q_OBJECT

private slots:
    // Which row a rebuild counts as the scanned one.
    void scannedRow_data()
    {
        QTest::addColumn<Rows>("before");
        QTest::addColumn<Rows>("after");
        QTest::addColumn<QString>("byHand");
        QTest::addColumn<QString>("scanned");
        QTest::newRow("new row on top") << rows({{"a", 1}, {"b", 2}}) << rows({{"c", 1}, {"a", 1}, {"b", 2}}) << "" << "c";
        QTest::newRow("grown row below the top") << rows({{"a", 1}, {"b", 2}}) << rows({{"a", 1}, {"b", 3}}) << "" << "b";
        QTest::newRow("plus by hand") << rows({{"a", 1}}) << rows({{"a", 2}}) << "a" << "";
        QTest::newRow("by hand skipped, next grown row") << rows({{"a", 1}, {"b", 1}}) << rows({{"a", 2}, {"b", 2}}) << "a"
                                                         << "b";
        QTest::newRow("fell or stayed") << rows({{"a", 3}, {"b", 2}}) << rows({{"a", 2}, {"b", 2}}) << "" << "";
        QTest::newRow("removed row") << rows({{"a", 1}, {"b", 1}}) << rows({{"b", 1}}) << "" << "";
    }

    void scannedRow()
    {
        QFETCH(Rows, before);
        QFETCH(Rows, after);
        QFETCH(QString, byHand);
        QFETCH(QString, scanned);
        ManualTimers timers;
        ScanSessionState state(timers);
        QCOMPARE(state.update(before), QString()); // the first list highlights nothing
        QVERIFY(state.highlightedKey().isEmpty());
        if (!byHand.isEmpty())
            state.markByHand(byHand);
        QSignalSpy scroll(&state, &ScanSessionState::scrollRequested);
        QCOMPARE(state.update(after), scanned);
        QCOMPARE(state.highlightedKey(), scanned);
        QCOMPARE(scroll.count(), scanned.isEmpty() ? 0 : 1);
        if (!scanned.isEmpty())
            QCOMPARE(state.recentName(), QStringLiteral("Name of ") + scanned);
        // Removed rows are forgotten.
        for (const ScanSessionRow &row : before)
            QCOMPARE(state.knows(row.key), std::any_of(after.begin(), after.end(), [&](const auto &r) { return r.key == row.key; }));
        // By-hand marks last one update.
        if (!byHand.isEmpty()) {
            Rows grown = after;
            grown.first().quantity += 1;
            QCOMPARE(state.update(grown), grown.first().key);
        }
    }

    // 1600 ms of highlight; a second scan restarts it and counts as a new chip.
    void highlightLastsAndRestarts()
    {
        ManualTimers timers;
        ScanSessionState state(timers);
        state.update(rows({{"a", 1}}));
        state.update(rows({{"a", 2}}));
        QCOMPARE(state.highlightCounter(), 1);
        timers.advance(1000ms);
        state.update(rows({{"a", 3}}));
        QCOMPARE(state.highlightCounter(), 2);
        timers.advance(1599ms);
        QCOMPARE(state.highlightedKey(), QStringLiteral("a"));
        timers.advance(1ms);
        QVERIFY(state.highlightedKey().isEmpty());
        QVERIFY(state.recentName().isEmpty());
    }

    void typedQuantity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value"); // 0: no change
        QTest::newRow("rounded to 3 decimals") << "2.3456" << 2.346;
        QTest::newRow("half away from zero") << "1.0005" << 1.001;
        QTest::newRow("whole") << "7" << 7.0;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("negative") << "-2" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("decimal comma") << "2,5" << 0.0;
        QTest::newRow("rounds to zero") << "0.0004" << 0.0;
    }

    void typedQuantity()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(ScanSessionState::acceptTypedQuantity(text), value);
    }

    void editTextAndPane()
    {
        QCOMPARE(ScanSessionState::quantityEditText(3), QStringLiteral("3"));
        QCOMPARE(ScanSessionState::quantityEditText(1.5), QStringLiteral("1.5"));
        QCOMPARE(ScanSessionState::quantityEditText(0.125), QStringLiteral("0.125"));
        QCOMPARE(ScanSessionState::paneHeight(400), 192.0);
        QCOMPARE(ScanSessionState::paneHeight(800), 272.0);
        QCOMPARE(ScanSessionState::paneHeight(2000), 384.0);
    }
};

QTEST_MAIN(TestScanSession)
#include "test_scan_session.moc"
