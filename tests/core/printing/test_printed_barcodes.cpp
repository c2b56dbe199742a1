// Every barcode the app prints reads back with an independent reader at its printed size, and keeps the
// blank margins the symbology needs on each side (EAN-13 11 modules left, 7 right; Code 128 10 each side),
// up to the paper's edge or the sheet's cut line: receipts as rasters and PDFs, labels, stickers.
#include "core/printing/barcode_drawing.h"
#include "core/printing/label_renderer.h"
#include "core/printing/printable_receipt.h"
#include "core/theme/app_fonts.h"
#include "features/products/widgets/sticker_pdf.h"
#include "print_test_utils.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QFile>
#include <QPageSize>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tillora;

namespace {

// A fixed sale whose 17-character number is what the receipt's Code 128 carries; the tests build
// it afresh and compare the reading with its receiptNumber.
ReceiptData receipt()
{
    ReceiptData r;
    r.receiptNumber = QStringLiteral("INV-20240117-0042");
    r.shopName = QStringLiteral("Corner Grocery");
    r.items = {{QStringLiteral("Milk 1 L"), 2, 95, std::nullopt}};
    r.subtotal = 190;
    r.total = 190;
    r.paymentMethod = QStringLiteral("CASH");
    r.dateText = QStringLiteral("17/01/2024 14:05:09");
    return r;
}

// The modules of a code without quiet zones, as the reader's own library writes it.
int moduleCount(const QString &format, const QString &text)
{
    // Only the exact text "EAN-13" selects that symbology; any other format is counted as Code
    // 128.
    const auto symbology = format == "EAN-13" ? ZXing::BarcodeFormat::EAN13 : ZXing::BarcodeFormat::Code128;
    // A width of 0 asks for the natural size, one column a module, and a single row is enough to
    // count bars.
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(symbology).setMargin(0).encode(text.toStdWString(), 0, 1);
    int first = 0, last = matrix.width() - 1;
    // Blank columns at either end are trimmed so that the count runs from the first bar to the
    // last, as readPrinted measures it. An EAN-13 gives 95.
    while (first < last && !matrix.get(first, 0))
        ++first;
    while (last > first && !matrix.get(last, 0))
        --last;
    return last - first + 1;
}

// An unread picture leaves the defaults: the empty text fails the caller's comparison, and margins
// of 0 would fail checkMargins too.
struct Reading {
    QString text;
    QString format;
    int row = -1;     // a row through the middle of the bars
    qreal module = 0; // in pixels
    qreal left = 0;   // blank modules up to the first ink (a cut line) or the picture's edge
    qreal right = 0;
    bool wholePixels = false;
};

// Decodes the whole picture first, then measures one pixel row through the decoded area. The bars
// are found by dark ink, the margins by any ink at all, so that a pale cut line ends a margin
// without passing for a bar.
Reading readPrinted(const QImage &picture)
{
    Reading reading;
    // One byte a pixel lets the reader and the loops below share a buffer. QImage pads its rows,
    // which is why bytesPerLine is handed over instead of the width.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(
        ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine())),
        hints);
    if (!result.isValid())
        return reading;
    reading.text = QString::fromStdString(result.text());
    reading.format = QString::fromLatin1(ZXing::ToString(result.format()));
    const auto position = result.position();
    // The corners of the decoded area may come in any order or be tilted, so the extremes are
    // taken. Starting from the opposite ends lets the first corner replace both.
    int top = grey.height(), bottom = 0;
    for (const auto &corner : position) {
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    reading.row = std::clamp((top + bottom) / 2, 0, grey.height() - 1);
    const uchar *line = grey.constScanLine(reading.row);
    // Every pixel darker than 128 in the row counts as a bar, wherever it lies, so the row must
    // hold no other dark ink beside the code.
    int first = -1, last = -1;
    for (int x = 0; x < grey.width(); ++x) {
        if (line[x] < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    if (first < 0)
        return reading;
    const int modules = moduleCount(reading.format, reading.text);
    // An EAN-13 whose ink spans 190 pixels has 190 / 95 = 2 pixels a module and no remainder. At
    // 191 the module would be about 2.01 and wholePixels false.
    reading.module = qreal(last - first + 1) / modules;
    reading.wholePixels = (last - first + 1) % modules == 0;
    // With no ink on the left, -1 stands for the column just outside the picture. Bars starting at
    // pixel 22 with 2-pixel modules then give (22 + 1 - 1) / 2 = 11 blank modules.
    int leftInk = -1;
    for (int x = first - 1; x >= 0 && leftInk < 0; --x)
        if (line[x] < 250)
            leftInk = x;
    // The width plays the same part on the right, and also tells the loop that nothing has been
    // found yet.
    int rightInk = grey.width();
    for (int x = last + 1; x < grey.width() && rightInk == grey.width(); ++x)
        if (line[x] < 250)
            rightInk = x;
    reading.left = (first - leftInk - 1) / reading.module;
    reading.right = (rightInk - last - 1) / reading.module;
    return reading;
}

// Only 0 and 255 come out, so the two ink thresholds in readPrinted agree on these pictures.
QImage pictureOf(const MonoBitmap &bitmap)
{
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x)
            image.scanLine(y)[x] = bitmap.isBlack(x, y) ? 0 : 255;
    }
    return image;
}

// A PDF as a printer of `dpi` dots per inch puts it on paper.
QImage printPdf(const QByteArray &pdf, int dpi)
{
    // The directory and both files go when this function returns; the picture is loaded into
    // memory before that.
    QTemporaryDir dir;
    QFile file(dir.filePath("in.pdf"));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(pdf);
    // Closing flushes the bytes to disk, which must happen before the other process opens the
    // file.
    file.close();
    QProcess process;
    // With -singlefile only the first page is drawn, and the output is named out.png without a
    // page number.
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), file.fileName(), dir.filePath("out")});
    // Whatever goes wrong in the tool shows as a missing or unreadable out.png, which loads as a
    // null image; the callers check for that.
    process.waitForFinished(30000);
    return QImage(dir.filePath("out.png"));
}

// The tolerance is in modules: 0.5 lets an EAN-13 pass with 10.5 on the left and 6.5 on the right.
// A failed check marks the test as failed but returns only from this helper, so the caller runs
// on.
void checkMargins(const Reading &reading, qreal tolerance)
{
    const int wantLeft = reading.format == "EAN-13" ? 11 : 10;
    const int wantRight = reading.format == "EAN-13" ? 7 : 10;
    QVERIFY2(reading.left >= wantLeft - tolerance, qPrintable(QString::number(reading.left)));
    QVERIFY2(reading.right >= wantRight - tolerance, qPrintable(QString::number(reading.right)));
}

} // namespace

// Each kind of print takes the same path: render, turn into a picture, keep the picture, read it
// back, then compare text, format, module size and margins. Bitmaps made dot for dot must have
// whole-pixel modules and full margins; PDFs drawn at a printer's resolution get half a module of
// slack.
class TestPrintedBarcodes : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the text printed around the bars is laid out with the
    // app's own fonts.
    void initTestCase() { loadShippedFonts(); }

    void receiptRasters_data()
    {
        QTest::addColumn<int>("dots");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("moduleDots");
        // Packed tightest, with digit runs as pairs, the number takes 189 modules, 209 with
        // margins. Two dots each would need 418, which 384 cannot hold but 576 can; three would
        // need 627.
        QTest::newRow("58 mm") << 384 << "en" << 1;
        QTest::newRow("80 mm") << 576 << "en" << 2;
        QTest::newRow("58 mm, arabic") << 384 << "ar" << 1;
        QTest::newRow("80 mm, urdu") << 576 << "ur" << 2;
    }

    void receiptRasters()
    {
        QFETCH(int, dots);
        QFETCH(QString, language);
        QFETCH(int, moduleDots);
        const ReceiptRaster raster = renderReceiptRaster(receipt(), language, dots);
        // The image borrows the raster's bytes without copying them, so the raster has to stay
        // alive as long as the image is used.
        const QImage image(reinterpret_cast<const uchar *>(raster.rgba.constData()), raster.width, raster.height,
                           raster.width * 4, QImage::Format_RGBA8888);
        // As the printer gets it: one bit a dot.
        const QImage printed = pictureOf(MonoBitmap::fromRgba(raster.rgba, raster.width, raster.height));
        keepPicture(printed, QStringLiteral("barcode-receipt-%1-%2").arg(language).arg(dots));
        const Reading reading = readPrinted(printed);
        QCOMPARE(reading.text, receipt().receiptNumber);
        QCOMPARE(reading.format, QStringLiteral("Code128"));
        QVERIFY(reading.wholePixels);
        // The exact comparison works because wholePixels has already shown that the division
        // leaves no remainder.
        QCOMPARE(reading.module, qreal(moduleDots));
        checkMargins(reading, 0);
        // The raster is read once more before its reduction to one bit a dot, with the other
        // reading helper.
        QCOMPARE(readBarcode(image), receipt().receiptNumber);
    }

    void receiptPdfs_data()
    {
        QTest::addColumn<qreal>("pageWidth");
        // Page widths are in points, 72 to the inch: 164.41 / 72 × 25.4 is 58 mm, and 226.77 is 80
        // mm.
        QTest::newRow("58 mm roll") << 164.41;
        QTest::newRow("80 mm roll") << 226.77;
    }

    void receiptPdfs()
    {
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
            QSKIP("poppler-utils is not installed");
        QFETCH(qreal, pageWidth);
        const ReceiptPdfLayout layout = buildReceiptPdfLayout(receipt(), QStringLiteral("en"));
        // The PDF goes to an ordinary printer through the system dialog: 300 dots an inch.
        const QImage page = printPdf(layout.pdf(pageWidth, std::nullopt), 300);
        QVERIFY(!page.isNull());
        // 164.41 points at 300 dots an inch are 685.04 pixels; the tool has to settle on a whole
        // number, hence the slack of one.
        QVERIFY(std::abs(page.width() - pageWidth / 72 * 300) <= 1);
        keepPicture(page, QStringLiteral("barcode-receipt-pdf-%1").arg(qRound(pageWidth)));
        const Reading reading = readPrinted(page);
        QCOMPARE(reading.text, receipt().receiptNumber);
        // Module edges need not fall on pixel edges in a drawn PDF, so whole pixels are not asked
        // for here and the margins get half a module.
        checkMargins(reading, 0.5);
        // Nothing of the receipt runs off the page: its side columns carry no ink darker than the bands.
        for (int y = 0; y < page.height(); ++y) {
            QVERIFY(qGray(page.pixel(0, y)) > 200);
            QVERIFY(qGray(page.pixel(page.width() - 1, y)) > 200);
        }
    }

    void labels_data()
    {
        QTest::addColumn<int>("widthMm");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("format");
        // The EAN-13 codes come complete with a valid check digit, so they read back unchanged.
        // For 2000000000015 the weighted sum is 2 × 1 + 1 × 3 = 5, and 5 more make 10.
        QTest::newRow("40 x 30, EAN-13") << 40 << "4006381333931" << "EAN-13";
        QTest::newRow("40 x 30, Code 128") << 40 << "ABC-1234" << "Code128";
        QTest::newRow("50 x 30, EAN-13") << 50 << "2000000000015" << "EAN-13";
        QTest::newRow("50 x 30, Code 128") << 50 << "ABC-12345x" << "Code128";
    }

    void labels()
    {
        QFETCH(int, widthMm);
        QFETCH(QString, code);
        QFETCH(QString, format);
        const MonoBitmap bitmap = renderLabelBitmap(code, 30, QStringLiteral("Basmati rice"), QStringLiteral("৳120"),
                                                    QStringLiteral("Tillora"), widthMm);
        const QImage picture = pictureOf(bitmap);
        keepPicture(picture, QStringLiteral("barcode-label-%1-%2").arg(widthMm).arg(code));
        const Reading reading = readPrinted(picture);
        QCOMPARE(reading.text, code);
        QCOMPARE(reading.format, format);
        QVERIFY(reading.wholePixels);
        QVERIFY(reading.module >= 2);
        checkMargins(reading, 0);
    }

    // A code that cannot keep two dots a module and its margins on the label is refused, not printed
    // unreadable.
    void aCodeTooLongForTheLabelIsRefused()
    {
        // This code takes 145 modules, 165 with its margins, so 330 dots at two a module. The
        // labels test prints the same code on the 50 mm label.
        QVERIFY_THROWS_EXCEPTION(BarcodeFitError, renderLabelBitmap(QStringLiteral("ABC-12345x"), 30,
                                                                    QStringLiteral("Tea"), std::nullopt, std::nullopt,
                                                                    40));
    }

    void stickers_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("EAN-13") << "4006381333931" << "4006381333931" << "EAN-13" << false;
        // The check digit is added on printing: 26 from the odd places plus 3 × 22 from the even
        // ones is 92, and 8 more reach 100.
        QTest::newRow("12 digits") << "123456789012" << "1234567890128" << "EAN-13" << false;
        QTest::newRow("Code 128") << "ABC-12345x" << "ABC-12345x" << "Code128" << false;
        QTest::newRow("EAN-13 on the A4 sheet") << "4006381333931" << "4006381333931" << "EAN-13" << true;
        QTest::newRow("Code 128 on the A4 sheet") << "ABC-12345x" << "ABC-12345x" << "Code128" << true;
    }

    void stickers()
    {
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
            QSKIP("poppler-utils is not installed");
        QFETCH(QString, code);
        QFETCH(QString, read);
        QFETCH(QString, format);
        QFETCH(bool, sheet);
        StickerContent content;
        content.barcode = code;
        content.name = QStringLiteral("Basmati rice");
        content.priceText = QStringLiteral("৳120");
        content.shopName = QStringLiteral("Tillora");
        std::optional<QPageLayout> a4;
        if (sheet)
            a4 = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
        // 203 dots an inch is the usual resolution of thermal label printers, coarser than the 300
        // used for receipt PDFs.
        const QImage page = printPdf(buildStickerPdf(content, a4), 203);
        QVERIFY(!page.isNull());
        keepPicture(page, QStringLiteral("barcode-sticker-%1%2").arg(code, sheet ? "-a4" : ""));
        const Reading reading = readPrinted(page);
        QCOMPARE(reading.text, read);
        QCOMPARE(reading.format, format);
        // Just under 2, because the ink is measured in whole pixels: an EAN-13 passes from 181
        // pixels on, where exactly two a module would be 190.
        QVERIFY(reading.module >= 1.9);
        // Up to the page's edge, or the sheet's cut line.
        checkMargins(reading, 0.5);
    }

    // A 12-digit code prints as EAN-13 with its check digit, and the text under the bars is all 13 digits in
    // the groups a reader expects: one left of the bars, six under each half.
    void twelveDigitsPrintThirteen()
    {
        const BarcodeDrawing drawing = layOutBarcode(BarcodeSymbology::ean13, QStringLiteral("123456789012"), 400, 80,
                                                     QFont(), 2, {1, 1});
        QCOMPARE(drawing.humanReadable, QStringLiteral("1234567890128"));
        QStringList texts;
        for (const auto &text : drawing.texts)
            texts.append(text.text);
        QCOMPARE(texts, (QStringList{"1", "234567", "890128"}));
        // These checks take the bars to be listed from left to right, so that first() and last()
        // are the outer edges of the code.
        QVERIFY(drawing.texts[0].box.right() <= drawing.bars.first().left());
        QVERIFY(drawing.texts[1].box.left() >= drawing.bars.first().left());
        QVERIFY(drawing.texts[2].box.right() <= drawing.bars.last().right());
    }
};

// Fonts and painting need a GUI application object, which this macro creates. The moc include must
// follow because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestPrintedBarcodes)
#include "test_printed_barcodes.moc"
