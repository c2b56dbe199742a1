/*
 * Checks how expenses, expense categories and expense totals are read from JSON; writing is not
 * covered. An expense can carry a small category object of its own, which is read more loosely
 * than a full category record: it may lack an id. Absent fields mostly fall back to a default, but
 * a few stay unset so that "not given" can be told from zero or empty. The error rows start from
 * complete samples and spoil one field.
 */
#include "domain/expense.h"

#include "record_testing.h"

#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// The nested category is what the expense carries with it, next to the separate categoryId. The
// amount is text and isArchived is 0, so both must be converted on reading.
const QByteArray kExpense = R"({"id":"e1","storeId":"s1","userId":"u1","userName":"Mina","categoryId":"cat1",
  "category":{"id":"cat1","name":"Rent","color":"amber","slug":"rent","isDefault":true,"isArchived":0},
  "amount":"15000","paymentMethod":"BANK","notes":null,"expenseDate":"2024-03-01","createdAt":"2024-03-01T10:00:00Z"})";

// A full category record, with the sort order and expense count sent as text and the flags as 1
// and false.
const QByteArray kCategory = R"({"id":"cat1","storeId":"s1","name":"Rent","color":"amber","slug":null,
  "isDefault":1,"isArchived":false,"sortOrder":"2","expenseCount":"12"})";

} // namespace

class TestExpenseRecords : public QObject {
    Q_OBJECT

private slots:
    void expenseReads()
    {
        const Expense e = Expense::fromJson(jsonObject(kExpense));
        QCOMPARE(e.userName, std::optional<QString>(QStringLiteral("Mina")));
        QCOMPARE(e.amount, 15000.0);
        QCOMPARE(e.paymentMethod, QStringLiteral("BANK"));
        // The expense date stays the text that was sent. It is not turned into an instant, so no
        // time zone can move it to another day.
        QCOMPARE(e.expenseDate, QStringLiteral("2024-03-01"));
        QVERIFY(!e.notes);
        // QVERIFY leaves the slot when it fails, so the lines below never dereference an empty
        // category.
        QVERIFY(e.category);
        QCOMPARE(e.category->name, QStringLiteral("Rent"));
        QCOMPARE(e.category->color, QStringLiteral("amber"));
        QCOMPARE(e.category->slug, std::optional<QString>(QStringLiteral("rent")));
    }

    // Missing and null both mean no category, but an empty object is a category with every field
    // defaulted.
    void expenseDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("hasCategory");
        QTest::newRow("no category") << QByteArray(R"({"id":"e2"})") << false;
        QTest::newRow("null category") << QByteArray(R"({"id":"e2","category":null})") << false;
        QTest::newRow("empty category") << QByteArray(R"({"id":"e2","category":{}})") << true;
    }

    void expenseDefaults()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, hasCategory);
        const Expense e = Expense::fromJson(jsonObject(json));
        QCOMPARE(e.paymentMethod, QStringLiteral("CASH"));
        QCOMPARE(e.expenseDate, QString());
        QCOMPARE(e.categoryId, QString());
        QCOMPARE(e.amount, 0.0);
        // Must come before the block below: on a mismatch it returns, so the category is
        // dereferenced only when it is there.
        QCOMPARE(e.category.has_value(), hasCategory);
        if (hasCategory) {
            QCOMPARE(e.category->name, QString());
            // A category sent without a colour gets "slate", in this nested form and in the full
            // record alike.
            QCOMPARE(e.category->color, QStringLiteral("slate"));
            QVERIFY(!e.category->slug);
        }
    }

    void categoryReads()
    {
        // The count arrives as the text "12" and is read as the integer 12.
        const ExpenseCategory c = ExpenseCategory::fromJson(jsonObject(kCategory));
        QVERIFY(c.isDefault && !c.isArchived);
        QCOMPARE(c.expenseCount, std::optional<qint64>(12));
        const ExpenseCategory bare = ExpenseCategory::fromJson(jsonObject(R"({"id":"cat2"})"));
        QVERIFY(!bare.expenseCount); // not counted is not zero
        QCOMPARE(bare.color, QStringLiteral("slate"));
        QVERIFY(!bare.isDefault && !bare.isArchived);
    }

    void summaryReads()
    {
        // An empty object equals a default-built summary, so no total and no count is not an
        // error.
        QCOMPARE(ExpenseSummary::fromJson({}), ExpenseSummary{});
        const ExpenseSummary s = ExpenseSummary::fromJson(jsonObject(R"({"total":"2500.75","count":3})"));
        QCOMPARE(s.total, 2500.75);
        QCOMPARE(s.count, 3);
    }

    void rejectsBadInput_data()
    {
        QTest::addColumn<QString>("record");
        // This column holds parsed objects, not raw text, so the patches are applied while the
        // table is being filled and the test slot needs no parsing.
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("expense missing id")
            << "expense" << patched(kExpense, R"({"id":null})") << "missing \"id\" (want String)";
        QTest::newRow("expense storeId number")
            << "expense" << patched(kExpense, R"({"storeId":1})") << "\"storeId\" is int, want String";
        QTest::newRow("expense category text")
            << "expense" << patched(kExpense, R"({"category":"Rent"})") << "\"category\" is String, want object";
        // Even an empty list is refused, although null is accepted as "no category".
        QTest::newRow("expense category list")
            << "expense" << patched(kExpense, R"({"category":[]})") << "\"category\" is List, want object";
        QTest::newRow("category ref flag text") << "expense" << patched(kExpense, R"({"category":{"isArchived":"no"}})")
                                                << "\"isArchived\" is String, want bool";
        // The nested id may be absent, as the "empty category" row shows, but if present it must
        // be text. The message says just "id", the same as for the expense's own id.
        QTest::newRow("category ref id number")
            << "expense" << patched(kExpense, R"({"category":{"id":4}})") << "\"id\" is int, want String";
        QTest::newRow("expense amount flag")
            << "expense" << patched(kExpense, R"({"amount":true})") << "\"amount\" is bool, want number";
        QTest::newRow("expense createdAt number")
            << "expense" << patched(kExpense, R"({"createdAt":1709280000})") << "\"createdAt\" is int, want String";
        // Unlike the nested form, a full category record cannot do without its id.
        QTest::newRow("category missing id")
            << "category" << patched(kCategory, R"({"id":null})") << "missing \"id\" (want String)";
        QTest::newRow("category sortOrder flag")
            << "category" << patched(kCategory, R"({"sortOrder":true})") << "\"sortOrder\" is bool, want integer";
        // "12" passes as a count but "twelve" does not. An absent count would be accepted and left
        // unset.
        QTest::newRow("category count text") << "category" << patched(kCategory, R"({"expenseCount":"twelve"})")
                                             << "\"expenseCount\" is String, want integer";
        QTest::newRow("summary count text")
            << "summary" << jsonObject(R"({"count":"n/a"})") << "\"count\" is String, want integer";
    }

    void rejectsBadInput()
    {
        QFETCH(QString, record);
        QFETCH(QJsonObject, json);
        QFETCH(QString, message);
        // The record name picks the reader, and names other than "expense" and "category" end up
        // at the summary.
        const QString failure = failureOf([&] {
            if (record == QLatin1String("expense"))
                Expense::fromJson(json);
            else if (record == QLatin1String("category"))
                ExpenseCategory::fromJson(json);
            else
                ExpenseSummary::fromJson(json);
        });
        // Compares the whole message, so rewording an error or renaming a reported type means
        // changing this table too.
        QCOMPARE(failure, message);
    }
};

QTEST_GUILESS_MAIN(TestExpenseRecords)
#include "test_expense_records.moc"
