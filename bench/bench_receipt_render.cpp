// A receipt is rasterised on the UI thread right after a sale, while the cashier waits for the
// paper: a 30-line receipt must reach a 576-dot (80 mm) raster within 30 ms. The baseline draws
// the same 30 lines with plain QPainter::drawText into an image of the same size, so the figure
// shows what the layout (wrapping, rows, barcode) costs over bare text drawing on this machine.
#include "core/printing/print_fonts.h"
#include "core/printing/printable_receipt.h"
#include "core/theme/app_fonts.h"
#include "core/utils/money.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTest>

#include <algorithm>

using namespace tillora;

namespace {

constexpr int kDots = 576;
constexpr int kRounds = 40;
constexpr double kTargetMs = 30;

// 30 printed lines: header, numbers and rules, 10 items of two lines each, the totals.
ReceiptData thirtyLineReceipt()
{
    ReceiptData r;
    r.receiptNumber = QStringLiteral("INV-20240117-0042");
    r.shopName = QStringLiteral("Corner Grocery");
    r.address = QStringLiteral("12 Lake Road, Dhaka");
    r.phone = QStringLiteral("01711-000000");
    for (int i = 0; i < 10; ++i)
        r.items.append({QStringLiteral("Item number %1").arg(i + 1), double(i + 1), 25.5, i % 3 == 0 ? 30.0 : 25.5});
    r.subtotal = 1402.5;
    r.total = 1402.5;
    r.paymentMethod = QStringLiteral("CASH");
    r.cashReceived = 1500;
    r.change = 97.5;
    r.dateText = QStringLiteral("2024-01-17 14:05");
    return r;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

} // namespace

class BenchReceiptRender : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        loadShippedFonts();
        setActiveCurrency(QStringLiteral("BDT"));
    }

    void thirtyLinesTo576Dots()
    {
        const ReceiptData receipt = thirtyLineReceipt();
        const ReceiptLayout layout = composeReceipt(receipt, QStringLiteral("en"));
        QStringList lines;
        for (const auto &row : layout.rows)
            lines.append(row.text);
        QVERIFY2(lines.size() >= 30, qPrintable(QString::number(lines.size())));
        const ReceiptRaster warm = renderReceiptRaster(receipt, QStringLiteral("en"), kDots);
        QCOMPARE(warm.width, kDots);

        QList<double> receiptMs;
        QList<double> bareMs;
        QList<double> layoutMs;
        for (int round = 0; round < kRounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            const ReceiptRaster raster = renderReceiptRaster(receipt, QStringLiteral("en"), kDots);
            receiptMs.append(timer.nsecsElapsed() / 1e6);
            QCOMPARE(raster.height, warm.height);

            timer.restart();
            const ReceiptLayout laidOut = composeReceipt(receipt, QStringLiteral("en"));
            layoutMs.append(timer.nsecsElapsed() / 1e6);
            QVERIFY(laidOut.height > 0);

            timer.restart();
            QImage image = printCanvas(kDots, warm.height, QImage::Format_RGBA8888);
            QPainter painter(&image);
            painter.setFont(printFont(12 * kDots / layout.width, false));
            const qreal step = qreal(warm.height) / lines.size();
            for (int i = 0; i < lines.size(); ++i)
                painter.drawText(QPointF(0, (i + 1) * step), lines[i]);
            painter.end();
            const QByteArray bytes(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
            bareMs.append(timer.nsecsElapsed() / 1e6);
            QVERIFY(!bytes.isEmpty());
        }
        const double receipt50 = median(receiptMs);
        const double bare50 = median(bareMs);
        qInfo("%lld rows, %dx%d dots: receipt raster median %.2f ms (max %.2f; of which laying out %.2f ms); bare "
              "drawText of the same lines %.2f ms; ratio %.1f; target %.0f ms",
              qlonglong(lines.size()), kDots, warm.height, receipt50,
              *std::max_element(receiptMs.begin(), receiptMs.end()), median(layoutMs), bare50,
              bare50 > 0 ? receipt50 / bare50 : 0, kTargetMs);
        QVERIFY2(receipt50 <= kTargetMs, "a 30-line receipt takes longer than 30 ms to rasterise");
    }
};

QTEST_MAIN(BenchReceiptRender)
#include "bench_receipt_render.moc"
