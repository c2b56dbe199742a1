// The one-pass reader of cached product objects: whatever it reads must equal what the general
// reader (QJsonDocument + Product::fromJson) gives, it must read the plain stored form itself,
// and the list splitter must refuse what is not a JSON list.
#include "await_task.h"
#include "fixtures.h"

#include "core/db/app_database.h"
#include "core/db/stored_json.h"
#include "core/offline/catalog_pool.h"
#include "core/offline/stored_product_reader.h"
#include "domain/malformed_response.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Some table rows edit this product's JSON by literal text, such as "stock":12.5 and
// "lowStockThreshold":5. If those values change here, the replacements find nothing and the rows
// quietly test the unedited text.
Product sample()
{
    Product p;
    p.id = QStringLiteral("p-1");
    p.storeId = QStringLiteral("st-1");
    p.name = QStringLiteral("Black tea 200 g");
    p.sku = QStringLiteral("TEA-200");
    p.barcode = QStringLiteral("5012345678900");
    p.category = QStringLiteral("Drinks");
    p.costPrice = 80;
    p.sellingPrice = 99.95;
    p.stock = 12.5;
    p.lowStockThreshold = 5;
    p.unit = QStringLiteral("pcs");
    p.isActive = true;
    p.createdAt = DateTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
    p.updatedAt = DateTime(QDateTime(QDate(2024, 5, 2), QTime(9, 30, 15, 250), Qt::UTC), 123);
    return p;
}

// withMember and the literal replacements in the tables count on compact output: no blanks around
// members, and a closing brace as the last byte.
QByteArray plain(const Product &p)
{
    return p.toJson().toJson();
}

// The sample's stored text with one raw member text replaced (or removed with an empty value).
QByteArray withMember(const QByteArray &key, const QByteArray &value)
{
    // Editing the raw text lets a test use spellings and errors that a JSON writer would not
    // produce.
    QByteArray text = plain(sample());
    const QByteArray start = "\"" + key + "\":";
    // The opening quote is part of the search, so a longer key that merely ends in the same
    // letters does not match.
    const qsizetype at = text.indexOf(start);
    // An absent key is added as the last member: the closing brace is cut off and put back after
    // the new text.
    if (at < 0)
        return text.chopped(1) + "," + start + value + "}";
    qsizetype end = at + start.size();
    int depth = 0;
    bool inString = false;
    // Looks for the end of the old value, which is the first comma or closing bracket outside
    // strings and nested values. For {"b":[1,2]},"c" the depth rises to 2 and returns to 0, so the
    // scan stops at the comma before "c".
    for (; end < text.size(); ++end) {
        const char c = text.at(end);
        if (inString) {
            // Skips the escaped character as well, so that \" does not end the string.
            if (c == '\\')
                ++end;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // The depth is tested before it is lowered. At 0 the bracket belongs to the enclosing
            // object and ends the value; at 1 it closes a nested value and the scan goes on.
            if (depth-- == 0)
                break;
        } else if (c == ',' && depth == 0) {
            break;
        }
    }
    // Only a null QByteArray, as made by QByteArray(), asks for removal; an empty but non-null one
    // does not.
    if (value.isNull()) {
        const bool last = text.at(end) == '}';
        // One comma has to go with the member. From {"a":1,"b":2}, removing b drops the comma
        // before it and removing a drops the comma after it, so the result stays valid JSON.
        return last ? text.left(at - 1) + text.mid(end) : text.left(at) + text.mid(end + 1);
    }
    return text.left(at + start.size()) + value + text.mid(end);
}

// Gives the reference result. Text that is not a JSON object and an object that Product::fromJson
// rejects both end as an empty optional, so the caller sees no difference between them.
std::optional<Product> generalRead(const QByteArray &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        return std::nullopt;
    try {
        return Product::fromJson(document.object());
    } catch (const MalformedResponseException &) {
        return std::nullopt;
    }
}

} // namespace

class TestStoredProductReader : public QObject {
    Q_OBJECT

private slots:
    void readsAsTheGeneralReader_data()
    {
        QTest::addColumn<QByteArray>("text");
        // False does not mean that the text is invalid, only that StoredProductReader must return
        // nothing for it. Whether it is a product is then for generalRead to say.
        QTest::addColumn<bool>("readHere"); // the plain form: must not be left to the general reader

        Product promo = sample();
        promo.promoPrice = 89.5;
        promo.promoStartsAt = DateTime(QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::UTC));
        promo.promoEndsAt = DateTime(QDateTime(QDate(2024, 6, 30), QTime(23, 59, 59, 999), Qt::UTC), 999);
        promo.brand = QStringLiteral("Leaf & Co");
        promo.taxRate = 0.075;
        promo.imageUrl = QStringLiteral("https://img.example/p-1.png");
        promo.isLooseGood = true;
        Product accents = sample();
        accents.name = QStringLiteral("Éclair \"Straße\" \\ çay\n\u0001 \U0001F375");

        QTest::newRow("as stored") << plain(sample()) << true;
        QTest::newRow("every field set") << plain(promo) << true;
        QTest::newRow("accents, quotes, controls and a pair, escaped") << plain(accents) << true;
        QTest::newRow("escapes written differently")
            << withMember("name", "\"\\u00c9clair \\ud83c\\udf75 \\/ \\b\\f\\r\\t\"") << true;
        QTest::newRow("keys in another order, with blanks")
            << QByteArray(" {\"unit\" : \"kg\",\n \"name\":\"Rice\", \"id\":\"r\", \"sku\":\"R\", \"storeId\":\"s\", "
                          "\"costPrice\":1, \"sellingPrice\":2, \"isActive\":false, \"isCustomBarcode\":true, "
                          "\"isLooseGood\":false, \"createdAt\":\"2024-05-01T10:00:00.000Z\", "
                          "\"updatedAt\":\"2024-05-01T10:00:00.000Z\"} ")
            << true;
        QTest::newRow("keys it does not know")
            << withMember("extra", "{\"a\":[1,2.5e3,{\"b\":null}],\"c\":\"Ω\",\"d\":true}") << true;
        // The null value removes the stock member, and the replacement takes the threshold out
        // together with its leading comma. Absent members are read here, whereas a stock of null,
        // below, is declined.
        QTest::newRow("no stock, no threshold")
            << withMember("stock", QByteArray()).replace(",\"lowStockThreshold\":5", "") << true;
        QTest::newRow("numbers: exponent, negative zero, long fraction")
            << withMember("sellingPrice", "1.0000000000000002e2").replace("\"stock\":12.5", "\"stock\":-0.0") << true;
        // This is 2^64 + 1, which fits neither a signed nor an unsigned 64-bit integer.
        QTest::newRow("a whole number beyond 64 bits") << withMember("costPrice", "18446744073709551617") << false;
        QTest::newRow("stock as text") << withMember("stock", "\" 7.5\"") << false;
        QTest::newRow("stock null") << withMember("stock", "null") << false;
        QTest::newRow("flag as 1") << withMember("isActive", "1") << false;
        QTest::newRow("flag as text") << withMember("isLooseGood", "\"true\"") << false;
        QTest::newRow("threshold with a fraction") << withMember("lowStockThreshold", "5.7") << false;
        QTest::newRow("threshold as text") << withMember("lowStockThreshold", "\"3\"") << false;
        // Of the time spellings in this table, the reader takes only the one with a T, three
        // digits of milliseconds and a final Z. This row and the next two each break one of those
        // points.
        QTest::newRow("time without milliseconds") << withMember("createdAt", "\"2024-05-01T10:00:00Z\"") << false;
        QTest::newRow("time with an offset") << withMember("createdAt", "\"2024-05-01T10:00:00.000+02:00\"") << false;
        QTest::newRow("time with a blank") << withMember("updatedAt", "\"2024-05-01 10:00:00.000Z\"") << false;
        // 2024 is a leap year, but its February still ends on the 29th, so checking the day
        // against 31 would not be enough.
        QTest::newRow("a day that does not exist") << withMember("createdAt", "\"2024-02-30T10:00:00.000Z\"") << false;
        QTest::newRow("hour 24") << withMember("createdAt", "\"2024-02-01T24:00:00.000Z\"") << false;
        QTest::newRow("year 0") << withMember("createdAt", "\"0000-01-01T00:00:00.000Z\"") << false;
        QTest::newRow("promo start as a number") << withMember("promoStartsAt", "1714557600000") << false;
        QTest::newRow("name as a number") << withMember("name", "5") << false;
        QTest::newRow("no id") << withMember("id", QByteArray()) << false;
        QTest::newRow("id null") << withMember("id", "null") << false;
        QTest::newRow("barcode as a number") << withMember("barcode", "5012345678900") << false;
        // Cutting off the closing brace makes room for a second "name" member. Which of the two
        // counts is left to the general reader.
        QTest::newRow("a repeated key") << withMember("name", "\"First\"").chopped(1) + ",\"name\":\"Second\"}"
                                        << false;
        QTest::newRow("an escaped key") << withMember("name", QByteArray()).chopped(1) + ",\"n\\u0061me\":\"Esc\"}"
                                        << false;
        QTest::newRow("a lone surrogate") << withMember("name", "\"a\\ud800b\"") << false;
        QTest::newRow("a noncharacter") << withMember("name", "\"a\\uffffb\"") << false;
        // The byte C3 opens a two-byte UTF-8 sequence, but 28 is not a continuation byte.
        QTest::newRow("bytes that are not UTF-8") << withMember("name", "\"a\xc3\x28\"") << false;
        // This tab is a real byte in the text. JSON requires control characters in strings to be
        // escaped, as in the row with \t above.
        QTest::newRow("a raw control character") << withMember("name", "\"a\tb\"") << false;
        QTest::newRow("a trailing comma") << plain(sample()).chopped(1) + ",}" << false;
        QTest::newRow("not an object") << QByteArray("[1]") << false;
    }

    void readsAsTheGeneralReader()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, readHere);
        const std::optional<Product> general = generalRead(text);
        StoredProductReader reader;
        const std::optional<Product> here = reader.read(text);
        QCOMPARE(here.has_value(), readHere);
        if (here) {
            // The reader may decline a text the general reader takes, but it must not accept one
            // the general reader refuses.
            QVERIFY(general);
            QCOMPARE(*here, *general);
        }
        // Through the whole list decode, whichever reader takes it.
        const DecodedProducts decoded = decodeProductList("[" + text + "]");
        if (decoded.undecodable) { // only for text that is not strict JSON
            // One element that is not JSON makes the whole list undecodable. The strict parser has
            // to agree, and there are then no products or skipped elements to compare.
            QVERIFY(!StoredJson::parse("[" + text + "]"));
            return;
        }
        QCOMPARE(decoded.products.size(), general ? 1 : 0);
        if (general)
            QCOMPARE(decoded.products.first(), *general);
        // Valid JSON that is not a usable product does not fail the list; it is left out and
        // counted as skipped.
        QCOMPARE(decoded.skipped, general ? 0 : 1);
    }

    void repeatedTextsAreShared()
    {
        const QByteArray list = "[" + plain(sample()) + "," + withMember("id", "\"p-2\"") + "]";
        const DecodedProducts decoded = decodeProductList(list);
        QCOMPARE(decoded.products.size(), 2);
        const Product &a = decoded.products.at(0);
        const Product &b = decoded.products.at(1);
        // Equal addresses show that both products share one string buffer through QString's
        // implicit sharing, which comparing the text could not show. constData() is used because
        // it does not detach the string.
        QVERIFY(a.unit.constData() == b.unit.constData());
        QVERIFY(a.storeId.constData() == b.storeId.constData());
        QVERIFY(a.category->constData() == b.category->constData());
        // The two ids are different texts, so they must not end up in one buffer.
        QVERIFY(a.id.constData() != b.id.constData());
    }

    void splitsOnlyJsonLists_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The split checks the structure and the decode checks the values, so a row can have a
        // count and still fail to decode.
        QTest::addColumn<int>("elements"); // -1: not a list
        QTest::addColumn<bool>("decodes");

        QTest::newRow("empty") << QByteArray(" [ ] ") << 0 << true;
        // The six elements are an object, a nested list, a string, a number, true and null. None
        // of them is a product, yet the list decodes, because being JSON is enough for that.
        QTest::newRow("mixed, brackets and commas inside strings")
            << QByteArray("[{\"a\":\"],{\\\"\"}, [1,[2]] ,\"x,]\",-1.5e3,true,null]") << 6 << true;
        QTest::newRow("nothing") << QByteArray("") << -1 << false;
        QTest::newRow("an object") << QByteArray("{\"a\":1}") << -1 << false;
        QTest::newRow("not closed") << QByteArray("[{\"a\":1}") << -1 << false;
        QTest::newRow("a string not closed") << QByteArray("[\"abc]") << -1 << false;
        QTest::newRow("an escape at the end") << QByteArray("[\"abc\\") << -1 << false;
        QTest::newRow("two elements without a comma") << QByteArray("[{} {}]") << -1 << false;
        QTest::newRow("a trailing comma: an empty element") << QByteArray("[1,]") << 2 << false;
        QTest::newRow("a bad value inside an element") << QByteArray("[{\"a\":tru}]") << 1 << false;
        QTest::newRow("text after the list") << QByteArray("[1] x") << -1 << false;
        // The 301 brackets are balanced, so only the depth can be the reason for refusing this
        // text.
        QTest::newRow("nested too deep") << "[" + QByteArray(300, '[') + QByteArray(300, ']') + "]" << -1 << false;
    }

    void splitsOnlyJsonLists()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, elements);
        QFETCH(bool, decodes);
        const std::optional<QList<StoredElement>> split = splitStoredArray(text);
        // The -1 keeps a refused text apart from an empty list, which gives 0.
        QCOMPARE(split ? int(split->size()) : -1, elements);
        // Whatever the split lets through, the decode refuses what is not JSON.
        QCOMPARE(decodeProductList(text).undecodable, !decodes);
    }

    void theStoredBytesAreReadAsWritten()
    {
        // Declared before the database, so that it is destroyed after it.
        TempDataDir dir;
        AppDatabase db(dir.file(AppDatabase::kFileName));
        Product p = sample();
        p.name = QStringLiteral("Éclair 🍵");
        awaitTask(db.saveProductCache(QStringLiteral("st-1"), QList<Product>{p},
                                      ProductCursor{QStringLiteral("p-1"), QStringLiteral("u1")}));
        const std::optional<QByteArray> bytes = awaitTask(db.loadProductCachePayload(QStringLiteral("st-1")));
        // A failed QVERIFY leaves the test function, so the dereferences below are not reached
        // without a value.
        QVERIFY(bytes);
        QCOMPARE(*bytes, awaitTask(db.loadProductCache(QStringLiteral("st-1")))->payloadJson.toUtf8());
        QCOMPARE(decodeProductList(*bytes).products, QList<Product>{p});
        QCOMPARE(awaitTask(db.loadProductCursor(QStringLiteral("st-1"))),
                 std::optional<ProductCursor>(ProductCursor{QStringLiteral("p-1"), QStringLiteral("u1")}));

        // A store that was not saved has neither payload nor cursor.
        QVERIFY(!awaitTask(db.loadProductCachePayload(QStringLiteral("st-2"))));
        QVERIFY(!awaitTask(db.loadProductCursor(QStringLiteral("st-2"))));
        // Saving an empty list is not the same as saving nothing: the payload is then present as
        // "[]". Without a cursor in the call, loading one gives nothing.
        awaitTask(db.saveProductCache(QStringLiteral("st-3"), QList<Product>{}, std::nullopt));
        QCOMPARE(awaitTask(db.loadProductCachePayload(QStringLiteral("st-3"))), std::optional<QByteArray>("[]"));
        QVERIFY(!awaitTask(db.loadProductCursor(QStringLiteral("st-3"))));
    }
};

QTEST_GUILESS_MAIN(TestStoredProductReader)
#include "test_stored_product_reader.moc"
