// Starting the app: the first frame and the settled window (the last frame of the start, how
// many frames it drew, the memory then held) of the app on a fresh data folder, beside a bare Qt
// Quick window of the same kind of application, each started as its own process in turn, so the
// dynamic loader's work is timed too. Targets: first frame at most 1.3x the bare window's, idle
// memory at most the bare window's + 40 MB.
#include "fixtures.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <optional>

using namespace tillora::testing;

namespace {

// What one process reported: times in milliseconds since its launch, memory in MB. settledMs is
// the time of the last frame drawn, not of the quiet spell after it. swaps is a double only so
// that the medians below can treat it like the other fields.
struct Start {
    double firstFrameMs = 0;
    double settledMs = 0;
    double swaps = 0;
    double residentMb = 0;
    double heapMb = 0;
};

// Runs the program until it quits by itself and reads its figures from stdout. Gives nothing when
// it cannot start, overruns the limit or leaves out a line, so a broken start never counts as a
// fast one.
std::optional<Start> startOnce(const QString &program, const QString &dataDir)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("STARTUP_BENCH_DATA_DIR"), dataDir);
    timespec now{};
    // The child subtracts this reading from its own; CLOCK_MONOTONIC is the same for every process
    // on the machine. The 'f' format with no decimals keeps all the digits, where the default
    // would round to six.
    clock_gettime(CLOCK_MONOTONIC, &now);
    env.insert(QStringLiteral("STARTUP_BENCH_T0_NS"),
               QString::number(double(now.tv_sec) * 1e9 + double(now.tv_nsec), 'f', 0));
    process.setProcessEnvironment(env);
    // Only stderr passes through to the console; stdout stays captured for the parsing below.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    Start start;
    bool settled = false;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        // "settled 812.40 swaps 5 rss-kb 153600 heap-kb 20480" has eight words with the values at
        // 1, 3, 5 and 7, giving 150 MB resident and 20 MB of heap.
        if (words.value(0) == "first-frame") {
            start.firstFrameMs = words.value(1).toDouble();
        } else if (words.value(0) == "settled" && words.size() >= 8) {
            start.settledMs = words.value(1).toDouble();
            start.swaps = words.value(3).toDouble();
            start.residentMb = words.value(5).toDouble() / 1024;
            start.heapMb = words.value(7).toDouble() / 1024;
            settled = true;
        }
    }
    if (!settled || start.firstFrameMs <= 0)
        return std::nullopt;
    return start;
}

// Sorts its own copy. Seven values give the fourth smallest; an even count gives the upper of the
// middle two.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

} // namespace

class BenchStartup : public QObject {
    Q_OBJECT

private slots:
    void firstFrameAndIdleMemory()
    {
        const QString dir = QCoreApplication::applicationDirPath();
        const QString app = dir + QStringLiteral("/startup_app_window");
        const QString bare = dir + QStringLiteral("/startup_bare_window");
        constexpr int kRuns = 7;
        QList<Start> apps;
        QList<Start> bares;
        for (int run = 0; run < kRuns; ++run) {
            TempDataDir data; // fresh each time: the signed-out start
            const std::optional<Start> b = startOnce(bare, data.file(QStringLiteral("bare")));
            const std::optional<Start> a = startOnce(app, data.file(QStringLiteral("data")));
            // Ends the test at the first missing report, so both lists hold kRuns entries when the
            // medians and extremes are taken.
            QVERIFY2(b && a, "a start-up window did not report");
            bares.append(*b);
            apps.append(*a);
        }
        // The member pointer picks the field. Each median is taken on its own, so the printed
        // figures may come from different runs.
        const auto of = [](const QList<Start> &starts, double Start::*field) {
            QList<double> values;
            for (const Start &s : starts)
                values.append(s.*field);
            return median(values);
        };
        QList<double> swaps;
        for (const Start &s : apps)
            swaps.append(s.swaps);
        // The targets are printed beside the results; no check here compares them.
        const double first = of(apps, &Start::firstFrameMs);
        const double bareFirst = of(bares, &Start::firstFrameMs);
        qInfo("first frame p50 %.0f ms; bare Qt Quick window %.0f ms; ratio %.2f (target <= 1.3)", first, bareFirst,
              first / bareFirst);
        qInfo("settled: last frame of the start p50 %.0f ms after %.0f frames (min %.0f, max %.0f); bare window "
              "%.0f ms after %.0f frames",
              of(apps, &Start::settledMs), median(swaps), *std::min_element(swaps.cbegin(), swaps.cend()),
              *std::max_element(swaps.cbegin(), swaps.cend()), of(bares, &Start::settledMs),
              of(bares, &Start::swaps));
        const double rss = of(apps, &Start::residentMb);
        const double bareRss = of(bares, &Start::residentMb);
        qInfo("idle memory p50: resident %.1f MB, heap in use %.1f MB; bare window resident %.1f MB, heap %.1f MB; "
              "above the bare window %.1f MB resident (target <= 40), %.1f MB heap",
              rss, of(apps, &Start::heapMb), bareRss, of(bares, &Start::heapMb), rss - bareRss,
              of(apps, &Start::heapMb) - of(bares, &Start::heapMb));
    }
};

// The windows live in the child processes, so the bench needs only a QCoreApplication, which
// applicationDirPath() relies on.
QTEST_GUILESS_MAIN(BenchStartup)
#include "bench_startup.moc"
