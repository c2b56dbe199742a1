/*
 * Checks labels by looking at what was drawn. A test that expects a picture calls
 * renderLabelBitmap, turns the one-bit result into a grey image with pictureOf and reads that: the
 * barcode is decoded again, and a name is cropped out as ink and compared with a reference. Two
 * tables check the size rules and the shortening of names directly, without rendering. Sizes are
 * in printer dots, eight to the millimetre. The shipped fonts have to be loaded before text is
 * drawn, which initTestCase sees to.
 */
#include "core/printing/barcode_drawing.h"
#include "core/printing/label_renderer.h"
#include "core/printing/print_fonts.h"
#include "core/theme/app_fonts.h"
#include "print_test_utils.h"
#include "text_ink.h"

#include <QRawFont>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// A new QImage holds undefined pixels, so both colours are written: 0 for a dot, 255 for paper.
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
    // A blank bitmap gives -1 for both rows, which the caller's lower bound of 16 turns down.
    int first = -1, last = -1;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.isBlack(x, y)) {
                if (first < 0)
                    first = y;
                last = y;
                // One dot settles the row, so the rest of it need not be scanned.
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
        // 50 x 30 mm is 400 x 240 dots. A margin of 16 on both sides leaves 368 for content, and
        // the text sizes are the height divided by 8, 11 and 9: 30, 21.8 and 26.7.
        QTest::newRow("50 x 30") << 50 << 30 << 368 << 30.0 << 240 / 11.0 << 240 / 9.0;
        QTest::newRow("40 x 25") << 40 << 25 << 288 << 25.0 << 200 / 11.0 << 200 / 9.0;
        // 2400 dots of height would give 300, 218 and 267, so this row shows the upper limits of
        // 40, 28 and 32.
        QTest::newRow("100 x 300") << 100 << 300 << 768 << 40.0 << 28.0 << 32.0;
        // 80 dots of height would give 10, 7.3 and 8.9, so the lower limits of 16, 12 and 14
        // apply.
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
        // One letter over the limit of 25 keeps 22 letters and adds three dots, so the cut name is
        // 25 characters long again.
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
        // The check digit fits, 2 x 1 + 1 x 3 + 5 = 10, so the thirteen digits are drawn as
        // EAN-13.
        QTest::newRow("EAN-13") << "2000000000015" << "EAN-13" << "Tillora" << "৳120";
        // With 6 in place of 5 the digits are no EAN-13 number. They fall back to Code128 and
        // still scan as the same text.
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
        // Empty table cells mean a label without that text, and are passed as nullopt and not as
        // an empty string.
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
        // The margin is 16 dots, so the first inked row may be 16 to 23 and the last one at most
        // 223.
        QVERIFY2(first >= 16 && first < 24, qPrintable(QString::number(first)));
        QVERIFY(last < 240 - 16);
    }


    // Names in the shops' own scripts print in their shipped faces, shaped (joined letters, conjuncts, the
    // dots of Arabic letters) as the face alone draws them, and a name read from the right starts the row on
    // the right with the price on its left.
    void scriptNamesPrintInTheirFaces_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("price");
        QTest::newRow("bn") << "bn" << "চিনিগুঁড়া চাল" << kPrintBengaliFamily << "";
        QTest::newRow("bn with price") << "bn" << "মসুর ডাল" << kPrintBengaliFamily << "৳120";
        QTest::newRow("hi") << "hi" << "बासमती चावल" << kPrintDevanagariFamily << "";
        QTest::newRow("ne") << "ne" << "चिया पत्ती" << kPrintDevanagariFamily << "";
        QTest::newRow("ar") << "ar" << "أرز بسمتي" << kPrintArabicFamily << "";
        QTest::newRow("ar with price") << "ar" << "زيت زيتون" << kPrintArabicFamily << "12.50";
        QTest::newRow("ur") << "ur" << "باسمتی چاول" << kPrintUrduFamily << "";
        QTest::newRow("ur with price") << "ur" << "ٹماٹر" << kPrintUrduFamily << "Rs 80";
        // An Urdu name on a shop working in another language keeps the Naskh face of its interface.
        QTest::newRow("ur name, en interface") << "en" << "باسمتی چاول" << kPrintArabicFamily << "";
    }

    void scriptNamesPrintInTheirFaces()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(QString, family);
        // Qt quietly substitutes another face for a family it can't find. Comparing the family
        // name catches that before the reference is drawn in the wrong face.
        QFETCH(QString, price);
        // The face itself draws every letter: the reference below is no row of boxes.
        const QRawFont raw = QRawFont::fromFont(QFont(family));
        QCOMPARE(raw.familyName(), family);
        // toUcs4 gives whole code points, so a character made of two UTF-16 units is looked up
        // once. Spaces are skipped, having no ink to compare.
        for (const char32_t c : name.toUcs4())
            QVERIFY2(c == ' ' || raw.supportsCharacter(c), qPrintable(QString::number(c, 16)));

        const LabelMetrics m = labelMetrics(50, 60);
        const MonoBitmap bitmap =
            renderLabelBitmap(QStringLiteral("4006381333931"), 60, name,
                              price.isEmpty() ? std::nullopt : std::optional<QString>(price), std::nullopt, 50, language);
        const QImage picture = pictureOf(bitmap);
        keepPicture(picture, QStringLiteral("label-script-%1").arg(QString(QTest::currentDataTag()).replace(' ', '-')));
        QCOMPARE(readBarcode(picture), QStringLiteral("4006381333931"));
        // Only the part above the bars is searched, which keeps the barcode out of the name's ink.
        const QImage row = inkIn(picture, QRect(0, 0, picture.width(), barsTop(picture, m.contentWidth / 2)));
        QVERIFY(!row.isNull());
        const QImage expected = drawnAlone(name, family, m.largeSize, true);
        // A price shares the row and may make it wider than the name alone, but it may be at most
        // 2 dots narrower.
        QVERIFY(row.width() >= expected.width() - 2);
        // The flag tells the comparison where the name starts: on the right for Arabic and Urdu,
        // otherwise on the left.
        const double wrong = inkMismatch(row, expected, name.isRightToLeft());
        QVERIFY2(wrong < 0.25, qPrintable(QString::number(wrong)));
    }

    // A name too wide for the label is cut between whole letters, measured in the face it prints in.
    void aLongScriptNameIsCutToTheLabel()
    {
        const QString name = QStringLiteral("চিনিগুঁড়া চাল প্রিমিয়াম");
        // 25 mm is 200 dots, 168 of them inside the margins. The cut row may not pass 168 but must
        // be wider than 84, so a name cut down to almost nothing fails too.
        const LabelMetrics m = labelMetrics(25, 30);
        const MonoBitmap bitmap =
            renderLabelBitmap(QStringLiteral("A1"), 30, name, std::nullopt, std::nullopt, 25, QStringLiteral("bn"));
        keepPicture(pictureOf(bitmap), QStringLiteral("label-script-cut"));
        const QImage picture = pictureOf(bitmap);
        const QImage row = inkIn(picture, QRect(0, 0, picture.width(), barsTop(picture, m.contentWidth / 2)));
        QVERIFY(!row.isNull());
        QVERIFY2(row.width() <= m.contentWidth, qPrintable(QString::number(row.width())));
        QVERIFY(row.width() > m.contentWidth / 2);
    }

    void aCodeOutsideCode128Throws()
    {
        // Code128 has no symbols for Bengali letters and digits.
        QVERIFY_THROWS_EXCEPTION(BarcodeEncodeError,
                                 renderLabelBitmap(QStringLiteral("চা-১"), 30, "Tea", std::nullopt, std::nullopt, 50));
        // An empty code throws the same error and does not give a label without bars.
        QVERIFY_THROWS_EXCEPTION(BarcodeEncodeError,
                                 renderLabelBitmap(QString(), 30, "Tea", std::nullopt, std::nullopt, 50));
    }
};

// Drawing text with QFont needs the GUI application object that QTEST_MAIN creates.
QTEST_MAIN(TestLabelRenderer)
#include "test_label_renderer.moc"
