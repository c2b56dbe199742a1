/*
 * Checks a cart line through its whole life: read from JSON, copied with changes, compared,
 * hashed, measured against stock and written back. Two sample lines feed the tests, one for a
 * product and one quick line without a product. The rule that ties them together is that "no stock
 * limit" is infinity in memory and null in JSON, and reading and writing must agree on it. The
 * error tests patch one field of the product line at a time, so each row has a single fault.
 */
#include "domain/cart_item.h"

#include "record_testing.h"

#include <QSet>
#include <QTest>

#include <cmath>
#include <limits>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Mixes wire forms on purpose: the price is text, some amounts are whole numbers and the flag is
// 1. Reading has to bring them to doubles and a bool.
const QByteArray kLine = R"({"lineId":"p1","productId":"p1","productName":"Rice 1kg","imageUrl":"images/p1.png",
  "unitPrice":"95.5","originalUnitPrice":100,"costPrice":80,"quantity":1.25,"stock":12,"unit":"kg",
  "isLooseGood":1,"taxRate":5})";

// The exact bytes expected from writing kLine: fixed key order, no spaces, whole doubles with ".0"
// and the flag as true. The adjacent raw strings join without a gap, so a stray space inside one
// would break the comparison.
const QByteArray kLineWritten =
    R"({"lineId":"p1","productId":"p1","productName":"Rice 1kg","imageUrl":"images/p1.png",)"
    R"("unitPrice":95.5,"originalUnitPrice":100.0,"costPrice":80.0,"quantity":1.25,"stock":12.0,"unit":"kg",)"
    R"("isLooseGood":true,"taxRate":5.0})";

// A quick line as a draft holds it: no product, no stock limit.
const QByteArray kQuickLine = R"({"lineId":"q-1","productName":"Misc","unitPrice":20,"quantity":1,"stock":null,
  "unit":"pcs"})";

constexpr double kInf = std::numeric_limits<double>::infinity();

// Sets quantity and stock through copyWith, not through the JSON, because JSON has no way to write
// the infinity and NaN that the overstock table needs.
CartItem line(double quantity, double stock)
{
    return CartItem::fromJson(jsonObject(kLine)).copyWith(quantity, stock);
}

} // namespace

class TestCartItem : public QObject {
    Q_OBJECT

private slots:
    void productLineRoundTrips()
    {
        const CartItem item = CartItem::fromJson(jsonObject(kLine));
        QCOMPARE(item.unitPrice, 95.5);
        QCOMPARE(item.stock, 12.0);
        QVERIFY(item.isLooseGood);
        QCOMPARE(item.toJson().toJson(), kLineWritten);
        // Reads back what was written, so a field that was lost or changed on the way out shows up
        // as an inequality.
        QCOMPARE(CartItem::fromJson(jsonObject(item.toJson().toJson())), item);
    }

    void quickLineHasNoLimitAndRoundTrips()
    {
        const CartItem item = CartItem::fromJson(jsonObject(kQuickLine));
        // The null stock in the sample becomes infinity, so later arithmetic needs no separate
        // "unlimited" flag.
        QCOMPARE(item.stock, kInf);
        QVERIFY(!item.isLooseGood);
        QCOMPARE(item.taxRate, 0.0);
        QVERIFY(!item.productId && !item.imageUrl && !item.originalUnitPrice && !item.costPrice);
        QCOMPARE(item.copyWith(1000).overstock(), 0.0);

        const OrderedJson written = item.toJson();
        // Keys are compared as an ordered list. Fields without a value, such as productId and
        // costPrice, keep their place in the output instead of being left out.
        QCOMPARE(written.keys(),
                 QStringList({"lineId", "productId", "productName", "imageUrl", "unitPrice", "originalUnitPrice",
                              "costPrice", "quantity", "stock", "unit", "isLooseGood", "taxRate"}));
        // Infinity has no JSON form, so it goes out as null, and the next check reads that null
        // back as infinity.
        QVERIFY(written.value(QStringLiteral("stock")).isNull());
        QCOMPARE(CartItem::fromJson(jsonObject(written.toJson())), item);
        // A stock that is not a number is not a limit either, and is not written as one.
        QVERIFY(item.copyWith(std::nullopt, std::nan("")).toJson().value(QStringLiteral("stock")).isNull());
    }

    // Overstock is quantity minus stock, rounded to three decimals and never below zero. 2.0004
    // over 2.0 leaves 0.0004, which rounds to 0, while 2.0015 leaves 0.0015, which becomes 0.002.
    void overstock_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("expected");
        QTest::newRow("over by 2") << 5.0 << 3.0 << 2.0;
        QTest::newRow("fraction") << 2.5 << 2.0 << 0.5;
        QTest::newRow("below rounding") << 2.0004 << 2.0 << 0.0;
        QTest::newRow("half rounds up") << 2.0015 << 2.0 << 0.002;
        QTest::newRow("within stock") << 3.0 << 5.0 << 0.0;
        QTest::newRow("exactly stock") << 3.0 << 3.0 << 0.0;
        // Stock below zero still counts as a limit: 1 - (-1) = 2.
        QTest::newRow("negative stock") << 1.0 << -1.0 << 2.0;
        QTest::newRow("no limit") << 5.0 << kInf << 0.0;
        // A stock that is not finite means no limit, whatever its sign. Plain subtraction would
        // give infinity here and NaN in the next row.
        QTest::newRow("minus infinity") << 5.0 << -kInf << 0.0;
        QTest::newRow("nan stock") << 5.0 << std::nan("") << 0.0;
    }

    void overstock()
    {
        QFETCH(double, quantity);
        QFETCH(double, stock);
        QFETCH(double, expected);
        // QCOMPARE allows doubles a tiny relative difference, but against an expected 0 that
        // margin is nothing, so the zero rows need an exact 0.
        QCOMPARE(line(quantity, stock).overstock(), expected);
    }

    void copyWithAndEquality()
    {
        const CartItem item = CartItem::fromJson(jsonObject(kLine));
        QCOMPARE(item.copyWith(), item);
        // Equal lines must hash alike, or the QSet at the end of this test would keep both copies.
        QCOMPARE(qHash(item.copyWith()), qHash(item));

        // The arguments are quantity, stock, tax rate and the loose flag, in that order; one left
        // out keeps its old value.
        const CartItem changed = item.copyWith(3, 7, 10, false);
        QCOMPARE(changed.quantity, 3.0);
        QCOMPARE(changed.stock, 7.0);
        QCOMPARE(changed.taxRate, 10.0);
        QVERIFY(!changed.isLooseGood);
        // Building the expected line by hand and comparing it whole also proves that copyWith left
        // the other fields alone.
        CartItem expected = item;
        expected.quantity = 3;
        expected.stock = 7;
        expected.taxRate = 10;
        expected.isLooseGood = false;
        QCOMPARE(changed, expected);

        CartItem cheaper = item;
        cheaper.costPrice = 79;
        QVERIFY(cheaper != item);
        // An absent cost price is different from a cost price of 80, so clearing the optional must
        // break equality.
        CartItem noCost = item;
        noCost.costPrice.reset();
        QVERIFY(noCost != item);

        // NaN is unequal to itself, and a line with a NaN quantity inherits that.
        const CartItem nan = item.copyWith(std::nan(""));
        QVERIFY(!(nan == nan));
        // Equal lines collapse in a set.
        QCOMPARE((QSet<CartItem>{item, item.copyWith(), changed}).size(), 2);
    }

    // Each patch is laid over kLine. A null for a required field ends in the "missing" message,
    // just as an absent key would.
    void rejectsBadInput_data()
    {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing lineId") << QByteArray(R"({"lineId":null})") << "missing \"lineId\" (want String)";
        QTest::newRow("missing productName")
            << QByteArray(R"({"productName":null})") << "missing \"productName\" (want String)";
        QTest::newRow("missing unitPrice")
            << QByteArray(R"({"unitPrice":null})") << "missing \"unitPrice\" (want number)";
        QTest::newRow("missing quantity") << QByteArray(R"({"quantity":null})") << "missing \"quantity\" (want number)";
        QTest::newRow("missing unit") << QByteArray(R"({"unit":null})") << "missing \"unit\" (want String)";
        QTest::newRow("productId number") << QByteArray(R"({"productId":1})") << "\"productId\" is int, want String?";
        // Text passes as a number only if it reads as one: "95.5" is fine for unitPrice, "lots" is
        // not for stock.
        QTest::newRow("stock text") << QByteArray(R"({"stock":"lots"})") << "\"stock\" is String, want number";
        QTest::newRow("loose text") << QByteArray(R"({"isLooseGood":"no"})") << "\"isLooseGood\" is String, want bool";
        QTest::newRow("tax rate object") << QByteArray(R"({"taxRate":{}})") << "\"taxRate\" is Map, want number";
        QTest::newRow("cost price list") << QByteArray(R"({"costPrice":[1]})") << "\"costPrice\" is List, want number";
    }

    void rejectsBadInput()
    {
        QFETCH(QByteArray, patch);
        QFETCH(QString, message);
        QCOMPARE(failureOf([&] { CartItem::fromJson(patched(kLine, patch)); }), message);
    }
};

QTEST_GUILESS_MAIN(TestCartItem)
#include "test_cart_item.moc"
