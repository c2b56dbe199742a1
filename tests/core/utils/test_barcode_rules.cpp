/*
 * Pins down the barcode rules: computing a GTIN check digit, deciding whether a code is a valid
 * GTIN and whether it may be linked, and mapping a 13-digit scan back to a stored 12-digit code.
 * Each test takes its rows from the _data slot of the same name. In all three tables blanks around
 * a code are ignored.
 */
#include "core/utils/barcode_rules.h"

#include <QTest>

using namespace tillora;

class TestBarcodeRules : public QObject {
    Q_OBJECT

private slots:
    void checkDigits_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("digit");
        QTest::newRow("EAN-13 body") << "400638133393" << 1;
        // Weights alternate 3, 1, 3 from the rightmost digit: 21+0+15+8+9+6+27 = 86, and 4 more
        // reach 90.
        QTest::newRow("EAN-8 body") << "9638507" << 4;
        QTest::newRow("UPC-A body") << "03600029145" << 2;
        // The sum is 0, so the digit must wrap to 0 and not come out as 10.
        QTest::newRow("sum a multiple of ten") << "0000000" << 0;
        QTest::newRow("blanks trimmed") << " 9638507 " << 4;
        QTest::newRow("letter inside") << "12A" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("blanks only") << "   " << -1;
        QTest::newRow("sign") << "-9638507" << -1;
        // QChar::isDigit accepts these, so a check built on it alone would let them through.
        QTest::newRow("Bengali digits") << QString::fromUtf8("\u09E7\u09E8\u09E9") << -1;
    }

    void checkDigits()
    {
        QFETCH(QString, body);
        QFETCH(int, digit);
        QCOMPARE(gtinCheckDigit(body), digit);
    }

    void codes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("validGtin");
        QTest::addColumn<bool>("linkable");
        QTest::newRow("EAN-13") << "4006381333931" << true << true;
        QTest::newRow("EAN-13 wrong check digit") << "4006381333932" << false << false;
        QTest::newRow("EAN-8") << "96385074" << true << true;
        QTest::newRow("UPC-A") << "036000291452" << true << true;
        QTest::newRow("GTIN-14") << "14006381333938" << true << true;
        // All digits but not a GTIN length, so it cannot be linked either; a code with other
        // characters, such as AB1234, needs no check digit.
        QTest::newRow("10 digits") << "4006381333" << false << false;
        QTest::newRow("5 digits") << "12345" << false << false;
        QTest::newRow("blanks around") << "  4006381333931 " << true << true;
        QTest::newRow("alphanumeric, 6 characters") << "AB1234" << false << true;
        QTest::newRow("alphanumeric, 4 characters") << "AB12" << false << false;
        QTest::newRow("internal code") << "ABC123" << false << true;
        QTest::newRow("digits with a dash") << "12-3456" << false << true;
        QTest::newRow("length counted after trimming") << "  AB12  " << false << false;
        QTest::newRow("blanks only") << "   " << false << false;
        QTest::newRow("empty") << "" << false << false;
    }

    void codes()
    {
        QFETCH(QString, code);
        QFETCH(bool, validGtin);
        QFETCH(bool, linkable);
        QCOMPARE(isValidGtin(code), validGtin);
        QCOMPARE(isLinkableBarcode(code), linkable);
    }

    void aScanStandsForATwelveDigitCode_data()
    {
        QTest::addColumn<QString>("scan");
        QTest::addColumn<QString>("stored"); // empty: none
        QTest::newRow("12 digits and their check digit") << "1234567890128" << "123456789012";
        QTest::newRow("blanks around") << " 1234567890128 " << "123456789012";
        // The leading zero is part of the code; a round trip through a number would lose it.
        QTest::newRow("a leading zero") << "0123456789012" << "012345678901";
        QTest::newRow("another check digit") << "1234567890127" << "";
        QTest::newRow("12 digits") << "123456789012" << "";
        // The last digit is the right check digit for 14 digits, so the length alone rules this
        // out.
        QTest::newRow("14 digits") << "12345678901231" << "";
        QTest::newRow("letters") << "12345678901A8" << "";
        QTest::newRow("Arabic-Indic digits") << "١٢٣٤٥٦٧٨٩٠١٢٨" << "";
    }

    void aScanStandsForATwelveDigitCode()
    {
        QFETCH(QString, scan);
        QFETCH(QString, stored);
        // QCOMPARE treats a null and an empty QString as equal, so a scan with no stored form
        // matches an empty cell.
        QCOMPARE(storedFormOfScan(scan).value_or(QString()), stored);
    }
};

// These are plain string functions, so a QCoreApplication without any GUI is enough.
QTEST_GUILESS_MAIN(TestBarcodeRules)
#include "test_barcode_rules.moc"
