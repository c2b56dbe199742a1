/*
 * Checks the sale tax, the splitting of a discount over lines, the choice of a product's rate, the
 * tax defaults of a market and the discount limit. Most tests are tables of inputs and expected
 * values, and each builds its own inputs, so nothing carries over between rows. Many rows sit on
 * an edge: half a cent, a zero subtotal, a rate outside 0 to 100, NaN or infinity. Together they
 * set the rounding to cents and what becomes of unusable numbers.
 */
#include "core/utils/discount_policy.h"
#include "core/utils/tax.h"

#include <QTest>

#include <limits>

using namespace tillora;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TaxLineInput line(double price, double quantity, double rate)
{
    return {price, quantity, rate};
}

// Turns the breakdown into one string, so a single comparison covers the number, order and values
// of the rows. An empty breakdown gives an empty string.
QString rowsText(const QList<TaxBreakdownRow> &rows)
{
    QStringList texts;
    for (const TaxBreakdownRow &row : rows)
        texts << row.toString();
    return texts.join(QLatin1Char(' '));
}
} // namespace

class TestTax : public QObject {
    Q_OBJECT

private slots:
    void computeSaleTaxInEachMode_data()
    {
        QTest::addColumn<QList<TaxLineInput>>("lines");
        QTest::addColumn<TaxMode>("mode");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("breakdown");

        const QList<TaxLineInput> one{line(100, 1, 15)};
        const QString row15 = QStringLiteral("TaxBreakdownRow(15.0%, taxable: 100.0, tax: 15.0)");
        QTest::newRow("exclusive adds the tax") << one << TaxMode::exclusive << 0.0 << 15.0 << 115.0 << row15;
        // The tax is part of the price: 100 * 15 / 115 = 13.04 after rounding, which leaves 86.96
        // taxable. The total stays 100.
        QTest::newRow("inclusive takes it out of the price") << one << TaxMode::inclusive << 0.0 << 13.04 << 100.0
                                                             << "TaxBreakdownRow(15.0%, taxable: 86.96, tax: 13.04)";
        QTest::newRow("none ignores the rate") << one << TaxMode::none << 10.0 << 0.0 << 90.0 << "";
        // The discount of 150 is cut to the subtotal of 100. Nothing is left to tax, so there is
        // no row and the total can't go below 0.
        QTest::newRow("discount above the subtotal is the subtotal")
            << one << TaxMode::exclusive << 150.0 << 0.0 << 0.0 << "";
        QTest::newRow("negative discount is none") << one << TaxMode::exclusive << -5.0 << 15.0 << 115.0 << row15;
        QTest::newRow("NaN discount is none") << one << TaxMode::exclusive << kNaN << 15.0 << 115.0 << row15;
        QTest::newRow("infinite discount is none") << one << TaxMode::exclusive << kInf << 15.0 << 115.0 << row15;
        // 2 * 115 - 30 = 200 is taxed after the discount: 200 * 15 / 115 = 26.09, and 200 - 26.09
        // = 173.91 is taxable.
        QTest::newRow("inclusive after a discount")
            << QList<TaxLineInput>{line(115, 2, 15)} << TaxMode::inclusive << 30.0 << 26.09 << 200.0
            << "TaxBreakdownRow(15.0%, taxable: 173.91, tax: 26.09)";
        QTest::newRow("a zero-rate line makes no row")
            << QList<TaxLineInput>{line(10, 1, 0), line(20, 1, 5)} << TaxMode::exclusive << 0.0 << 1.0 << 31.0
            << "TaxBreakdownRow(5.0%, taxable: 20.0, tax: 1.0)";
        QTest::newRow("rate above 100 is 100") << QList<TaxLineInput>{line(10, 1, 120)} << TaxMode::exclusive << 0.0
                                               << 10.0 << 20.0 << "TaxBreakdownRow(100.0%, taxable: 10.0, tax: 10.0)";
        QTest::newRow("negative and NaN rates are 0")
            << QList<TaxLineInput>{line(10, 1, -5), line(5, 1, kNaN)} << TaxMode::exclusive << 0.0 << 0.0 << 15.0 << "";
        // The lines at 15% are joined although another rate stands between them: 100 + 2 * 20 =
        // 140 with tax 21. With 2 on the 40 at 5%, the total is 180 + 23 = 203.
        QTest::newRow("rows merge per rate, ascending")
            << QList<TaxLineInput>{line(100, 1, 15), line(40, 1, 5), line(20, 2, 15)} << TaxMode::exclusive << 0.0
            << 23.0 << 203.0
            << "TaxBreakdownRow(5.0%, taxable: 40.0, tax: 2.0) TaxBreakdownRow(15.0%, taxable: 140.0, tax: 21.0)";
        // Shares of 0.04, 0.03 and 0.03 leave 0.96, 0.97 and 0.97. The tax is rounded per line,
        // 0.10 each, and gives 0.30; 10% of the summed 2.90 would give 0.29.
        QTest::newRow("discount split by cents")
            << QList<TaxLineInput>{line(1, 1, 10), line(1, 1, 10), line(1, 1, 10)} << TaxMode::exclusive << 0.10 << 0.3
            << 3.2 << "TaxBreakdownRow(10.0%, taxable: 2.9, tax: 0.3)";
        // Each line is rounded before adding: 0.999 becomes 1.00 and 0.335 becomes 0.34, together
        // 1.34. Rounding only the sum of 1.334 would give 1.33.
        QTest::newRow("gross rounded per line")
            << QList<TaxLineInput>{line(0.333, 3, 0), line(0.335, 1, 0)} << TaxMode::none << 0.0 << 0.0 << 1.34 << "";
        QTest::newRow("NaN price and infinite quantity count as 0")
            << QList<TaxLineInput>{line(kNaN, 1, 15), line(5, kInf, 15), line(10, 1, 15)} << TaxMode::exclusive << 0.0
            << 1.5 << 11.5 << "TaxBreakdownRow(15.0%, taxable: 10.0, tax: 1.5)";
        QTest::newRow("no lines") << QList<TaxLineInput>{} << TaxMode::exclusive << 5.0 << 0.0 << 0.0 << "";
    }

    void computeSaleTaxInEachMode()
    {
        QFETCH(QList<TaxLineInput>, lines);
        QFETCH(TaxMode, mode);
        QFETCH(double, discount);
        QFETCH(double, tax);
        QFETCH(double, total);
        QFETCH(QString, breakdown);
        const SaleTaxResult result = computeSaleTax(lines, mode, discount);
        // QCOMPARE allows doubles a tiny relative difference, so binary noise in 13.04 does no
        // harm. An expected 0.0 has no such room and needs an exact zero.
        QCOMPARE(result.tax, tax);
        QCOMPARE(result.total, total);
        QCOMPARE(rowsText(result.breakdown), breakdown);
    }

    void discountIsSplitByLargestRemainder_data()
    {
        QTest::addColumn<QList<double>>("grosses");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QList<double>>("shares");
        // Ten cents over three equal lines is 3.33 each. Rounded down that gives 9 cents, and the
        // cent left over goes to the first line because the fractions are equal.
        QTest::newRow("tie goes to the first line")
            << QList<double>{1, 1, 1} << 0.10 << QList<double>{0.04, 0.03, 0.03};
        // The exact shares are 3.33 and 6.67 cents. After rounding down to 3 and 6, the spare cent
        // goes to the larger fraction, making 7.
        QTest::newRow("largest fraction wins") << QList<double>{1, 2} << 0.10 << QList<double>{0.03, 0.07};
        QTest::newRow("exact shares") << QList<double>{0.33, 0.33, 0.34} << 1.0 << QList<double>{0.33, 0.33, 0.34};
        // Each share is 1.67 cents, so rounding down hands out 3 of 5. The two left go to the
        // first two lines, one each.
        QTest::newRow("two cents left over") << QList<double>{3, 3, 3} << 0.05 << QList<double>{0.02, 0.02, 0.01};
        QTest::newRow("zero-gross line gets nothing") << QList<double>{0, 5} << 1.0 << QList<double>{0, 1.0};
        QTest::newRow("no discount") << QList<double>{1, 2} << 0.0 << QList<double>{0, 0};
        // With a gross sum of 0 there is no proportion to divide by, so the shares are 0 and the
        // discount is not handed out.
        QTest::newRow("nothing to share over") << QList<double>{0, 0} << 1.0 << QList<double>{0, 0};
    }

    void discountIsSplitByLargestRemainder()
    {
        QFETCH(QList<double>, grosses);
        QFETCH(double, discount);
        QFETCH(QList<double>, shares);
        QCOMPARE(allocateDiscount(grosses, discount), shares);
    }

    void lineResultsOfTheSameRowAreEqualAndHashAlike()
    {
        const TaxBreakdownRow a{15, 100, 15};
        const TaxBreakdownRow b{15, 100, 15};
        QCOMPARE(a, b);
        // Equal values must hash alike, or a hashed container would miss an equal row.
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(!(a == TaxBreakdownRow{15, 100, 15.01}));
    }

    void rateForProduct_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<std::optional<double>>("productRate");
        QTest::addColumn<double>("rate");
        QTest::newRow("tax off") << false << std::optional<double>(7.5) << 0.0;
        QTest::newRow("own rate") << true << std::optional<double>(7.5) << 7.5;
        // An optional holding 0 is still a rate of its own. Only an empty optional falls back to
        // the shop's default of 5.
        QTest::newRow("own zero rate beats the default") << true << std::optional<double>(0.0) << 0.0;
        QTest::newRow("own rate capped") << true << std::optional<double>(250.0) << 100.0;
        QTest::newRow("negative own rate") << true << std::optional<double>(-3.0) << 0.0;
        QTest::newRow("shop default") << true << std::optional<double>() << 5.0;
    }

    void rateForProduct()
    {
        QFETCH(bool, enabled);
        QFETCH(std::optional<double>, productRate);
        QFETCH(double, rate);
        ShopTaxSettings settings;
        settings.enabled = enabled;
        settings.defaultRate = 5;
        // The namespace is needed because this slot hides the function of the same name.
        QCOMPARE(tillora::rateForProduct(productRate, settings), rate);
    }

    void resolveShopTaxTakesTheMarketsDefaultsWithTaxOff()
    {
        const ShopTaxSettings bd = resolveShopTax(QStringLiteral("BD"));
        QCOMPARE(bd.label, QStringLiteral("VAT"));
        QCOMPARE(bd.idLabel, QStringLiteral("BIN"));
        QCOMPARE(bd.rates, (QList<double>{0, 5, 7.5, 10, 15}));
        QCOMPARE(bd.standardRate, 15.0);
        QVERIFY(bd.pricesIncludeTax);
        QVERIFY(!bd.enabled);
        // The market's standard rate of 15 is only carried along; the default rate stays 0 while
        // tax is off.
        QCOMPARE(bd.defaultRate, 0.0);
        QVERIFY(!bd.taxId);
        QCOMPARE(bd.mode, TaxMode::none);

        // Prices exclude tax in the US, but with tax off the mode stays none.
        const ShopTaxSettings us = resolveShopTax(QStringLiteral("united states"));
        QVERIFY(!us.pricesIncludeTax);
        QCOMPARE(us.mode, TaxMode::none);
        QCOMPARE(us.label, QStringLiteral("Sales Tax"));

        // An unknown code and a missing country both resolve to the settings of BD, compared here
        // as whole values.
        QCOMPARE(resolveShopTax(QStringLiteral("XX")), bd);
        QCOMPARE(resolveShopTax(std::nullopt), bd);
    }

    void exceedsDiscountLimit_data()
    {
        QTest::addColumn<double>("subtotal");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("limit");
        QTest::addColumn<bool>("exceeds");
        // The limit is a percentage: 10% of 100 is 10.00. A discount of 10.004 is within half a
        // cent of it and passes, while 10.006 in the next row does not.
        QTest::newRow("within half a cent") << 100.0 << 10.004 << 10.0 << false;
        QTest::newRow("beyond half a cent") << 100.0 << 10.006 << 10.0 << true;
        QTest::newRow("equal after rounding to cents") << 333.0 << 33.30 << 10.0 << false;
        // At a limit of 100 even a discount larger than the subtotal is not reported.
        QTest::newRow("limit 100 allows anything") << 100.0 << 500.0 << 100.0 << false;
        // 10% of 0 is 0, so any real discount is over the limit. A NaN subtotal is treated the
        // same way.
        QTest::newRow("nothing allowed on a zero subtotal") << 0.0 << 1.0 << 10.0 << true;
        QTest::newRow("NaN subtotal counts as 0") << kNaN << 1.0 << 10.0 << true;
        QTest::newRow("no discount") << 100.0 << 0.0 << 0.0 << false;
        QTest::newRow("negative discount") << 100.0 << -5.0 << 10.0 << false;
        QTest::newRow("NaN discount") << 100.0 << kNaN << 10.0 << false;
        // Infinity and NaN count as no discount, as they do in the rows for computeSaleTax(), so
        // they exceed nothing.
        QTest::newRow("infinite discount") << 100.0 << kInf << 10.0 << false;
    }

    void exceedsDiscountLimit()
    {
        QFETCH(double, subtotal);
        QFETCH(double, discount);
        QFETCH(double, limit);
        QFETCH(bool, exceeds);
        QCOMPARE(tillora::exceedsDiscountLimit(subtotal, discount, limit), exceeds);
    }
};

QTEST_GUILESS_MAIN(TestTax)
#include "test_tax.moc"
