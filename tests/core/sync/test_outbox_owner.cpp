// The login hook's outbox owner check: who keeps the local data, and that another user's
// unsent writes are saved to a private recovery file before anything is cleared.
#include "await_task.h"
#include "fixtures.h"

#include "core/db/app_database.h"
#include "core/db/stored_json.h"
#include "core/sync/outbox_owner.h"
#include "platform/preferences.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// QFile::permissions() can also set the flags for the current user, which repeat the owner's
// rights. Masking with these nine bits keeps them from upsetting an exact comparison.
constexpr QFileDevice::Permissions kPermissionBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
    QFileDevice::ExeOther;

} // namespace

// The tests share one pattern: store an owner, fill the database, claim it for a user, then look
// at the outbox, the caches, the stored owner and the recovery files. init() and cleanup() give
// each test and each data row a fresh set of objects.
class TestOutboxOwner : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataDir> m_dir;
    // Time stands still here, which is why the tests can expect exact values for createdAt and for
    // the stamp in the file name.
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<AppDatabase> m_db;
    // Numbers the offlineSyncId values in call order; the recovery test expects the first row to
    // be "id-1".
    int m_nextId = 1;

    qint64 addRow(const QString &kind = QStringLiteral("sale"), const QString &endpoint = QStringLiteral("/sync"))
    {
        const QString id = QStringLiteral("id-%1").arg(m_nextId++);
        // Keys deliberately out of alphabetical order: the file keeps the stored order.
        const OrderedJson payload = OrderedJson::object({{QStringLiteral("paymentMethod"), QStringLiteral("CASH")},
                                                         {QStringLiteral("items"), OrderedJson::array()},
                                                         {QStringLiteral("offlineSyncId"), id}});
        return awaitTask(
            m_db->enqueue(DateTime(m_clock->now()), endpoint, kind, id, payload, 25.5, QStringLiteral("st-1")));
    }

    // One pending, one failed (ten refusals), one delivered row; a cached catalogue and list.
    void fillDatabase()
    {
        addRow();
        const qint64 failed = addRow(QStringLiteral("expense"), QStringLiteral("/expenses"));
        // Ten calls, with n from 0 to 9, bring the row to the status "failed", which the recovery
        // test reads back from the file.
        for (int n = 0; n < 10; ++n)
            awaitTask(m_db->markAttemptFailed(failed, n));
        const qint64 synced = addRow();
        // A delivered row is no longer owed, so the three rows added here count as two unsent
        // ones.
        awaitTask(m_db->markSynced(synced, std::nullopt, QStringLiteral("S-1")));
        awaitTask(m_db->saveProductCache(QStringLiteral("st-1"), {OrderedJson::object({{"id", "p1"}})}, std::nullopt));
        awaitTask(m_db->saveList(QStringLiteral("st-1"), QStringLiteral("suppliers"), OrderedJson::array()));
    }

    int outboxRows() { return int(awaitTask(m_db->unsentRows()).size()); }
    // True only when both caches are gone; its negation therefore says that at least one is left,
    // not that both are.
    bool cachesEmpty()
    {
        return !awaitTask(m_db->loadProductCache(QStringLiteral("st-1"))) &&
               !awaitTask(m_db->loadList(QStringLiteral("st-1"), QStringLiteral("suppliers")));
    }
    QStringList recoveryFiles(const QString &dir) const
    {
        // Sorted by name, so the result can be compared with a list whatever order the file system
        // gives.
        return QDir(dir).entryList({QStringLiteral("unsent-*")}, QDir::Files, QDir::Name);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<TempDataDir>();
        m_clock = std::make_unique<ManualClock>();
        m_prefs = std::make_unique<Preferences>();
        // The folder must exist first, as the database file is created inside it.
        m_db = std::make_unique<AppDatabase>(m_dir->file(AppDatabase::kFileName));
        // Qt Test uses one object for all tests, so the counter has to start again by hand.
        m_nextId = 1;
    }
    void cleanup()
    {
        // The database is closed before the folder that holds its file is removed.
        m_db.reset();
        m_prefs.reset();
        m_clock.reset();
        m_dir.reset();
    }

    // A first sign-in on the device, or the same user again, keeps everything.
    void sameOrFirstOwnerKeepsData_data()
    {
        QTest::addColumn<QString>("storedOwner"); // empty: none stored
        QTest::newRow("first sign-in") << QString();
        QTest::newRow("same user") << "u-a";
    }
    void sameOrFirstOwnerKeepsData()
    {
        QFETCH(QString, storedOwner);
        // A first sign-in is a missing key, not a stored empty owner.
        if (!storedOwner.isEmpty())
            m_prefs->setString(kOutboxOwnerKey, storedOwner);
        fillDatabase();
        ReportedErrors reported;

        awaitTask(claimOutboxFor(QStringLiteral("u-a"), *m_db, *m_prefs, *m_clock));

        QCOMPARE(outboxRows(), 2);
        QVERIFY(!cachesEmpty());
        // For a first sign-in this shows that the claim itself records the owner.
        QCOMPARE(m_prefs->getString(kOutboxOwnerKey), std::optional<QString>(QStringLiteral("u-a")));
        QCOMPARE(reported.count(), 0);
        QVERIFY(recoveryFiles(m_dir->path()).isEmpty());
    }

    // Another user: the unsent rows go to a private file first, then everything is cleared.
    void otherOwnerSavesUnsentThenClears()
    {
        // The slash and the space cannot stay in the file name: it becomes "u_a_b", while the
        // document keeps the real id.
        m_prefs->setString(kOutboxOwnerKey, QStringLiteral("u/a b"));
        fillDatabase();
        ReportedErrors reported;
        // Must be set before the call. It also acts as a check, since Qt Test fails the test when
        // an announced message does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Unsent writes of the previous user")));

        awaitTask(claimOutboxFor(QStringLiteral("u-b"), *m_db, *m_prefs, *m_clock));

        QCOMPARE(outboxRows(), 0);
        QCOMPARE(awaitTask(m_db->pendingCount()), 0);
        QVERIFY(cachesEmpty());
        QCOMPARE(m_prefs->getString(kOutboxOwnerKey), std::optional<QString>(QStringLiteral("u-b")));

        QCOMPARE(recoveryFiles(m_dir->path()), QStringList{QStringLiteral("unsent-u_a_b-20260115T100000Z.json")});
        const QString path = m_dir->file(QStringLiteral("unsent-u_a_b-20260115T100000Z.json"));
        // The file holds another user's sales, so group and others get no rights at all.
        QCOMPARE(QFile::permissions(path) & kPermissionBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QJsonObject document = QJsonDocument::fromJson(bytes).object();
        QCOMPARE(document.value(QStringLiteral("ownerUserId")).toString(), QStringLiteral("u/a b"));
        const QJsonArray rows = document.value(QStringLiteral("rows")).toArray();
        QCOMPARE(rows.size(), 2); // pending and failed; the delivered one is not owed
        const QJsonObject pending = rows[0].toObject();
        QCOMPARE(pending.value(QStringLiteral("kind")).toString(), QStringLiteral("sale"));
        QCOMPARE(pending.value(QStringLiteral("endpoint")).toString(), QStringLiteral("/sync"));
        QCOMPARE(pending.value(QStringLiteral("offlineSyncId")).toString(), QStringLiteral("id-1"));
        QCOMPARE(pending.value(QStringLiteral("storeId")).toString(), QStringLiteral("st-1"));
        QCOMPARE(pending.value(QStringLiteral("createdAt")).toString(), QStringLiteral("2026-01-15T10:00:00.000Z"));
        QCOMPARE(pending.value(QStringLiteral("totalAmount")).toDouble(), 25.5);
        QCOMPARE(rows[1].toObject().value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
        // The rows keep the order in which they were queued: the sale first, then the failed
        // expense.
        QCOMPARE(rows[1].toObject().value(QStringLiteral("endpoint")).toString(), QStringLiteral("/expenses"));
        // The payload as it was stored, key order included.
        QVERIFY(bytes.contains(R"("payload":{"paymentMethod":"CASH","items":[],"offlineSyncId":"id-1"})"));

        // Even a successful rescue is reported, once and with the path, so that someone can find
        // the file.
        QCOMPARE(reported.count(), 1);
        QVERIFY(reported.errors[0].contains(path));

        // A second hand-over within the same second gets a file of its own.
        addRow();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Unsent writes of the previous user")));
        // The outgoing owner is now "u-b", so the new file carries that name. The clock has not
        // moved and the stamp is the same; the owner part keeps the two files apart.
        awaitTask(claimOutboxFor(QStringLiteral("u/a b"), *m_db, *m_prefs, *m_clock));
        QCOMPARE(recoveryFiles(m_dir->path()).size(), 2);
        QVERIFY(recoveryFiles(m_dir->path()).contains(QStringLiteral("unsent-u-b-20260115T100000Z.json")));
    }

    void otherOwnerWithNothingUnsentJustClears()
    {
        m_prefs->setString(kOutboxOwnerKey, QStringLiteral("u-a"));
        const qint64 synced = addRow();
        awaitTask(m_db->markSynced(synced, std::nullopt, std::nullopt));
        ReportedErrors reported;

        awaitTask(claimOutboxFor(QStringLiteral("u-b"), *m_db, *m_prefs, *m_clock));

        // Looked up by id, because a delivered row would be missing from the unsent rows whether
        // it was cleared or not.
        QVERIFY(!awaitTask(m_db->rowById(synced)));
        QVERIFY(recoveryFiles(m_dir->path()).isEmpty());
        QCOMPARE(reported.count(), 0);
    }

    // When the file cannot be written, nothing owed is destroyed: only the caches go.
    void unwritableRecoveryKeepsTheOutbox()
    {
        m_prefs->setString(kOutboxOwnerKey, QStringLiteral("u-a"));
        fillDatabase();
        ReportedErrors reported;
        // A folder below a plain file cannot exist (this holds for root as well).
        QFile blocker(m_dir->file(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        // The last argument names the folder for the recovery file; the other tests leave it out
        // and find the file beside the database.
        awaitTask(claimOutboxFor(QStringLiteral("u-b"), *m_db, *m_prefs, *m_clock,
                                 m_dir->file(QStringLiteral("not-a-folder/sub"))));

        QCOMPARE(outboxRows(), 2);
        QVERIFY(cachesEmpty());
        // The new owner is recorded even though the two kept rows were written under "u-a".
        QCOMPARE(m_prefs->getString(kOutboxOwnerKey), std::optional<QString>(QStringLiteral("u-b")));
        QCOMPARE(reported.count(), 1);
        QVERIFY(reported.errors[0].contains(QStringLiteral("the outbox was kept")));
    }

    void ownerNameInFileName_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("name");
        QTest::newRow("kept") << "User_01-x"
                              << "User_01-x";
        // Each character is replaced by itself, with no merging: "../../" gives six underscores
        // and the slash after "etc" one more.
        QTest::newRow("path and dots") << "../../etc/x"
                                       << "______etc_x";
        // The accented letter gives one underscore although it takes two bytes in UTF-8, so the
        // replacement works on characters and not on bytes.
        QTest::newRow("spaces and non-ASCII") << "ana maría"
                                              << "ana_mar_a";
        // An empty id stays empty; no placeholder is put in its place.
        QTest::newRow("empty") << ""
                               << "";
    }
    void ownerNameInFileName()
    {
        QFETCH(QString, owner);
        QFETCH(QString, name);
        QCOMPARE(recoveryOwnerName(owner), name);
    }
};

QTEST_GUILESS_MAIN(TestOutboxOwner)
#include "test_outbox_owner.moc"
