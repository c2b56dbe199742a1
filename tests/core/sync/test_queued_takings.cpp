// The home dashboard's sums of the waiting sales: which rows count, what a credit sale owes,
// and what a payload that cannot be read does.
#include "fixtures.h"

#include "core/sync/queued_takings.h"

#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Six in the morning rather than midnight: a sale one second earlier has the same date and must
// still be left out, so comparing dates alone would fail.
const QDateTime kDayStart(QDate(2026, 1, 15), QTime(6, 0), Qt::UTC);

// One table entry, filled in member order. The offset counts from kDayStart and may be negative
// for a sale before it.
struct Sale {
    qint64 secondsAfterStart = 0;
    double total = 0;
    QString payload;
};

QList<OutboxData> rowsOf(const QList<Sale> &sales)
{
    QList<OutboxData> rows;
    qint64 id = 1;
    for (const Sale &sale : sales) {
        OutboxData row;
        // Ids follow the list order from 1, and the expected report text "row=1" depends on that.
        row.id = id++;
        row.kind = QStringLiteral("sale");
        row.status = QStringLiteral("pending");
        row.createdAt = DateTime(kDayStart.addSecs(sale.secondsAfterStart));
        row.totalAmount = sale.total;
        row.payloadJson = sale.payload;
        rows.append(row);
    }
    return rows;
}

const QString kCash = QStringLiteral(R"({"paymentMethod":"CASH","items":[]})");

QString credit(const QString &customer, const QString &details)
{
    // Both values go in as raw JSON, so the caller brings the quotes: "cu-1" with them is a text,
    // a bare 7 a number. The two-argument arg() fills both places in one pass, so a percent sign
    // in the first value is not taken for a place.
    return QStringLiteral(R"({"paymentMethod":"CREDIT","customerId":%1,"paymentDetails":%2})").arg(customer, details);
}

} // namespace

// Lets the test table carry lists of sales. The macro specialises a Qt template and must stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Sale>)

class TestQueuedTakings : public QObject {
    Q_OBJECT

private slots:
    void sums_data()
    {
        QTest::addColumn<QList<Sale>>("sales");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("credit");
        QTest::addColumn<int>("reported");

        const QString customer = QStringLiteral("\"cu-1\"");
        QTest::newRow("no rows") << QList<Sale>{} << 0 << 0.0 << 0.0 << 0;
        // The sale at -1 is dropped and the one at 0 kept: 25.5 + 10 = 35.5 from two rows.
        QTest::newRow("one of three before the start")
            << QList<Sale>{{-1, 40, kCash}, {0, 25.5, kCash}, {3600, 10, kCash}} << 2 << 35.5 << 0.0 << 0;
        // The total stays at the full 500; only the credit is reduced, 500 - 200 = 300.
        QTest::newRow("credit less the cash received")
            << QList<Sale>{{10, 500, credit(customer, QStringLiteral(R"({"cashReceived":200})"))}} << 1 << 500.0
            << 300.0 << 0;
        // 500 - 600 would be -100; the credit stops at 0, so an overpaid sale cannot lower what
        // other sales owe.
        QTest::newRow("cash received above the total")
            << QList<Sale>{{10, 500, credit(customer, QStringLiteral(R"({"cashReceived":600})"))}} << 1 << 500.0 << 0.0
            << 0;
        QTest::newRow("no payment details: all on credit")
            << QList<Sale>{{10, 500, QStringLiteral(R"({"paymentMethod":"CREDIT","customerId":"cu-1"})")}} << 1 << 500.0
            << 500.0 << 0;
        // The text "200" is not converted, so nothing is taken off and the whole 500 is owed.
        QTest::newRow("cash received as text counts 0")
            << QList<Sale>{{10, 500, credit(customer, QStringLiteral(R"({"cashReceived":"200"})"))}} << 1 << 500.0
            << 500.0 << 0;
        QTest::newRow("payment details not an object")
            << QList<Sale>{{10, 500, credit(customer, QStringLiteral("[200]"))}} << 1 << 500.0 << 500.0 << 0;
        // Credit needs a customer who owes it: a missing, empty or non-text id adds 500 to the
        // total and 0 to the credit.
        QTest::newRow("without a customer")
            << QList<Sale>{{10, 500, QStringLiteral(R"({"paymentMethod":"CREDIT","paymentDetails":{}})")}} << 1 << 500.0
            << 0.0 << 0;
        QTest::newRow("empty customer") << QList<Sale>{{10, 500, credit(QStringLiteral("\"\""), QStringLiteral("{}"))}}
                                        << 1 << 500.0 << 0.0 << 0;
        QTest::newRow("customer id not a text")
            << QList<Sale>{{10, 500, credit(QStringLiteral("7"), QStringLiteral("{}"))}} << 1 << 500.0 << 0.0 << 0;
        QTest::newRow("method in lower case is not credit")
            << QList<Sale>{{10, 500, QStringLiteral(R"({"paymentMethod":"credit","customerId":"cu-1"})")}} << 1 << 500.0
            << 0.0 << 0;
        // 100 - 40 = 60, the cash sale adds nothing and 70 - 0 = 70, so 130 is owed out of 250.
        QTest::newRow("credit summed over rows")
            << QList<Sale>{{0, 100, credit(customer, QStringLiteral(R"({"cashReceived":40})"))},
                           {5, 80, kCash},
                           {9, 70, credit(customer, QStringLiteral(R"({"cashReceived":0})"))}}
            << 3 << 250.0 << 130.0 << 0;
        // The row still counts and adds its total; only its credit is lost, and said so.
        QTest::newRow("undecodable payload")
            << QList<Sale>{{0, 90, QStringLiteral("{\"paymentMethod\":\"CRED")}, {1, 10, kCash}} << 2 << 100.0 << 0.0
            << 1;
        // This is valid JSON, but an array has no payment method to read, so it is reported like
        // broken text.
        QTest::newRow("payload not an object")
            << QList<Sale>{{0, 90, QStringLiteral(R"(["CREDIT"])")}} << 1 << 90.0 << 0.0 << 1;
    }

    void sums()
    {
        QFETCH(QList<Sale>, sales);
        QFETCH(int, count);
        QFETCH(double, total);
        QFETCH(double, credit);
        QFETCH(int, reported);
        ReportedErrors errors;
        const QueuedTakings takings = queuedTakingsFrom(rowsOf(sales), DateTime(kDayStart));
        QCOMPARE(takings.count, count);
        QCOMPARE(takings.total, total);
        QCOMPARE(takings.credit, credit);
        // In both reporting cases the bad payload comes first, so the loop below can expect the
        // same row id.
        QCOMPARE(errors.count(), reported);
        // The report names the row, never its content.
        for (const QString &context : errors.contexts)
            QCOMPARE(context, QStringLiteral("queuedTakingsFrom row=1"));
    }

    // "At or after": a row created in the very microsecond of the start counts, one a
    // microsecond earlier does not.
    void theStartIsInclusive()
    {
        QList<OutboxData> rows = rowsOf({{0, 5, kCash}, {0, 7, kCash}});
        rows[0].createdAt = DateTime(kDayStart, 1);
        // One millisecond back plus 999 microseconds is 1 microsecond before kDayStart, while the
        // start used here is 1 after it.
        rows[1].createdAt = DateTime(kDayStart.addMSecs(-1), 999);
        const QueuedTakings takings = queuedTakingsFrom(rows, DateTime(kDayStart, 1));
        // The two amounts differ, so the total of 5 also tells which row was counted.
        QCOMPARE(takings, (QueuedTakings{1, 5.0, 0.0}));
    }
};

QTEST_GUILESS_MAIN(TestQueuedTakings)
#include "test_queued_takings.moc"
