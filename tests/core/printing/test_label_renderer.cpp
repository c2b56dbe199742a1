#include "core/printing/barcode_drawing.h"
#include "core/printing/label_renderer.h"
#include "core/theme/app_fonts.h"
#include "print_test_utils.h"

#include <QTest>

using namespace tillora;

namespace {

QImage pictureOf(const MonoBitmap &bitmap)
{
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x)
            image.scanLine(y)[x] = bitmap.isBlack(x, y) ? 0 : 255;
    }
    return image;
}

// The first row (from the top) holding a black dot, and the lowest one.
QPair<int, int> inkRows(const MonoBitmap &bitmap)
{
    int first = -1, last = -1;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.isBlack(x, y)) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

class TestLabelRenderer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { loadShippedFonts(); }

    void sizesFollowTheLabel_data()
    {
        QTest::addColumn<int>("widthMm");
        QTest::addColumn<int>("heightMm");
        QTest::addColumn<int>("content");
        QTest::addColumn<double>("large");
        QTest::addColumn<double>("small");
        QTest::addColumn<double>("barcodeText");
        QTest::newRow("50 x 30") << 50 << 30 << 368 << 30.0 << 240 / 11.0 << 240 / 9.0;
        QTest::newRow("40 x 25") << 40 << 25 << 288 << 25.0 << 200 / 11.0 << 200 / 9.0;
        QTest::newRow("100 x 300") << 100 << 300 << 768 << 40.0 << 28.0 << 32.0;
        QTest::newRow("20 x 10") << 20 << 10 << 128 << 16.0 << 12.0 << 14.0;
    }

    void sizesFollowTheLabel()
    {
        QFETCH(int, widthMm);
        QFETCH(int, heightMm);
        QFETCH(int, content);
        QFETCH(double, large);
        QFETCH(double, small);
        QFETCH(double, barcodeText);
        const LabelMetrics m = labelMetrics(widthMm, heightMm);
        QCOMPARE(m.width, widthMm * 8);
        QCOMPARE(m.height, heightMm * 8);
        QCOMPARE(m.contentWidth, content);
        QCOMPARE(m.largeSize, large);
        QCOMPARE(m.smallSize, small);
        QCOMPARE(m.barcodeTextSize, barcodeText);
    }

    void longNamesAreCut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("printed");
        QTest::newRow("25") << "abcdefghijklmnopqrstuvwxy" << "ABCDEFGHIJKLMNOPQRSTUVWXY";
        QTest::newRow("26") << "abcdefghijklmnopqrstuvwxyz" << "ABCDEFGHIJKLMNOPQRSTUV...";
        QTest::newRow("short") << "Tea" << "TEA";
    }

    void longNamesAreCut()
    {
        QFETCH(QString, name);
        QFETCH(QString, printed);
        QCOMPARE(labelNameText(name), printed);
    }

    void theBarcodeReadsBackInItsSymbology_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shop");
        QTest::addColumn<QString>("price");
        QTest::newRow("EAN-13") << "2000000000015" << "EAN-13" << "Tillora" << "৳120";
        QTest::newRow("wrong check digit") << "2000000000016" << "Code128" << "Tillora" << "";
        QTest::newRow("internal code") << "ABC-123" << "Code128" << "" << "৳1,250.50";
        QTest::newRow("long price") << "4006381333931" << "EAN-13" << "" << "৳1,234,567,890.00 per kilogram";
    }

    void theBarcodeReadsBackInItsSymbology()
    {
        QFETCH(QString, code);
        QFETCH(QString, format);
        QFETCH(QString, shop);
        QFETCH(QString, price);
        const MonoBitmap bitmap = renderLabelBitmap(code, 30, QStringLiteral("Basmati rice premium 5kg"),
                                                    price.isEmpty() ? std::nullopt : std::optional<QString>(price),
                                                    shop.isEmpty() ? std::nullopt : std::optional<QString>(shop), 50);
        QCOMPARE(bitmap.width(), 400);
        QCOMPARE(bitmap.height(), 240);
        const QImage picture = pictureOf(bitmap);
        keepPicture(picture, QStringLiteral("label-%1").arg(QString(QTest::currentDataTag()).replace(' ', '-')));
        QCOMPARE(readBarcode(picture), code);
        QCOMPARE(readBarcodeFormat(picture), format);
        // Ink starts at the top margin and keeps the bottom margin free.
        const auto [first, last] = inkRows(bitmap);
        QVERIFY2(first >= 16 && first < 24, qPrintable(QString::number(first)));
        QVERIFY(last < 240 - 16);
    }

    void aCodeOutsideCode128Throws()
    {
        QVERIFY_THROWS_EXCEPTION(BarcodeEncodeError,
                                 renderLabelBitmap(QStringLiteral("চা-১"), 30, "Tea", std::nullopt, std::nullopt, 50));
        QVERIFY_THROWS_EXCEPTION(BarcodeEncodeError,
                                 renderLabelBitmap(QString(), 30, "Tea", std::nullopt, std::nullopt, 50));
    }
};

QTEST_MAIN(TestLabelRenderer)
#include "test_label_renderer.moc"
