/*
 * Pins down how amounts are rounded, grouped in digits, given a symbol and written as text, down
 * to the exact characters. Most tests come in pairs: a function ending in _data fills a table, and
 * its namesake runs once for each row. The active currency is state shared by the whole process;
 * some tests set it, and cleanup puts it back afterwards so that the next one starts from BDT.
 * Rounding is checked along two paths that can disagree: toMoney rounds the value times 100, while
 * formatNumber rounds the exact stored value.
 */
#include "core/utils/money.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace tillora;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
} // namespace

class TestMoney : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this after each test function and each table row. With no code given, BDT
    // becomes active again, which the tests that pass no currency rely on.
    void cleanup() { setActiveCurrency(std::nullopt); }

    void toMoneyRoundsTheDoubleProductHalfAwayFromZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        // 1.005 has no exact double, and times 100 it comes to just under 100.5, so it rounds to
        // 100 and gives 1.0.
        QTest::newRow("1.005 is held below the half") << 1.005 << 1.0;
        // 0.125 is stored exactly and gives 12.5, a true half, which goes away from zero to 13.
        // The next row mirrors it to -13.
        QTest::newRow("0.125 is an exact half") << 0.125 << 0.13;
        QTest::newRow("negative half") << -0.125 << -0.13;
        // The stored 2.675 lies slightly below its decimal value, but the multiplication itself
        // rounds to exactly 267.5, and so to 268.
        QTest::newRow("2.675 times 100 is exactly 267.5") << 2.675 << 2.68;
        QTest::newRow("1.115 times 100 rounds up") << 1.115 << 1.12;
        // The sum is 0.30000000000000004, and rounding to hundredths takes the tail off.
        QTest::newRow("noise") << 0.1 + 0.2 << 0.3;
        QTest::newRow("whole") << 42.0 << 42.0;
    }

    void toMoneyRoundsTheDoubleProductHalfAwayFromZero()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        QCOMPARE(toMoney(value), expected);
    }

    void toMoneyNeverGivesNegativeZero()
    {
        // -0.004 times 100 is -0.4, which rounds to a zero that would keep its minus sign.
        const double r = toMoney(-0.004);
        QCOMPARE(r, 0.0);
        // The comparison above holds for -0.0 as well, since both zeros are equal, so the sign bit
        // has to be looked at separately.
        QVERIFY(!std::signbit(r));
        // A value that is not a number stays one instead of turning into an amount.
        QVERIFY(std::isnan(toMoney(kNaN)));
    }

    void formatNumberGroupsAndRounds_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("expected");
        // Indian grouping splits off the last three digits and then goes on in pairs: 1234567
        // becomes 12,34,567. The next row has the same value in groups of three.
        QTest::newRow("indian grouping") << 1234567.891 << "en"
                                         << "BDT"
                                         << "12,34,567.89";
        QTest::newRow("western grouping") << 1234567.891 << "en"
                                          << "USD"
                                          << "1,234,567.89";
        QTest::newRow("indian lakh") << 100000.0 << "en"
                                     << "INR"
                                     << "1,00,000";
        QTest::newRow("indian crore") << 12345678.0 << "en"
                                      << "PKR"
                                      << "1,23,45,678";
        QTest::newRow("three digits stay") << 999.0 << "en"
                                           << "BDT"
                                           << "999";
        // The first group has three digits in both systems, so up to 99,999 they look alike.
        QTest::newRow("thousand indian") << 1000.0 << "en"
                                         << "BDT"
                                         << "1,000";
        QTest::newRow("thousand western") << 1000.0 << "en"
                                          << "GBP"
                                          << "1,000";
        QTest::newRow("zero") << 0.0 << "en"
                              << "BDT"
                              << "0";
        // The minus is no digit and must not be counted when the groups are formed.
        QTest::newRow("negative") << -1234.5 << "en"
                                  << "USD"
                                  << "-1,234.5";
        QTest::newRow("trailing zero dropped") << 12.50 << "en"
                                               << "USD"
                                               << "12.5";
        // The stored double is a little below 1.005, so two decimals give 1.00, and the zeros go
        // together with the point.
        QTest::newRow("exact binary value decides") << 1.005 << "en"
                                                    << "USD"
                                                    << "1";
        QTest::newRow("exact half goes away") << 0.125 << "en"
                                              << "USD"
                                              << "0.13";
        // The stored value lies just below 1.115, so the text says 1.11, while toMoney multiplies
        // first, lands above 111.5 and gives 1.12.
        QTest::newRow("text and toMoney may differ") << 1.115 << "en"
                                                     << "USD"
                                                     << "1.11";
        // The sign depends on the rounded text, not on the value: -0.004 is written as zero and so
        // loses its minus.
        QTest::newRow("negative that writes zero has no sign") << -0.004 << "en"
                                                               << "USD"
                                                               << "0";
        QTest::newRow("unknown currency groups western") << 1234567.0 << "en"
                                                         << "XYZ"
                                                         << "1,234,567";
        // The code is trimmed and its case ignored before the grouping is chosen; otherwise " bdt
        // " would count as unknown and be grouped in threes.
        QTest::newRow("currency code in any case") << 1234567.0 << "en"
                                                   << " bdt "
                                                   << "12,34,567";
        // Only the digits are replaced. Commas and point stay ASCII, and the groups are those of
        // 1,23,45,67,890.5.
        QTest::newRow("bengali digits") << 1234567890.5 << "bn"
                                        << "BDT"
                                        << QStringLiteral("\u09E7,\u09E8\u09E9,\u09EA\u09EB,\u09EC\u09ED,"
                                                          "\u09EE\u09EF\u09E6.\u09EB");
        QTest::newRow("bengali digits follow the language, not the market")
            << 1234.5 << "bn"
            << "INR" << QStringLiteral("\u09E7,\u09E8\u09E9\u09EA.\u09EB");
        QTest::newRow("negative bengali") << -5.0 << "bn"
                                          << "BDT" << QStringLiteral("-\u09EB");
        // The language is compared as it stands, unlike the currency code, so "BN" keeps ASCII
        // digits.
        QTest::newRow("only exactly bn") << 5.0 << "BN"
                                         << "BDT"
                                         << "5";
        // Values that are not finite have no digits to group and come out as the words a script
        // engine prints.
        QTest::newRow("nan") << kNaN << "en"
                             << "BDT"
                             << "NaN";
        QTest::newRow("minus infinity") << -kInf << "en"
                                        << "BDT"
                                        << "-Infinity";
    }

    void formatNumberGroupsAndRounds()
    {
        QFETCH(double, value);
        QFETCH(QString, language);
        QFETCH(QString, currency);
        QFETCH(QString, expected);
        QCOMPARE(formatNumber(value, language, currency), expected);
    }

    void formatNumberGroupsByTheActiveCurrencyWhenNoneIsGiven()
    {
        // No currency is passed, so the grouping is that of BDT, left active by cleanup; after the
        // switch to USD the same value groups in threes.
        QCOMPARE(formatNumber(1234567.891, QStringLiteral("en")), QStringLiteral("12,34,567.89"));
        setActiveCurrency(QStringLiteral("USD"));
        QCOMPARE(formatNumber(1234567.891, QStringLiteral("en")), QStringLiteral("1,234,567.89"));
        QCOMPARE(formatMoney(1234567.891, QStringLiteral("en")), QStringLiteral("$1,234,567.89"));
    }

    void formatMoneyPutsTheSymbolFirst_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("expected");
        QTest::newRow("symbol then number") << 1234.5 << "en"
                                            << "BDT" << QStringLiteral("\u09F31,234.5");
        // The sign goes in front of the symbol, so the symbol cannot simply be put before a
        // finished negative number.
        QTest::newRow("minus before the symbol") << -50.0 << "en"
                                                 << "BDT" << QStringLiteral("-\u09F350");
        QTest::newRow("bengali") << 1234.5 << "bn"
                                 << "BDT" << QStringLiteral("\u09F3\u09E7,\u09E8\u09E9\u09EA.\u09EB");
        // A code without a known symbol is shown itself, in upper case and with no space before
        // the number.
        QTest::newRow("unknown code is its own symbol") << 5.0 << "en"
                                                        << "xyz"
                                                        << "XYZ5";
        QTest::newRow("negative zero text") << -0.004 << "en"
                                            << "BDT" << QStringLiteral("\u09F30");
        QTest::newRow("riyal sign") << 10.0 << "en"
                                    << "SAR" << QStringLiteral("\u20C110");
        // This symbol is two code points long, so it cannot be handled as a single character.
        QTest::newRow("nepali rupee") << 1500.0 << "en"
                                      << "NPR" << QStringLiteral("\u0930\u09411,500");
        QTest::newRow("euro") << 0.5 << "en"
                              << "EUR" << QStringLiteral("\u20AC0.5");
    }

    void formatMoneyPutsTheSymbolFirst()
    {
        QFETCH(double, amount);
        QFETCH(QString, language);
        QFETCH(QString, currency);
        QFETCH(QString, expected);
        QCOMPARE(formatMoney(amount, language, currency), expected);
    }

    void formatTotalNamesDollarCurrencies_data()
    {
        QTest::addColumn<QString>("active");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        // The symbol of AED is the code itself, so adding the code after the amount would say it
        // twice.
        QTest::newRow("own symbol") << "AED" << 12.5 << "AED12.5";
        // The same $ stands for several currencies, and only the code after the amount tells them
        // apart.
        QTest::newRow("dollar names its currency") << "CAD" << 12.5 << "$12.5 CAD";
        QTest::newRow("singapore dollar") << "SGD" << 12.5 << "$12.5 SGD";
        QTest::newRow("grouped dollars") << "USD" << 1200.0 << "$1,200 USD";
        QTest::newRow("negative dollars") << "AUD" << -3.0 << "-$3 AUD";
        QTest::newRow("taka") << "BDT" << 150000.0 << QStringLiteral("\u09F31,50,000");
        QTest::newRow("zero has no sign") << "BDT" << -0.004 << QStringLiteral("\u09F30");
    }

    void formatTotalNamesDollarCurrencies()
    {
        QFETCH(QString, active);
        QFETCH(double, amount);
        QFETCH(QString, expected);
        // formatTotal is given no currency, so the active one decides the symbol, the grouping and
        // whether the code follows.
        setActiveCurrency(active);
        QCOMPARE(formatTotal(amount, QStringLiteral("en")), expected);
    }

    void setActiveCurrencyFallsBackToTaka_data()
    {
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<QString>("active");
        QTest::newRow("trimmed and upper-cased") << std::optional<QString>(QStringLiteral("  usd ")) << "USD";
        QTest::newRow("euro") << std::optional<QString>(QStringLiteral("eur")) << "EUR";
        // An unknown code is not kept here, unlike in formatMoney, where it serves as its own
        // symbol.
        QTest::newRow("unknown") << std::optional<QString>(QStringLiteral("XYZ")) << "BDT";
        QTest::newRow("blank") << std::optional<QString>(QStringLiteral("  ")) << "BDT";
        QTest::newRow("none") << std::optional<QString>() << "BDT";
    }

    void setActiveCurrencyFallsBackToTaka()
    {
        QFETCH(std::optional<QString>, code);
        QFETCH(QString, active);
        // Starts from a currency that no row expects. Since BDT is the default, a call that did
        // nothing would otherwise pass the fallback rows.
        setActiveCurrency(QStringLiteral("GBP"));
        setActiveCurrency(code);
        QCOMPARE(activeCurrency(), active);
    }

    void currencySymbolOfGivenOrActiveCurrency()
    {
        QCOMPARE(currencySymbol(), QStringLiteral("\u09F3"));
        QCOMPARE(currencySymbol(QStringLiteral(" eur ")), QStringLiteral("\u20AC"));
        QCOMPARE(currencySymbol(QStringLiteral(" xyz ")), QStringLiteral("XYZ"));
        // The symbol of QAR is QR, which is neither a sign nor the code, so it shows that the
        // symbol was looked up.
        setActiveCurrency(QStringLiteral("QAR"));
        QCOMPARE(currencySymbol(), QStringLiteral("QR"));
    }

    void toCurrencyWritesPlainAmounts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Whole values are written without any decimals; others get two, of which one trailing
        // zero may go.
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("no grouping") << 1250.0 << "1250";
        QTest::newRow("one trailing zero dropped") << 12.5 << "12.5";
        QTest::newRow("two decimals kept") << 12.05 << "12.05";
        // 12.001 is not whole, so it is first written as 12.00; dropping a single zero leaves
        // 12.0, not 12.
        QTest::newRow("only one zero dropped") << 12.001 << "12.0";
        QTest::newRow("negative") << -3.5 << "-3.5";
        // This is not whole either: it rounds to zero with two decimals, loses one of them and
        // must not keep the minus. The next row holds a true zero, which counts as whole and gives
        // a plain 0.
        QTest::newRow("negative near zero") << -0.004 << "0.0";
        QTest::newRow("negative zero") << -0.0 << "0";
    }

    void toCurrencyWritesPlainAmounts()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(toCurrency(value), expected);
    }

    void formatJsNumberPrintsLikeAScriptEngine_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("js");
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("negative whole") << -3.0 << "-3";
        QTest::newRow("fraction") << 12.5 << "12.5";
        // The shortest digits that read back as the same double, so the noise toMoney removes is
        // visible here.
        QTest::newRow("shortest round trip") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("large whole") << 123456789012.0 << "123456789012";
        // Whole numbers are written out in full below 1e21; from there on the exponent form with
        // its plus sign is used.
        QTest::newRow("exponent from 1e21") << 1e21 << "1e+21";
        // The exponent has no leading zero, unlike the e-07 that C formatting would print. The
        // next row, exactly 1e-6, is still written in full.
        QTest::newRow("below 1e-6") << 1.5e-7 << "1.5e-7";
        QTest::newRow("small fraction") << 0.000001 << "0.000001";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
    }

    void formatJsNumberPrintsLikeAScriptEngine()
    {
        QFETCH(double, value);
        QFETCH(QString, js);
        QCOMPARE(formatJsNumber(value), js);
    }
};

// Runs without a GUI application, as only numbers and strings are handled here.
QTEST_GUILESS_MAIN(TestMoney)
#include "test_money.moc"
