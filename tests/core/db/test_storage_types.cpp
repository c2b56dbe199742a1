// The stored row type of the list cache and the change sets of the three tables: equality,
// text and JSON forms, the values a change set writes, and the columns an insert needs.
#include "core/db/list_cache_data.h"
#include "core/db/table_companions.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>
#include <stdexcept>

using namespace tillora;

namespace {

// A whole number of seconds, so the same instant can be expected as 1765886400000 in the JSON form
// and as 1765886400 in a written column, with no rounding in between.
const DateTime kNoon = DateTime::fromMSecsSinceEpoch(1765886400000); // 2025-12-16 12:00:00 UTC

// Builds a fresh row on each call, so a test can change one field and compare it with an untouched
// copy. The payload contains quotes on purpose: the text form shows them bare, while the JSON form
// has to escape them.
ListCacheData sample()
{
    return ListCacheData{QStringLiteral("st-1"), QStringLiteral("suppliers"), QStringLiteral("[{\"id\":\"s1\"}]"),
                         kNoon};
}

// Sets just the five values whose absence the insert check refuses. Status and receipt number stay
// unset, so companionValues can add them and see two more columns appear.
OutboxCompanion fullOutbox()
{
    OutboxCompanion row;
    row.offlineSyncId = QStringLiteral("00000000-0000-4000-8000-000000000001");
    row.storeId = QStringLiteral("st-1");
    row.payloadJson = QStringLiteral("{}");
    row.totalAmount = 12.5;
    row.createdAt = kNoon;
    return row;
}

// The cursor is left unset here, which companionValues relies on to tell an unset column from one
// set to null.
ProductCacheCompanion fullProductCache()
{
    ProductCacheCompanion row;
    row.storeId = QStringLiteral("st-1");
    row.payloadJson = QStringLiteral("[]");
    row.cachedAt = kNoon;
    return row;
}

ListCacheCompanion fullListCache()
{
    ListCacheCompanion row;
    row.storeId = QStringLiteral("st-1");
    row.key = QStringLiteral("suppliers");
    row.payloadJson = QStringLiteral("[]");
    row.cachedAt = kNoon;
    return row;
}

using Check = std::function<void()>;

} // namespace

// The metatype declarations let QTest keep these types in data columns and hand them back through
// QFETCH. The macro specialises a template of the global namespace, so it has to stand outside the
// unnamed one.
Q_DECLARE_METATYPE(ListCacheData)
Q_DECLARE_METATYPE(Check)

class TestStorageTypes : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the function of the same name without _data once for each row added here. Each
    // unequal row differs from sample() in a single field, so a comparison that forgets a field
    // fails in the row for that field.
    void listCacheDataEquality_data()
    {
        QTest::addColumn<ListCacheData>("other");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same values") << sample() << true;
        ListCacheData key = sample();
        key.key = QStringLiteral("customers");
        QTest::newRow("another key") << key << false;
        ListCacheData store = sample();
        store.storeId = QStringLiteral("st-2");
        QTest::newRow("another store") << store << false;
        ListCacheData payload = sample();
        payload.payloadJson = QStringLiteral("[]");
        QTest::newRow("another list") << payload << false;
        ListCacheData later = sample();
        // The step is a full second, so the difference would also show at the seconds precision
        // that companionValues expects of a written time.
        later.cachedAt = DateTime::fromMSecsSinceEpoch(kNoon.toMSecsSinceEpoch() + 1000);
        QTest::newRow("cached a second later") << later << false;
    }
    void listCacheDataEquality()
    {
        QFETCH(ListCacheData, other);
        QFETCH(bool, equal);
        QCOMPARE(sample() == other, equal);
        // Equal rows must hash alike. Nothing is asked of unequal rows, since two different values
        // may share a hash.
        if (equal)
            QCOMPARE(qHash(sample()), qHash(other));
    }

    void listCacheDataForms()
    {
        const ListCacheData row = sample();
        QCOMPARE(row.toString(), QStringLiteral("ListCacheData(storeId: st-1, key: suppliers, payloadJson: "
                                                "[{\"id\":\"s1\"}], cachedAt: %1)")
                                     .arg(kNoon.toIsoString()));
        // QJsonObject keeps its keys sorted, so cachedAt comes first whatever order the fields are
        // declared in. The payload stays a string with escaped quotes and is not nested as an
        // array.
        QCOMPARE(QJsonDocument(row.toJson()).toJson(QJsonDocument::Compact),
                 QByteArray("{\"cachedAt\":1765886400000,\"key\":\"suppliers\",\"payloadJson\":"
                            "\"[{\\\"id\\\":\\\"s1\\\"}]\",\"storeId\":\"st-1\"}"));
    }

    // Only present values are written, in column order; a nullable column can be written null.
    void companionValues()
    {
        OutboxCompanion row = fullOutbox();
        row.status = QStringLiteral("pending");
        // Assigning an empty optional marks the column as present with a null value, so it is
        // still listed. Leaving the field alone would drop the column from the statement.
        row.receiptNumber = std::optional<QString>();
        const QList<ColumnValue> values = row.values();
        QStringList columns;
        for (const ColumnValue &value : values)
            columns.append(QString::fromLatin1(value.column));
        QCOMPARE(columns, (QStringList{"offline_sync_id", "store_id", "payload_json", "total_amount", "created_at",
                                        "status", "receipt_number"}));
        QCOMPARE(values.at(3).value, SqlValue(12.5));
        // Times are bound in seconds here: 1765886400000 ms / 1000 = 1765886400.
        QCOMPARE(values.at(4).value, SqlValue(qint64(1765886400)));
        QCOMPARE(values.at(6).value, SqlValue(nullptr));
        // Placeholders count from 1 in the order of the values, so the total at index 3 is bound
        // as ?4.
        QCOMPARE(insertSql(OutboxCompanion::kTable, values, ""),
                 QByteArray("INSERT INTO sales_outbox (offline_sync_id, store_id, payload_json, total_amount, "
                            "created_at, status, receipt_number) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
        QVERIFY(fullOutbox() == fullOutbox());
        QVERIFY(!(row == fullOutbox()));
        // An unset cursor keeps the column out of a write and a null one writes null, so the two
        // must not compare equal.
        ProductCacheCompanion cursorless = fullProductCache();
        cursorless.cursorId = std::optional<QString>();
        QVERIFY(!(cursorless == fullProductCache()));
    }

    // An insert lacking a required value is refused before any statement is built.
    void insertsNeedTheirRequiredValues_data()
    {
        QTest::addColumn<Check>("check");
        QTest::addColumn<QString>("missing"); // empty: accepted
        // The call is wrapped, not made here: it must run inside the try block of the test
        // function, where a refusal can be caught.
        QTest::newRow("outbox, complete") << Check([] { fullOutbox().requireInsertable(); }) << "";
        // Makes a check that removes one value from a complete row. The inner lambda copies the
        // drop pointer because it runs long after this call has returned, and it builds its own
        // row when run.
        const auto outboxWithout = [](void (*drop)(OutboxCompanion &)) {
            return Check([drop] {
                OutboxCompanion row = fullOutbox();
                drop(row);
                row.requireInsertable();
            });
        };
        QTest::newRow("outbox without sync id")
            << outboxWithout([](OutboxCompanion &r) { r.offlineSyncId.reset(); }) << "offline_sync_id";
        QTest::newRow("outbox without store") << outboxWithout([](OutboxCompanion &r) { r.storeId.reset(); })
                                              << "store_id";
        QTest::newRow("outbox without payload")
            << outboxWithout([](OutboxCompanion &r) { r.payloadJson.reset(); }) << "payload_json";
        QTest::newRow("outbox without total") << outboxWithout([](OutboxCompanion &r) { r.totalAmount.reset(); })
                                              << "total_amount";
        QTest::newRow("outbox without creation time")
            << outboxWithout([](OutboxCompanion &r) { r.createdAt.reset(); }) << "created_at";
        QTest::newRow("product cache, complete") << Check([] { fullProductCache().requireInsertable(); }) << "";
        QTest::newRow("product cache without time") << Check([] {
            ProductCacheCompanion row = fullProductCache();
            row.cachedAt.reset();
            row.requireInsertable();
        }) << "cached_at";
        QTest::newRow("list cache, complete") << Check([] { fullListCache().requireInsertable(); }) << "";
        QTest::newRow("list cache without key") << Check([] {
            ListCacheCompanion row = fullListCache();
            row.key.reset();
            row.requireInsertable();
        }) << "key";
    }
    void insertsNeedTheirRequiredValues()
    {
        QFETCH(Check, check);
        QFETCH(QString, missing);
        QString refused;
        // Only std::invalid_argument counts as a refusal. Another exception type would leave the
        // function and fail the test.
        try {
            check();
        } catch (const std::invalid_argument &e) {
            refused = QString::fromUtf8(e.what());
        }
        // Only the end of the message is compared, so the text before it may vary. If nothing was
        // thrown, refused is empty and the second branch fails, which catches a missing check.
        if (missing.isEmpty())
            QVERIFY2(refused.isEmpty(), qPrintable(refused));
        else
            QVERIFY2(refused.endsWith(QStringLiteral("needs a value for ") + missing), qPrintable(refused));
    }
};

// Starts a QCoreApplication without a GUI. The moc file is included below because a Q_OBJECT class
// is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestStorageTypes)
#include "test_storage_types.moc"
