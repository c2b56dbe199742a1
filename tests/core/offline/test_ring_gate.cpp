// The gate in front of the catalogue's delta syncs: a busy change stream costs a few syncs a
// second, and the last change is always fetched within one window of it.
#include "manual_timers.h"

#include "core/offline/ring_gate.h"

#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

class TestRingGate : public QObject {
    Q_OBJECT

private slots:
    void aLoneRingPassesAtOnceAndOnlyOnce()
    {
        ManualTimers timers;
        int passes = 0;
        RingGate gate([&] { ++passes; }, timers);
        gate.ring();
        QCOMPARE(passes, 1);
        timers.advance(10 * RingGate::kWindow);
        QCOMPARE(passes, 1);
        gate.ring(); // a later change after a quiet spell passes at once again
        QCOMPARE(passes, 2);
    }

    // A thousand changes a second for ten seconds, as a bulk re-pricing sends them.
    void aBusyStreamPassesAtMostOncePerWindowAndTheLastAlways()
    {
        ManualTimers timers;
        QList<std::chrono::milliseconds> passedAt;
        RingGate gate([&] { passedAt.append(timers.elapsed()); }, timers);
        std::chrono::milliseconds lastRing{};
        for (int i = 0; i < 10000; ++i) {
            gate.ring();
            lastRing = timers.elapsed();
            timers.advance(1ms);
        }
        timers.advance(2 * RingGate::kWindow);

        QVERIFY2(passedAt.size() <= 10 * 4 + 2, qPrintable(QString::number(passedAt.size())));
        for (qsizetype i = 1; i < passedAt.size(); ++i)
            QVERIFY(passedAt[i] - passedAt[i - 1] >= RingGate::kWindow);
        QVERIFY(passedAt.last() >= lastRing); // the last change is fetched after it was announced
        QVERIFY(passedAt.last() - lastRing <= RingGate::kWindow);
        QVERIFY(!gate.isHolding());
    }

    void passNowCoversAHeldRingAndResetDropsIt()
    {
        ManualTimers timers;
        int passes = 0;
        RingGate gate([&] { ++passes; }, timers);
        gate.ring();
        gate.ring();
        QVERIFY(gate.isHolding());
        gate.passNow(); // another store: at once, and the held change is part of it
        QCOMPARE(passes, 2);
        timers.advance(RingGate::kWindow);
        QCOMPARE(passes, 2);

        gate.ring();
        gate.ring();
        gate.reset(); // the stream stopped: nothing passes later
        timers.advance(RingGate::kWindow);
        QCOMPARE(passes, 3);
        gate.ring();
        QCOMPARE(passes, 4);
    }

    void aRingRaisedByThePassIsHeldNotNested()
    {
        ManualTimers timers;
        int passes = 0;
        int depth = 0;
        int deepest = 0;
        std::unique_ptr<RingGate> gate;
        gate = std::make_unique<RingGate>(
            [&] {
                ++passes;
                deepest = std::max(deepest, ++depth);
                gate->ring();
                --depth;
            },
            timers);
        gate->ring();
        QCOMPARE(passes, 1);
        QCOMPARE(deepest, 1);
        timers.advance(RingGate::kWindow);
        QCOMPARE(passes, 2);
    }
};

QTEST_GUILESS_MAIN(TestRingGate)
#include "test_ring_gate.moc"
