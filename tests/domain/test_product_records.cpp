#include "domain/product.h"

#include "record_testing.h"

#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Every field set, in the loose forms the reader accepts (numbers as text, a flag as 1,
// times without a zone, with an offset and with microseconds).
const QByteArray kProduct = R"({"id":"p1","storeId":"s1","name":"Rice 1kg","sku":"RICE-1",
  "barcode":"8901234567890","category":"Grocery","brand":null,"costPrice":"80","sellingPrice":95.5,
  "promoPrice":90,"promoStartsAt":"2024-03-01T10:00:00","promoEndsAt":"2024-03-08T10:00:00.123456+06:00",
  "stock":"12.500","lowStockThreshold":4.8,"unit":"kg","isActive":1,"createdAt":"2024-01-01 08:30:00",
  "updatedAt":"2024-02-01T00:00:00Z","isCustomBarcode":false,"isLooseGood":"true","taxRate":5})";

// The same product as the cache writes it: every key in order, canonical forms.
const QByteArray kProductWritten =
    R"({"id":"p1","storeId":"s1","name":"Rice 1kg","sku":"RICE-1","barcode":"8901234567890",)"
    R"("category":"Grocery","brand":null,"costPrice":80.0,"sellingPrice":95.5,"promoPrice":90.0,)"
    R"("promoStartsAt":"2024-03-01T10:00:00.000Z","promoEndsAt":"2024-03-08T04:00:00.123456Z",)"
    R"("stock":12.5,"lowStockThreshold":4,"unit":"kg","isActive":true,"createdAt":"2024-01-01T08:30:00.000Z",)"
    R"("updatedAt":"2024-02-01T00:00:00.000Z","isCustomBarcode":false,"isLooseGood":true,"taxRate":5.0,)"
    R"("imageUrl":null})";

// Only the required keys.
const QByteArray kBareProduct = R"({"id":"p2","storeId":"s1","name":"Pen","sku":"PEN","costPrice":5,
  "sellingPrice":10,"unit":"pcs","isActive":true,"createdAt":"2024-01-01T00:00:00Z",
  "updatedAt":"2024-01-01T00:00:00Z","isCustomBarcode":false,"isLooseGood":false})";

} // namespace

class TestProductRecords : public QObject {
    Q_OBJECT

private slots:
    void productReadsLooseFormsAndWritesCanonicalOnes()
    {
        const Product p = Product::fromJson(jsonObject(kProduct));
        QCOMPARE(p.costPrice, 80.0);
        QCOMPARE(p.stock, 12.5);
        QCOMPARE(p.lowStockThreshold, 4);
        QVERIFY(p.isActive);
        QVERIFY(p.isLooseGood);
        QVERIFY(!p.brand.has_value());
        QCOMPARE(p.promoEndsAt->microsecond(), 456);

        QCOMPARE(p.toJson().toJson(), kProductWritten);
        QCOMPARE(Product::fromJson(jsonObject(p.toJson().toJson())), p);
    }

    void productDefaultsAndNullsRoundTrip()
    {
        const Product p = Product::fromJson(jsonObject(kBareProduct));
        QCOMPARE(p.stock, 0.0);
        QCOMPARE(p.lowStockThreshold, 0);
        QVERIFY(!p.promoPrice && !p.promoStartsAt && !p.promoEndsAt && !p.taxRate);

        const OrderedJson written = p.toJson();
        QCOMPARE(written.keys().size(), 22);
        for (const char *key : {"barcode", "promoPrice", "promoStartsAt", "promoEndsAt", "taxRate", "imageUrl"})
            QVERIFY2(written.keys().contains(QLatin1String(key)) && written.value(QLatin1String(key)).isNull(), key);
        QCOMPARE(Product::fromJson(jsonObject(written.toJson())), p);
    }

    void withStockChangesOnlyTheStock()
    {
        const Product p = Product::fromJson(jsonObject(kProduct));
        const Product moved = p.withStock(-2);
        QCOMPARE(moved.stock, -2.0);
        Product expected = p;
        expected.stock = -2;
        QCOMPARE(moved, expected);
        QCOMPARE(moved.createdAt, p.createdAt);
        QCOMPARE(moved.promoEndsAt, p.promoEndsAt);
    }

    void productRejectsBadInput_data()
    {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("message");
        for (const char *key : {"id", "storeId", "name", "sku", "costPrice", "sellingPrice", "unit", "isActive",
                                "createdAt", "updatedAt", "isCustomBarcode", "isLooseGood"}) {
            const QString k = QLatin1String(key);
            QTest::addRow("missing %s", key) << QByteArray("{\"") + key + "\":null}" << k;
        }
        QTest::newRow("read order") << QByteArray(R"({"unit":null,"sku":null})") << "missing \"sku\" (want String)";
        QTest::newRow("id number") << QByteArray(R"({"id":5})") << "\"id\" is int, want String";
        QTest::newRow("barcode number") << QByteArray(R"({"barcode":5})") << "\"barcode\" is int, want String?";
        QTest::newRow("price text") << QByteArray(R"({"sellingPrice":"9,50"})")
                                    << "\"sellingPrice\" is String, want number";
        QTest::newRow("promo start") << QByteArray(R"({"promoStartsAt":"yesterday"})")
                                     << "\"promoStartsAt\" is String, want ISO-8601";
        QTest::newRow("threshold flag") << QByteArray(R"({"lowStockThreshold":true})")
                                        << "\"lowStockThreshold\" is bool, want integer";
        QTest::newRow("active text") << QByteArray(R"({"isActive":"TRUE"})") << "\"isActive\" is String, want bool";
        QTest::newRow("tax rate list") << QByteArray(R"({"taxRate":[]})") << "\"taxRate\" is List, want number";
        QTest::newRow("image object") << QByteArray(R"({"imageUrl":{}})") << "\"imageUrl\" is Map, want String?";
    }

    void productRejectsBadInput()
    {
        QFETCH(QByteArray, patch);
        QFETCH(QString, message);
        const QJsonObject json = patched(kProduct, patch);
        const QString failure = failureOf([&] { Product::fromJson(json); });
        // A bare key name stands for its missing-key message, whatever the wanted word.
        if (!message.contains(QLatin1Char('"')))
            QVERIFY2(failure.startsWith(QStringLiteral("missing \"%1\" (want ").arg(message)), qPrintable(failure));
        else
            QCOMPARE(failure, message);
    }
};

QTEST_GUILESS_MAIN(TestProductRecords)
#include "test_product_records.moc"
