/*
 * Checks how store, staff and invitation records are read from JSON: which values stand in for
 * absent fields, which odd wire forms pass, and which error text a bad field gives. Table slots
 * supply raw JSON with the expected result, and the slot of the same name runs fromJson on one row
 * at a time. The time zone is set once for the whole process before the first row, since zone-less
 * expiry times depend on it. The expiry tests also need a ManualClock alive while they read a
 * record and count its days.
 */
#include "domain/admin.h"
#include "domain/invitation.h"

#include "fixtures.h"
#include "record_testing.h"

#include <QTest>

#include <ctime>

using namespace tillora;
using namespace tillora::testing;

// Qt Test runs the private slots as tests and calls initTestCase before them. A slot ending in
// _data is not a test itself: it fills the table for the slot it is named after, which then looks
// up columns by the names given there.
class TestAdminRecords : public QObject {
    Q_OBJECT

private slots:
    // With no fixed zone the zone-less expiry rows would depend on the machine:
    // 2026-01-16T12:00:00 is 06:00Z at +06:00 but 12:00Z on a UTC host.
    void initTestCase()
    {
        // A device clock six hours ahead of UTC, so local and UTC readings differ.
        qputenv("TZ", "Asia/Dhaka");
        // qputenv changes only the environment. tzset makes the C library read TZ again, so it has
        // to come second.
        tzset();
    }

    // Both flags are on unless the JSON turns them off. A null counts as absent and gives true,
    // while 0 and the text "false" both give false.
    void storeFlagsDefaultOn_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("quickSale");
        QTest::newRow("flags missing") << QByteArray(R"({"id":"s1"})") << true << true;
        QTest::newRow("quick sale off") << QByteArray(R"({"id":"s1","quickSaleEnabled":0})") << true << false;
        QTest::newRow("inactive") << QByteArray(R"({"id":"s1","isActive":"false","quickSaleEnabled":null})") << false
                                  << true;
    }

    void storeFlagsDefaultOn()
    {
        QFETCH(QByteArray, json);
        const StoreData s = StoreData::fromJson(jsonObject(json));
        QTEST(s.isActive, "active");
        QTEST(s.quickSaleEnabled, "quickSale");
        // The rows hold neither name nor createdAt, and both must come out empty instead of
        // failing the read. A null and an empty QString compare equal, so this does not tell the
        // two apart.
        QCOMPARE(s.name, QString());
        QCOMPARE(s.createdAt, QString());
    }

    // The order of choice is a non-empty "roles", then "role", then CASHIER. An empty list
    // therefore does not mean "no roles": with role OWNER it gives OWNER, and alone it gives
    // CASHIER.
    void roles_data()
    {
        QTest::addColumn<QByteArray>("json"); // read both as a staff member and as an invitation
        QTest::addColumn<QStringList>("roles");
        QTest::newRow("role only") << QByteArray(R"({"id":"u1","role":"ADMIN"})") << QStringList{"ADMIN"};
        QTest::newRow("neither") << QByteArray(R"({"id":"u1"})") << QStringList{"CASHIER"};
        QTest::newRow("empty roles") << QByteArray(R"({"id":"u1","roles":[]})") << QStringList{"CASHIER"};
        QTest::newRow("empty roles, role")
            << QByteArray(R"({"id":"u1","roles":[],"role":"OWNER"})") << QStringList{"OWNER"};
        QTest::newRow("roles win") << QByteArray(R"({"id":"u1","roles":["STOCK_MANAGER"],"role":"ADMIN"})")
                                   << QStringList{"STOCK_MANAGER"};
        // Wire texts are kept as they are, unknown or not.
        QTest::newRow("kept as texts") << QByteArray(R"({"id":"u1","roles":["owner","AUDITOR"]})")
                                       << QStringList{"owner", "AUDITOR"};
    }

    // One table feeds both readers, so a change to the fallback order in just one of them fails
    // here.
    void roles()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, roles);
        QCOMPARE(UserData::fromJson(jsonObject(json)).roles, roles);
        QCOMPARE(InvitationData::fromJson(jsonObject(json)).roles, roles);
    }

    void staffMemberReads()
    {
        const UserData u = UserData::fromJson(jsonObject(R"({"id":"u1","name":"Mina","email":"mina@shop.example",
            "phone":"017","role":"CASHIER","assignedStoreId":"s1","initialPassword":null,"isActive":0})"));
        QCOMPARE(u.name, QStringLiteral("Mina"));
        QCOMPARE(u.assignedStoreId, std::optional<QString>(QStringLiteral("s1")));
        QVERIFY(!u.isActive);
        // An id alone is enough for a staff member, and a missing isActive means active.
        QVERIFY(UserData::fromJson(jsonObject(R"({"id":"u2"})")).isActive);
    }

    // Days left are whole days cut toward zero, not rounded down. 36 hours ahead gives 1, 10 hours
    // ago gives 0, and 30 hours ago gives -1 where rounding down would give -2.
    void invitationExpiry_data()
    {
        QTest::addColumn<QByteArray>("expiresAt"); // JSON value; empty = key absent
        QTest::addColumn<QString>("instant");
        // Row values must have the column's exact type, hence the LL suffix on the day counts.
        QTest::addColumn<qint64>("daysLeft");
        // Now is 2026-01-15T10:00:00Z.
        QTest::newRow("in 36 hours") << QByteArray(R"("2026-01-16T22:00:00Z")") << "2026-01-16T22:00:00.000Z" << 1LL;
        QTest::newRow("10 hours ago") << QByteArray(R"("2026-01-15T00:00:00Z")") << "2026-01-15T00:00:00.000Z" << 0LL;
        QTest::newRow("30 hours ago") << QByteArray(R"("2026-01-14T04:00:00Z")") << "2026-01-14T04:00:00.000Z" << -1LL;
        // 10:00 at +06:00 is 04:00Z, which is 4 days and 18 hours after now, so 4.
        QTest::newRow("offset") << QByteArray(R"("2026-01-20T10:00:00+06:00")") << "2026-01-20T04:00:00.000Z" << 4LL;
        // Without a zone the device's clock (+06:00 here) reads it: 20 hours left, not 26.
        QTest::newRow("zone-less is local")
            << QByteArray(R"("2026-01-16T12:00:00")") << "2026-01-16T06:00:00.000Z" << 0LL;
        // A bare date is midnight on the device's clock: 18:00Z the day before, 2 days and 8 hours
        // from now.
        QTest::newRow("zone-less date") << QByteArray(R"("2026-01-18")") << "2026-01-17T18:00:00.000Z" << 2LL;
        QTest::newRow("missing is now") << QByteArray() << "2026-01-15T10:00:00.000Z" << 0LL;
        QTest::newRow("null is now") << QByteArray("null") << "2026-01-15T10:00:00.000Z" << 0LL;
        QTest::newRow("unparsable is now") << QByteArray(R"("next week")") << "2026-01-15T10:00:00.000Z" << 0LL;
        QTest::newRow("empty is now") << QByteArray(R"("")") << "2026-01-15T10:00:00.000Z" << 0LL;
    }

    void invitationExpiry()
    {
        QFETCH(QByteArray, expiresAt);
        // Nothing takes the clock as an argument; it works by being in scope. It must exist before
        // fromJson, which uses now for an unusable expiry, and last until daysLeft has run.
        ManualClock clock;
        // The cell is spliced in as raw JSON, so it can hold null as well as quoted text. The
        // "empty is now" row holds two quote characters, so it is not empty here and its key is
        // present.
        const QJsonObject json = expiresAt.isEmpty() ? jsonObject(R"({"id":"i1"})")
                                                     : jsonObject(R"({"id":"i1","expiresAt":)" + expiresAt + "}");
        const InvitationData inv = InvitationData::fromJson(json);
        QTEST(inv.expiresAt.toIsoString(), "instant");
        QTEST(inv.daysLeft(), "daysLeft");
    }

    void invitationCountsMicroseconds()
    {
        ManualClock clock;
        // One microsecond short of a whole day is still 0 days.
        const InvitationData inv =
            InvitationData::fromJson(jsonObject(R"({"id":"i1","expiresAt":"2026-01-16T09:59:59.999999Z"})"));
        QCOMPARE(inv.daysLeft(), 0);
        // Measured from one microsecond earlier the gap is exactly 24 hours, so the count becomes
        // 1. Rounding the expiry to milliseconds would already give 1 in the check above.
        QCOMPARE(inv.daysLeft(*DateTime::parseIso(QStringLiteral("2026-01-15T09:59:59.999999Z"))), 1);
    }

    // Messages are compared whole, wording and type names included. "String?" appears for fields
    // such as assignedStoreId that are held as optionals; fields with a default, such as role, say
    // "String".
    void rejectsBadInput_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("store missing id") << "store" << QByteArray("{}") << "missing \"id\" (want String)";
        QTest::newRow("store active text")
            << "store" << QByteArray(R"({"id":"s","isActive":"yes"})") << "\"isActive\" is String, want bool";
        QTest::newRow("store createdAt number")
            << "store" << QByteArray(R"({"id":"s","createdAt":5})") << "\"createdAt\" is int, want String";
        // This row has two faults, a missing id and a bad roles, and so fixes that a staff
        // member's id is read first.
        QTest::newRow("user missing id") << "user" << QByteArray(R"({"roles":5})") << "missing \"id\" (want String)";
        QTest::newRow("user phone number")
            << "user" << QByteArray(R"({"id":"u","phone":17})") << "\"phone\" is int, want String?";
        QTest::newRow("user role number")
            << "user" << QByteArray(R"({"id":"u","role":1})") << "\"role\" is int, want String";
        QTest::newRow("user role before roles")
            << "user" << QByteArray(R"({"id":"u","role":1,"roles":2})") << "\"role\" is int, want String";
        // One wrong element refuses the whole list, and the message names the list, not the
        // element.
        QTest::newRow("user roles mixed")
            << "user" << QByteArray(R"({"id":"u","roles":["OWNER",1]})") << "\"roles\" is List, want array of strings";
        QTest::newRow("user password number") << "user" << QByteArray(R"({"id":"u","initialPassword":1234})")
                                              << "\"initialPassword\" is int, want String?";
        // An invitation reads its roles before anything else.
        QTest::newRow("invitation roles first")
            << "invitation" << QByteArray(R"({"roles":"ADMIN"})") << "\"roles\" is String, want array of strings";
        QTest::newRow("invitation role before id")
            << "invitation" << QByteArray(R"({"role":["ADMIN"]})") << "\"role\" is List, want String";
        QTest::newRow("invitation missing id") << "invitation" << QByteArray("{}") << "missing \"id\" (want String)";
        QTest::newRow("invitation store id number") << "invitation" << QByteArray(R"({"id":"i","assignedStoreId":3})")
                                                    << "\"assignedStoreId\" is int, want String?";
        QTest::newRow("invitation status flag")
            << "invitation" << QByteArray(R"({"id":"i","status":true})") << "\"status\" is bool, want String";
        QTest::newRow("invitation expiry number") << "invitation" << QByteArray(R"({"id":"i","expiresAt":1737000000})")
                                                  << "\"expiresAt\" is int, want String";
    }

    void rejectsBadInput()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        // Parsed outside the lambda, so that only a failure of the record's own reader can be
        // captured.
        const QJsonObject object = jsonObject(json);
        const QString failure = failureOf([&] {
            // The last branch takes whatever name is left, so a misspelt record name in the table
            // would be read as an invitation.
            if (record == QLatin1String("store"))
                StoreData::fromJson(object);
            else if (record == QLatin1String("user"))
                UserData::fromJson(object);
            else
                InvitationData::fromJson(object);
        });
        QCOMPARE(failure, message);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestAdminRecords)
#include "test_admin_records.moc"
