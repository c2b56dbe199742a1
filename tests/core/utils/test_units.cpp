/*
 * Checks the table of selling units, the lookups by code and family, and the conversion of
 * quantities below one into a smaller unit. The table test holds rules that every row must meet,
 * so a new unit is checked without a line of its own, apart from the fixed count of 30. The
 * conversion rows cover both the changes of unit and the inputs that must come back untouched.
 */
#include "core/utils/units.h"

#include <QSet>
#include <QTest>

#include <limits>

using namespace tillora;

namespace {

QStringList codesOf(const QList<Unit> &units)
{
    QStringList codes;
    for (const Unit &unit : units)
        codes << unit.code;
    return codes;
}

} // namespace

class TestUnits : public QObject {
    Q_OBJECT

private slots:
    void tableShape()
    {
        const QList<Unit> &units = kUnits();
        QCOMPARE(units.size(), 30);
        const QStringList codes = codesOf(units);
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), 30);
        for (const Unit &unit : units) {
            // Count units are whole pieces of no measuring system; every measured unit is loose.
            QCOMPARE(unit.divisible, unit.family != UnitFamily::Count);
            // Comparing two conditions checks the rule both ways: a count unit with a system
            // fails, and so does a measured unit without one.
            QCOMPARE(unit.system == UnitSystem::None, unit.family == UnitFamily::Count);
            QCOMPARE(unit.hint.has_value(), unit.divisible);
            // The message carries the unit's code, since a failure inside the loop would not
            // otherwise say which row broke the rising order.
            QVERIFY2(std::is_sorted(unit.presets.begin(), unit.presets.end()), qPrintable(unit.code));
        }
        const Unit oz = *unitByCode(QStringLiteral("oz"));
        QCOMPARE(oz.family, UnitFamily::Weight);
        QCOMPARE(oz.system, UnitSystem::Imperial);
        // Weight factors are in kilograms: a pound is 0.45359237 kg, and a sixteenth of that is
        // this number.
        QCOMPARE(oz.factor, 0.028349523125);
        QCOMPARE(oz.presets, (QList<double>{1, 2, 4, 8}));
        QCOMPARE(oz.hint, std::optional<double>(4.5));
    }

    void lookups()
    {
        QVERIFY(!unitByCode(QStringLiteral("KG")));
        // The table spells it "liter", so this is an unknown code; further down it gets the
        // presets of pcs.
        QVERIFY(!unitByCode(QStringLiteral("litre")));
        QVERIFY(!isDivisibleUnit(QStringLiteral("pcs")));
        QVERIFY(isDivisibleUnit(QStringLiteral("kg")));
        // An unknown code counts as not divisible, so a code in the wrong case loses its fractions
        // without an error.
        QVERIFY(!isDivisibleUnit(QStringLiteral("KG")));
        QCOMPARE(presetsFor(QStringLiteral("box")), (QList<double>{1, 2, 5, 10, 12}));
        QCOMPARE(presetsFor(QStringLiteral("litre")), presetsFor(QStringLiteral("pcs")));
        QCOMPARE(stepFor(QStringLiteral("kg")), 0.25);
        QCOMPARE(stepFor(QStringLiteral("g")), 5.0);
        QCOMPARE(stepFor(QString()), 1.0);
        QCOMPARE(codesOf(unitsInFamily(UnitFamily::Area)), (QStringList{"sqm", "sqft"}));
        QCOMPARE(codesOf(unitsInFamily(UnitFamily::Length)), (QStringList{"meter", "cm", "foot", "inch", "yard"}));
    }

    void displayQuantity_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("shown");
        QTest::addColumn<QString>("shownUnit");
        QTest::newRow("quarter kg in grams") << "kg" << 0.25 << 250.0 << "g";
        QTest::newRow("half liter in ml") << "liter" << 0.5 << 500.0 << "ml";
        QTest::newRow("meter in cm") << "meter" << 0.3 << 30.0 << "cm";
        QTest::newRow("rounded to three decimals") << "kg" << 0.1234 << 123.4 << "g";
        // In grams this would be 0.4, still below one, so there is no gain and the kilogram stays.
        QTest::newRow("below one gram stays") << "kg" << 0.0004 << 0.0004 << "kg";
        QTest::newRow("pound in ounces") << "lb" << 0.5 << 8.0 << "oz";
        // Grams would fit as well, at 500000, but the largest unit that brings the number to one
        // or more wins. In the next row 0.0005 ton is only 0.5 kg, so the search goes on to 500 g.
        QTest::newRow("ton in kg, the largest smaller unit") << "ton" << 0.5 << 500.0 << "kg";
        QTest::newRow("tiny ton falls through to grams") << "ton" << 0.0005 << 500.0 << "g";
        // The search stays within one system, so half a foot becomes 6 inches and not 15.24 cm.
        QTest::newRow("foot in inches, never metric") << "foot" << 0.5 << 6.0 << "inch";
        QTest::newRow("yard in feet first") << "yard" << 0.5 << 1.5 << "foot";
        QTest::newRow("gallon has no smaller imperial unit") << "gallon" << 0.5 << 0.5 << "gallon";
        QTest::newRow("square foot has none either") << "sqft" << 0.5 << 0.5 << "sqft";
        QTest::newRow("one and more stays") << "kg" << 1.5 << 1.5 << "kg";
        QTest::newRow("exactly one stays") << "kg" << 1.0 << 1.0 << "kg";
        QTest::newRow("zero stays") << "kg" << 0.0 << 0.0 << "kg";
        // Only values between zero and one are converted, so a negative quantity keeps its unit
        // whatever its size.
        QTest::newRow("negative stays") << "kg" << -0.25 << -0.25 << "kg";
        QTest::newRow("count units never convert") << "pcs" << 0.25 << 0.25 << "pcs";
        QTest::newRow("unknown unit") << "KG" << 0.25 << 0.25 << "KG";
        QTest::newRow("smallest metric unit") << "g" << 0.5 << 0.5 << "g";
    }

    void displayQuantity()
    {
        QFETCH(QString, code);
        QFETCH(double, quantity);
        QFETCH(double, shown);
        QFETCH(QString, shownUnit);
        QCOMPARE(formatUnitQuantity(code, quantity), (UnitQuantity{shown, shownUnit}));
    }

    void notANumberStays()
    {
        // NaN is not equal to itself, so the number is tested with isnan and the unit is compared
        // separately.
        const UnitQuantity shown = formatUnitQuantity(QStringLiteral("kg"), std::numeric_limits<double>::quiet_NaN());
        QVERIFY(std::isnan(shown.quantity));
        QCOMPARE(shown.unit, QStringLiteral("kg"));
    }
};

QTEST_GUILESS_MAIN(TestUnits)
#include "test_units.moc"
