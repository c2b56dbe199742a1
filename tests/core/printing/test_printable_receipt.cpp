/*
 * Checks how the data of a sale becomes a printed receipt at three stages: the rows that
 * composeReceipt lays out, the RGBA picture from renderReceiptRaster, and the PDF from
 * buildReceiptPdfLayout. The tests take the receipt from sample(), change the fields they are
 * about, and find rows by the start of their text. Fonts and the active currency are set once
 * before the first test and shared by the rest. A test that switches the currency sets BDT back
 * before its first check, because a failed QCOMPARE or QVERIFY leaves the function at once and
 * would hand the wrong currency to the next test.
 */
#include "core/printing/mono_bitmap.h"
#include "core/printing/print_fonts.h"
#include "core/printing/printable_receipt.h"
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "core/utils/money.h"
#include "print_test_utils.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTest>

using namespace tillora;

namespace {

// The amounts agree with each other, and tests rely on it: 1 x 100 + 2 x 95 + 12 x 12.5 = 440,
// less the discount of 10 gives 430. Change any of them and the literal row texts in the tests
// must change too.
ReceiptData sample()
{
    ReceiptData r;
    r.receiptNumber = QStringLiteral("INV-20240117-0042");
    r.shopName = QStringLiteral("Corner Grocery");
    r.address = QStringLiteral("12 Lake Road, Dhaka");
    r.phone = QStringLiteral("01711-000000");
    // The three items cover the three cases of a list price: higher than the price paid (120
    // against 100), equal to it (95), and absent. The first name has 47 characters, so it can't
    // fit the 32 columns of a line and has to wrap.
    r.items = {
        {QStringLiteral("Basmati rice 5 kg premium long grain extra aged"), 1, 100, 120.0},
        {QStringLiteral("Milk 1 L"), 2, 95, 95.0},
        {QStringLiteral("Eggs"), 12, 12.5, std::nullopt},
    };
    r.subtotal = 440;
    r.discount = 10;
    r.total = 430;
    r.paymentMethod = QStringLiteral("CASH");
    r.cashReceived = 500;
    r.dateText = QStringLiteral("17/01/2024 14:05:09");
    // The tax label, number and breakdown below are filled in although the mode is none, so a test
    // can turn tax on by changing the mode alone, and mode none proves that the data by itself
    // prints nothing.
    r.taxMode = TaxMode::none;
    r.taxLabel = QStringLiteral("VAT");
    r.taxIdLabel = QStringLiteral("BIN");
    r.taxId = QStringLiteral("000123456-0101");
    r.taxBreakdown = {{15, 400, 60}};
    return r;
}

// Gives the first row at or after `from` whose text begins with the wanted words, or -1. Only the
// start counts, so "VAT 15%" doesn't find a row reading "Incl. VAT 15%". A row with a label and a
// value has the text "label | value".
int rowIndex(const ReceiptLayout &layout, const QString &startsWith, int from = 0)
{
    for (int i = from; i < int(layout.rows.size()); ++i) {
        if (layout.rows[size_t(i)].text.startsWith(startsWith))
            return i;
    }
    return -1;
}

QImage rasterImage(const ReceiptRaster &raster)
{
    // This QImage constructor only wraps the raster's bytes. The copy gives the image its own
    // pixels, which callers need because they pass a temporary raster that is gone after the call.
    return QImage(reinterpret_cast<const uchar *>(raster.rgba.constData()), raster.width, raster.height,
                  raster.width * 4, QImage::Format_RGBA8888)
        .copy();
}

// Whether the characters of `run` stand left to right in their own order where `layout` shows them.
bool readsLeftToRight(const QTextLayout &layout, const QString &run)
{
    const QString text = layout.text();
    // Only the first occurrence is examined, and a run that isn't in the text counts as not
    // readable.
    const qsizetype at = text.indexOf(run);
    if (at < 0)
        return false;
    // Starts far left of any real position, so the first character measured always passes.
    qreal last = -1e9;
    // From the run's second character: the cursor before the first stands on the isolate's boundary, which
    // the layout puts at the line's start side whatever the order inside.
    for (qsizetype i = at + 1; i < at + run.size(); ++i) {
        // Spaces are left out of the comparison; only the visible characters have to advance.
        if (text.at(i).isSpace())
            continue;
        // The x of the cursor before each character must grow strictly. In a run that was reversed
        // by the right-to-left line, a later character stands further left and the test fails.
        const qreal x = layout.lineForTextPosition(int(i)).cursorToX(int(i));
        if (x <= last)
            return false;
        last = x;
    }
    return true;
}

// Runs a command line tool without a shell and returns what it wrote to standard output, waiting
// at most 20 seconds. A tool that can't be started yields an empty string.
QString run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestPrintableReceipt : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the others. The fonts must be in place before anything
    // is measured, and the expected amounts with ৳ depend on BDT being active.
    void initTestCase()
    {
        loadShippedFonts();
        setActiveCurrency(QStringLiteral("BDT"));
    }

    void theBodyFontIsMonospacedAndRulesFitOneLine()
    {
        const QFont body = printFont(12, false);
        QVERIFY(QFontInfo(body).fixedPitch());
        QCOMPARE(QFontInfo(body).family(), kPrintFontFamily);
        const ReceiptLayout layout = composeReceipt(sample(), QStringLiteral("en"));
        const QFontMetricsF metrics(body, printMeasuringDevice());
        // The paper's width is defined by the font: 32 digits of the 12-size body font, measured
        // on the same device the layout uses. That is what makes a rule of 32 characters fill a
        // line exactly.
        QCOMPARE(layout.width, 32 * metrics.horizontalAdvance(QLatin1Char('0')));
        int rules = 0;
        for (const auto &row : layout.rows) {
            // A rule is recognised by its whole text, 32 equal signs or 32 hyphens. If the width
            // fell short by even a little, it would wrap and report two lines.
            if (row.text == QString(32, '=') || row.text == QString(32, '-')) {
                QCOMPARE(row.lines, 1);
                ++rules;
            }
        }
        QCOMPARE(rules, 6);
        // A long name wraps; a price row stays one line.
        QVERIFY(layout.rows[size_t(rowIndex(layout, "Basmati"))].lines > 1);
    }

    // The mode travels as an int, which the test casts back to TaxMode, so the enum needs no
    // metatype registration.
    void rowsStandInOrder_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("taxIdLine");
        QTest::addColumn<int>("taxRowsBeforeTotal");
        QTest::addColumn<int>("taxRowsAfterTotal");
        QTest::newRow("none") << int(TaxMode::none) << false << 0 << 0;
        QTest::newRow("exclusive") << int(TaxMode::exclusive) << true << 1 << 0;
        QTest::newRow("inclusive") << int(TaxMode::inclusive) << true << 0 << 1;
    }

    void rowsStandInOrder()
    {
        QFETCH(int, mode);
        QFETCH(bool, taxIdLine);
        QFETCH(int, taxRowsBeforeTotal);
        QFETCH(int, taxRowsAfterTotal);
        ReceiptData receipt = sample();
        receipt.taxMode = TaxMode(mode);
        const ReceiptLayout layout = composeReceipt(receipt, QStringLiteral("en"));
        // The tax number is in the data for every mode, but its line may appear only when tax is
        // charged or included.
        QCOMPARE(rowIndex(layout, "BIN: 000123456-0101") >= 0, taxIdLine);
        // The bar in the prefix ties the match to the label "Total" alone. The two checks after it
        // require a rule of equal signs directly above and directly below that row.
        const int total = rowIndex(layout, "Total |");
        QVERIFY(total > 0);
        const QString equals(32, '=');
        QCOMPARE(layout.rows[size_t(total - 1)].text, equals);
        QCOMPARE(layout.rows[size_t(total + 1)].text, equals);
        const int exclusive = rowIndex(layout, "VAT 15%");
        const int inclusive = rowIndex(layout, "Incl. VAT 15%");
        // Row total - 1 is the rule, so an index below it means the tax row stands above the
        // total's frame. A missing row is -1 and has to be excluded explicitly here.
        QCOMPARE(exclusive >= 0 && exclusive < total - 1 ? 1 : 0, taxRowsBeforeTotal);
        // Past total + 1 means below the frame. A missing row needs no extra test: -1 is never
        // greater than total + 1, since total is positive.
        QCOMPARE(inclusive > total + 1 ? 1 : 0, taxRowsAfterTotal);
        // Shop, rules, numbers and the cash rows, change 0 when not given.
        QCOMPARE(layout.rows[0].text, "Corner Grocery");
        QVERIFY(rowIndex(layout, "Receipt: INV-20240117-0042") > 0);
        QVERIFY(rowIndex(layout, "Discount | -৳10") > 0);
        QVERIFY(rowIndex(layout, "Received | ৳500") > 0);
        QVERIFY(rowIndex(layout, "Change | ৳0") > 0);
        QVERIFY(rowIndex(layout, "Payment | CASH") > 0);
        QVERIFY(layout.hasBarcode);
    }

    // A Bengali receipt writes its quantities in Bengali digits like its amounts.
    void bengaliQuantities()
    {
        const ReceiptLayout layout = composeReceipt(sample(), QStringLiteral("bn"));
        // The same figures as in the English test, 2 x 95 = 190 and 12 x 12.5 = 150, with the
        // digits of both the quantity and the amounts in Bengali. The two leading spaces are the
        // indent of a price row.
        QVERIFY(rowIndex(layout, "  ২ x ৳৯৫ | ৳১৯০") > 0);
        QVERIFY(rowIndex(layout, "  ১২ x ৳১২.৫ | ৳১৫০") > 0);
    }

    void aListPriceIsShownOnlyWhenHigher()
    {
        const ReceiptLayout layout = composeReceipt(sample(), QStringLiteral("en"));
        // With a list price of 120 over a price of 100 both are printed, the list price first. The
        // equal list price of the milk and the absent one of the eggs each leave a single price.
        QVERIFY(rowIndex(layout, "  1 x ৳120 ৳100 | ৳100") > 0);
        QVERIFY(rowIndex(layout, "  2 x ৳95 | ৳190") > 0);
        QVERIFY(rowIndex(layout, "  12 x ৳12.5 | ৳150") > 0);
        ReceiptData noCash = sample();
        // Without an amount of cash received the change row must vanish altogether, unlike the
        // case where cash is given and the change is printed as 0.
        noCash.cashReceived.reset();
        QCOMPARE(rowIndex(composeReceipt(noCash, QStringLiteral("en")), "Change"), -1);
    }

    void aLongLabelEndsInAnEllipsisAndKeepsItsValue()
    {
        ReceiptData receipt = sample();
        // The value takes 25 of the 32 columns, so the 7 letters of "Payment" and the gap between
        // the two no longer fit. The label has to give way, never the value.
        receipt.paymentMethod = QStringLiteral("MOBILE BANKING TRANSFER 1");
        const ReceiptLayout layout = composeReceipt(receipt, QStringLiteral("en"));
        // Searches for the first three letters only, because the end of the label is what gets
        // cut.
        const int index = rowIndex(layout, "Pay");
        QVERIFY(index > 0);
        const auto &row = layout.rows[size_t(index)];
        QVERIFY2(row.text.endsWith(QStringLiteral("… | MOBILE BANKING TRANSFER 1")), qPrintable(row.text));
    }

    void rightToLeftLanguagesAreMirrored_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("en") << "en" << false;
        QTest::newRow("bn") << "bn" << false;
        QTest::newRow("ar") << "ar" << true;
        QTest::newRow("ar-EG") << "ar-EG" << true;
        QTest::newRow("ur") << "ur" << true;
        // Upper case and an underscore in place of the hyphen must still be taken for Urdu.
        QTest::newRow("UR_pk") << "UR_pk" << true;
    }

    void rightToLeftLanguagesAreMirrored()
    {
        QFETCH(QString, language);
        QFETCH(bool, mirrored);
        const ReceiptLayout layout = composeReceipt(sample(), language);
        QCOMPARE(layout.direction == Qt::RightToLeft, mirrored);
        // The row is found by its label in the receipt's own language.
        JsonTranslator words;
        // Loads the words separately from the composer, so the test needs no translated label
        // written into it.
        words.loadLanguage(language, Translations::kDefaultDirectory);
        const int paymentRow = rowIndex(layout, words.text(QStringLiteral("receipt.payment")));
        QVERIFY(paymentRow >= 0);
        const auto &payment = layout.rows[size_t(paymentRow)];
        // The label's box stands at the start side: left, or right when mirrored.
        QCOMPARE(payment.box.x() > 0, mirrored);
        // (Urdu keeps its Nastaliq strokes a hair in from the edge.)
        QCOMPARE(payment.box.right() > layout.width - 6, mirrored);
    }

    // Numbers, amounts with their sign, phone numbers, times and codes keep their own order inside the lines of
    // a right-to-left receipt, and the line still reads from the right (its label on the right of them).
    void leftToRightRunsKeepTheirOrder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("currency");
        QTest::newRow("arabic, dollars") << "ar" << "USD";
        QTest::newRow("urdu, rupees") << "ur" << "PKR";
    }

    void leftToRightRunsKeepTheirOrder()
    {
        QFETCH(QString, language);
        QFETCH(QString, currency);
        // Has to come before the list of runs, whose amounts are formatted for the active
        // currency, and before the receipt is composed.
        setActiveCurrency(currency);
        ReceiptData receipt = sample();
        receipt.address = QStringLiteral("12 Market Road");
        receipt.phone = QStringLiteral("+8801700000000");
        receipt.dateText = QStringLiteral("17/01/2024 7:20:27 PM");
        receipt.items = {{language == "ar" ? QStringLiteral("حليب طازج") : QStringLiteral("تازہ دودھ"), 1, 150,
                          std::nullopt}};
        // The single item comes to 150 while the totals say 1105 - 10 = 1095, so the total looked
        // for below can only come from the receipt's own fields. A total above 1000 also brings a
        // thousands separator into the run.
        receipt.subtotal = 1105;
        receipt.discount = 10;
        receipt.total = 1095;
        const QList<QString> runs{QStringLiteral("12 Market Road"),
                                  QStringLiteral("+8801700000000"),
                                  QStringLiteral("7:20:27 PM"),
                                  QStringLiteral("INV-20240117-0042"),
                                  QStringLiteral("1 x ") + formatMoney(150, language),
                                  QStringLiteral("-") + formatMoney(10, language),
                                  formatTotal(1095, language)};
        const ReceiptLayout layout = composeReceipt(receipt, language);
        keepPicture(rasterImage(renderReceiptRaster(receipt, language, 576)), QStringLiteral("receipt-runs-") + language);
        setActiveCurrency(QStringLiteral("BDT"));
        // Pins the expected text itself for one run in each language. Otherwise a change in the
        // money format would alter the receipt and the expectation together and go unnoticed.
        if (language == "ar")
            QCOMPARE(runs.last(), QStringLiteral("$1,095 USD"));
        else
            QCOMPARE(runs.at(5), QStringLiteral("-\u20A810"));
        // Each run has to turn up in at least one row, and in every layout that contains it the
        // characters must advance from left to right.
        for (const QString &wanted : runs) {
            bool seen = false;
            for (const auto &row : layout.rows) {
                // A row can hold up to two text layouts, one for its label or full text and one
                // for its value, and either may be null.
                for (const auto &laidOut : {row.layout, row.valueLayout}) {
                    if (!laidOut || !laidOut->text().contains(wanted))
                        continue;
                    seen = true;
                    QVERIFY2(readsLeftToRight(*laidOut, wanted), qPrintable(row.text + " / " + wanted));
                    // A label written right to left stands right of the run.
                    const QString text = laidOut->text();
                    // DirAL is the direction class of Arabic letters, Urdu ones included. A text
                    // that begins with a digit or a Latin letter has no such label and skips this
                    // check.
                    if (text.at(0).direction() == QChar::DirAL) {
                        const QTextLine line = laidOut->lineForTextPosition(0);
                        QVERIFY2(line.cursorToX(0) > line.cursorToX(int(text.indexOf(wanted))), qPrintable(row.text));
                    }
                }
            }
            QVERIFY2(seen, qPrintable(wanted));
        }
    }

    // Nastaliq strokes reach past a word's advance and above the line: on an Urdu receipt none is cut off at
    // the top of the paper or at its start edge.
    void urduStrokesStayOnThePaper()
    {
        ReceiptData receipt = sample();
        receipt.shopName = QStringLiteral("کریانہ اسٹور");
        const QString language = QStringLiteral("ur");
        const ReceiptLayout layout = composeReceipt(receipt, language);
        const QImage image = rasterImage(renderReceiptRaster(receipt, language, 576));
        // Converts layout units to printer dots, so that the box of a row can be found in the
        // picture.
        const qreal scale = 576 / layout.width;
        // A pixel darker than half grey counts as ink, which leaves out the faint edges of
        // smoothed strokes.
        const auto inked = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(!inked(x, 0), qPrintable(QStringLiteral("ink at the top, x %1").arg(x)));
        int urduRows = 0;
        for (const auto &row : layout.rows) {
            // Only rows with at least one character of the Arabic block U+0600 to U+06FF are
            // examined, since plain Latin rows have no Nastaliq strokes.
            if (!std::any_of(row.text.begin(), row.text.end(), [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; }))
                continue;
            ++urduRows;
            // Scans the last pixel column over the height of the row. The right edge is where an
            // Urdu line starts, and ink there would mean that a stroke runs off the paper.
            for (int y = int(row.box.top() * scale); y < std::min(image.height(), int(row.box.bottom() * scale)); ++y)
                QVERIFY2(!inked(image.width() - 1, y), qPrintable(row.text));
        }
        // Guards against an empty pass: if no row were recognised as Urdu, the loop above would
        // check nothing.
        QVERIFY(urduRows >= 3); // the shop, the receipt number, the date
    }

    void theRasterHasThePrintersWidth_data()
    {
        QTest::addColumn<int>("dots");
        QTest::addColumn<QString>("language");
        QTest::newRow("80 mm") << 576 << "en";
        QTest::newRow("58 mm") << 384 << "en";
        QTest::newRow("bengali") << 576 << "bn";
        QTest::newRow("hindi") << 576 << "hi";
        QTest::newRow("arabic") << 576 << "ar";
    }

    void theRasterHasThePrintersWidth()
    {
        QFETCH(int, dots);
        QFETCH(QString, language);
        ReceiptData receipt = sample();
        if (language == "hi")
            receipt.items[1].name = QStringLiteral("दूध 1 लीटर");
        if (language == "ar") {
            // Makes the Arabic receipt carry amounts in riyals, so the currency sign is part of
            // the picture as well.
            setActiveCurrency(QStringLiteral("SAR"));
            receipt.items[1].name = QStringLiteral("حليب طازج");
        }
        if (language == "bn")
            receipt.items[1].name = QStringLiteral("দুধ ১ লিটার");
        const ReceiptLayout layout = composeReceipt(receipt, language);
        const ReceiptRaster raster = renderReceiptRaster(receipt, language, dots);
        setActiveCurrency(QStringLiteral("BDT"));
        QCOMPARE(raster.width, dots);
        // The height follows from the width at the same scale, rounded up so that a last partial
        // row of dots isn't lost. At 384 dots the receipt is therefore about two thirds as high in
        // pixels as at 576.
        QCOMPARE(raster.height, int(std::ceil(layout.height * dots / layout.width)));
        // Four bytes for each pixel and no padding between rows, which is also what rasterImage
        // relies on.
        QCOMPARE(raster.rgba.size(), qsizetype(dots) * raster.height * 4);
        const QImage image = rasterImage(raster);
        keepPicture(image, QStringLiteral("receipt-%1-%2").arg(language).arg(dots));
        // The number at the foot reads back, left to right, in every language.
        QCOMPARE(readBarcode(image), receipt.receiptNumber);
        // What the printer gets is the 1-bit form of the same picture.
        const MonoBitmap bitmap = MonoBitmap::fromRgba(raster.rgba, raster.width, raster.height);
        QCOMPARE(bitmap.height(), raster.height);
    }

    void aNumberWithoutBarcodePrintsWithoutOne_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "   ";
        QTest::newRow("outside Code 128") << "রসিদ-১";
    }

    void aNumberWithoutBarcodePrintsWithoutOne()
    {
        QFETCH(QString, number);
        ReceiptData receipt = sample();
        receipt.receiptNumber = number;
        const ReceiptLayout layout = composeReceipt(receipt, QStringLiteral("en"));
        QVERIFY(!layout.hasBarcode);
        ReceiptData withBarcode = sample();
        // A receipt without a barcode is shorter by exactly the barcode's 46 layout units, so no
        // blank space stays behind and no other row changes in height.
        QCOMPARE(composeReceipt(withBarcode, QStringLiteral("en")).height - layout.height, 46.0);
        // Only an empty number falls back to the name "receipt"; one made of three spaces is kept
        // as it is.
        QCOMPARE(receiptJobName(receipt), number.isEmpty() ? QStringLiteral("receipt") : number);
    }

    // Shop and item names in other scripts, and the market's currency sign, are shaped with the
    // shipped fonts (never the system's fallback, never a box), while rules keep their columns.
    void otherScriptsUseTheShippedFonts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::newRow("arabic") << "ar" << QStringLiteral("بقالة الزاوية") << kPrintArabicFamily;
        QTest::newRow("urdu") << "ur" << QStringLiteral("کریانہ اسٹور") << kPrintUrduFamily;
        // The same Urdu text as in the row before, but the Arabic font is expected: the language
        // of the receipt chooses the font, not the language of the name.
        QTest::newRow("urdu name on an arabic receipt") << "ar" << QStringLiteral("کریانہ اسٹور") << kPrintArabicFamily;
        QTest::newRow("bengali") << "bn" << QStringLiteral("মুদি দোকান") << kPrintBengaliFamily;
        QTest::newRow("taka") << "bn" << QStringLiteral("\u09F3") << kPrintBengaliFamily;
        QTest::newRow("hindi") << "hi" << QStringLiteral("किराना दुकान") << kPrintDevanagariFamily;
        QTest::newRow("nepali") << "ne" << QStringLiteral("किराना पसल") << kPrintDevanagariFamily;
        QTest::newRow("riyal") << "ar" << QStringLiteral("\u20C1") << kPrintRiyalFamily;
    }

    void otherScriptsUseTheShippedFonts()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, family);
        // Latin text on both sides makes the layout switch fonts twice, which shows that the
        // script formats cover just the foreign part.
        const QString mixed = QStringLiteral("12 ") + text + QStringLiteral(" x");
        QTextLayout layout(mixed, printFont(12, false), printMeasuringDevice());
        layout.setFormats(printScriptFormats(mixed, language));
        layout.beginLayout();
        // A width far beyond the text keeps everything on one line, so one createLine call is
        // enough to get all the glyphs.
        layout.createLine().setLineWidth(1e6);
        layout.endLayout();
        QSet<QString> families;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            families.insert(run.rawFont().familyName());
            for (quint32 glyph : run.glyphIndexes())
                QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName())); // 0: the missing-glyph box
        }
        // The set must match exactly. A system fallback font would add a third family, and a
        // script drawn in the wrong shipped font would change the second.
        QCOMPARE(families, (QSet<QString>{kPrintFontFamily, family}));

        // The same text as the shop's name on a whole receipt: drawn once for a look, and the
        // rules still fit one line each.
        ReceiptData receipt = sample();
        receipt.shopName = text;
        receipt.items[1].name = text;
        const ReceiptLayout composed = composeReceipt(receipt, language);
        for (const auto &row : composed.rows) {
            if (row.text == QString(32, '=') || row.text == QString(32, '-'))
                QCOMPARE(row.lines, 1);
        }
        // Names the picture after the data row with spaces turned into hyphens, for example
        // "receipt-urdu-name-on-an-arabic-receipt".
        keepPicture(rasterImage(renderReceiptRaster(receipt, language, 576)),
                    QStringLiteral("receipt-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
    }

    void thePdfHoldsOneImageOnARollOrAtTheTopOfAPage()
    {
        if (QStandardPaths::findExecutable("pdfinfo").isEmpty() || QStandardPaths::findExecutable("pdfimages").isEmpty())
            QSKIP("poppler-utils is not installed");
        const ReceiptLayout layout = composeReceipt(sample(), QStringLiteral("en"));
        const ReceiptPdfLayout pdfLayout = buildReceiptPdfLayout(sample(), QStringLiteral("en"));
        // The picture in the PDF has 4 pixels for each layout unit in both directions, rounded up.
        QCOMPARE(pdfLayout.image().width(), int(std::ceil(layout.width * 4)));
        QCOMPARE(pdfLayout.image().height(), int(std::ceil(layout.height * 4)));
        QTemporaryDir dir;
        const QString roll = dir.filePath("roll.pdf");
        {
            // The block closes the file at its end, so that all bytes are on disk before pdfinfo
            // opens it.
            QFile file(roll);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // No page height is given, so the page has to end where the content ends, as on a
            // roll.
            file.write(pdfLayout.pdf(ReceiptPdfLayout::kMaxContentPt, std::nullopt));
        }
        const QString info = run("pdfinfo", {roll});
        const auto size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        QCOMPARE(size.captured(1).toDouble(), 226.77);
        // The picture is 172.8 pt wide on the page, and its height keeps the proportions of its
        // pixels.
        const double imageHeight = pdfLayout.image().height() * 172.8 / pdfLayout.image().width();
        // The page height is the sum of the parts from top to bottom. The fixed ones add up to
        // 82.21 pt, and the tolerance of 0.01 allows for the rounding in pdfinfo's output.
        QVERIFY(std::abs(size.captured(2).toDouble() - (28.35 + 5.67 + imageHeight + 5.67 + 42.52)) < 0.01);
        QVERIFY(info.contains(QRegularExpression("Pages:\\s+1\\n")));
        // pdfimages prints two heading lines before the entries. In each entry, columns 3 and 4,
        // counted from 0, are the width and height in pixels.
        const QStringList images = run("pdfimages", {"-list", roll}).split('\n', Qt::SkipEmptyParts).mid(2);
        QCOMPARE(images.size(), 1);
        const QStringList columns = images[0].simplified().split(' ');
        QCOMPARE(columns[3].toInt(), pdfLayout.image().width());
        QCOMPARE(columns[4].toInt(), pdfLayout.image().height());
        // The dash sends the text to standard output. Nothing may come out, because the receipt is
        // drawn as a picture only.
        QVERIFY(run("pdftotext", {roll, "-"}).trimmed().isEmpty());

        // An A4 page: the column at the top centre, not enlarged.
        const QString a4 = dir.filePath("a4.pdf");
        {
            QFile file(a4);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pdfLayout.pdf(595.28, 841.89));
        }
        // At 72 dpi one pixel is one point, so the checks below can use page measures directly.
        // The option -singlefile keeps the page number out of the name, which makes the output
        // a4.png.
        run("pdftoppm", {"-r", "72", "-png", "-singlefile", a4, dir.filePath("a4")});
        const QImage page(dir.filePath("a4.png"));
        QVERIFY(!page.isNull());
        keepPicture(page, "receipt-a4");
        // The grey top band spans 226.77 pt around the centre, from the very top.
        const int centre = page.width() / 2;
        QCOMPARE(QColor(page.pixel(centre, 2)), QColor(0xE5, 0xE7, 0xEB));
        // Half of 226.77 is about 113.4, so 110 points from the centre is still inside the band
        // and 118 on either side is outside. A column enlarged to the page's width would colour
        // those outer points.
        QCOMPARE(QColor(page.pixel(centre - 110, 2)), QColor(0xE5, 0xE7, 0xEB));
        QCOMPARE(QColor(page.pixel(centre - 118, 2)), QColor(Qt::white));
        QCOMPARE(QColor(page.pixel(centre + 118, 2)), QColor(Qt::white));
        // The foot of the page stays white, since the receipt hangs from the top and doesn't
        // stretch to fill the page.
        QCOMPARE(QColor(page.pixel(centre, page.height() - 5)), QColor(Qt::white));
    }
};

// Supplies main() with the application object that fonts and pictures need. The moc include after
// it is required because the Q_OBJECT class is declared in a source file instead of a header.
QTEST_MAIN(TestPrintableReceipt)
#include "test_printable_receipt.moc"
