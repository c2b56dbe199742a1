/*
 * Checks how customers, customer statistics and ledger entries are read, and how a customer is
 * written back. The three treat input differently: a customer must have its ids, name and times,
 * statistics may be empty, and a ledger entry needs just an id. Times differ too, since a
 * customer's are parsed and written in one UTC form while an entry's stays the text it was. The
 * error table covers the three kinds through one helper that picks the reader by name.
 */
#include "domain/customer.h"

#include "record_testing.h"

#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// The two times differ in form: one has a space and no zone, the other half a second and an
// offset. Together with the text amount they show what the reader accepts.
const QByteArray kCustomer = R"({"id":"c1","storeId":"s1","name":"Nadia Rahman","phone":"01711000000",
  "address":null,"totalDue":"1250.50","createdAt":"2024-01-01 09:00:00","updatedAt":"2024-03-01T10:00:00.5+06:00"})";

// Both times come out in UTC with three decimals. 10:00:00.5+06:00 becomes 04:00:00.500Z, and the
// zone-less 09:00:00 is expected as 09:00:00.000Z.
const QByteArray kCustomerWritten =
    R"({"id":"c1","storeId":"s1","name":"Nadia Rahman","phone":"01711000000","address":null,"totalDue":1250.5,)"
    R"("createdAt":"2024-01-01T09:00:00.000Z","updatedAt":"2024-03-01T04:00:00.500Z"})";

const QByteArray kEntry = R"({"id":"t1","saleId":"s9","type":"PAYMENT","amount":"300","paymentMethod":"BKASH",
  "notes":"part payment","createdAt":"2024-03-01T10:00:00Z","user":{"name":"Mina"}})";

// The records read here are dropped, because the callers want only the failure. A name other than
// "customer" or "stats" is read as a ledger entry.
void readRecord(const QString &record, const QJsonObject &json)
{
    if (record == QLatin1String("customer"))
        Customer::fromJson(json);
    else if (record == QLatin1String("stats"))
        CustomerStats::fromJson(json);
    else
        customer::CustomerTransaction::fromJson(json);
}

} // namespace

class TestCustomerRecords : public QObject {
    Q_OBJECT

private slots:
    void customerRoundTrips()
    {
        const Customer c = Customer::fromJson(jsonObject(kCustomer));
        QCOMPARE(c.totalDue, 1250.5);
        QVERIFY(!c.address);
        QCOMPARE(c.toJson().toJson(), kCustomerWritten);
        QCOMPARE(Customer::fromJson(jsonObject(c.toJson().toJson())), c);

        // The smallest customer used here: phone and totalDue are absent and the times are bare
        // dates. It must still survive being written and read again.
        const Customer bare = Customer::fromJson(
            jsonObject(R"({"id":"c2","storeId":"s1","name":"X","createdAt":"2024-01-01","updatedAt":"2024-01-01"})"));
        QCOMPARE(bare.totalDue, 0.0);
        QVERIFY(!bare.phone);
        QCOMPARE(Customer::fromJson(jsonObject(bare.toJson().toJson())), bare);
    }

    void statsDefaultToZero()
    {
        // An empty object is valid for statistics and equals a default-built value, so a reply
        // without figures shows as zeros.
        QCOMPARE(CustomerStats::fromJson({}), CustomerStats{});
        // Counts accept digits in text ("12") and a double with no fraction (3.0).
        const CustomerStats s =
            CustomerStats::fromJson(jsonObject(R"({"totalCustomers":"12","customersWithDue":3.0,"totalDue":99.5})"));
        QCOMPARE(s.totalCustomers, 12);
        QCOMPARE(s.customersWithDue, 3);
        QCOMPARE(s.totalDue, 99.5);
    }

    // An entry with just an id becomes a CREDIT of 0 paid by CASH, with an empty time. The word
    // "none" in the last column stands for "no user name".
    void ledgerEntries_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("userName");
        QTest::newRow("full") << kEntry << "PAYMENT" << 300.0 << "BKASH"
                              << "2024-03-01T10:00:00Z"
                              << "Mina";
        QTest::newRow("only id") << QByteArray(R"({"id":"t2"})") << "CREDIT" << 0.0 << "CASH"
                                 << ""
                                 << "none";
        // A user object without a name gives the same result as no user at all.
        QTest::newRow("user without name") << QByteArray(R"({"id":"t3","user":{}})") << "CREDIT" << 0.0 << "CASH"
                                           << ""
                                           << "none";
        // The time is kept as written, odd or not; the screen formats it.
        QTest::newRow("odd time kept") << QByteArray(R"({"id":"t4","createdAt":"last week"})") << "CREDIT" << 0.0
                                       << "CASH"
                                       << "last week"
                                       << "none";
    }

    void ledgerEntries()
    {
        QFETCH(QByteArray, json);
        const customer::CustomerTransaction t = customer::CustomerTransaction::fromJson(jsonObject(json));
        QTEST(t.type, "type");
        QTEST(t.amount, "amount");
        QTEST(t.paymentMethod, "method");
        QTEST(t.createdAt, "createdAt");
        // Turns the optional into text so that one QString column can cover both present and
        // absent names.
        QTEST(t.userName.value_or(QStringLiteral("none")), "userName");
        // isCredit must follow the type: false for the PAYMENT row, true for the rows that fall
        // back to CREDIT.
        QCOMPARE(t.isCredit(), t.type == QLatin1String("CREDIT"));
    }

    void rejectsBadInput_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // Takes a fresh copy of the full customer each time round and removes one key, so the
        // removed key is the only fault.
        for (const char *key : {"id", "storeId", "name", "createdAt", "updatedAt"}) {
            QJsonObject json = jsonObject(kCustomer);
            json.remove(QLatin1String(key));
            // addRow formats the row name from the key, which gives each of the five rows its own
            // name in the test output.
            QTest::addRow("customer missing %s", key)
                << "customer" << QJsonDocument(json).toJson() << QStringLiteral("missing \"%1\"").arg(key);
        }
        // The times are missing here as well, yet the phone is what gets reported. This fixes that
        // the phone is read before them, and the next row does the same for totalDue.
        QTest::newRow("customer phone number")
            << "customer" << QByteArray(R"({"id":"c","storeId":"s","name":"n","phone":1711})")
            << "\"phone\" is int, want String?";
        QTest::newRow("customer due text")
            << "customer" << QByteArray(R"({"id":"c","storeId":"s","name":"n","totalDue":"lots"})")
            << "\"totalDue\" is String, want number";
        // A customer's time must parse, so "01/02/2024" is refused, whereas a ledger entry keeps
        // even "last week".
        QTest::newRow("customer created odd")
            << "customer" << QByteArray(R"({"id":"c","storeId":"s","name":"n","createdAt":"01/02/2024"})")
            << "\"createdAt\" is String, want ISO-8601";
        QTest::newRow("stats count flag")
            << "stats" << QByteArray(R"({"totalCustomers":true})") << "\"totalCustomers\" is bool, want integer";
        QTest::newRow("stats due list") << "stats" << QByteArray(R"({"totalDue":[]})")
                                        << "\"totalDue\" is List, want number";
        QTest::newRow("entry missing id") << "entry" << QByteArray(R"({"type":"CREDIT"})") << "missing \"id\"";
        QTest::newRow("entry saleId number")
            << "entry" << QByteArray(R"({"id":"t","saleId":9})") << "\"saleId\" is int, want String?";
        QTest::newRow("entry notes number")
            << "entry" << QByteArray(R"({"id":"t","notes":12})") << "\"notes\" is int, want String?";
        QTest::newRow("entry created number")
            << "entry" << QByteArray(R"({"id":"t","createdAt":1709280000})") << "\"createdAt\" is int, want String";
        QTest::newRow("entry user text") << "entry" << QByteArray(R"({"id":"t","user":"Mina"})")
                                         << "\"user\" is String, want object";
        // An error inside the nested user names only the inner key, "name", with no path to it.
        QTest::newRow("entry user name number")
            << "entry" << QByteArray(R"({"id":"t","user":{"name":5}})") << "\"name\" is int, want String?";
    }

    void rejectsBadInput()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        const QString failure = failureOf([&] { readRecord(record, jsonObject(json)); });
        // Only the start is compared, because the "missing" rows leave out the wanted type that
        // follows in the message. QVERIFY2 prints the real message when the check fails.
        QVERIFY2(failure.startsWith(message), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(TestCustomerRecords)
#include "test_customer_records.moc"
