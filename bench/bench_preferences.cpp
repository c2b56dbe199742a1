// Every request reads the session and the active store from the preferences, so reads must
// stay in memory. The counter's draft is rewritten at every scan: the file write (the whole
// store, ≈100 KB in a busy shop) must stay off the path of the next scan.
#include "features/pos/providers/cart_provider.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace tillora;

namespace {

struct Figures {
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

Figures figuresOf(QList<double> millis)
{
    std::sort(millis.begin(), millis.end());
    return {millis[millis.size() / 2], millis[qsizetype(double(millis.size() - 1) * 0.99)], millis.last()};
}

// About 100 KB of other settings, as a shop that used the app for months holds.
void fillStore(Preferences &prefs)
{
    for (int i = 0; i < 400; ++i)
        prefs.setString(QStringLiteral("key_%1").arg(i), QString(240, QLatin1Char('a' + i % 26)));
}

} // namespace

class BenchPreferences : public QObject {
    Q_OBJECT

private slots:
    void readActiveStore()
    {
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("preferences.json")));
        prefs.load();
        for (int i = 0; i < 200; ++i)
            prefs.setString(QStringLiteral("key_%1").arg(i), QStringLiteral("value %1").arg(i));
        prefs.setString(QStringLiteral("active_store_id"), QStringLiteral("st-1"));
        QString seen;
        QBENCHMARK {
            seen = prefs.getString(QStringLiteral("active_store_id")).value_or(QString());
        }
        QCOMPARE(seen, QStringLiteral("st-1"));
    }

    // What a scan costs on the UI thread: the line added, the change announced, and the draft
    // handed to the preferences (the turn of the event loop after the add). Baseline in the
    // same run: the same draft written to the file at once, as every add did before.
    void scanWithTheDraft()
    {
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("preferences.json")));
        prefs.load();
        fillStore(prefs);
        QList<double> scans;
        QString draft;
        {
            CartProvider cart(prefs);
            QCoreApplication::sendPostedEvents(); // the restore
            for (int i = 0; i < 200; ++i) {
                QElapsedTimer timer;
                timer.start();
                cart.addItem(QStringLiteral("p-%1").arg(i % 60), QStringLiteral("Product %1").arg(i), std::nullopt, 10,
                             std::nullopt, 5, 1, 100, QStringLiteral("pcs"), false, 0);
                QCoreApplication::sendPostedEvents(&cart);
                scans.append(double(timer.nsecsElapsed()) / 1e6);
                QTest::qWait(2); // scans come apart, as a cashier's do
            }
            QVERIFY(prefs.flush());
            draft = prefs.getString(CartProvider::kDraftKey).value_or(QString());
        }
        // The floor: the same scans with preferences that never touch a file.
        QList<double> floor;
        {
            Preferences memory;
            fillStore(memory);
            CartProvider cart(memory);
            QCoreApplication::sendPostedEvents();
            for (int i = 0; i < 200; ++i) {
                QElapsedTimer timer;
                timer.start();
                cart.addItem(QStringLiteral("p-%1").arg(i % 60), QStringLiteral("Product %1").arg(i), std::nullopt, 10,
                             std::nullopt, 5, 1, 100, QStringLiteral("pcs"), false, 0);
                QCoreApplication::sendPostedEvents(&cart);
                floor.append(double(timer.nsecsElapsed()) / 1e6);
                QTest::qWait(2);
            }
        }
        QList<double> direct;
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer timer;
            timer.start();
            prefs.setString(CartProvider::kDraftKey, draft + QString::number(i));
            direct.append(double(timer.nsecsElapsed()) / 1e6);
            QTest::qWait(2);
        }
        const QFileInfo file(prefs.filePath());
        const Figures scan = figuresOf(scans);
        const Figures bare = figuresOf(direct);
        const Figures none = figuresOf(floor);
        qInfo("preferences file %.0f KB; scan with the draft handed over: p50 %.3f ms, p99 %.3f ms, max %.3f ms; "
              "the same draft written at once: p50 %.3f ms, p99 %.3f ms, max %.3f ms (ratio p50 %.3f, p99 %.3f); "
              "scans with no file at all: p50 %.3f ms, p99 %.3f ms, max %.3f ms",
              double(file.size()) / 1024, scan.p50, scan.p99, scan.max, bare.p50, bare.p99, bare.max,
              scan.p50 / bare.p50, scan.p99 / bare.p99, none.p50, none.p99, none.max);
    }
};

QTEST_GUILESS_MAIN(BenchPreferences)
#include "bench_preferences.moc"
