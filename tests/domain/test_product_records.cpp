/*
 * Checks how the product family of records is read from JSON, written back and shown to QML.
 * Constants hold one good JSON text per record type, and the tests either read them as they are or
 * overlay a small patch that breaks one or more fields. A Product is followed through the full
 * circle: loose input, typed fields, canonical text, and back to an equal Product. For bad input,
 * a table names the record, the patch and the error, and readRecord() and baseOf() map the name to
 * a reader and its good text.
 */
#include "domain/custom_barcode_row.h"
#include "domain/product.h"
#include "domain/product_barcode.h"
#include "domain/smart_suggestion.h"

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

// The primary flag is given as the number 1, so reading this record also covers the numeric form
// of a flag.
const QByteArray kBarcode = R"({"id":"b1","productId":"p1","storeId":"s1","barcode":"2000000000015",
  "label":"Pack of 6","isPrimary":1,"isGenerated":true,"createdAt":"2024-01-01T00:00:00Z"})";

// The price is text and the label is null; both are accepted.
const QByteArray kCustomRow = R"({"barcodeId":"b1","barcode":"2000000000015","label":null,"isPrimary":false,
  "productId":"p1","productName":"Rice 1kg","sellingPrice":"95.50","sku":"RICE-1"})";

const QByteArray kSuggestion = R"({"id":"p1","name":"Rice 1kg","barcode":null,"sellingPrice":95.5,
  "costPrice":80,"stock":"12.5","lowStockThreshold":3,"unit":"kg","category":"Grocery","brand":null,
  "isLooseGood":0})";

// Reads one record of this family by name, so one table covers every reader.
void readRecord(const QString &record, const QJsonObject &json)
{
    // The result is dropped on purpose, because callers only care whether the read throws.
    if (record == QLatin1String("product"))
        Product::fromJson(json);
    else if (record == QLatin1String("barcode"))
        ProductBarcode::fromJson(json);
    else if (record == QLatin1String("customRow"))
        CustomBarcodeRow::fromJson(json);
    else if (record == QLatin1String("suggestion"))
        SmartSuggestion::fromJson(json);
    else
        QFAIL("unknown record");
}

// Returns a reference to a constant with static lifetime, so callers may keep it. The names must
// match those in readRecord().
const QByteArray &baseOf(const QString &record)
{
    if (record == QLatin1String("barcode"))
        return kBarcode;
    if (record == QLatin1String("customRow"))
        return kCustomRow;
    if (record == QLatin1String("suggestion"))
        return kSuggestion;
    // Any other name gets the product text. A misspelt name is caught by readRecord(), which fails
    // the test.
    return kProduct;
}

} // namespace

class TestProductRecords : public QObject {
    Q_OBJECT

private slots:
    void productReadsLooseFormsAndWritesCanonicalOnes()
    {
        // The input mixes numbers as text, a flag as 1 and times in several forms; the checks
        // below look at the typed values.
        const Product p = Product::fromJson(jsonObject(kProduct));
        QCOMPARE(p.costPrice, 80.0);
        QCOMPARE(p.stock, 12.5);
        // The input is 4.8; the field is a whole number and the fraction is cut, not rounded to 5.
        QCOMPARE(p.lowStockThreshold, 4);
        QVERIFY(p.isActive);
        QVERIFY(p.isLooseGood);
        QVERIFY(!p.brand.has_value());
        // This is only the part below the millisecond: .123456 splits into 123 ms and 456
        // microseconds.
        QCOMPARE(p.promoEndsAt->microsecond(), 456);

        // A comparison of bytes also covers key order and number form, for example 80.0 from the
        // text "80" and 04:00 UTC from 10:00 at +06:00.
        QCOMPARE(p.toJson().toJson(), kProductWritten);
        // The written form must lose nothing the record holds, so reading it again has to give an
        // equal Product.
        QCOMPARE(Product::fromJson(jsonObject(p.toJson().toJson())), p);
    }

    void productDefaultsAndNullsRoundTrip()
    {
        // Stock and threshold are absent from the input and become zero, while absent optional
        // fields stay without a value.
        const Product p = Product::fromJson(jsonObject(kBareProduct));
        QCOMPARE(p.stock, 0.0);
        QCOMPARE(p.lowStockThreshold, 0);
        QVERIFY(!p.promoPrice && !p.promoStartsAt && !p.promoEndsAt && !p.taxRate);

        const OrderedJson written = p.toJson();
        // All 22 keys are written even when the input had only 12, so the shape of the output does
        // not depend on which fields are set.
        QCOMPARE(written.keys().size(), 22);
        // Fields without a value are written as null. Both conditions are needed, because value()
        // alone might not tell a null from an absent key.
        for (const char *key : {"barcode", "promoPrice", "promoStartsAt", "promoEndsAt", "taxRate", "imageUrl"})
            QVERIFY2(written.keys().contains(QLatin1String(key)) && written.value(QLatin1String(key)).isNull(), key);
        QCOMPARE(Product::fromJson(jsonObject(written.toJson())), p);
    }

    void fieldsReachQml()
    {
        const Product p = Product::fromJson(jsonObject(kProduct));
        // A gadget inherits no properties here, so the count covers the declared fields, one for
        // each of the 22 keys written by toJson(). Adding a field means changing both counts.
        QCOMPARE(Product::staticMetaObject.propertyCount(), 22);
        QCOMPARE(gadgetProperty(p, "barcode").toString(), QStringLiteral("8901234567890"));
        QVERIFY(gadgetProperty(p, "brand").isNull()); // none is null, not an empty text
        QCOMPARE(gadgetProperty(p, "promoPrice").toDouble(), 90.0);
        QCOMPARE(gadgetProperty(p, "lowStockThreshold").toLongLong(), 4);
        // Times reach QML as QDateTime, and the comparison uses the UTC form of the same field.
        QCOMPARE(gadgetProperty(p, "createdAt").toDateTime(), p.createdAt.toUtc());
        QVERIFY(gadgetProperty(p, "imageUrl").isNull());
    }

    void withStockChangesOnlyTheStock()
    {
        const Product p = Product::fromJson(jsonObject(kProduct));
        // A negative stock is kept as given and not raised to zero.
        const Product moved = p.withStock(-2);
        QCOMPARE(moved.stock, -2.0);
        // The expected value is a copy with one field changed, so a change in another field that
        // the comparison covers shows up as a difference.
        Product expected = p;
        expected.stock = -2;
        QCOMPARE(moved, expected);
        // These two times are checked directly, without relying on the equality of Product to
        // cover them.
        QCOMPARE(moved.createdAt, p.createdAt);
        QCOMPARE(moved.promoEndsAt, p.promoEndsAt);
    }

    void smallerRecordsRead()
    {
        const ProductBarcode b = ProductBarcode::fromJson(jsonObject(kBarcode));
        QCOMPARE(b.id, QStringLiteral("b1"));
        QCOMPARE(b.barcode, QStringLiteral("2000000000015"));
        QCOMPARE(b.label, std::optional<QString>(QStringLiteral("Pack of 6")));
        // The input gives one flag as 1 and the other as true, and both read as true.
        QVERIFY(b.isPrimary && b.isGenerated);
        // Only the required keys: both flags false, no creation time needed.
        const ProductBarcode bare =
            ProductBarcode::fromJson(jsonObject(R"({"id":"b2","productId":"p1","storeId":"s1","barcode":"1"})"));
        QVERIFY(!bare.isPrimary && !bare.isGenerated && !bare.label);

        const CustomBarcodeRow row = CustomBarcodeRow::fromJson(jsonObject(kCustomRow));
        QCOMPARE(row.productName, QStringLiteral("Rice 1kg"));
        QCOMPARE(row.sellingPrice, 95.5);
        // A null label gives no value, not an empty text.
        QVERIFY(!row.label && !row.isPrimary);
        // Only the two barcode keys and the product id are given. The name falls back to an empty
        // text and the price to zero.
        const CustomBarcodeRow bareRow =
            CustomBarcodeRow::fromJson(jsonObject(R"({"barcodeId":"b1","barcode":"1","productId":"p1"})"));
        QCOMPARE(bareRow.productName, QString());
        QCOMPARE(bareRow.sellingPrice, 0.0);

        const SmartSuggestion s = SmartSuggestion::fromJson(jsonObject(kSuggestion));
        // The threshold is a double in this record, while Product keeps a whole number.
        QCOMPARE(s.lowStockThreshold, 3.0);
        QCOMPARE(s.stock, 12.5);
        QCOMPARE(s.category, std::optional<QString>(QStringLiteral("Grocery")));
        // Both keys are present in the input with null, which reads as no value.
        QVERIFY(!s.barcode && !s.brand);
        // The fractional threshold a server may send stays fractional here.
        QCOMPARE(SmartSuggestion::fromJson(jsonObject(R"({"id":"x","lowStockThreshold":2.5})")).lowStockThreshold, 2.5);
    }

    void suggestionFromCachedProduct()
    {
        const Product p = Product::fromJson(jsonObject(kProduct));
        // Builds the suggestion from a Product already in memory, without going through JSON.
        const SmartSuggestion s = SmartSuggestion::fromProduct(p);
        // Starts from the defaults and sets seven fields. The product also has a cost price of 80,
        // the unit kg and the loose flag, and these are not set on the expected value.
        SmartSuggestion expected;
        expected.id = QStringLiteral("p1");
        expected.name = QStringLiteral("Rice 1kg");
        expected.barcode = QStringLiteral("8901234567890");
        expected.sellingPrice = 95.5;
        expected.stock = 12.5;
        // Product has already cut 4.8 to 4, so the fraction cannot come back even though this
        // field is a double.
        expected.lowStockThreshold = 4.0;
        expected.category = QStringLiteral("Grocery");
        QCOMPARE(s, expected);
    }

    // Each patch is laid over the good record of its type. A null in a patch makes a required key
    // count as missing.
    void rejectsBadInput_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("message");
        // A bare key name in "message" stands for its missing-key message, whatever the wanted word.
        for (const char *key : {"id", "storeId", "name", "sku", "costPrice", "sellingPrice", "unit", "isActive",
                                "createdAt", "updatedAt", "isCustomBarcode", "isLooseGood"})
            QTest::addRow("product missing %s", key) << "product" << QByteArray("{\"") + key + "\":null}" << key;
        // Two required keys are null at once, and the error must name sku. The first failing read
        // throws, so this row pins that sku is read before unit.
        QTest::newRow("product read order") << "product" << QByteArray(R"({"unit":null,"sku":null})") << "sku";
        QTest::newRow("product id number") << "product" << QByteArray(R"({"id":5})") << "\"id\" is int, want String";
        // Null is allowed for this field but a number is not, and the question mark in the wanted
        // type says so.
        QTest::newRow("product barcode number")
            << "product" << QByteArray(R"({"barcode":5})") << "\"barcode\" is int, want String?";
        // A decimal comma is not understood and must not be read as 9 or 950.
        QTest::newRow("product price comma")
            << "product" << QByteArray(R"({"sellingPrice":"9,50"})") << "\"sellingPrice\" is String, want number";
        QTest::newRow("product promo start") << "product" << QByteArray(R"({"promoStartsAt":"yesterday"})")
                                             << "\"promoStartsAt\" is String, want ISO-8601";
        // A missing threshold becomes 0, but a value of the wrong type is still an error.
        QTest::newRow("product threshold flag") << "product" << QByteArray(R"({"lowStockThreshold":true})")
                                                << "\"lowStockThreshold\" is bool, want integer";
        // Flags given as text are case-sensitive: the good record has "true" for isLooseGood and
        // is accepted.
        QTest::newRow("product active text")
            << "product" << QByteArray(R"({"isActive":"TRUE"})") << "\"isActive\" is String, want bool";
        QTest::newRow("product tax rate list")
            << "product" << QByteArray(R"({"taxRate":[]})") << "\"taxRate\" is List, want number";
        QTest::newRow("product image object")
            << "product" << QByteArray(R"({"imageUrl":{}})") << "\"imageUrl\" is Map, want String?";

        // These four are the keys a barcode cannot be read without.
        for (const char *key : {"id", "productId", "storeId", "barcode"})
            QTest::addRow("barcode missing %s", key) << "barcode" << QByteArray("{\"") + key + "\":null}" << key;
        // The creation time may be absent, but one that is present has to be a valid time.
        QTest::newRow("barcode created yesterday")
            << "barcode" << QByteArray(R"({"createdAt":"yesterday"})") << "\"createdAt\" is String, want ISO-8601";
        // As numbers, only 0 and 1 are flags.
        QTest::newRow("barcode generated 2")
            << "barcode" << QByteArray(R"({"isGenerated":2})") << "\"isGenerated\" is int, want bool";

        for (const char *key : {"barcodeId", "barcode", "productId"})
            QTest::addRow("customRow missing %s", key) << "customRow" << QByteArray("{\"") + key + "\":null}" << key;
        // The key may be left out, as the bare row in smallerRecordsRead() shows, but a number is
        // not turned into text.
        QTest::newRow("customRow sku number")
            << "customRow" << QByteArray(R"({"sku":7})") << "\"sku\" is int, want String";
        QTest::newRow("customRow label flag")
            << "customRow" << QByteArray(R"({"label":true})") << "\"label\" is bool, want String?";

        // The id is required even in this record, where a text with just an id and a threshold
        // reads without error.
        QTest::newRow("suggestion missing id") << "suggestion" << QByteArray(R"({"id":null})") << "id";
        QTest::newRow("suggestion cost text")
            << "suggestion" << QByteArray(R"({"costPrice":"n/a"})") << "\"costPrice\" is String, want number";
        QTest::newRow("suggestion unit number")
            << "suggestion" << QByteArray(R"({"unit":1})") << "\"unit\" is int, want String";
        // Words other than true and false are not taken as flags.
        QTest::newRow("suggestion loose text")
            << "suggestion" << QByteArray(R"({"isLooseGood":"yes"})") << "\"isLooseGood\" is String, want bool";
    }

    void rejectsBadInput()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, patch);
        QFETCH(QString, message);
        const QJsonObject json = patched(baseOf(record), patch);
        // The untouched record has to read without error first. Otherwise a broken base could
        // produce the expected message and hide that the patch has no effect.
        QCOMPARE(failureOf([&] { readRecord(record, jsonObject(baseOf(record))); }), QStringLiteral("no failure"));
        const QString failure = failureOf([&] { readRecord(record, json); });
        // Full messages contain quotes and bare key names do not, which tells the two forms apart.
        // For example, sku must give a failure that starts with: missing "sku" (want
        if (!message.contains(QLatin1Char('"')))
            QVERIFY2(failure.startsWith(QStringLiteral("missing \"%1\" (want ").arg(message)), qPrintable(failure));
        else
            QCOMPARE(failure, message);
    }
};

QTEST_GUILESS_MAIN(TestProductRecords)
#include "test_product_records.moc"
