/*
 * Checks how a Sale, its lines and its payment details are read from JSON and exposed to QML. One
 * full sale serves as the good input; the tests read it as it is or with a patch laid over it, and
 * compare fields, defaults or the error message. The rules with most cases are the choice between
 * userName and the nested user, and the choice of payment kind from the keys present. describe()
 * turns payment details into a short text so that the kind and its values are compared together.
 */
#include "domain/sale.h"

#include "record_testing.h"

#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// A single-sale answer with its lines.
const QByteArray kSale = R"({"id":"s1","storeId":"st1","userId":"u1","userName":"Mina","receiptNumber":"R-0042",
  "subtotal":"200.00","discount":10,"total":190,"taxTotal":0,"taxMode":"inclusive","paymentMethod":"CASH",
  "paymentDetails":{"cashReceived":500,"change":310},"status":"COMPLETED","offlineSyncId":"5a1c",
  "createdAt":"2024-03-01T10:00:00+06:00","items":[
   {"id":"i1","saleId":"s1","productId":"p1","productName":"Rice 1kg","quantity":"1.5","unitPrice":100,
    "originalUnitPrice":110,"costPrice":80,"total":150,"taxRate":5,"taxAmount":7.14},
   {"id":"i2","productName":"Pen","quantity":1,"unitPrice":50,"total":50}]})";

// The text starts with the kind, so a wrong kind fails even when the amounts agree.
QString describe(const PaymentDetails &d)
{
    // An amount that was not given shows as none, which keeps it apart from a real 0.
    const auto num = [](const std::optional<double> &v) { return v ? QString::number(*v) : QStringLiteral("none"); };
    // There is no default case, so a compiler can warn when a new kind is added and not handled.
    // The return after the switch covers values outside the enum.
    switch (d.kind()) {
    case PaymentDetails::Kind::None: return QStringLiteral("none");
    case PaymentDetails::Kind::Cash: return QStringLiteral("cash %1/%2").arg(num(d.cashReceived()), num(d.change()));
    case PaymentDetails::Kind::Transfer: return QStringLiteral("transfer ") + d.txnId();
    }
    return {};
}

} // namespace

class TestSaleRecords : public QObject {
    Q_OBJECT

private slots:
    void readsSingleSaleWithLines()
    {
        const Sale sale = Sale::fromJson(jsonObject(kSale));
        QCOMPARE(sale.id, QStringLiteral("s1"));
        QCOMPARE(sale.userName, std::optional<QString>(QStringLiteral("Mina")));
        QCOMPARE(sale.subtotal, 200.0);
        QCOMPARE(sale.taxMode, QStringLiteral("inclusive"));
        // The cash amounts are nested in paymentDetails as 500 and 310.
        QCOMPARE(describe(sale.paymentDetails), QStringLiteral("cash 500/310"));
        // The input is 10:00 at +06:00, which is 04:00 UTC.
        QCOMPARE(sale.createdAt.toIsoString(), QStringLiteral("2024-03-01T04:00:00.000Z"));
        QVERIFY(!sale.isVoided());
        // The list is optional, so its presence is checked before it is dereferenced below.
        QVERIFY(sale.items);
        QCOMPARE(sale.items->size(), 2);
        const SaleItem &first = sale.items->at(0);
        QCOMPARE(first.quantity, 1.5);
        QCOMPARE(first.originalUnitPrice, std::optional<double>(110));
        QCOMPARE(first.taxAmount, 7.14);
        const SaleItem &second = sale.items->at(1);
        // The second line omits both keys. The original price has no default and stays unset,
        // while the tax rate becomes 0.
        QVERIFY(!second.originalUnitPrice);
        QCOMPARE(second.taxRate, 0.0);
    }

    void fieldsReachQml()
    {
        const Sale sale = Sale::fromJson(jsonObject(kSale));
        const QVariant details = gadgetProperty(sale, "paymentDetails");
        // The details travel inside a QVariant as a gadget of their own, so QML can go on to read
        // their properties.
        QVERIFY(details.canConvert<PaymentDetails>());
        QCOMPARE(gadgetProperty(details.value<PaymentDetails>(), "cashReceived").toDouble(), 500.0);
        // QML gets the lines as a list of variants, each holding one SaleItem, and not as the
        // typed C++ list.
        const QVariantList items = gadgetProperty(sale, "items").toList();
        QCOMPARE(items.size(), 2);
        QCOMPARE(gadgetProperty(items[0].value<SaleItem>(), "productName").toString(), QStringLiteral("Rice 1kg"));
        // An unset optional must arrive as null, so that QML does not see a price of 0.
        QVERIFY(gadgetProperty(items[1].value<SaleItem>(), "originalUnitPrice").isNull());
        QCOMPARE(gadgetProperty(sale, "isVoided").toBool(), false);
    }

    void readsListRowDefaults()
    {
        // The id and the creation time are enough to read a sale; a day without a time is
        // accepted.
        const Sale sale = Sale::fromJson(jsonObject(R"({"id":"s2","createdAt":"2024-03-01"})"));
        QCOMPARE(sale.status, QStringLiteral("COMPLETED"));
        QCOMPARE(sale.taxMode, QStringLiteral("none"));
        // Unlike the status and the tax mode, the payment method has no named default and stays
        // empty.
        QCOMPARE(sale.paymentMethod, QString());
        QVERIFY(sale.paymentDetails.isNone());
        QVERIFY(!sale.userName);
        QVERIFY(!sale.items); // a list row carries no lines: none, not empty
        // An empty list that was sent stays a list, so callers can tell "no lines" from "lines not
        // loaded".
        const Sale empty = Sale::fromJson(jsonObject(R"({"id":"s3","createdAt":"2024-03-01","items":[]})"));
        QVERIFY(empty.items && empty.items->isEmpty());
    }

    void userNameAndStatus_data()
    {
        QTest::addColumn<QByteArray>("patch");
        // The word none in this column stands for a sale without a user name.
        QTest::addColumn<QString>("userName");
        QTest::addColumn<bool>("voided");
        QTest::newRow("userName wins over user") << QByteArray(R"({"user":{"name":"Other"}})") << "Mina" << false;
        // "user" is not even looked at while "userName" is there.
        QTest::newRow("ill-typed user ignored") << QByteArray(R"({"user":"Other"})") << "Mina" << false;
        // With userName null, the name is taken from the nested user object.
        QTest::newRow("user name fallback")
            << QByteArray(R"({"userName":null,"user":{"name":"Rafi"}})") << "Rafi" << false;
        // A user object without a name is not an error; the sale just has no user name.
        QTest::newRow("user without name") << QByteArray(R"({"userName":null,"user":{}})") << "none" << false;
        QTest::newRow("neither") << QByteArray(R"({"userName":null})") << "none" << false;
        QTest::newRow("voided") << QByteArray(R"({"status":"VOIDED"})") << "Mina" << true;
        // The status is compared exactly, so another spelling does not count as voided.
        QTest::newRow("lower-case voided") << QByteArray(R"({"status":"voided"})") << "Mina" << false;
    }

    void userNameAndStatus()
    {
        QFETCH(QByteArray, patch);
        QFETCH(QString, userName);
        QFETCH(bool, voided);
        const Sale sale = Sale::fromJson(patched(kSale, patch));
        // value_or() folds the unset case into the word used by the table.
        QCOMPARE(sale.userName.value_or(QStringLiteral("none")), userName);
        QCOMPARE(sale.isVoided(), voided);
    }

    // The kind is not sent as a field of its own; it follows from which keys are present and what
    // they hold.
    void paymentDetails_data()
    {
        QTest::addColumn<QByteArray>("details"); // JSON of "paymentDetails"; empty = key absent
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << QByteArray() << "none";
        QTest::newRow("null") << QByteArray("null") << "none";
        QTest::newRow("empty object") << QByteArray("{}") << "none";
        // A numeric id is accepted and kept as text, since it is an identifier and not an amount.
        QTest::newRow("numeric txnId") << QByteArray(R"({"txnId":884211})") << "transfer 884211";
        // A transaction id decides the kind even when cash amounts are present.
        QTest::newRow("txnId over cash") << QByteArray(R"({"txnId":"TX9","cashReceived":500})") << "transfer TX9";
        // An empty id does not count as one, so the cash keys decide.
        QTest::newRow("empty txnId is cash")
            << QByteArray(R"({"txnId":"","cashReceived":500,"change":20})") << "cash 500/20";
        // The presence of the key is enough to make it cash, even though its value is null and
        // both amounts stay unset.
        QTest::newRow("null change key") << QByteArray(R"({"change":null})") << "cash none/none";
        // Amounts may come as text, as elsewhere in these records.
        QTest::newRow("cash as text") << QByteArray(R"({"cashReceived":"200.5"})") << "cash 200.5/none";
        // An object with no known key is treated like an empty one.
        QTest::newRow("unrelated keys") << QByteArray(R"({"note":"x"})") << "none";
    }

    void paymentDetails()
    {
        QFETCH(QByteArray, details);
        QFETCH(QString, expected);
        QJsonObject json = jsonObject(R"({"id":"s1","createdAt":"2024-03-01"})");
        // QJsonDocument takes an object or an array at the top level, so a bare null would not
        // parse. Wrapping the text in an array and taking element 0 works for every row. With
        // empty text the key is left out altogether.
        if (!details.isEmpty())
            json.insert(QStringLiteral("paymentDetails"), QJsonDocument::fromJson("[" + details + "]").array().at(0));
        QCOMPARE(describe(Sale::fromJson(json).paymentDetails), expected);
    }

    void rejectsBadInput_data()
    {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("message");
        // A null in a required field gives the same message as a missing key.
        QTest::newRow("missing id") << QByteArray(R"({"id":null})") << "missing \"id\" (want String)";
        QTest::newRow("missing createdAt")
            << QByteArray(R"({"createdAt":null})") << "missing \"createdAt\" (want ISO-8601)";
        QTest::newRow("createdAt odd") << QByteArray(R"({"createdAt":"today"})")
                                       << "\"createdAt\" is String, want ISO-8601";
        QTest::newRow("storeId number") << QByteArray(R"({"storeId":1})") << "\"storeId\" is int, want String";
        QTest::newRow("taxTotal text") << QByteArray(R"({"taxTotal":"none"})") << "\"taxTotal\" is String, want number";
        QTest::newRow("offlineSyncId number")
            << QByteArray(R"({"offlineSyncId":7})") << "\"offlineSyncId\" is int, want String?";
        // The same wrong type is ignored while userName is set. Here userName is null, so "user"
        // is needed and its type matters.
        QTest::newRow("user text when needed")
            << QByteArray(R"({"userName":null,"user":"Rafi"})") << "\"user\" is String, want object";
        // The message names the inner key only, without the object it sits in.
        QTest::newRow("user name number")
            << QByteArray(R"({"userName":null,"user":{"name":3}})") << "\"name\" is int, want String?";
        QTest::newRow("details array") << QByteArray(R"({"paymentDetails":[]})")
                                       << "\"paymentDetails\" is List, want object";
        // The id may be text or a number, but nothing else is turned into text.
        QTest::newRow("details txnId list")
            << QByteArray(R"({"paymentDetails":{"txnId":[]}})") << "\"txnId\" is List, want String or number";
        QTest::newRow("details change text")
            << QByteArray(R"({"paymentDetails":{"change":"x"}})") << "\"change\" is String, want number";
        QTest::newRow("items object") << QByteArray(R"({"items":{}})") << "\"items\" is Map, want array of objects";
        // An error in a line fails the whole sale. The message is the same as for a sale without
        // an id and does not say which line it was.
        QTest::newRow("line without id") << QByteArray(R"({"items":[{"productName":"Pen"}]})")
                                         << "missing \"id\" (want String)";
        // The key may be left out, as in the second line of the good sale, but when present it has
        // to be text.
        QTest::newRow("line saleId number")
            << QByteArray(R"({"items":[{"id":"i","saleId":4}]})") << "\"saleId\" is int, want String";
        QTest::newRow("line productId number")
            << QByteArray(R"({"items":[{"id":"i","productId":4}]})") << "\"productId\" is int, want String";
        QTest::newRow("line costPrice flag")
            << QByteArray(R"({"items":[{"id":"i","costPrice":true}]})") << "\"costPrice\" is bool, want number";
        // The first line is good, so this fails only if lines after the first are read and checked
        // too.
        QTest::newRow("second line bad") << QByteArray(R"({"items":[{"id":"i"},{"id":"j","quantity":"two"}]})")
                                         << "\"quantity\" is String, want number";
    }

    void rejectsBadInput()
    {
        QFETCH(QByteArray, patch);
        QFETCH(QString, message);
        // The unpatched sale must read cleanly first, so that the failure below can be put down to
        // the patch.
        QCOMPARE(failureOf([] { Sale::fromJson(jsonObject(kSale)); }), QStringLiteral("no failure"));
        QCOMPARE(failureOf([&] { Sale::fromJson(patched(kSale, patch)); }), message);
    }
};

QTEST_GUILESS_MAIN(TestSaleRecords)
#include "test_sale_records.moc"
