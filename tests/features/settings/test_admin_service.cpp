// The administration client: request bodies byte for byte (null and absent apart), the ids as one path segment, the
// list shapes the endpoints may answer, empty and malformed answers, and the shared cache around the writes.
#include "await_task.h"
#include "owner_api_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/network/http_types.h"
#include "core/network/url_encoding.h"
#include "domain/malformed_response.h"
#include "features/settings/admin/admin_api_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace tillora;
using namespace tillora::testing;

namespace {

using Call = std::function<void(AdminApiService &)>;

// Passes the bytes on as they stand, so a test can answer with broken JSON, a bare number or
// nothing. A non-empty body is labelled as JSON whatever it holds; an empty one goes out without a
// Content-Type.
FakeResponse rawJson(const QByteArray &body)
{
    FakeResponse response;
    response.body = body;
    if (!body.isEmpty())
        response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    return response;
}

const QJsonObject kStore{{"id", "st-1"}, {"name", "North"}};
const QJsonObject kInvitation{{"id", "inv-1"}, {"email", "ann@example.com"}, {"roles", QJsonArray{"ADMIN"}}};

} // namespace

// The columns of a data table pass through Qt's meta-type system, which this macro tells about
// Call. It specialises a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Call)

class TestAdminService : public QObject {
    Q_OBJECT

    OwnerApi m_server;
    FakeBackend &backend() { return m_server.backend(); }

private slots:
    // QtTest runs init and cleanup around each row of a data-driven test as well, so a row starts
    // the server anew and stops it afterwards.
    void init() { QVERIFY(m_server.start()); }
    void cleanup() { m_server.stop(); }

    // A row pairs a call with the exact bytes it must send. Comparing parsed JSON instead would
    // lose the key order.
    void writesSendTheirBodiesInOrder_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("answer");
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("body");

        // The lambdas take this string by copy, because they run in the test function after this
        // local is gone.
        const QString some = QStringLiteral("12 Road");
        QTest::newRow("create, everything") << "POST" << "/stores" << QJsonValue(kStore)
            << Call([some](AdminApiService &s) { run(s.createStore("North", some, QStringLiteral("+880"))); })
            << QByteArray(R"({"name":"North","address":"12 Road","phone":"+880"})");
        QTest::newRow("create, name only: no address or phone keys") << "POST" << "/stores" << QJsonValue(kStore)
            << Call([](AdminApiService &s) { run(s.createStore("North", std::nullopt, std::nullopt)); })
            << QByteArray(R"({"name":"North"})");
        QTest::newRow("create, phone only") << "POST" << "/stores" << QJsonValue(kStore)
            << Call([](AdminApiService &s) { run(s.createStore("North", std::nullopt, QStringLiteral("+880"))); })
            << QByteArray(R"({"name":"North","phone":"+880"})");
        // Unlike create, update writes a missing address or phone as null; quickSaleEnabled alone
        // is left out when it is nullopt. The same nullopt therefore gives a different body
        // depending on the call and the field.
        QTest::newRow("update, nothing optional: nulls and the flag") << "PUT" << "/stores/st-1" << QJsonValue(kStore)
            << Call([](AdminApiService &s) {
                   run(s.updateStore("st-1", "North", std::nullopt, std::nullopt, false, std::nullopt));
               })
            << QByteArray(R"({"name":"North","address":null,"phone":null,"isActive":false})");
        // An optional that holds false is not an empty one: quickSaleEnabled is sent as false
        // here, where the row above drops the key.
        QTest::newRow("update with quick sale") << "PUT" << "/stores/st-1" << QJsonValue(kStore)
            << Call([some](AdminApiService &s) { run(s.updateStore("st-1", "North", some, std::nullopt, true, false)); })
            << QByteArray(R"({"name":"North","address":"12 Road","phone":null,"isActive":true,"quickSaleEnabled":false})");
        QTest::newRow("invitation: roles in the order given") << "POST" << "/invitations" << QJsonValue(kInvitation)
            << Call([](AdminApiService &s) {
                   run(s.createInvitation("ann@example.com", {"ADMIN", "CASHIER"}, "st-1"));
               })
            << QByteArray(R"({"email":"ann@example.com","roles":["ADMIN","CASHIER"],"assignedStoreId":"st-1"})");
        // The null answer marks a call that returns no record; the test function gives such rows a
        // reply that does not parse.
        QTest::newRow("delete: no body") << "DELETE" << "/users/u-2" << QJsonValue()
            << Call([](AdminApiService &s) { run(s.deleteUser("u-2")); }) << QByteArray();
        QTest::newRow("resend: no body") << "POST" << "/invitations/inv-1/resend" << QJsonValue()
            << Call([](AdminApiService &s) { run(s.resendInvitation("inv-1")); }) << QByteArray();
        QTest::newRow("revoke: no body") << "POST" << "/invitations/inv-1/revoke" << QJsonValue()
            << Call([](AdminApiService &s) { run(s.revokeInvitation("inv-1")); }) << QByteArray();
    }
    void writesSendTheirBodiesInOrder()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QJsonValue, answer);
        QFETCH(Call, call);
        QFETCH(QByteArray, body);
        // Delete, resend and revoke are answered with text that is not JSON, so an implementation
        // that tried to read their reply would stumble over it.
        backend().on(method, path, answer.isNull() ? rawJson("not json at all") : FakeResponse::json(answer));
        AdminApiService service(m_server.client());
        call(service);
        const QList<RecordedRequest> sent = backend().requestsTo(method, path);
        // QCOMPARE leaves the function on a mismatch, so first() below is not reached with an
        // empty list.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body, body);
    }

    // An id is one segment however it is written; ids that would name another resource never leave the client.
    void idsAreOnePathSegment()
    {
        AdminApiService service(m_server.client());
        // The :id routes take whatever id is sent, and the checks read rawPath: a decoded path
        // would show a/b c and hide whether the slash had been escaped.
        backend().on("DELETE", "/users/:id", FakeResponse::json(QJsonObject{}));
        backend().on("POST", "/invitations/:id/revoke", FakeResponse::json(QJsonObject{}));
        backend().on("PUT", "/stores/:id", FakeResponse::json(kStore));
        // Unescaped, the slash would split this id into two segments; as a%2Fb%20c it stays one.
        run(service.deleteUser("a/b c"));
        // A bare question mark would start the query, so the path would end at x and the /revoke
        // part would no longer belong to it. The # in the next id would start a fragment in the
        // same way.
        run(service.revokeInvitation("x?y"));
        run(service.updateStore("s#1", "North", std::nullopt, std::nullopt, true, std::nullopt));
        QCOMPARE(backend().requestsTo("DELETE", "/users/:id").first().rawPath, QStringLiteral("/api/users/a%2Fb%20c"));
        QCOMPARE(backend().requestsTo("POST", "/invitations/:id/revoke").first().rawPath,
                 QStringLiteral("/api/invitations/x%3Fy/revoke"));
        QCOMPARE(backend().requestsTo("PUT", "/stores/:id").first().rawPath, QStringLiteral("/api/stores/s%231"));

        // Forgets the three requests above, so that the count of zero at the end speaks for the
        // refused ids alone.
        backend().clearRequests();
        // Percent-encoding cannot help with these. An empty id leaves /users/ with no segment, and
        // dots are unreserved characters, so /users/.. could be resolved to the parent path. They
        // are refused with InvalidRequest before a request is made.
        for (const QString &id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
            QVERIFY_THROWS_EXCEPTION(InvalidRequest, run(service.deleteUser(id)));
            QVERIFY_THROWS_EXCEPTION(InvalidRequest, run(service.resendInvitation(id)));
            QVERIFY_THROWS_EXCEPTION(InvalidRequest, run(service.revokeInvitation(id)));
            QVERIFY_THROWS_EXCEPTION(InvalidRequest,
                                     run(service.updateStore(id, "N", std::nullopt, std::nullopt, true, std::nullopt)));
        }
        QCOMPARE(backend().requests().size(), 0);
    }

    void staffListShapes_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("count"); // -1: the call fails
        const QByteArray one = R"({"id":"u-1","name":"Ann","roles":["CASHIER"]})";
        // The second member has nothing but an id, which is enough: a missing name or missing
        // roles do not fail the list.
        QTest::newRow("an array") << "[" + one + "," + QByteArray(R"({"id":"u-2"})") + "]" << 2;
        QTest::newRow("data holds the array") << R"({"data":[)" + one + "]}" << 1;
        QTest::newRow("data null") << QByteArray(R"({"data":null})") << 0;
        // An object is searched for its data key, and a missing key counts like a null one: an
        // empty list, not an error.
        QTest::newRow("no data") << QByteArray(R"({"total":3})") << 0;
        QTest::newRow("empty body") << QByteArray() << 0;
        // A bare number or string at the top level also reads as an empty list, while the same
        // kind of value under data fails further down.
        QTest::newRow("a number") << QByteArray("5") << 0;
        QTest::newRow("text") << QByteArray(R"("nobody")") << 0;
        QTest::newRow("data is an object") << QByteArray(R"({"data":{"id":"u-1"}})") << -1;
        QTest::newRow("data is text") << QByteArray(R"({"data":"none"})") << -1;
        QTest::newRow("an element that is no object") << QByteArray(R"([1])") << -1;
        // One bad element fails the whole call; the list is not returned with that member skipped.
        QTest::newRow("a member without id") << QByteArray(R"([{"name":"Ann"}])") << -1;
    }
    void staffListShapes()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, count);
        backend().on("GET", "/users", rawJson(answer));
        AdminApiService service(m_server.client());
        if (count < 0) {
            QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(service.getUsers()));
            return;
        }
        const QList<UserData> users = awaitTask(service.getUsers());
        QCOMPARE(users.size(), count);
        // The rows that expect 0 stop short of first(), which needs a non-empty list.
        if (count > 0)
            QCOMPARE(users.first().id, QStringLiteral("u-1"));
    }

    void storeAndInvitationLists()
    {
        AdminApiService service(m_server.client());
        // For both lists an empty body means no entries, not a malformed answer.
        backend().on("GET", "/stores", rawJson(QByteArray()));
        QVERIFY(awaitTask(service.getStores()).isEmpty());
        backend().on("GET", "/invitations", rawJson(QByteArray()));
        QVERIFY(awaitTask(service.getInvitations()).isEmpty());

        // getStores answers from the shared cache when it can, so the cache is cleared before the
        // changed server answer is read. Otherwise the earlier list could come back.
        ApiCacheManager::instance().clear();
        backend().on("GET", "/stores",
                     FakeResponse::json(QJsonArray{kStore, QJsonObject{{"id", "st-2"}, {"name", "South"}}}));
        const QList<StoreData> stores = awaitTask(service.getStores());
        QCOMPARE(stores.size(), 2);
        QCOMPARE(stores.at(1).name, QStringLiteral("South"));

        // Another shape, or an element that is not an object, fails the call.
        ApiCacheManager::instance().clear();
        // The data wrapper that getUsers accepts is refused here: stores must arrive as a bare
        // array.
        backend().on("GET", "/stores", FakeResponse::json(QJsonObject{{"data", QJsonArray{kStore}}}));
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(service.getStores()));
        // The first element is a valid invitation, yet the string behind it fails the call.
        backend().on("GET", "/invitations", FakeResponse::json(QJsonArray{kInvitation, "inv-2"}));
        ApiCacheManager::instance().clear();
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(service.getInvitations()));
    }

    // A create or update answer without an id is no record: an empty object or body fails.
    void writesReadOneRecord()
    {
        AdminApiService service(m_server.client());
        // The first answer parses but has no id, the second has nothing to parse; both must end in
        // the same exception for the three writes. The routes are set again in each round so that
        // they carry the current answer.
        for (const QByteArray &answer : {QByteArray("{}"), QByteArray()}) {
            backend().on("POST", "/stores", rawJson(answer));
            QVERIFY_THROWS_EXCEPTION(MalformedResponseException,
                                     awaitTask(service.createStore("North", std::nullopt, std::nullopt)));
            backend().on("PUT", "/stores/st-1", rawJson(answer));
            QVERIFY_THROWS_EXCEPTION(MalformedResponseException,
                                     awaitTask(service.updateStore("st-1", "N", std::nullopt, std::nullopt, true, std::nullopt)));
            backend().on("POST", "/invitations", rawJson(answer));
            QVERIFY_THROWS_EXCEPTION(MalformedResponseException,
                                     awaitTask(service.createInvitation("a@b.c", {"CASHIER"}, "st-1")));
        }
        // Status 201 counts as success just as the plain answers do, and the returned record comes
        // from the reply.
        backend().on("POST", "/invitations", FakeResponse::json(201, kInvitation));
        const InvitationData created = awaitTask(service.createInvitation("ann@example.com", {"ADMIN"}, "st-1"));
        QCOMPARE(created.id, QStringLiteral("inv-1"));
        QCOMPARE(created.roles, QStringList{"ADMIN"});
        // A server refusal reaches the caller untouched.
        backend().on("POST", "/invitations", FakeResponse::error(409, "ALREADY_INVITED", "Already invited"));
        // The caller sees HttpClientError, not MalformedResponseException, so a refusal can be
        // told apart from an unreadable success.
        QVERIFY_THROWS_EXCEPTION(HttpClientError, awaitTask(service.createInvitation("a@b.c", {"CASHIER"}, "st-1")));
    }

    // The lists come from the shared cache until a write of this service succeeds; a failed write keeps them.
    void writesDropTheCachedLists()
    {
        AdminApiService service(m_server.client());
        backend().on("GET", "/stores", FakeResponse::json(QJsonArray{kStore}));
        backend().on("GET", "/users", FakeResponse::json(QJsonArray{}));
        awaitTask(service.getStores());
        awaitTask(service.getStores());
        // Users are read too, so that their list is already cached when the create further down
        // has to drop it.
        awaitTask(service.getUsers());
        QCOMPARE(backend().count("GET", "/stores"), 1);

        backend().on("POST", "/invitations/inv-9/resend", FakeResponse::error(404, "NOT_FOUND", "Gone"));
        QVERIFY_THROWS_EXCEPTION(HttpClientError, run(service.resendInvitation("inv-9")));
        // The resend failed with 404, so this read is still served from the cache and the count
        // stays at 1.
        awaitTask(service.getStores());
        QCOMPARE(backend().count("GET", "/stores"), 1);

        backend().on("POST", "/stores", FakeResponse::json(201, kStore));
        run(service.createStore("North", std::nullopt, std::nullopt));
        // Creating a store drops the user list as well as the store list: both counts go from 1 to
        // 2, although no user was changed.
        awaitTask(service.getStores());
        awaitTask(service.getUsers());
        QCOMPARE(backend().count("GET", "/stores"), 2);
        QCOMPARE(backend().count("GET", "/users"), 2);

        // A default FakeResponse has to count as a successful delete, since the next read goes to
        // the server for the third time.
        backend().on("DELETE", "/users/u-2", FakeResponse{});
        run(service.deleteUser("u-2"));
        awaitTask(service.getUsers());
        QCOMPARE(backend().count("GET", "/users"), 3);
    }
};

// Generates a main for this one class, so the file builds as its own executable. The moc file is
// included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestAdminService)
#include "test_admin_service.moc"
