/*
 * Feeds small JSON texts to the activity records and checks what they read: the values and
 * defaults they settle on, and the exact message when they refuse. The tests turn text into an
 * object with jsonObject and pass it to a record's fromJson; the refusals go through failureOf,
 * which turns the exception into its message. Most cases are table rows, so a new case is usually
 * a new row. Text that does not parse becomes an empty object, so a slip in a row's JSON shows up
 * as a missing key and not as a parse error.
 */
#include "domain/activity.h"
#include "domain/paginated.h"

#include "record_testing.h"

#include <QTest>

using namespace tillora;
using namespace tillora::testing;

// The tests share no state: each builds its records afresh from its own JSON.
class TestActivityRecords : public QObject {
    Q_OBJECT

private slots:
    // The percent is rounded to a whole number, halves away from zero: 12.5 gives 13 and -12.5
    // gives -13, where adding a half and rounding down would give -12.
    void saleEventPercent_data()
    {
        QTest::addColumn<QByteArray>("percent"); // JSON value; empty = key absent
        // The rows use LL literals because QTest wants the value's type to match the column's, and
        // qint64 is a long long.
        QTest::addColumn<qint64>("expected");
        QTest::newRow("half up") << QByteArray("12.5") << 13LL;
        QTest::newRow("half away below zero") << QByteArray("-12.5") << -13LL;
        QTest::newRow("below half") << QByteArray("12.4") << 12LL;
        // The quotes inside the raw string belong to the JSON, so the value is text. Numeric text
        // is read as a number and then rounded, 7.5 to 8.
        QTest::newRow("text") << QByteArray(R"("7.5")") << 8LL;
        QTest::newRow("integer") << QByteArray("20") << 20LL;
        QTest::newRow("missing") << QByteArray() << 0LL;
    }

    void saleEventPercent()
    {
        QFETCH(QByteArray, percent);
        // The value is pasted into the JSON as it stands, so a row has to hold valid JSON. An
        // empty one leaves the key out, which reads as 0.
        const QJsonObject json = percent.isEmpty() ? jsonObject(R"({"id":"e1"})")
                                                   : jsonObject(R"({"id":"e1","discountPercent":)" + percent + "}");
        QTEST(SaleEvent::fromJson(json).discountPercent, "expected");
    }

    // The type word is kept as it was sent, and the flag compares it with exact case: "void" stays
    // "void" and is not a void. With no type, an event is "DISCOUNT" and a transaction "CREDIT".
    void typeWords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("flagged"); // isVoid for events, isPayment for transactions
        QTest::newRow("event default") << QByteArray(R"({"id":"e"})") << "DISCOUNT" << false;
        QTest::newRow("event void") << QByteArray(R"({"id":"e","type":"VOID"})") << "VOID" << true;
        QTest::newRow("event void lower") << QByteArray(R"({"id":"e","type":"void"})") << "void" << false;
        QTest::newRow("tx default") << QByteArray(R"({"id":"t"})") << "CREDIT" << false;
        QTest::newRow("tx payment") << QByteArray(R"({"id":"t","type":"PAYMENT"})") << "PAYMENT" << true;
        QTest::newRow("tx payment mixed") << QByteArray(R"({"id":"t","type":"Payment"})") << "Payment" << false;
    }

    void typeWords()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, type);
        QFETCH(bool, flagged);
        // The first letter of the row's name picks the record: 'e' reads a sale event, anything
        // else a customer transaction. A new row has to be named accordingly.
        if (QTest::currentDataTag()[0] == 'e') {
            const SaleEvent e = SaleEvent::fromJson(jsonObject(json));
            QCOMPARE(e.type, type);
            QCOMPARE(e.isVoid(), flagged);
        } else {
            const activity::CustomerTransaction t = activity::CustomerTransaction::fromJson(jsonObject(json));
            QCOMPARE(t.type, type);
            QCOMPARE(t.isPayment(), flagged);
        }
    }

    // feedType decides which one of the three optional records a row fills; the other two stay
    // unset. The record's fields lie in the row itself, beside feedType.
    void feedRowsReadTheWholeRow()
    {
        // The page reader gets the row reader as an argument and applies it to the entries of
        // data. The rows also mix in a quantity sent as text and a customer row without a time or
        // a type.
        const auto page = Paginated<ActivityFeedItem>::fromJson(jsonObject(R"({"data":[
            {"feedType":"sale","id":"s1","receiptNumber":"R-1","total":190,"createdAt":"2024-03-01T10:00:00Z"},
            {"feedType":"adjustment","id":"a1","productName":"Rice","quantity":"-2","reason":"spilt",
             "type":"DAMAGE","createdAt":"2024-03-01T11:00:00Z"},
            {"feedType":"customer","id":"c1","amount":300}],"total":3})"),
                                                                &ActivityFeedItem::fromJson);
        // Ends the test on a wrong size, before the indexing below could run past the list.
        QCOMPARE(page.data.size(), 3);
        const ActivityFeedItem &sale = page.data[0];
        QVERIFY(sale.sale && !sale.adjustment && !sale.customer);
        QCOMPARE(sale.sale->receiptNumber, QStringLiteral("R-1"));
        QCOMPARE(sale.sale->total, 190.0);

        const ActivityFeedItem &moved = page.data[1];
        QVERIFY(!moved.sale && moved.adjustment && !moved.customer);
        // Sent as the text "-2"; the sign survives the conversion.
        QCOMPARE(moved.adjustment->quantity, -2.0);
        QCOMPARE(moved.adjustment->type, QStringLiteral("DAMAGE"));
        QCOMPARE(moved.adjustment->createdAt, QStringLiteral("2024-03-01T11:00:00Z"));

        const ActivityFeedItem &credit = page.data[2];
        QVERIFY(!credit.sale && !credit.adjustment && credit.customer);
        // A missing name reads as empty text. The comparison does not tell a null QString from an
        // empty one.
        QCOMPARE(credit.customer->customerName, QString());
        QCOMPARE(credit.customer->type, QStringLiteral("CREDIT"));
        QCOMPARE(credit.customer->amount, 300.0);
    }

    // With just an id, the user name and the reason stay unset, while the missing time reads as
    // empty text. The default type here is "SALE", unlike the other two records.
    void stockAdjustmentDefaults()
    {
        const StockAdjustment a = StockAdjustment::fromJson(jsonObject(R"({"id":"a"})"));
        QCOMPARE(a.type, QStringLiteral("SALE"));
        QCOMPARE(a.quantity, 0.0);
        QVERIFY(!a.userName && !a.reason);
        QCOMPARE(a.createdAt, QString());
    }

    void insights()
    {
        // An empty object is accepted and equals a default-made record, so missing figures are not
        // an error.
        QCOMPARE(ActivityInsightsData::fromJson({}), ActivityInsightsData{});
        // Two of the figures come as text, one with a fraction and one whole; both are read as
        // numbers.
        const ActivityInsightsData d = ActivityInsightsData::fromJson(
            jsonObject(R"({"totalSalesToday":"1520.5","movementsToday":4,"alertsToday":"2"})"));
        QCOMPARE(d.totalSalesToday, 1520.5);
        QCOMPARE(d.movementsToday, 4);
        QCOMPARE(d.alertsToday, 2);
    }

    // Each row names the record to read, its JSON and the full message expected. The messages use
    // the type words String, int, bool and List for what was found.
    void rejectsBadInput_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("feed missing type")
            << "feed" << QByteArray(R"({"id":"s1"})") << "missing \"feedType\" (want String)";
        QTest::newRow("feed type number")
            << "feed" << QByteArray(R"({"feedType":1})") << "\"feedType\" is int, want String";
        // The feed type is matched with exact case, so "Sale" is as unknown as "refund".
        QTest::newRow("feed capital Sale") << "feed" << QByteArray(R"({"feedType":"Sale","id":"s1"})")
                                           << "activity feed row: unknown feedType \"Sale\"";
        QTest::newRow("feed unknown") << "feed" << QByteArray(R"({"feedType":"refund","id":"r1"})")
                                      << "activity feed row: unknown feedType \"refund\"";
        // A sale row has to carry its time, while the customer row in the feed test is read
        // without one.
        QTest::newRow("feed sale without time")
            << "feed" << QByteArray(R"({"feedType":"sale","id":"s1"})") << "missing \"createdAt\" (want ISO-8601)";
        QTest::newRow("feed adjustment without id")
            << "feed" << QByteArray(R"({"feedType":"adjustment"})") << "missing \"id\" (want String)";
        QTest::newRow("feed customer bad amount")
            << "feed" << QByteArray(R"({"feedType":"customer","id":"c","amount":"x"})")
            << "\"amount\" is String, want number";
        QTest::newRow("event missing id") << "event" << QByteArray("{}") << "missing \"id\" (want String)";
        // Text is accepted where it is a plain number, as "7.5" is above; "10%" is not, and the
        // message then gives the type found.
        QTest::newRow("event percent text") << "event" << QByteArray(R"({"id":"e","discountPercent":"10%"})")
                                            << "\"discountPercent\" is String, want number";
        // 1e300 is a valid double but far beyond a 64-bit integer, whose limit is about 9.2e18, so
        // it is refused instead of converted.
        QTest::newRow("event percent huge") << "event" << QByteArray(R"({"id":"e","discountPercent":1e300})")
                                            << "\"discountPercent\" is out of range, want integer";
        // The time may be missing from an event, but when it is there it has to be text.
        QTest::newRow("event createdAt number")
            << "event" << QByteArray(R"({"id":"e","createdAt":1})") << "\"createdAt\" is int, want String";
        QTest::newRow("tx customerId number")
            << "tx" << QByteArray(R"({"id":"t","customerId":9})") << "\"customerId\" is int, want String";
        QTest::newRow("tx paymentMethod flag")
            << "tx" << QByteArray(R"({"id":"t","paymentMethod":true})") << "\"paymentMethod\" is bool, want String";
        QTest::newRow("adjustment productId number")
            << "adjustment" << QByteArray(R"({"id":"a","productId":3})") << "\"productId\" is int, want String";
        // The question mark in the wanted type marks a field that may be absent, as reason is in
        // the defaults test.
        QTest::newRow("adjustment reason list")
            << "adjustment" << QByteArray(R"({"id":"a","reason":[]})") << "\"reason\" is List, want String?";
        QTest::newRow("insights count text")
            << "insights" << QByteArray(R"({"alertsToday":"some"})") << "\"alertsToday\" is String, want integer";
        // One bad row fails the page.
        QTest::newRow("page with bad row")
            << "page" << QByteArray(R"({"data":[{"feedType":"customer","id":"c"},{"feedType":"x"}]})")
            << "activity feed row: unknown feedType \"x\"";
    }

    // failureOf gives "no failure" when the read succeeds, so a row that is wrongly accepted fails
    // with that text against its message. It catches MalformedResponseException alone; another
    // exception would leave the test.
    void rejectsBadInput()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        const QJsonObject object = jsonObject(json);
        // The word in the row picks the reader. The last branch takes whatever is left, so a
        // misspelt word would be read as a page.
        const QString failure = failureOf([&] {
            if (record == QLatin1String("feed"))
                ActivityFeedItem::fromJson(object);
            else if (record == QLatin1String("event"))
                SaleEvent::fromJson(object);
            else if (record == QLatin1String("tx"))
                activity::CustomerTransaction::fromJson(object);
            else if (record == QLatin1String("adjustment"))
                StockAdjustment::fromJson(object);
            else if (record == QLatin1String("insights"))
                ActivityInsightsData::fromJson(object);
            else
                Paginated<ActivityFeedItem>::fromJson(object, &ActivityFeedItem::fromJson);
        });
        QCOMPARE(failure, message);
    }
};

// The records need no window, so a plain core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestActivityRecords)
#include "test_activity_records.moc"
