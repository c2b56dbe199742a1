// A wedge scan must reach the screen no later than its 100 ms settle allows (a few ms over at
// most), and a camera frame must be read on a worker thread fast enough for a live picture
// (about 30 ms for a 1280x720 frame with an EAN-13).
#include "core/keyboard/app_key_filter.h"
#include "core/scanning/wedge_scanner_mixin.h"
#include "platform/camera_scanner.h"
#include "platform/worker_thread.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>

using namespace tillora;

namespace {

double percentile(QList<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values.at(std::min<qsizetype>(values.size() - 1, qsizetype(p * double(values.size()))));
}

// Builds the test picture once, outside the timed part: a 420x160 symbol centred in the frame,
// since (1280 - 420) / 2 = 430 and (720 - 160) / 2 = 280. The margin keeps blank space beside the
// bars, which a reader needs to find where the code starts and ends.
QImage eanFrame()
{
    const ZXing::BitMatrix matrix =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::EAN13).setMargin(10).encode(L"4006381333931", 420, 160);
    QImage frame(1280, 720, QImage::Format_RGB32);
    frame.fill(QColor(170, 160, 150));
    QPainter painter(&frame);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            painter.fillRect(430 + x, 280 + y, 1, 1, matrix.get(x, y) ? Qt::black : Qt::white);
    return frame;
}

// Blocks the caller until the task finishes while its thread keeps handling events, so a result
// coming back from a worker can be delivered. There is no time limit.
template <typename T> T awaitOnLoop(QCoro::Task<T> task)
{
    std::optional<T> result;
    QEventLoop loop;
    // The coroutine uses this lambda's captures after it suspends, so the lambda needs a name that
    // outlives it; a temporary called in place would leave them dangling.
    auto runner = [&]() -> QCoro::Task<void> {
        result = co_await std::move(task);
        loop.quit();
    };
    QCoro::Task<void> running = runner();
    // A task that is already done has called quit() before the loop started, which has no effect,
    // so entering exec() then would wait forever.
    if (!result)
        loop.exec();
    return *result;
}

} // namespace

// Both tests take a baseline sample right after each measured one, so a busy machine weighs on
// both series alike.
class BenchScanning : public QObject {
    Q_OBJECT

private slots:
    void wedgeScanToHandOver()
    {
        constexpr int kRuns = 30;
        QElapsedTimer clock;
        QList<double> scan;
        QList<double> bare;
        QString lastCode;
        qint64 handedAt = 0;
        WedgeScannerMixin::Host host;
        QEventLoop loop;
        host.onWedgeScan = [&](const QString &code) {
            // The time is taken first, so that copying the code and leaving the loop are not
            // counted.
            handedAt = clock.nsecsElapsed();
            lastCode = code;
            loop.quit();
        };
        host.shouldIgnoreWedgeKey = [] { return false; };
        WedgeScannerMixin wedge(host);
        wedge.startWedgeScanner();
        clock.start();
        for (int run = 0; run < kRuns; ++run) {
            for (const QChar c : QStringLiteral("4006381333931")) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
                // Keys go straight to the filter, so no window or keyboard focus is needed.
                AppKeyFilter::instance().dispatch(key);
            }
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            // Read after the digits and before Enter is dispatched: the sample covers handling
            // Enter and the settle, but not the typing.
            const qint64 enterAt = clock.nsecsElapsed();
            AppKeyFilter::instance().dispatch(enter);
            loop.exec();
            QCOMPARE(lastCode, QStringLiteral("4006381333931"));
            scan.append(double(handedAt - enterAt) / 1e6);

            // Baseline: a bare 100 ms single-shot timer on the same loop.
            const qint64 startedAt = clock.nsecsElapsed();
            // Reuses handedAt and the loop, which is possible because the scan's sample is already
            // stored.
            QTimer::singleShot(100, &loop, [&] {
                handedAt = clock.nsecsElapsed();
                loop.quit();
            });
            loop.exec();
            bare.append(double(handedAt - startedAt) / 1e6);
        }
        const double scanP95 = percentile(scan, 0.95);
        const double bareP95 = percentile(bare, 0.95);
        qInfo("wedge: Enter to code handed over p50 %.2f ms, p95 %.2f ms; bare 100 ms timer p50 %.2f ms, p95 %.2f ms; "
              "ratio p95 %.3f (target <= 105 ms)",
              percentile(scan, 0.5), scanP95, percentile(bare, 0.5), bareP95, scanP95 / bareP95);
        QVERIFY(scanP95 <= 105.0);
    }

    void decodeFrameOnWorker()
    {
        constexpr int kRuns = 40;
        const QImage frame = eanFrame();
        QList<double> decode;
        QList<double> bare;
        QElapsedTimer timer;
        for (int run = 0; run < kRuns; ++run) {
            timer.restart();
            // The timer is already running, so the sample includes the trip to the worker and
            // back. Capturing the image by value shares its pixels instead of copying them and
            // keeps them alive for the worker.
            QCoro::Task<QList<ScannedBarcode>> work =
                onWorkerThread<QList<ScannedBarcode>>([frame] { return decodeBarcodes(frame); });
            const QList<ScannedBarcode> found = awaitOnLoop(std::move(work));
            decode.append(double(timer.nsecsElapsed()) / 1e6);
            QCOMPARE(found.size(), 1);
            QCOMPARE(found.first().rawValue, QStringLiteral("4006381333931"));

            // Baseline: the same trip to the worker, reading every pixel of the frame once.
            timer.restart();
            QCoro::Task<int> read = onWorkerThread<int>([frame] {
                // Unsigned, so the sum over 921,600 pixels may wrap; returning a value made from
                // it keeps the reads from being optimised away.
                quint32 sum = 0;
                for (int y = 0; y < frame.height(); ++y) {
                    const auto *line = reinterpret_cast<const quint32 *>(frame.constScanLine(y));
                    for (int x = 0; x < frame.width(); ++x)
                        sum += line[x];
                }
                return int(sum & 0x7fffffff) + 1;
            });
            QVERIFY(awaitOnLoop(std::move(read)) > 0);
            bare.append(double(timer.nsecsElapsed()) / 1e6);
        }
        const double p95 = percentile(decode, 0.95);
        qInfo("camera: decode of a 1280x720 EAN-13 frame on a worker p50 %.2f ms, p95 %.2f ms; read-only trip p50 %.2f ms, "
              "p95 %.2f ms; ratio p95 %.1f (target <= 10 ms)",
              percentile(decode, 0.5), p95, percentile(bare, 0.5), percentile(bare, 0.95), p95 / percentile(bare, 0.95));
        QVERIFY(p95 <= 10.0);
    }
};

QTEST_MAIN(BenchScanning)
#include "bench_scanning.moc"
