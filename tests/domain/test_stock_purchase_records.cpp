/*
 * Checks the records around stock purchases: suppliers, purchases with their lines and payments, a
 * summary and duplicate invoices. Shared JSON fixtures describe one consistent purchase, which the
 * tests read whole, in part or with single keys spoilt. The money figures are tested apart from
 * parsing, on details built directly from amounts. The last pair of slots sends bad input through
 * the fromJson of the named record and compares the exact message. Changing an amount in a fixture
 * therefore changes expected figures further down.
 */
#include "domain/stock_purchase.h"
#include "domain/supplier.h"

#include "record_testing.h"

#include <QJsonArray>
#include <QTest>

#include <cmath>

using namespace tillora;
using namespace tillora::testing;

namespace {

// The total is text and the paid amount a number, since both forms must be read. Payment method
// and status are left out on purpose of the defaults checked below: CASH and UNPAID.
const QByteArray kPurchase = R"({"id":"sp1","storeId":"s1","userId":"u1","userName":"Mina","vendorName":null,
  "supplierId":"sup1","invoiceNumber":"INV-7","purchaseDate":"2024-03-01","totalAmount":"1000","paidAmount":500,
  "notes":null,"createdAt":"2024-03-01T10:00:00Z","updatedAt":"2024-03-02T10:00:00Z"})";

// The amounts fit the purchase: 200 of the 500 paid went to this line, which leaves 100 of its 300
// due.
const QByteArray kItem = R"({"id":"i1","purchaseId":"sp1","productId":"p1","productName":"Rice","quantity":"10",
  "unitCost":30,"total":300,"paidAmount":200})";

// The single allocation puts the full 200 on line i1, matching that line's paidAmount.
const QByteArray kPayment = R"({"id":"pay1","purchaseId":"sp1","userName":null,"amount":200,"paymentMethod":"BANK",
  "notes":"first","paidAt":"2024-03-03","createdAt":"2024-03-03T12:00:00Z","allocations":[
   {"id":"a1","paymentId":"pay1","purchaseItemId":"i1","productName":"Rice","amount":"200"}]})";

// Both arguments must be JSON arrays. Other text gives an empty list without any complaint, so a
// typo here appears only as missing lines or payments.
QJsonObject detailWith(const QByteArray &items, const QByteArray &payments)
{
    QJsonObject json = jsonObject(kPurchase);
    json.insert(QStringLiteral("items"), QJsonDocument::fromJson(items).array());
    json.insert(QStringLiteral("payments"), QJsonDocument::fromJson(payments).array());
    return json;
}

// A purchase with the given total and paid amounts, and lines of {total, paidAmount}.
StockPurchaseDetail detailOf(double total, double paid, const QList<QPair<double, double>> &lines)
{
    // Built without JSON, so the amounts reach the figures exactly as given. Fields not set here
    // keep their defaults, and the payments stay empty.
    StockPurchaseDetail d;
    d.totalAmount = total;
    d.paidAmount = paid;
    for (const auto &[lineTotal, linePaid] : lines) {
        StockPurchaseItem item;
        item.total = lineTotal;
        item.paidAmount = linePaid;
        d.items.append(item);
    }
    return d;
}

} // namespace

class TestStockPurchaseRecords : public QObject {
    Q_OBJECT

private slots:
    void supplierRecordsRead()
    {
        // The count arrives as text and is read as 4. A null phone and missing notes must both end
        // as empty optionals.
        const Supplier s = Supplier::fromJson(jsonObject(R"({"id":"sup1","name":"Karim Traders","phone":null,
            "purchaseCount":"4","totalPurchased":4000,"totalPaid":3500.5,"outstanding":499.5})"));
        QCOMPARE(s.purchaseCount, 4);
        QCOMPARE(s.outstanding, 499.5);
        QVERIFY(!s.phone && !s.notes && !s.lastPurchaseAt);

        // Cost and count are left out and default to zero, while lastPurchasedAt is required.
        const SupplierProduct p = SupplierProduct::fromJson(
            jsonObject(R"({"productId":"p1","productName":"Rice","lastPurchasedAt":"2024-03-01"})"));
        QCOMPARE(p.lastUnitCost, 0.0);
        QCOMPARE(p.timesBought, 0);
        QCOMPARE(p.lastPurchasedAt, QStringLiteral("2024-03-01"));

        const DuplicateInvoice d =
            DuplicateInvoice::fromJson(jsonObject(R"({"id":"sp0","purchaseDate":"2024-02-01","totalAmount":"750"})"));
        QVERIFY(!d.invoiceNumber);
        QCOMPARE(d.totalAmount, 750.0);
    }

    void detailReadsLinesAndPayments()
    {
        // The fixtures are joined as text, and the brackets turn each one into a list with one
        // element.
        const StockPurchaseDetail d =
            StockPurchaseDetail::fromJson(detailWith("[" + kItem + "]", "[" + kPayment + "]"));
        QCOMPARE(d.id, QStringLiteral("sp1"));
        QCOMPARE(d.totalAmount, 1000.0);
        QCOMPARE(d.paymentMethod, QStringLiteral("CASH"));
        QCOMPARE(d.paymentStatus, QStringLiteral("UNPAID"));
        QCOMPARE(d.items.size(), 1);
        QCOMPARE(d.items[0].quantity, 10.0);
        // 300 total less 200 paid on the line.
        QCOMPARE(d.items[0].due(), 100.0);
        QCOMPARE(d.payments.size(), 1);
        QCOMPARE(d.payments[0].paidAt, QStringLiteral("2024-03-03"));
        QCOMPARE(d.payments[0].allocations.size(), 1);
        QCOMPARE(d.payments[0].allocations[0].amount, 200.0);
        // 500 paid on the purchase less the 200 paid on its line. The 500 of the total still
        // outstanding plays no part.
        QCOMPARE(d.unallocated(), 300.0);
        // The list form of the same answer is the purchase part alone.
        QCOMPARE(static_cast<const StockPurchase &>(d), StockPurchase::fromJson(detailWith("[]", "[]")));

        // The plain fixture has neither items nor payments; missing lists are empty lists, not
        // errors.
        const StockPurchaseDetail bare = StockPurchaseDetail::fromJson(jsonObject(kPurchase));
        QVERIFY(bare.items.isEmpty() && bare.payments.isEmpty());
    }

    // The payment date comes from paidAt, then createdAt, then an empty text. A null paidAt counts
    // as missing. The value "c" is no date, which shows that these texts are passed on without
    // being checked as dates.
    void paidAtFallsBack_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("paidAt");
        QTest::addColumn<QString>("createdAt");
        QTest::newRow("paidAt") << QByteArray(R"({"id":"p","purchaseId":"sp","paidAt":"2024-03-03","createdAt":"c"})")
                                << "2024-03-03"
                                << "c";
        QTest::newRow("createdAt") << QByteArray(R"({"id":"p","purchaseId":"sp","createdAt":"2024-03-04"})")
                                   << "2024-03-04"
                                   << "2024-03-04";
        QTest::newRow("null paidAt") << QByteArray(R"({"id":"p","purchaseId":"sp","paidAt":null,"createdAt":"c"})")
                                     << "c"
                                     << "c";
        QTest::newRow("neither") << QByteArray(R"({"id":"p","purchaseId":"sp"})") << ""
                                 << "";
    }

    void paidAtFallsBack()
    {
        QFETCH(QByteArray, json);
        const StockPurchasePayment p = StockPurchasePayment::fromJson(jsonObject(json));
        // QTEST compares with the column of that name in the current row, so the expected values
        // need no QFETCH.
        QTEST(p.paidAt, "paidAt");
        QTEST(p.createdAt, "createdAt");
        QCOMPARE(p.paymentMethod, QStringLiteral("CASH"));
        QVERIFY(p.allocations.isEmpty());
    }

    void figures_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("lineTotal");
        QTest::addColumn<double>("linePaid");
        QTest::addColumn<double>("outstanding");
        QTest::addColumn<double>("due");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<double>("unallocated");
        // The purchase may go negative, 1000 - 1200 = -200, but a line's due may not. The payment
        // exceeds the line by 1200 - 300 = 900, which is the unallocated part.
        QTest::newRow("overpaid purchase") << 1000.0 << 1200.0 << 300.0 << 300.0 << -200.0 << 0.0 << true << 900.0;
        // 300 - 299.996 leaves 0.004, which rounds to 0.00 and therefore counts as settled.
        QTest::newRow("dust is settled") << 300.0 << 299.996 << 300.0 << 299.996 << 0.0 << 0.0 << true << 0.0;
        // The smallest amount that survives rounding, 0.01, keeps the line open.
        QTest::newRow("a cent is not") << 300.0 << 299.99 << 300.0 << 299.99 << 0.01 << 0.01 << false << 0.0;
        // The line is overpaid by 50, yet its due is 0. Unallocated is 350 - 350 = 0, because it
        // subtracts what was paid on the line, not the line's total.
        QTest::newRow("line overpaid") << 300.0 << 350.0 << 300.0 << 350.0 << -50.0 << 0.0 << true << 0.0;
        // Two decimals through text: the exact binary value decides a tie.
        QTest::newRow("tie up") << 0.125 << 0.0 << 0.125 << 0.0 << 0.13 << 0.13 << false << 0.0;
        // The double nearest to 1.005 lies slightly below it, so it rounds down to 1.00, whereas
        // 0.125 is held exactly and goes up to 0.13. Adding a small correction before rounding
        // would break this row.
        QTest::newRow("tie held below") << 1.005 << 0.0 << 1.005 << 0.0 << 1.0 << 1.0 << false << 0.0;
    }

    void figures()
    {
        QFETCH(double, total);
        QFETCH(double, paid);
        QFETCH(double, lineTotal);
        QFETCH(double, linePaid);
        // One line is enough here; sums over several lines are tested in unallocatedSumsTheLines.
        const StockPurchaseDetail d = detailOf(total, paid, {{lineTotal, linePaid}});
        QTEST(d.outstanding(), "outstanding");
        QTEST(d.items[0].due(), "due");
        QTEST(d.items[0].isSettled(), "settled");
        QTEST(d.unallocated(), "unallocated");
        // A zero never comes out as -0 (it would show as "-0.00").
        QVERIFY(!std::signbit(d.items[0].due()));
        // The sign needs its own check, as -0.0 compares equal to 0.0 and would pass the
        // comparisons above.
        QVERIFY(!std::signbit(d.unallocated()));
    }

    void unallocatedSumsTheLines()
    {
        // 500 - (200 + 250) = 50 is not yet assigned to a line.
        QCOMPARE(detailOf(1000, 500, {{300, 200}, {300, 250}}).unallocated(), 50.0);
        // The lines hold 550, more than the 500 paid; the result stops at 0 instead of becoming
        // -50.
        QCOMPARE(detailOf(1000, 500, {{300, 300}, {300, 250}}).unallocated(), 0.0);
        // As doubles, 0.1 + 0.2 is slightly more than 0.3, so the raw difference falls just below
        // zero. It must still come out as 0.
        QCOMPARE(detailOf(1000, 0.3, {{0.1, 0.1}, {0.2, 0.2}}).unallocated(), 0.0);
    }

    void summaryReads()
    {
        // Every figure of a summary is optional: an empty object equals a default one.
        QCOMPARE(StockPurchaseSummary::fromJson({}), StockPurchaseSummary{});
        const StockPurchaseSummary s = StockPurchaseSummary::fromJson(
            jsonObject(R"({"total":"5000","paidTotal":3000,"outstandingTotal":2000,"count":"7"})"));
        QCOMPARE(s.total, 5000.0);
        QCOMPARE(s.outstandingTotal, 2000.0);
        QCOMPARE(s.count, 7);
    }

    // The record column selects the fromJson to call in rejectsBadInput, and the message must
    // match to the letter, type names included.
    void rejectsBadInput_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("message");
        // Works on a fresh object for each call, so removing a key never affects the shared
        // fixture or another row.
        const auto missing = [](const QByteArray &base, const char *key) {
            QJsonObject json = jsonObject(base);
            json.remove(QLatin1String(key));
            return json;
        };
        // addRow formats the key into the row name, so a failure shows which key it was about.
        for (const char *key : {"id", "storeId", "userId", "purchaseDate", "createdAt", "updatedAt"})
            QTest::addRow("purchase missing %s", key)
                << "purchase" << missing(kPurchase, key) << QStringLiteral("missing \"%1\" (want String)").arg(key);
        // Text is fine for an amount only if it reads as a number: "1000" passes in the fixture,
        // while grouped digits with a decimal comma do not.
        QTest::newRow("purchase total text") << "purchase" << patched(kPurchase, R"({"totalAmount":"1.000,00"})")
                                             << "\"totalAmount\" is String, want number";
        QTest::newRow("purchase status number")
            << "purchase" << patched(kPurchase, R"({"paymentStatus":2})") << "\"paymentStatus\" is int, want String";
        for (const char *key : {"id", "purchaseId", "productId"})
            QTest::addRow("item missing %s", key)
                << "item" << missing(kItem, key) << QStringLiteral("missing \"%1\" (want String)").arg(key);
        QTest::newRow("item productId number")
            << "item" << patched(kItem, R"({"productId":12})") << "\"productId\" is int, want String";
        QTest::newRow("item purchaseId object")
            << "item" << patched(kItem, R"({"purchaseId":{}})") << "\"purchaseId\" is Map, want String";
        for (const char *key : {"id", "purchaseId"})
            QTest::addRow("payment missing %s", key)
                << "payment" << missing(kPayment, key) << QStringLiteral("missing \"%1\" (want String)").arg(key);
        QTest::newRow("payment purchaseId number")
            << "payment" << patched(kPayment, R"({"purchaseId":1})") << "\"purchaseId\" is int, want String";
        // The question mark in the wanted type marks a key that may be missing or null. A number
        // is still refused and does not trigger the fallback to createdAt.
        QTest::newRow("payment paidAt number")
            << "payment" << patched(kPayment, R"({"paidAt":20240303})") << "\"paidAt\" is int, want String?";
        // The value is a list, so the message names List, although the fault lies in its element.
        // A value that is no list is named by its own type, as in the "detail items object" row.
        QTest::newRow("payment allocations number") << "payment" << patched(kPayment, R"({"allocations":[5]})")
                                                    << "\"allocations\" is List, want array of objects";
        // The key appears twice in the object, first with a text and then with null. The later
        // null has to win, and null in a required key is reported as missing.
        for (const char *key : {"id", "paymentId", "purchaseItemId"})
            QTest::addRow("allocation missing %s", key)
                << "payment"
                << patched(kPayment, "{\"allocations\":[{\"id\":\"a\",\"paymentId\":\"p\",\"purchaseItemId\":\"i\","
                                     "\"" +
                                         QByteArray(key) + "\":null}]}")
                << QStringLiteral("missing \"%1\" (want String)").arg(key);
        QTest::newRow("allocation paymentId number")
            << "payment" << patched(kPayment, R"({"allocations":[{"id":"a","paymentId":1,"purchaseItemId":"i"}]})")
            << "\"paymentId\" is int, want String";
        // An error inside a line comes out of the detail unchanged, in the line's own words and
        // without its position in the list.
        QTest::newRow("detail bad line") << "detail" << detailWith(R"([{"id":"i1","purchaseId":"sp1"}])", "[]")
                                         << "missing \"productId\" (want String)";
        QTest::newRow("detail bad payment")
            << "detail" << detailWith("[]", R"([{"id":"pay1","purchaseId":"sp1","amount":"x"}])")
            << "\"amount\" is String, want number";
        QTest::newRow("detail items object")
            << "detail" << patched(kPurchase, R"({"items":{}})") << "\"items\" is Map, want array of objects";
        QTest::newRow("summary paidTotal text")
            << "summary" << jsonObject(R"({"paidTotal":"abc"})") << "\"paidTotal\" is String, want number";
        // A flag is not taken as 0 or 1 where a count is wanted.
        QTest::newRow("summary count flag")
            << "summary" << jsonObject(R"({"count":false})") << "\"count\" is bool, want integer";
        QTest::newRow("supplier missing name")
            << "supplier" << jsonObject(R"({"id":"s"})") << "missing \"name\" (want String)";
        QTest::newRow("supplier count text")
            << "supplier" << jsonObject(R"({"id":"s","name":"n","purchaseCount":"many"})")
            << "\"purchaseCount\" is String, want integer";
        QTest::newRow("supplier product missing date")
            << "supplierProduct" << jsonObject(R"({"productId":"p","productName":"n"})")
            << "missing \"lastPurchasedAt\" (want String)";
        QTest::newRow("duplicate missing date")
            << "duplicate" << jsonObject(R"({"id":"d"})") << "missing \"purchaseDate\" (want String)";
        // The required purchaseDate is missing too, so this row also fixes the order: the invoice
        // number is checked before the date.
        QTest::newRow("duplicate invoice number")
            << "duplicate" << jsonObject(R"({"id":"d","invoiceNumber":7})") << "\"invoiceNumber\" is int, want String?";
    }

    void rejectsBadInput()
    {
        QFETCH(QString, record);
        QFETCH(QJsonObject, json);
        QFETCH(QString, message);
        // The lambda only picks the record and reads it; the outcome is judged by the text
        // failureOf returns. The last branch takes any name not listed, so a new record needs its
        // own branch, or its rows would be read as a DuplicateInvoice.
        const QString failure = failureOf([&] {
            if (record == QLatin1String("purchase"))
                StockPurchase::fromJson(json);
            else if (record == QLatin1String("item"))
                StockPurchaseItem::fromJson(json);
            else if (record == QLatin1String("payment"))
                StockPurchasePayment::fromJson(json);
            else if (record == QLatin1String("detail"))
                StockPurchaseDetail::fromJson(json);
            else if (record == QLatin1String("summary"))
                StockPurchaseSummary::fromJson(json);
            else if (record == QLatin1String("supplier"))
                Supplier::fromJson(json);
            else if (record == QLatin1String("supplierProduct"))
                SupplierProduct::fromJson(json);
            else
                DuplicateInvoice::fromJson(json);
        });
        QCOMPARE(failure, message);
    }
};

// Needs no GUI. The .moc include below supplies the meta-object code for the class above and must
// carry this source file's name.
QTEST_GUILESS_MAIN(TestStockPurchaseRecords)
#include "test_stock_purchase_records.moc"
