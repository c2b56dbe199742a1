/*
 * Pins the built-in table of markets: its contents, its order, the lookups and the order used for
 * display. Each market is flattened into one text line and compared with an expected line, so a
 * change to the table needs the same change here. findMarket returns a null pointer when nothing
 * matches, while marketFor falls back to the default market, Bangladesh. Position matters too,
 * because the rows are compared by index.
 */
#include "core/utils/markets.h"

#include <QTest>

using namespace tillora;

namespace {

// QString::number writes up to six significant digits without trailing zeros, so 7.5 stays "7.5"
// and 5000 stays "5000". A value of a million or more would switch to exponent form.
QString joinNumbers(const QList<double> &numbers)
{
    QStringList parts;
    for (double n : numbers)
        parts << QString::number(n);
    return parts.join(QLatin1Char(','));
}

// Every field of a row on one line, so a slip anywhere in the table shows in one comparison.
QString describe(const Market &m)
{
    // The order of these sixteen fields is the order of the parts in the expected rows, so a new
    // field must be added at the same place in both. Lists are joined with commas inside their
    // part, which also makes the order of tenders and denominations count.
    return QStringList{m.code,
                       m.name,
                       m.timeZone,
                       QString::number(m.utcOffsetMinutes),
                       m.currency,
                       m.symbol,
                       m.grouping,
                       m.phonePrefix,
                       m.samplePhone,
                       m.tenders.join(QLatin1Char(',')),
                       joinNumbers(m.denominations),
                       m.taxLabel,
                       m.taxIdLabel,
                       joinNumbers(m.taxRates),
                       QString::number(m.standardRate),
                       m.pricesIncludeTax ? QStringLiteral("true") : QStringLiteral("false")}
        .join(QLatin1Char('|'));
}

} // namespace

// The lookup and display tests refer to markets by code only; the other fields are compared in the
// table test, apart from a few checked on the default market.
class TestMarkets : public QObject {
    Q_OBJECT

private slots:
    void tableHoldsTheTwentyMarketsInOrder_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("row");
        // The tenders shared by seven rows: GB, US, NZ, IE, ES, IT and PT. An edit here changes
        // what is expected of all of them.
        const QString ew = QStringLiteral("CASH,CARD,APPLE_PAY,CONTACTLESS,SPLIT,CREDIT");
        // Offsets are minutes from UTC in standard time: 345 is 5 h 45 min ahead, -300 is 5 h
        // behind, and London has 0 despite its summer time. In each row the standard rate, the
        // last number, also appears in the list of tax rates before it. Only US and CA end in
        // false, meaning that tax comes on top of the price.
        const QStringList rows{
            QStringLiteral("BD|Bangladesh|Asia/Dhaka|360|BDT|\u09F3|indian|880|01712345678|CASH,BKASH,NAGAD,SPLIT,"
                           "CREDIT|1,2,5,10,20,50,100,200,500,1000|VAT|BIN|0,5,7.5,10,15|15|true"),
            QStringLiteral("IN|India|Asia/Kolkata|330|INR|\u20B9|indian|91|9876543210|CASH,UPI,CARD,SPLIT,CREDIT|"
                           "1,2,5,10,20,50,100,200,500|GST|GSTIN|0,5,12,18,28|18|true"),
            QStringLiteral("PK|Pakistan|Asia/Karachi|300|PKR|\u20A8|indian|92|03001234567|CASH,JAZZCASH,EASYPAISA,"
                           "CARD,SPLIT,CREDIT|1,2,5,10,20,50,100,500,1000,5000|Sales Tax|NTN|0,18|18|true"),
            QStringLiteral("NP|Nepal|Asia/Kathmandu|345|NPR|\u0930\u0941|indian|977|9801234567|CASH,ESEWA,KHALTI,"
                           "CARD,SPLIT,CREDIT|1,2,5,10,20,50,100,500,1000|VAT|PAN|0,13|13|true"),
            QStringLiteral("SG|Singapore|Asia/Singapore|480|SGD|$|western|65|91234567|CASH,CARD,PAYNOW,NETS,SPLIT,"
                           "CREDIT|1,2,5,10,50,100|GST|UEN|0,9|9|true"),
            QStringLiteral("AE|United Arab Emirates|Asia/Dubai|240|AED|AED|western|971|0501234567|CASH,CARD,"
                           "APPLE_PAY,SPLIT,CREDIT|1,5,10,20,50,100,200,500|VAT|TRN|0,5|5|true"),
            QStringLiteral("SA|Saudi Arabia|Asia/Riyadh|180|SAR|\u20C1|western|966|0501234567|CASH,MADA,CARD,"
                           "APPLE_PAY,SPLIT,CREDIT|1,2,5,10,50,100,500|VAT|VAT Reg No|0,15|15|true"),
            QStringLiteral("QA|Qatar|Asia/Qatar|180|QAR|QR|western|974|33123456|CASH,CARD,NAPS,APPLE_PAY,SPLIT,"
                           "CREDIT|1,5,10,50,100,500|VAT|TIN|0|0|true"),
            QStringLiteral("KW|Kuwait|Asia/Kuwait|180|KWD|KD|western|965|99123456|CASH,KNET,CARD,APPLE_PAY,SPLIT,"
                           "CREDIT|0.25,0.5,1,5,10,20|VAT|TIN|0|0|true"),
            QStringLiteral("OM|Oman|Asia/Muscat|240|OMR|OMR|western|968|91234567|CASH,CARD,THAWANI,APPLE_PAY,SPLIT,"
                           "CREDIT|0.1,0.2,0.5,1,5,10,20,50|VAT|VATIN|0,5|5|true"),
            QStringLiteral("BH|Bahrain|Asia/Bahrain|180|BHD|BD|western|973|39123456|CASH,BENEFIT_PAY,CARD,APPLE_PAY,"
                           "SPLIT,CREDIT|0.1,0.5,1,5,10,20|VAT|VAT Account No|0,10|10|true"),
            QStringLiteral("GB|United Kingdom|Europe/London|0|GBP|\u00A3|western|44|07123456789|") + ew +
                QStringLiteral("|1,2,5,10,20,50|VAT|VAT Reg No|0,5,20|20|true"),
            QStringLiteral("US|United States|America/New_York|-300|USD|$|western|1|2025550123|") + ew +
                QStringLiteral("|1,5,10,20,50,100|Sales Tax|EIN|0|0|false"),
            QStringLiteral("CA|Canada|America/Toronto|-300|CAD|$|western|1|4165550123|CASH,CARD,INTERAC,APPLE_PAY,"
                           "SPLIT,CREDIT|1,2,5,10,20,50,100|HST/GST|BN|0,5,13,15|5|false"),
            QStringLiteral("AU|Australia|Australia/Sydney|600|AUD|$|western|61|0412345678|CASH,CARD,EFTPOS,APPLE_PAY,"
                           "SPLIT,CREDIT|1,2,5,10,20,50,100|GST|ABN|0,10|10|true"),
            QStringLiteral("NZ|New Zealand|Pacific/Auckland|720|NZD|$|western|64|0211234567|") + ew +
                QStringLiteral("|1,2,5,10,20,50,100|GST|IRD Number|0,15|15|true"),
            QStringLiteral("IE|Ireland|Europe/Dublin|0|EUR|\u20AC|western|353|0851234567|") + ew +
                QStringLiteral("|1,2,5,10,20,50,100,200|VAT|VAT Number|0,9,13.5,23|23|true"),
            QStringLiteral("ES|Spain|Europe/Madrid|60|EUR|\u20AC|western|34|612345678|") + ew +
                QStringLiteral("|1,2,5,10,20,50,100,200|IVA|NIF|0,4,10,21|21|true"),
            QStringLiteral("IT|Italy|Europe/Rome|60|EUR|\u20AC|western|39|3331234567|") + ew +
                QStringLiteral("|1,2,5,10,20,50,100,200|IVA|Partita IVA|0,4,5,10,22|22|true"),
            QStringLiteral("PT|Portugal|Europe/Lisbon|0|EUR|\u20AC|western|351|912345678|") + ew +
                QStringLiteral("|1,2,5,10,20,50,100,200|IVA|NIF|0,6,13,23|23|true"),
        };
        // The first two characters of a row are the market's code, so a failure is reported under
        // that code. The loop counter doubles as the expected position in the table.
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(qPrintable(rows[i].left(2))) << i << rows[i];
    }

    void tableHoldsTheTwentyMarketsInOrder()
    {
        QFETCH(int, index);
        QFETCH(QString, row);
        // Comes before the indexing: a table that is too short fails here and is not read past its
        // end. It also catches an additional market, which no row would cover.
        QCOMPARE(kMarkets().size(), 20);
        QCOMPARE(describe(kMarkets()[index]), row);
    }

    void findMarketMatchesCodeOrNameIgnoringCaseAndBlanks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("found"); // empty: none
        QTest::newRow("code") << "BD"
                              << "BD";
        // Blanks and tabs around the key are dropped and case is ignored before comparing.
        QTest::newRow("code with blanks") << "  bd \t"
                                          << "BD";
        QTest::newRow("name") << "Bangladesh"
                              << "BD";
        QTest::newRow("name upper case") << "BANGLADESH"
                                         << "BD";
        QTest::newRow("long name") << "united arab emirates"
                                   << "AE";
        // Only the whole code or the whole name matches, and this is neither "AE" nor "United Arab
        // Emirates".
        QTest::newRow("abbreviation is not a key") << "UAE"
                                                   << "";
        QTest::newRow("unknown code") << "XX"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks") << "   "
                                << "";
        // A null string is still a key that was given, and it matches nothing. The case of no key
        // at all is a separate test below.
        QTest::newRow("null text") << QString() << "";
    }

    void findMarketMatchesCodeOrNameIgnoringCaseAndBlanks()
    {
        QFETCH(QString, key);
        QFETCH(QString, found);
        const Market *market = findMarket(key);
        // A missing market becomes a null string, which equals the empty "found" column.
        QCOMPARE(market ? market->code : QString(), found);
        // marketFor never fails: the default market stands in for none.
        QCOMPARE(marketFor(key).code, found.isEmpty() ? QStringLiteral("BD") : found);
    }

    void noKeyMeansTheDefaultMarket()
    {
        // An optional without a value stands for no key, and the lookup must answer with a null
        // pointer.
        QVERIFY(!findMarket(std::optional<QString>()));
        const Market &m = marketFor(std::optional<QString>());
        // Compares addresses: marketFor has to return a reference to the default market itself,
        // and a copy with equal fields would fail.
        QCOMPARE(&m, &kDefaultMarket());
        QCOMPARE(m.currency, QStringLiteral("BDT"));
        QCOMPARE(m.timeZone, QStringLiteral("Asia/Dhaka"));
        QCOMPARE(m.utcOffsetMinutes, 360);
    }

    void displayOrderIsEuropeAsiaThenOther()
    {
        QStringList codes;
        // Markets are grouped by region, and inside a region they keep the order of the table.
        // That gives 5 for Europe, 11 for Asia and 4 others, 20 in all, so none is lost or
        // repeated.
        for (const Market &m : kMarketsInDisplayOrder())
            codes << m.code;
        QCOMPARE(codes.join(QLatin1Char(' ')),
                 QStringLiteral("GB IE ES IT PT BD IN PK NP SG AE SA QA KW OM BH US CA AU NZ"));
        // A code that is not in the table still gets a region, the last group, so callers need no
        // separate case for it.
        QCOMPARE(regionOf(QStringLiteral("ZZ")), MarketRegion::other);
    }
};

QTEST_GUILESS_MAIN(TestMarkets)
#include "test_markets.moc"
