#include "await_task.h"
#include "core/db/app_database.h"
#include "db_fixtures.h"
#include "domain/malformed_response.h"
#include "fixtures.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

const QDateTime kNoon(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);

DateTime at(qint64 secondsAfterNoon, int ms = 0)
{
    return DateTime(kNoon.addSecs(secondsAfterNoon).addMSecs(ms));
}

OrderedJson salePayload(const QString &syncId)
{
    return OrderedJson::object({{QStringLiteral("storeId"), QStringLiteral("st-1")},
                                {QStringLiteral("total"), 120.5},
                                {QStringLiteral("items"), OrderedJson::array()},
                                {QStringLiteral("offlineSyncId"), syncId}});
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QFileDevice::Permissions permissionsOf(const QString &path)
{
    return QFile::permissions(path) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

} // namespace

class TestAppDatabase : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataDir> m_dir;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<AppDatabase> m_db;

    QString path() const { return m_dir->file(AppDatabase::kFileName); }

    qint64 enqueue(const QString &syncId, const DateTime &createdAt, const QString &kind = QStringLiteral("sale"),
                   const QString &storeId = QStringLiteral("st-1"))
    {
        const QString endpoint = kind == QLatin1String("sale") ? QStringLiteral("/sync") : QStringLiteral("/expenses");
        return awaitTask(m_db->enqueue(createdAt, endpoint, kind, syncId, salePayload(syncId), 10.0, storeId));
    }

    static QList<qint64> ids(const QList<OutboxData> &rows)
    {
        QList<qint64> out;
        for (const OutboxData &row : rows)
            out.append(row.id);
        return out;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<TempDataDir>();
        m_clock = std::make_unique<ManualClock>(kNoon);
        m_db = std::make_unique<AppDatabase>(path());
    }

    void cleanup()
    {
        m_db.reset();
        m_clock.reset();
        m_dir.reset();
    }

    void freshInstallCreatesTheCurrentSchema()
    {
        // Nothing touches the disk before the first statement.
        QVERIFY(!QFile::exists(path()));
        QList<int> counts;
        DbWatch watch = m_db->watchPendingCount(this, [&](int n) { counts.append(n); });
        QTRY_COMPARE(counts, QList<int>{0});
        QCOMPARE(awaitTask(m_db->pendingCount()), 0);
        m_db.reset();

        QCOMPARE(permissionsOf(path()), kOwnerOnly);
        SqliteConnection raw(path());
        QCOMPARE(raw.queryInt("PRAGMA user_version"), 6);
        QCOMPARE(tablesOf(raw), (QStringList{"sales_outbox", "product_cache", "product_cache_items", "list_cache"}));
        const QList<ColumnInfo> outbox = columnsOf(raw, QStringLiteral("sales_outbox"));
        const QList<ColumnInfo> expected = {
            {"id", "INTEGER", true, "", 1},
            {"kind", "TEXT", true, "'sale'", 0},
            {"endpoint", "TEXT", true, "'/sync'", 0},
            {"offline_sync_id", "TEXT", true, "", 0},
            {"store_id", "TEXT", true, "", 0},
            {"payload_json", "TEXT", true, "", 0},
            {"total_amount", "REAL", true, "", 0},
            {"created_at", "INTEGER", true, "", 0},
            {"status", "TEXT", true, "'pending'", 0},
            {"retry_count", "INTEGER", true, "0", 0},
            {"last_attempt_at", "INTEGER", false, "", 0},
            {"receipt_number", "TEXT", false, "", 0},
            {"conflicts_json", "TEXT", false, "", 0},
        };
        QCOMPARE(outbox, expected);
        QCOMPARE(columnsOf(raw, QStringLiteral("product_cache")),
                 (QList<ColumnInfo>{{"store_id", "TEXT", true, "", 1},
                                    {"payload_json", "TEXT", true, "", 0},
                                    {"cached_at", "INTEGER", true, "", 0},
                                    {"cursor_updated_at", "TEXT", false, "", 0},
                                    {"cursor_id", "TEXT", false, "", 0}}));
        QCOMPARE(columnsOf(raw, QStringLiteral("product_cache_items")),
                 (QList<ColumnInfo>{{"store_id", "TEXT", true, "", 1},
                                    {"product_id", "TEXT", true, "", 2},
                                    {"position", "INTEGER", true, "", 0},
                                    {"payload_json", "TEXT", true, "", 0}}));
        QCOMPARE(raw.queryInt("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                              "name = 'product_cache_items_order' AND sql LIKE '%(store_id, position)%'"),
                 1);
        QCOMPARE(columnsOf(raw, QStringLiteral("list_cache")),
                 (QList<ColumnInfo>{{"store_id", "TEXT", true, "", 1},
                                    {"key", "TEXT", true, "", 2},
                                    {"payload_json", "TEXT", true, "", 0},
                                    {"cached_at", "INTEGER", true, "", 0}}));
        SqliteStatement mode = raw.prepare("PRAGMA journal_mode");
        QVERIFY(mode.step());
        QCOMPARE(mode.text(0), QStringLiteral("wal"));
    }

    void upgradeKeepsPendingRows_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("from 1") << 1;
        QTest::newRow("from 2") << 2;
        QTest::newRow("from 3") << 3;
        QTest::newRow("from 4") << 4;
        QTest::newRow("from 5") << 5;
    }

    void upgradeKeepsPendingRows()
    {
        QFETCH(int, version);
        m_db.reset();
        {
            SqliteConnection raw(path());
            writeOldSchema(raw, version);
            raw.exec("INSERT INTO sales_outbox (offline_sync_id, store_id, payload_json, total_amount, created_at) "
                     "VALUES ('old-1', 'st-1', '{\"total\":5}', 5.0, 1768478400)");
            if (version >= 2)
                raw.exec("INSERT INTO product_cache (store_id, payload_json, cached_at) VALUES ('st-1', '[]', 1)");
        }
        m_db = std::make_unique<AppDatabase>(path());

        const QList<OutboxData> pending = awaitTask(m_db->pendingSales());
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending[0].offlineSyncId, QStringLiteral("old-1"));
        QCOMPARE(pending[0].kind, QStringLiteral("sale"));
        QCOMPARE(pending[0].endpoint, QStringLiteral("/sync"));
        QCOMPARE(pending[0].status, QStringLiteral("pending"));
        QCOMPARE(pending[0].createdAt, DateTime(kNoon));
        const auto cache = awaitTask(m_db->loadProductCache(QStringLiteral("st-1")));
        QCOMPARE(cache.has_value(), version >= 2);
        if (cache) {
            QCOMPARE(cache->cursorId, std::nullopt);
            QCOMPARE(cache->cursorUpdatedAt, std::nullopt);
        }
        // Every table now has its current columns (added ones come last).
        awaitTask(m_db->saveList(QStringLiteral("st-1"), QStringLiteral("k"), OrderedJson::array()));
        m_db.reset();
        SqliteConnection raw(path());
        QCOMPARE(raw.queryInt("PRAGMA user_version"), 6);
        QStringList outboxColumns;
        for (const ColumnInfo &c : columnsOf(raw, QStringLiteral("sales_outbox")))
            outboxColumns.append(c.name);
        QCOMPARE(outboxColumns.size(), 13);
        QVERIFY(outboxColumns.contains(QStringLiteral("kind")) && outboxColumns.contains(QStringLiteral("endpoint")));
        QCOMPARE(columnsOf(raw, QStringLiteral("product_cache")).size(), 5);
        QCOMPARE(columnsOf(raw, QStringLiteral("list_cache")).size(), 4);
        QCOMPARE(columnsOf(raw, QStringLiteral("product_cache_items")).size(), 4);
    }

    void newerSchemaIsRefusedUntouched()
    {
        m_db.reset();
        {
            SqliteConnection raw(path());
            raw.exec("PRAGMA user_version = 7");
        }
        m_db = std::make_unique<AppDatabase>(path());
        try {
            awaitTask(m_db->pendingCount());
            QFAIL("a newer schema was used");
        } catch (const DatabaseError &e) {
            QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("schema version 7")));
        }
        m_db.reset();
        SqliteConnection raw(path());
        QCOMPARE(raw.queryInt("PRAGMA user_version"), 7);
        QCOMPARE(tablesOf(raw), QStringList());
    }

    void fileOfAnOlderInstallMovesFromDocuments()
    {
        m_db.reset();
        TempDataDir documents;
        TempDataDir scratch;
        const QString legacy = documents.file(AppDatabase::kFileName);
        {
            // A version-4 file whose last sale still sits in the write-ahead log, as an app that
            // was killed leaves it: all three files must move together.
            const QString original = scratch.file(AppDatabase::kFileName);
            SqliteConnection raw(original);
            raw.exec("PRAGMA journal_mode = WAL");
            raw.exec("PRAGMA wal_autocheckpoint = 0");
            writeOldSchema(raw, 4);
            raw.exec("INSERT INTO sales_outbox (offline_sync_id, store_id, payload_json, total_amount, created_at) "
                     "VALUES ('in-wal', 'st-1', '{}', 7.0, 1768478400)");
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QVERIFY(QFile::copy(original + suffix, legacy + suffix));
        }
        QVERIFY(QFileInfo(legacy + QStringLiteral("-wal")).size() > 0);

        ReportedErrors reports;
        m_db = std::make_unique<AppDatabase>(path(), documents.path());
        const QList<OutboxData> pending = awaitTask(m_db->pendingSales());
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending[0].offlineSyncId, QStringLiteral("in-wal"));
        QCOMPARE(pending[0].status, QStringLiteral("pending"));
        QVERIFY(reports.anyContext(QStringLiteral("AppDatabase.open")));
        QVERIFY(!QFile::exists(legacy));
        QVERIFY(!QFile::exists(legacy + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(legacy + QStringLiteral("-shm")));
        QCOMPARE(permissionsOf(path()), kOwnerOnly);
        QCOMPARE(permissionsOf(path() + QStringLiteral("-wal")), kOwnerOnly);
        m_db.reset();

        // Once the app data folder has its file, a file in Documents is left alone.
        QVERIFY(QFile::copy(path(), legacy));
        m_db = std::make_unique<AppDatabase>(path(), documents.path());
        QCOMPARE(awaitTask(m_db->pendingCount()), 1);
        QVERIFY(QFile::exists(legacy));
        QCOMPARE(reports.count(), 1);
    }

    void enqueueStoresTheWriteAsGiven()
    {
        // The caller's key order is kept ("offlineSyncId" last), and the time loses its fraction.
        const qint64 id =
            awaitTask(m_db->enqueue(at(0, 900), QStringLiteral("/sync"), QStringLiteral("sale"), QStringLiteral("u-1"),
                                    salePayload(QStringLiteral("u-1")), 120.5, QStringLiteral("st-1")));
        const std::optional<OutboxData> row = awaitTask(m_db->rowById(id));
        QVERIFY(row);
        QCOMPARE(row->payloadJson,
                 QStringLiteral("{\"storeId\":\"st-1\",\"total\":120.5,\"items\":[],\"offlineSyncId\":\"u-1\"}"));
        QCOMPARE(row->createdAt, at(0));
        QCOMPARE(row->createdAt.toUtc().time().msec(), 0);
        QCOMPARE(row->status, QStringLiteral("pending"));
        QCOMPARE(row->retryCount, 0);
        QCOMPARE(row->lastAttemptAt, std::nullopt);
        QCOMPARE(row->receiptNumber, std::nullopt);
        QCOMPARE(row->conflictsJson, std::nullopt);
        QCOMPARE(row->totalAmount, 120.5);
        QCOMPARE(row->provisionalReceipt(), QStringLiteral("T%1").arg(id));
        QCOMPARE(row->payload().value(QStringLiteral("offlineSyncId")).toString(), QStringLiteral("u-1"));
        QCOMPARE(awaitTask(m_db->rowById(id + 1)), std::nullopt);

        // Times before 1970 round toward minus infinity as well.
        const qint64 early = awaitTask(m_db->enqueue(DateTime::fromMSecsSinceEpoch(-1500), QStringLiteral("/sync"),
                                                     QStringLiteral("sale"), QStringLiteral("u-2"),
                                                     salePayload(QStringLiteral("u-2")), 1.0, QStringLiteral("st-1")));
        QCOMPARE(awaitTask(m_db->rowById(early))->createdAt, DateTime::fromMSecsSinceEpoch(-2000));
    }

    void refusedWritesInsertNothing()
    {
        enqueue(QStringLiteral("same"), at(0));
        try {
            enqueue(QStringLiteral("same"), at(1));
            QFAIL("a repeated sync id was stored");
        } catch (const DatabaseError &e) {
            QVERIFY(e.isConstraintViolation());
        }
        const auto refused = [&](OrderedJson payload, double total, DateTime createdAt) {
            try {
                awaitTask(m_db->enqueue(createdAt, QStringLiteral("/sync"), QStringLiteral("sale"),
                                        QStringLiteral("other"), payload, total, QStringLiteral("st-1")));
                return false;
            } catch (const std::invalid_argument &) {
                return true;
            }
        };
        QVERIFY(refused(OrderedJson::array(), 1.0, at(0)));
        QVERIFY(refused(salePayload(QStringLiteral("x")), qQNaN(), at(0)));
        QVERIFY(refused(salePayload(QStringLiteral("x")), 1.0, DateTime()));
        QCOMPARE(awaitTask(m_db->pendingCount()), 1);
    }

    void queriesFilterAndOrder()
    {
        // ids 1..6; rows 2 and 3 share a second, so the id breaks the tie.
        const qint64 late = enqueue(QStringLiteral("a"), at(30));
        const qint64 tieFirst = enqueue(QStringLiteral("b"), at(10, 100));
        const qint64 tieSecond = enqueue(QStringLiteral("c"), at(10, 900));
        const qint64 expense = enqueue(QStringLiteral("d"), at(5), QStringLiteral("expense"));
        const qint64 otherStore = enqueue(QStringLiteral("e"), at(20), QStringLiteral("sale"), QStringLiteral("st-2"));
        const qint64 early = enqueue(QStringLiteral("f"), at(-60));
        awaitTask(m_db->markSynced(early, std::nullopt, std::nullopt));

        QCOMPARE(ids(awaitTask(m_db->pendingSales())), (QList<qint64>{expense, tieFirst, tieSecond, otherStore, late}));
        QCOMPARE(awaitTask(m_db->pendingCount()), 5);

        QList<qint64> newestFirst;
        DbWatch ofKind = m_db->watchPendingOfKind(QStringLiteral("sale"), QStringLiteral("st-1"), this,
                                                  [&](const QList<OutboxData> &rows) { newestFirst = ids(rows); });
        QTRY_COMPARE(newestFirst, (QList<qint64>{late, tieSecond, tieFirst}));

        // "At or after" compares instants: a row stored at :10 is before :10.5.
        QList<qint64> since10;
        QList<qint64> sinceHalf;
        DbWatch a = m_db->watchPendingSalesSince(QStringLiteral("st-1"), at(10), this,
                                                 [&](const QList<OutboxData> &rows) { since10 = ids(rows); });
        DbWatch b = m_db->watchPendingSalesSince(QStringLiteral("st-1"), at(10, 500), this,
                                                 [&](const QList<OutboxData> &rows) { sinceHalf = ids(rows); });
        QTRY_COMPARE(since10, (QList<qint64>{tieFirst, tieSecond, late}));
        QTRY_COMPARE(sinceHalf, (QList<qint64>{late}));
    }

    void watchesDeliverAtOnceAndAfterEveryWrite()
    {
        QList<int> counts;
        QList<std::optional<QString>> statuses;
        DbWatch count = m_db->watchPendingCount(this, [&](int n) { counts.append(n); });
        DbWatch row = m_db->watchRowById(1, this, [&](const std::optional<OutboxData> &r) {
            statuses.append(r ? std::optional(r->status) : std::nullopt);
        });
        QTRY_COMPARE(counts, QList<int>{0});
        QCOMPARE(statuses, (QList<std::optional<QString>>{std::nullopt}));

        // The watchers have the new state when the write's task resumes its caller.
        const qint64 id = enqueue(QStringLiteral("w-1"), at(0));
        QCOMPARE(id, 1);
        QCOMPARE(counts, (QList<int>{0, 1}));
        QCOMPARE(statuses.last(), std::optional(QStringLiteral("pending")));

        awaitTask(m_db->markSynced(id, std::nullopt, QStringLiteral("R-1")));
        QCOMPARE(counts, (QList<int>{0, 1, 0}));
        QCOMPARE(statuses.last(), std::optional(QStringLiteral("synced")));

        // A late subscriber gets the current value at once.
        std::optional<int> late;
        DbWatch lateWatch = m_db->watchPendingCount(this, [&](int n) { late = n; });
        QTRY_COMPARE(late, std::optional(0));

        // Cancelled, or its context gone: no more calls.
        count.cancel();
        QVERIFY(!count.isActive());
        auto context = std::make_unique<QObject>();
        int contextCalls = 0;
        DbWatch tied = m_db->watchPendingCount(context.get(), [&](int) { ++contextCalls; });
        QTRY_COMPARE(contextCalls, 1);
        context.reset();
        enqueue(QStringLiteral("w-2"), at(1));
        QCOMPARE(counts.size(), 3);
        QCOMPARE(contextCalls, 1);
        QVERIFY(!tied.isActive());
        QCOMPARE(late, std::optional(1));
    }

    // A sale added tells the watches its row, and each follows from its last answer without a
    // query: after every write, each watch holds what its query would answer (order, ties of a
    // second broken by id, another kind or store left out), a write that is not an addition
    // in between.
    void watchesFollowAddedRowsAsTheirQueryWould()
    {
        QList<qint64> ofKind;
        QList<qint64> since;
        int pending = -1;
        int failed = -1;
        std::optional<qint64> watchedRow;
        DbWatch a = m_db->watchPendingOfKind(QStringLiteral("sale"), QStringLiteral("st-1"), this,
                                             [&](const QList<OutboxData> &rows) { ofKind = ids(rows); });
        DbWatch b = m_db->watchPendingSalesSince(QStringLiteral("st-1"), at(10), this,
                                                 [&](const QList<OutboxData> &rows) { since = ids(rows); });
        DbWatch c = m_db->watchPendingCount(this, [&](int n) { pending = n; });
        DbWatch d = m_db->watchFailedCount(QStringLiteral("st-1"), this, [&](int n) { failed = n; });
        DbWatch e = m_db->watchRowById(3, this, [&](const std::optional<OutboxData> &row) {
            watchedRow = row ? std::optional(row->id) : std::nullopt;
        });
        QTRY_COMPARE(pending, 0);

        const auto asQueried = [&] {
            QList<qint64> freshKind;
            QList<qint64> freshSince;
            int freshPending = -1;
            bool kindRead = false;
            bool sinceRead = false;
            DbWatch fa = m_db->watchPendingOfKind(QStringLiteral("sale"), QStringLiteral("st-1"), this,
                                                  [&](const QList<OutboxData> &rows) {
                                                      freshKind = ids(rows);
                                                      kindRead = true;
                                                  });
            DbWatch fb = m_db->watchPendingSalesSince(QStringLiteral("st-1"), at(10), this,
                                                      [&](const QList<OutboxData> &rows) {
                                                          freshSince = ids(rows);
                                                          sinceRead = true;
                                                      });
            DbWatch fc = m_db->watchPendingCount(this, [&](int n) { freshPending = n; });
            QTRY_VERIFY(kindRead && sinceRead && freshPending >= 0);
            QCOMPARE(ofKind, freshKind);
            QCOMPARE(since, freshSince);
            QCOMPARE(pending, freshPending);
            QCOMPARE(failed, 0);
        };
        const QList<std::tuple<QString, DateTime, QString, QString>> writes = {
            {QStringLiteral("a"), at(30), QStringLiteral("sale"), QStringLiteral("st-1")},
            {QStringLiteral("b"), at(10, 100), QStringLiteral("sale"), QStringLiteral("st-1")},
            {QStringLiteral("c"), at(10, 900), QStringLiteral("sale"), QStringLiteral("st-1")}, // same second as b
            {QStringLiteral("d"), at(40), QStringLiteral("expense"), QStringLiteral("st-1")},
            {QStringLiteral("e"), at(50), QStringLiteral("sale"), QStringLiteral("st-2")},
            {QStringLiteral("f"), at(-60), QStringLiteral("sale"), QStringLiteral("st-1")},
            {QStringLiteral("g"), at(60), QStringLiteral("sale"), QStringLiteral("st-1")},
        };
        for (const auto &[syncId, createdAt, kind, storeId] : writes) {
            enqueue(syncId, createdAt, kind, storeId);
            asQueried();
            if (syncId == QLatin1String("c")) {
                QCOMPARE(watchedRow, std::optional<qint64>(3));
                awaitTask(m_db->markSynced(2, std::nullopt, std::nullopt)); // a write that is no addition
                asQueried();
            }
        }
        QCOMPARE(ofKind.size(), 4);
        QCOMPARE(since, (QList<qint64>{3, 1, 7}));
    }

    void watchFailureGoesToItsHandler()
    {
        m_db.reset();
        {
            SqliteConnection raw(path());
            raw.exec("PRAGMA user_version = 9");
        }
        m_db = std::make_unique<AppDatabase>(path());
        std::exception_ptr failure;
        DbWatch watch = m_db->watchPendingCount(
            this, [](int) { QFAIL("a value from a database that did not open"); },
            [&](std::exception_ptr e) { failure = e; });
        QTRY_VERIFY(failure != nullptr);
        ReportedErrors reports;
        DbWatch unhandled = m_db->watchPendingCount(this, [](int) {});
        QTRY_COMPARE(reports.count(), 1);
        QCOMPARE(reports.contexts.first(), QStringLiteral("AppDatabase.watch"));
    }

    void markSyncedStoresTheAnswer_data()
    {
        QTest::addColumn<std::optional<QStringList>>("conflicts");
        QTest::addColumn<std::optional<QString>>("receipt");
        QTest::addColumn<std::optional<QString>>("storedConflicts");
        QTest::newRow("none") << std::optional<QStringList>() << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("empty list") << std::optional(QStringList()) << std::optional(QStringLiteral("57"))
                                    << std::optional<QString>();
        QTest::newRow("two texts") << std::optional(QStringList{"a", "b \"q\""}) << std::optional<QString>()
                                   << std::optional(QStringLiteral("[\"a\",\"b \\\"q\\\"\"]"));
    }

    void markSyncedStoresTheAnswer()
    {
        QFETCH(std::optional<QStringList>, conflicts);
        QFETCH(std::optional<QString>, receipt);
        QFETCH(std::optional<QString>, storedConflicts);
        const qint64 id = enqueue(QStringLiteral("s-1"), at(0));
        awaitTask(m_db->markAttemptFailed(id, 0));
        m_clock->set(kNoon.addSecs(90).addMSecs(999));
        awaitTask(m_db->markSynced(id, conflicts, receipt));
        const OutboxData row = *awaitTask(m_db->rowById(id));
        QCOMPARE(row.status, QStringLiteral("synced"));
        QCOMPARE(row.receiptNumber, receipt);
        QCOMPARE(row.conflictsJson, storedConflicts);
        QCOMPARE(row.conflicts(), conflicts.value_or(QStringList()));
        QCOMPARE(row.lastAttemptAt, std::optional(at(90)));
        QCOMPARE(row.retryCount, 1);
    }

    void markAttemptFailedCountsUpToTen_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<qint64>("expectedCount");
        QTest::addColumn<QString>("expectedStatus");
        QTest::newRow("first failure") << qint64(0) << qint64(1) << "pending";
        QTest::newRow("ninth") << qint64(8) << qint64(9) << "pending";
        QTest::newRow("tenth gives up") << qint64(9) << qint64(10) << "failed";
        QTest::newRow("beyond ten") << qint64(12) << qint64(13) << "failed";
    }

    void markAttemptFailedCountsUpToTen()
    {
        QFETCH(qint64, current);
        QFETCH(qint64, expectedCount);
        QFETCH(QString, expectedStatus);
        const qint64 id = enqueue(QStringLiteral("f-1"), at(0));
        m_clock->set(kNoon.addSecs(5));
        awaitTask(m_db->markAttemptFailed(id, current));
        const OutboxData row = *awaitTask(m_db->rowById(id));
        QCOMPARE(row.retryCount, expectedCount);
        QCOMPARE(row.status, expectedStatus);
        QCOMPARE(row.lastAttemptAt, std::optional(at(5)));
    }

    void deliveredRowNeverGoesBackToPending()
    {
        const qint64 id = enqueue(QStringLiteral("d-1"), at(0));
        awaitTask(m_db->markSynced(id, std::nullopt, QStringLiteral("R-9")));
        awaitTask(m_db->markAttemptFailed(id, 0)); // a second delivery of the same row failed
        const OutboxData row = *awaitTask(m_db->rowById(id));
        QCOMPARE(row.status, QStringLiteral("synced"));
        QCOMPARE(row.retryCount, 0);
        QCOMPARE(row.receiptNumber, std::optional(QStringLiteral("R-9")));
    }

    void pruneDeletesOnlyOldDeliveredRows()
    {
        const qint64 oldSynced = enqueue(QStringLiteral("p-1"), at(0));
        const qint64 pending = enqueue(QStringLiteral("p-2"), at(0));
        const qint64 failed = enqueue(QStringLiteral("p-3"), at(0));
        const qint64 newSynced = enqueue(QStringLiteral("p-4"), at(0));
        const qint64 neverAttempted = enqueue(QStringLiteral("p-5"), at(0));
        awaitTask(m_db->markSynced(oldSynced, std::nullopt, std::nullopt));
        awaitTask(m_db->markAttemptFailed(pending, 0));
        awaitTask(m_db->markAttemptFailed(failed, 9));
        m_clock->set(kNoon.addSecs(100));
        awaitTask(m_db->markSynced(newSynced, std::nullopt, std::nullopt));
        m_db.reset();
        {
            // Older versions could leave a delivered row without an attempt time.
            SqliteConnection raw(path());
            raw.prepare("UPDATE sales_outbox SET status = 'synced' WHERE id = ?1").bindAll(neverAttempted).run();
        }
        m_db = std::make_unique<AppDatabase>(path());

        awaitTask(m_db->pruneSyncedBefore(at(100)));
        QCOMPARE(awaitTask(m_db->rowById(oldSynced)), std::nullopt);
        for (const qint64 kept : {pending, failed, newSynced, neverAttempted})
            QVERIFY2(awaitTask(m_db->rowById(kept)).has_value(), qPrintable(QString::number(kept)));
    }

    void clearAllEmptiesEveryTable()
    {
        enqueue(QStringLiteral("c-1"), at(0));
        enqueue(QStringLiteral("c-2"), at(0));
        const qint64 third = enqueue(QStringLiteral("c-3"), at(0));
        awaitTask(m_db->markAttemptFailed(third, 9));
        awaitTask(m_db->saveProductCache(QStringLiteral("st-1"), QList<Product>(), std::nullopt));
        awaitTask(m_db->saveList(QStringLiteral("st-1"), QStringLiteral("expense_categories"),
                                 OrderedJson::strings({"Rent"})));
        QSignalSpy cacheChanged(m_db.get(), &AppDatabase::productCacheChanged);
        QList<int> counts;
        DbWatch watch = m_db->watchPendingCount(this, [&](int n) { counts.append(n); });

        QCOMPARE(awaitTask(m_db->clearAll()), 3);
        QCOMPARE(counts.last(), 0);
        QCOMPARE(cacheChanged.count(), 1);
        QCOMPARE(awaitTask(m_db->rowById(third)), std::nullopt);
        QCOMPARE(awaitTask(m_db->loadProductCache(QStringLiteral("st-1"))), std::nullopt);
        QCOMPARE(awaitTask(m_db->loadList(QStringLiteral("st-1"), QStringLiteral("expense_categories"))), std::nullopt);
        QCOMPARE(awaitTask(m_db->clearAll()), 0);
    }

    void queuedWritesFinishWhenTheDatabaseCloses()
    {
        // Writes handed over just before shutdown are stored, and each caller hears so before the
        // database is gone; a caller that goes on asking is told the database is closed.
        struct Seen {
            std::optional<qint64> id;
            QString error;
        };
        std::vector<Seen> seen(20);
        QString followUpError;
        bool followUpDone = false;
        auto write = [](AppDatabase *db, int i, Seen *out) -> QCoro::Task<void> {
            try {
                QCoro::Task<qint64> task =
                    db->enqueue(at(i), QStringLiteral("/sync"), QStringLiteral("sale"), QStringLiteral("q-%1").arg(i),
                                salePayload(QStringLiteral("q")), 1.0, QStringLiteral("st-1"));
                out->id = co_await std::move(task);
            } catch (const std::exception &e) {
                out->error = QString::fromUtf8(e.what());
            }
        };
        auto writeThenMore = [](AppDatabase *db, QString *error, bool *done) -> QCoro::Task<void> {
            QCoro::Task<qint64> first = db->enqueue(at(30), QStringLiteral("/sync"), QStringLiteral("sale"),
                                                    QStringLiteral("then-1"), salePayload(QStringLiteral("t")), 1.0,
                                                    QStringLiteral("st-1"));
            co_await std::move(first);
            try {
                QCoro::Task<qint64> second = db->enqueue(at(31), QStringLiteral("/sync"), QStringLiteral("sale"),
                                                         QStringLiteral("then-2"), salePayload(QStringLiteral("t")),
                                                         1.0, QStringLiteral("st-1"));
                co_await std::move(second);
            } catch (const DatabaseError &e) {
                *error = QString::fromUtf8(e.what());
            }
            *done = true;
        };
        int watched = 0;
        DbWatch watch = m_db->watchPendingCount(this, [&watched](int) { ++watched; });
        std::vector<QCoro::Task<void>> running;
        for (int i = 0; i < 20; ++i)
            running.push_back(write(m_db.get(), i, &seen[i]));
        running.push_back(writeThenMore(m_db.get(), &followUpError, &followUpDone));

        m_db.reset(); // no event loop ran: every answer is still on its way

        for (const QCoro::Task<void> &task : running)
            QVERIFY(task.isReady());
        QSet<qint64> ids;
        for (const Seen &s : seen) {
            QVERIFY2(s.id, qPrintable(s.error));
            ids.insert(*s.id);
        }
        QCOMPARE(ids.size(), 20);
        QVERIFY(followUpDone);
        QCOMPARE(followUpError, QStringLiteral("the local database is closed"));
        QCOMPARE(watched, 0); // a closing database calls no watch back
        QVERIFY(!watch.isActive());

        m_db = std::make_unique<AppDatabase>(path());
        QCOMPARE(awaitTask(m_db->pendingCount()), 21);
        QCOMPARE(awaitTask(m_db->unsentRows()).last().offlineSyncId, QStringLiteral("then-1"));
    }

    void rowAccessors_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QStringList>("conflicts");
        QTest::newRow("null") << std::optional<QString>() << QStringList();
        QTest::newRow("empty object") << std::optional(QStringLiteral("{}")) << QStringList();
        QTest::newRow("scalar") << std::optional(QStringLiteral("\"a\"")) << QStringList();
        QTest::newRow("not json") << std::optional(QStringLiteral("[\"a\"")) << QStringList();
        QTest::newRow("mixed array") << std::optional(QStringLiteral("[\"a\",57,1.5,true,null,{\"k\":1}]"))
                                     << QStringList{"a", "57", "1.5", "true", "null", "{\"k\":1}"};
    }

    void rowAccessors()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QStringList, conflicts);
        OutboxData row;
        row.id = 7;
        row.conflictsJson = stored;
        QCOMPARE(row.conflicts(), conflicts);
        QCOMPARE(row.provisionalReceipt(), QStringLiteral("T7"));
    }

    void rowValueSemantics()
    {
        OutboxData row;
        row.id = 3;
        row.kind = QStringLiteral("sale");
        row.endpoint = QStringLiteral("/sync");
        row.offlineSyncId = QStringLiteral("u");
        row.storeId = QStringLiteral("st-1");
        row.payloadJson = QStringLiteral("[1]");
        row.totalAmount = 12.5;
        row.createdAt = at(0);
        row.status = QStringLiteral("pending");
        QCOMPARE(row.toString(),
                 QStringLiteral("OutboxData(id: 3, kind: sale, endpoint: /sync, offlineSyncId: u, storeId: st-1, "
                                "payloadJson: [1], totalAmount: 12.5, createdAt: 2026-01-15T12:00:00.000Z, "
                                "status: pending, retryCount: 0, lastAttemptAt: null, receiptNumber: null, "
                                "conflictsJson: null)"));
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, row.payload());
        row.payloadJson = QStringLiteral("{\"note\":\"%1 off\"}");
        row.receiptNumber = QStringLiteral("R-9");
        QVERIFY2(row.toString().contains(QStringLiteral("payloadJson: {\"note\":\"%1 off\"}, ")) &&
                     row.toString().endsWith(QStringLiteral("receiptNumber: R-9, conflictsJson: null)")),
                 qPrintable(row.toString()));
        row.payloadJson = QStringLiteral("[1]");
        row.receiptNumber.reset();

        OutboxData same = row;
        QVERIFY(same == row);
        QCOMPARE(qHash(same), qHash(row));
        same.receiptNumber = QString();
        QVERIFY(!(same == row)); // an empty receipt is not a missing one
        QVERIFY(qHash(same) != qHash(row));
    }
};

QTEST_GUILESS_MAIN(TestAppDatabase)
#include "test_app_database.moc"
