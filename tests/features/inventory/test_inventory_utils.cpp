// The stock rules of the inventory views, by tables: the adjustment's sign, whole and
// fractional stock, stock texts, the stock state, margin, shares, the gauge, the tile's
// palette, grid columns and sort labels.
#include "features/inventory/utils/inventory_utils.h"

#include <QTest>

using namespace tillora;

// Checks the inventory helper functions by plain calls, with no window, database or back-end. Most
// tests come in pairs: Qt Test runs the _data slot first to fill a table, then calls the slot of
// the same name once per row, where QFETCH reads the columns by the names given to addColumn. The
// types must match in both places, which is why whole numbers for a double column are written as
// 3.0. Shares, grid columns and sort labels need no table and are compared directly.
class TestInventoryUtils : public QObject {
    Q_OBJECT

private slots:
    // Each row feeds one value to two separate functions: delta depends on the kind,
    // normalizedValue on the unit, and neither result goes into the other. So 2.5 pcs expects a
    // delta of 2.5 beside a normalized 3.
    void adjustmentDeltaAndNormalize_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("delta");
        QTest::addColumn<double>("normalizedValue");
        QTest::newRow("damage takes the loss") << "DAMAGE" << "pcs" << 3.0 << -3.0 << 3.0;
        // DAMAGE turns 3 into -3 but leaves -0.5 as it is, so a negative amount is not flipped
        // into a gain.
        QTest::newRow("damage of a negative") << "DAMAGE" << "kg" << -0.5 << -0.5 << -0.5;
        QTest::newRow("damage of 0 stays 0") << "DAMAGE" << "pcs" << 0.0 << 0.0 << 0.0;
        QTest::newRow("correction is signed") << "CORRECTION" << "pcs" << -2.4 << -2.4 << -2.0;
        QTest::newRow("unknown kind is signed") << "OTHER" << "pcs" << 2.5 << 2.5 << 3.0;
        QTest::newRow("half away from zero") << "CORRECTION" << "pcs" << -0.5 << -0.5 << -1.0;
        QTest::newRow("liter keeps fractions") << "CORRECTION" << "liter" << 1.25 << 1.25 << 1.25;
        QTest::newRow("g rounds") << "CORRECTION" << "g" << 2.4 << 2.4 << 2.0;
        // Units are compared by case: KG does not count as the fractional unit kg and is rounded
        // like pcs, 2.4 to 2.
        QTest::newRow("KG is not kg") << "CORRECTION" << "KG" << 2.4 << 2.4 << 2.0;
    }
    void adjustmentDeltaAndNormalize()
    {
        QFETCH(QString, kind);
        QFETCH(QString, unit);
        QFETCH(double, value);
        QFETCH(double, delta);
        QFETCH(double, normalizedValue);
        QCOMPARE(adjustmentDelta(kind, value), delta);
        QCOMPARE(normalizeStock(unit, value), normalizedValue);
        // Comparing -0.0 with 0.0 succeeds, so the sign bit needs a check of its own: simply
        // negating a DAMAGE amount of 0 would give -0.0.
        QVERIFY(!std::signbit(adjustmentDelta(kind, 0.0)));
    }

    void formatStockTexts_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("kg half") << "kg" << 2.5 << "2.5";
        QTest::newRow("kg whole") << "kg" << 3.0 << "3";
        QTest::newRow("kg three decimals") << "kg" << 0.125 << "0.125";
        // The fourth and later decimals are rounded away rather than truncated: 1.23456 becomes
        // 1.235, not 1.234.
        QTest::newRow("kg more decimals cut") << "kg" << 1.23456 << "1.235";
        // Dropping trailing zeros must stop at the decimal point, or 10 would read as 1.
        QTest::newRow("kg tens keep their zero") << "kg" << 10.0 << "10";
        QTest::newRow("kg negative") << "kg" << -0.3 << "-0.3";
        // -0.0004 is zero at three decimals, and the minus has to go with it, or the text would be
        // "-0". The pcs row with -0.3 holds the same rule for whole units.
        QTest::newRow("kg tiny negative is 0") << "kg" << -0.0004 << "0";
        QTest::newRow("liter") << "liter" << 12.5 << "12.5";
        QTest::newRow("pcs half up") << "pcs" << 2.5 << "3";
        QTest::newRow("pcs half down") << "pcs" << -2.5 << "-3";
        QTest::newRow("pcs small negative is 0") << "pcs" << -0.3 << "0";
        QTest::newRow("pcs fraction") << "pcs" << 0.4 << "0";
        QTest::newRow("g rounds") << "g" << 249.6 << "250";
        QTest::newRow("ton rounds") << "ton" << 1.5 << "2";
        // Rules out thousands separators and also the exponent form, which a default six-digit
        // format of a double would give here.
        QTest::newRow("no grouping") << "pcs" << 1234567.0 << "1234567";
    }
    void formatStockTexts()
    {
        QFETCH(QString, unit);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatStock(unit, value), text);
    }

    // Zero or less is out, whatever the threshold; above that, stock up to and including the
    // threshold is low, and the rest is ok.
    void stockStatusRule_data()
    {
        QTest::addColumn<double>("stock");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QString>("status");
        QTest::newRow("zero") << 0.0 << 5 << "out";
        QTest::newRow("negative") << -2.0 << 5 << "out";
        QTest::newRow("at threshold") << 5.0 << 5 << "low";
        QTest::newRow("just above 0") << 0.01 << 5 << "low";
        QTest::newRow("above threshold") << 5.5 << 5 << "ok";
        QTest::newRow("2.0 kg on 2") << 2.0 << 2 << "low";
        QTest::newRow("2.5 kg on 2") << 2.5 << 2 << "ok";
        // With threshold 0 the low range, above 0 and up to 0, is empty, so 0.4 is ok at once.
        QTest::newRow("threshold 0 never low") << 0.4 << 0 << "ok";
    }
    void stockStatusRule()
    {
        QFETCH(double, stock);
        QFETCH(int, threshold);
        QFETCH(QString, status);
        const StockStatus s = stockStatusOf(stock, threshold);
        QCOMPARE(stockStatusName(s), status);
        const QString key = stockStatusLabelKey(s);
        QCOMPARE(key, status == "out" ? "inventory.outOfStock" : status == "low" ? "inventory.lowStockShort"
                                                                                  : "inventory.inStock");
    }

    void marginAndShare_data()
    {
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("selling");
        QTest::addColumn<int>("margin");
        // The margin is a whole percentage of the cost, not of the selling price: (4 - 3) / 3 is
        // 33.3 %, so 33.
        QTest::newRow("3 → 4") << 3.0 << 4.0 << 33;
        // 1 / 8 is 12.5 % and rounds to 13; the next row mirrors it, -12.5 % to -13.
        QTest::newRow("8 → 9 rounds up") << 8.0 << 9.0 << 13;
        QTest::newRow("8 → 7 rounds away") << 8.0 << 7.0 << -13;
        // A cost of 0 or less is no base for a percentage, so the result is 0 instead of a
        // division by zero or a margin with the wrong sign.
        QTest::newRow("no cost") << 0.0 << 10.0 << 0;
        QTest::newRow("negative cost") << -5.0 << 10.0 << 0;
        QTest::newRow("even") << 10.0 << 10.0 << 0;
    }
    void marginAndShare()
    {
        QFETCH(double, cost);
        QFETCH(double, selling);
        QFETCH(int, margin);
        QCOMPARE(marginOf(cost, selling), margin);
    }

    void shares()
    {
        QCOMPARE(shareOfTotal(1, 8), 13);
        QCOMPARE(shareOfTotal(3, 7), 43);
        // A total of 0 gives 0 whatever the part is, so nothing is divided by zero.
        QCOMPARE(shareOfTotal(5, 0), 0);
        QCOMPARE(shareOfTotal(0, 0), 0);
        QCOMPARE(shareOfTotal(1, 200), 1); // 0.5 % rounds away from zero
    }

    void gauge_data()
    {
        QTest::addColumn<double>("stock");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<double>("fill");
        QTest::addColumn<double>("marker");
        // The scale ends at twice the threshold: stock 5 on threshold 5 fills 5 / 10 = 0.5. The
        // marker shows the threshold itself, hence 0.5 wherever the threshold is above 0.
        QTest::newRow("half of twice") << 5.0 << 5 << 0.5 << 0.5;
        // 30 / 10 would be 3, so the fill is capped at 1.
        QTest::newRow("full") << 30.0 << 5 << 1.0 << 0.5;
        QTest::newRow("negative is empty") << -3.0 << 5 << 0.0 << 0.5;
        // Twice 0 leaves no scale to divide by: some stock counts as full, and the next row has
        // none and stays empty.
        QTest::newRow("threshold 0, marker at the edge") << 1.0 << 0 << 1.0 << 0.0;
        QTest::newRow("threshold 0, no stock") << 0.0 << 0 << 0.0 << 0.0;
        QTest::newRow("fraction") << 0.5 << 1 << 0.25 << 0.5;
    }
    void gauge()
    {
        QFETCH(double, stock);
        QFETCH(int, threshold);
        QFETCH(double, fill);
        QFETCH(double, marker);
        const StockGauge g = stockGaugeOf(stock, threshold);
        QCOMPARE(g.fill, fill);
        QCOMPARE(g.marker, marker);
    }

    void thumbPaletteBySku_data()
    {
        QTest::addColumn<QString>("sku");
        QTest::addColumn<int>("index");
        // An empty SKU takes the place of "x", whose code 120 gives 120 % 7 = 1.
        QTest::newRow("empty is x: blue") << "" << 1;
        QTest::newRow("x") << "x" << 1;
        QTest::newRow("A") << "A" << 65 % 7;
        // The expected index is the sum of the character codes modulo 7, spelled out so it can be
        // followed by hand: 401 % 7 = 2.
        QTest::newRow("SOAP-1") << "SOAP-1" << (83 + 79 + 65 + 80 + 45 + 49) % 7;
        QTest::newRow("case counts") << "a" << 97 % 7;
    }
    void thumbPaletteBySku()
    {
        QFETCH(QString, sku);
        QFETCH(int, index);
        QCOMPARE(thumbPaletteIndex(sku), index);
        QVERIFY(thumbPalette(index).dark.isValid());
    }

    void gridColumnsAndSortLabels()
    {
        QCOMPARE(inventoryGridColumns(548), 2);
        // The column count has a floor and a ceiling: 200 still gives one column, and 5000 stops
        // at 6.
        QCOMPARE(inventoryGridColumns(200), 1);
        QCOMPARE(inventoryGridColumns(1000), 3);
        QCOMPARE(inventoryGridColumns(1100), 4);
        QCOMPARE(inventoryGridColumns(1248), 4);
        QCOMPARE(inventoryGridColumns(5000), 6);
        QCOMPARE(inventorySortLabelKey("status"), QStringLiteral("inventory.sortStatus"));
        QCOMPARE(inventorySortLabelKey("value"), QStringLiteral("inventory.sortValue"));
    }
};

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestInventoryUtils)
#include "test_inventory_utils.moc"
