// The response cache: the store on its own (freshness, recency, invalidation), then the cache
// step in the shared client's chain against the fake back-end (hits, coalescing, writes,
// offline fallback with real network failures, the security-PIN resend).
#include "fake_backend.h"
#include "fixtures.h"
#include "network_test_util.h"

#include "core/network/api_cache_interceptor.h"
#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "platform/preferences.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimer>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

// The preference the store id of a request comes from; the S that init() puts there turns up in
// the cache keys below.
const QString kStoreKey = QStringLiteral("active_store_id");

ApiResponse answer(const QJsonValue &data, int status = 200)
{
    ApiResponse response;
    response.statusCode = status;
    response.data = data;
    return response;
}

// page(1) is {"data":[{"id":"1"}]}. The number shows which of several answers a caller got, for
// example the stored page(1) rather than a newly fetched page(2).
QJsonObject page(int n)
{
    return QJsonObject{{"data", QJsonArray{QJsonObject{{"id", QString::number(n)}}}}};
}

// Starts a call now and keeps its outcome for a later look.
struct Call {
    // Once done is true, one of response and error is set. Tests wait for done before they read
    // either.
    std::optional<ApiResponse> response;
    std::optional<HttpClientError> error;
    bool done = false;
    QCoro::Task<void> task;

    // The Call sits on the heap because run() keeps a reference to it, which must stay valid when
    // the pointer is handed back. QCoro tasks start at once, so the request is already under way
    // when this returns.
    static std::unique_ptr<Call> start(QCoro::Task<ApiResponse> request)
    {
        auto call = std::make_unique<Call>();
        call->task = run(std::move(request), *call);
        return call;
    }

private:
    // The request is taken by value and so lives in the coroutine frame, but the Call is only
    // referred to: it has to stay alive until done is set.
    static QCoro::Task<void> run(QCoro::Task<ApiResponse> request, Call &into)
    {
        try {
            into.response = co_await std::move(request);
        } catch (const HttpClientError &e) {
            // Only client errors are kept. Another exception would skip the line that sets done,
            // and the waiting test would run into its timeout.
            into.error = e;
        }
        into.done = true;
    }
};

} // namespace

class TestApiCache : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    // The clock is handed to nobody, yet advancing it is expected to age cache entries, so it is
    // created before anything is stored and released last.
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<HttpClient> m_client;
    ApiCacheManager &cache() { return ApiCacheManager::instance(); }

private slots:
    // Qt Test runs this before each test function and each data row. Token, store id and cache are
    // shared by the whole process, so they are set anew here instead of being carried over.
    void init()
    {
        m_clock = std::make_unique<ManualClock>();
        ApiClient::resetForTests();
        ApiClient::setSessionToken(QStringLiteral("tok"));
        Preferences::shared().setString(kStoreKey, QStringLiteral("S"));
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        m_client = std::make_unique<HttpClient>(QUrl(m_backend->baseUrl()));
        // Short enough that the 2000 ms answer in the offline test times out, long enough for the
        // 100 and 150 ms delays used elsewhere to get through.
        m_client->setReceiveTimeout(300ms);
        ApiClient::initialize(*m_client, [] {});
    }

    // The client goes before the back-end it talks to. The back-end may be gone already, as in the
    // refused-port case, and resetting an empty pointer does nothing. The shared state is cleared
    // so that the next test does not see it.
    void cleanup()
    {
        m_client.reset();
        m_backend.reset();
        cache().clear();
        ApiClient::resetForTests();
        Preferences::shared().remove(kStoreKey);
        m_clock.reset();
    }

    // --- the store on its own ---

    void initializePutsTheCacheLastAndEmptiesIt()
    {
        // Stored only so that the size of 0 below shows that initialize() emptied the cache.
        cache().putResponse("k", answer(QJsonObject{{"a", 1}}), std::nullopt);
        // init() has already initialized this client, so the chain must still hold two
        // interceptors after this second call, not four.
        ApiClient::initialize(*m_client, [] {});
        QCOMPARE(cache().size(), 0);
        const auto &chain = m_client->interceptors();
        QCOMPARE(chain.size(), 2);
        QVERIFY(dynamic_cast<ApiGlobalInterceptor *>(chain.first().get()));
        QVERIFY(dynamic_cast<ApiCacheInterceptor *>(chain.last().get()));
    }

    void freshness_data()
    {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<qint64>("staleTimeMs");
        QTest::addColumn<bool>("fresh");
        QTest::newRow("just stored") << 0LL << false << 120000LL << true;
        // The limit is exclusive: at 119999 ms an entry is fresh, at exactly 120000 ms it no
        // longer is.
        QTest::newRow("just under 120 s") << 119999LL << false << 120000LL << true;
        QTest::newRow("120 s is too old") << 120000LL << false << 120000LL << false;
        QTest::newRow("121 s") << 121000LL << false << 120000LL << false;
        QTest::newRow("marked stale") << 0LL << true << 120000LL << false;
        // The limit belongs to the look-up, not to the entry: with 5000 ms, an age of 4999 is
        // fresh and 5000 is not, though both are far below 120 s.
        QTest::newRow("own freshness, within") << 4999LL << false << 5000LL << true;
        QTest::newRow("own freshness, past") << 5000LL << false << 5000LL << false;
    }

    void freshness()
    {
        QFETCH(qint64, ageMs);
        QFETCH(bool, stale);
        QFETCH(qint64, staleTimeMs);
        QFETCH(bool, fresh);
        cache().putResponse("k", answer(QJsonObject{{"a", 1}}), std::nullopt);
        // The mark outweighs the age: an entry 0 ms old fails a look-up with a limit but is still
        // returned by one without.
        if (stale)
            cache().markAllStale();
        m_clock->advance(ageMs);
        QCOMPARE(cache().getEntry("k", std::chrono::milliseconds(staleTimeMs)).has_value(), fresh);
        // Without a limit an entry is there at any age.
        QVERIFY(cache().getEntry("k"));
    }

    // Both the status and the body decide. Null and an empty string count as no body, while an
    // empty list is a real answer and is kept.
    void storesOnly200WithABody_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<bool>("stored");
        QTest::newRow("200 object") << 200 << QJsonValue(QJsonObject{{"a", 1}}) << true;
        QTest::newRow("200 empty list is an answer") << 200 << QJsonValue(QJsonArray{}) << true;
        QTest::newRow("200 empty body") << 200 << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("200 empty text") << 200 << QJsonValue(QString()) << false;
        QTest::newRow("201") << 201 << QJsonValue(QJsonObject{{"a", 1}}) << false;
        QTest::newRow("204") << 204 << QJsonValue(QJsonValue::Null) << false;
    }

    void storesOnly200WithABody()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, body);
        QFETCH(bool, stored);
        cache().putResponse("k", answer(body, status), std::nullopt);
        QCOMPARE(cache().contains("k"), stored);
    }

    // Fills the cache to its limit, so key 0 is the oldest. Looking it up makes it the most
    // recently used, which leaves key 1 as the one to go when another entry arrives.
    void leastRecentlyUsedGoesFirst()
    {
        for (int i = 0; i < ApiCacheManager::kMaxEntries; ++i)
            cache().putResponse(QString::number(i), answer(page(i)), std::nullopt);
        cache().markAllStale();
        QVERIFY(!cache().getEntry("0", 120s)); // a stale look-up still counts as use
        // This key must not be among those stored above. With a limit of 200, say, it would
        // replace an existing entry, nothing would be dropped, and the check on key 1 would fail.
        cache().putResponse("150", answer(page(150)), std::nullopt);
        QCOMPARE(cache().size(), ApiCacheManager::kMaxEntries);
        QVERIFY(cache().contains("0"));
        QVERIFY(!cache().contains("1"));
        QVERIFY(cache().contains("150"));
    }

    void invalidationAndStaleMarks()
    {
        // Keys are made of authorization, store id and address, joined by underscores. The four
        // differ in how they relate to store S: tagged and named, named in the key only, another
        // store, and no store at all.
        const QString s = "Bearer t_S_https://x/api/products";
        const QString byKeyOnly = "no_auth_S_https://x/api/customers";
        const QString t = "Bearer t_T_https://x/api/products";
        const QString none = "Bearer t_no_store_https://x/api/users/me";
        cache().putResponse(s, answer(page(1)), QStringLiteral("S"));
        cache().putResponse(byKeyOnly, answer(page(2)), std::nullopt);
        cache().putResponse(t, answer(page(3)), QStringLiteral("T"));
        cache().putResponse(none, answer(page(4)), std::nullopt);

        // The path is matched whatever the store, so the products of both S and T go stale while
        // customers and users/me stay fresh. Stale entries are still there, which is why the size
        // is 4 below.
        cache().markStalePrefix("/products");
        QVERIFY(!cache().getEntry(s, 120s) && !cache().getEntry(t, 120s));
        QVERIFY(cache().getEntry(byKeyOnly, 120s) && cache().getEntry(none, 120s));

        // An empty store id removes nothing; it does not mean every store.
        cache().invalidateStore("");
        QCOMPARE(cache().size(), 4);
        // Takes out the entry tagged S and also the one stored without a tag, which can be
        // recognized only by the S in its key.
        cache().invalidateStore("S");
        QVERIFY(!cache().contains(s) && !cache().contains(byKeyOnly));
        QVERIFY(cache().contains(t) && cache().contains(none));

        // clear() has to drop the requests being waited on as well as the stored answers.
        cache().trackInFlight("k", std::make_shared<InFlightRecord>());
        cache().clear();
        QCOMPARE(cache().size(), 0);
        QCOMPARE(cache().inFlightCount(), 0);
    }

    void handedOutBodiesShareNothing()
    {
        QJsonObject original{{"items", QJsonArray{QJsonObject{{"qty", 1}}}}};
        ApiResponse response = answer(original);
        cache().putResponse("k", response, std::nullopt);
        // Changes the source after it was stored, and below the first response handed out is
        // changed too. The second response must still show the quantity of 1.
        original.insert("items", QJsonArray());
        ApiResponse first = cache().getEntry("k")->toResponse(RequestOptions{});
        first.data = QJsonObject{{"changed", true}};
        const ApiResponse second = cache().getEntry("k")->toResponse(RequestOptions{});
        QCOMPARE(second.data.toObject().value("items").toArray().first().toObject().value("qty"), QJsonValue(1));
        QVERIFY(second.requestOptions.extra.isFromCache);
    }

    // --- in the chain ---

    void keyedByTokenStoreAndAddress()
    {
        // The answer repeats the page from the query, so a hit under the wrong key would show in
        // the body.
        m_backend->on("GET", "/products", [](const RecordedRequest &r) {
            return FakeResponse::json(QJsonObject{{"page", r.query.queryItemValue("page")}});
        });
        awaitTask(m_client->get("/products", {{"page", "1"}}));
        const ApiResponse hit = awaitTask(m_client->get("/products", {{"page", "1"}}));
        QVERIFY(hit.requestOptions.extra.isFromCache);
        QCOMPARE(hit.data.toObject().value("page"), QJsonValue("1"));
        QCOMPARE(m_backend->count("GET", "/products"), 1);
        // Spells out the whole key: authorization header, store id, then the full address with its
        // query.
        QVERIFY(cache().contains("Bearer tok_S_" + m_backend->baseUrl() + "/products?page=1"));

        awaitTask(m_client->get("/products", {{"page", "2"}})); // another address
        // A store header on the request itself takes the place of the stored S, so this call gets
        // a key of its own.
        RequestOptions otherStore;
        otherStore.headers.set("x-store-id", "T");
        awaitTask(m_client->get("/products", {{"page", "1"}}, otherStore)); // another store
        ApiClient::setSessionToken(QStringLiteral("other"));
        awaitTask(m_client->get("/products", {{"page", "1"}})); // another session
        // Four requests: page 1, page 2, page 1 for store T and page 1 under the other token. The
        // repeated page 1 was the hit and added none.
        QCOMPARE(m_backend->count("GET", "/products"), 4);
    }

    void neverCached_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("noCache");
        QTest::newRow("auth path") << "/auth/me" << false;
        QTest::newRow("noCache") << "/maintenance" << true;
    }

    void neverCached()
    {
        QFETCH(QString, path);
        QFETCH(bool, noCache);
        // The delay makes the two calls below overlap; without it they might not be in flight
        // together, and the check on coalescing would prove nothing.
        m_backend->on("GET", path, FakeResponse::json(QJsonObject{{"a", 1}}).after(100));
        RequestOptions options;
        options.path = path;
        options.extra.noCache = noCache;
        // Neither coalesced nor stored.
        auto first = Call::start(m_client->request(options));
        auto second = Call::start(m_client->request(options));
        QTRY_VERIFY(first->done && second->done);
        QVERIFY(first->response && second->response);
        QVERIFY(!second->response->requestOptions.extra.isCoalesced);
        awaitTask(m_client->request(options));
        // Two overlapping calls and a later one make three requests: the later one would have been
        // a hit if either answer had been stored.
        QCOMPARE(m_backend->count("GET", path), 3);
        QCOMPARE(cache().size(), 0);
        QCOMPARE(cache().inFlightCount(), 0);
    }

    void refreshGoesOutAndStores()
    {
        m_backend->on("GET", "/users/me", FakeResponse::json(QJsonObject{{"n", 1}}));
        awaitTask(m_client->get("/users/me"));
        RequestOptions refresh;
        refresh.extra.refresh = true;
        // The entry from the first call is still fresh here, so only the refresh flag can send
        // this request out.
        const ApiResponse fetched = awaitTask(m_client->get("/users/me", {}, refresh));
        QVERIFY(!fetched.requestOptions.extra.isFromCache);
        QCOMPARE(m_backend->count("GET", "/users/me"), 2);
        // After 60 s the entry is still within the 120 s limit, so the next call is a hit and the
        // count stays at 2.
        m_clock->advance(60000);
        QVERIFY(awaitTask(m_client->get("/users/me")).requestOptions.extra.isFromCache);
        QCOMPARE(m_backend->count("GET", "/users/me"), 2);
    }

    void identicalGetsShareOneRequest()
    {
        // The 150 ms delay keeps the first request open while the second call starts and joins it.
        m_backend->on("GET", "/products", FakeResponse::json(page(1)).after(150));
        auto first = Call::start(m_client->get("/products"));
        auto second = Call::start(m_client->get("/products"));
        QTRY_VERIFY(first->done && second->done);
        QCOMPARE(m_backend->count("GET", "/products"), 1);
        QVERIFY(first->response && second->response);
        QCOMPARE(second->response->data, first->response->data);
        // Only the caller that waited is marked as coalesced, not the one whose request went out.
        QVERIFY(!first->response->requestOptions.extra.isCoalesced);
        QVERIFY(second->response->requestOptions.extra.isCoalesced);
        QCOMPARE(cache().inFlightCount(), 0);
    }

    void inFlightRecordIsFreedOnceTheGetEnds_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::newRow("answer") << "answer";
        QTest::newRow("error status") << "500";
        QTest::newRow("stored answer served offline") << "offline";
    }

    // Two overlapping calls share one in-flight record, which must be freed whether they end in an
    // answer, an error or a stored answer.
    void inFlightRecordIsFreedOnceTheGetEnds()
    {
        QFETCH(QString, outcome);
        if (outcome == "offline") {
            m_backend->enqueue("GET", "/products", FakeResponse::json(page(1)));
            awaitTask(m_client->get("/products"));
            // Past the 120 s limit, so the calls below go out and meet the dropped connection
            // instead of being plain hits.
            m_clock->advance(121000);
        }
        m_backend->on("GET", "/products", [&](const RecordedRequest &) {
            if (outcome == "500")
                return FakeResponse::error(500, QString(), "boom").after(150);
            if (outcome == "offline")
                return FakeResponse::dropped().after(150);
            return FakeResponse::json(page(2)).after(150);
        });

        auto first = Call::start(m_client->get("/products"));
        // A weak pointer watches the record without keeping it alive; a shared one would make the
        // expiry check below fail. The record is there already because the first call runs up to
        // its wait inside start().
        const std::weak_ptr<InFlightRecord> record =
            cache().inFlight("Bearer tok_S_" + m_backend->baseUrl() + "/products");
        QVERIFY(!record.expired());
        auto second = Call::start(m_client->get("/products"));
        QTRY_VERIFY(first->done && second->done);
        // With the 500 the waiting call gets no answer either: it sends a request of its own and
        // meets the same error.
        QCOMPARE(second->response.has_value(), outcome != "500");
        if (outcome == "answer")
            QVERIFY(second->response->requestOptions.extra.isCoalesced);

        // What the callers got stays; the calls themselves are over.
        const auto answers = std::make_pair(std::move(first->response), std::move(second->response));
        const auto errors = std::make_pair(std::move(first->error), std::move(second->error));
        // Drops the calls while their answers and errors live on, so the record expires only if
        // neither of those holds on to it.
        first.reset();
        second.reset();
        QVERIFY(record.expired());
        QCOMPARE(cache().inFlightCount(), 0);
    }

    void getRefusedBeforeSendingLeavesNothingToWaitOn()
    {
        m_backend->on("GET", "/products", FakeResponse::json(page(1)));
        RequestOptions unsafe;
        // The line break in the value makes the client refuse the request with InvalidRequest
        // before anything is sent.
        unsafe.headers.set("x-note", "a\r\nx-evil: 1");
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, awaitTask(m_client->get("/products", {}, unsafe)));
        QCOMPARE(cache().inFlightCount(), 0);
        // The same address without the bad header goes out instead of waiting for good.
        QCOMPARE(awaitTask(m_client->get("/products"), 3000).data, QJsonValue(page(1)));
        // Only the second call reached the back-end; the refused one is not counted.
        QCOMPARE(m_backend->count("GET", "/products"), 1);
    }

    void duplicateSendsItsOwnWhenTheFirstFails()
    {
        // Queued answers are used up before the standing one. The first call gets this 500, and
        // the duplicate, which joined during the 150 ms, then sends its own request and gets
        // page(2).
        m_backend->enqueue("GET", "/products", FakeResponse::error(500, QString(), "boom").after(150));
        m_backend->on("GET", "/products", FakeResponse::json(page(2)));
        auto first = Call::start(m_client->get("/products"));
        auto second = Call::start(m_client->get("/products"));
        QTRY_VERIFY(first->done && second->done);
        QVERIFY(first->error);
        QCOMPARE(first->error->statusCode(), 500);
        QVERIFY(second->response);
        QCOMPARE(second->response->data, QJsonValue(page(2)));
        // Although it waited at first, the duplicate is not marked as coalesced, because its
        // answer came from its own request.
        QVERIFY(!second->response->requestOptions.extra.isCoalesced);
        QCOMPARE(m_backend->count("GET", "/products"), 2);
    }

    void noContentIsSharedButNotStored()
    {
        FakeResponse empty;
        empty.status = 204;
        m_backend->on("GET", "/notices", empty.after(150));
        auto first = Call::start(m_client->get("/notices"));
        auto second = Call::start(m_client->get("/notices"));
        QTRY_VERIFY(first->done && second->done);
        QCOMPARE(first->response->statusCode, 204);
        QCOMPARE(second->response->statusCode, 204);
        QVERIFY(second->response->requestOptions.extra.isCoalesced);
        QCOMPARE(m_backend->count("GET", "/notices"), 1);
        // The first two calls shared one request. This later one has to go out again, raising the
        // count to 2, because a 204 is not stored.
        awaitTask(m_client->get("/notices"));
        QCOMPARE(m_backend->count("GET", "/notices"), 2);
    }

    void writesInvalidateTheirStore_data()
    {
        QTest::addColumn<QString>("writeStore"); // empty: the write carries no store
        QTest::addColumn<int>("writeStatus");
        QTest::addColumn<bool>("keepsS");
        QTest::addColumn<bool>("keepsT");
        // A successful write to S costs S its entries and leaves T alone. A write without a store
        // cannot be tied to one, so both lose theirs; a failed write changes nothing.
        QTest::newRow("write to S") << "S" << 201 << false << true;
        QTest::newRow("write without store") << "" << 200 << false << false;
        QTest::newRow("failed write") << "S" << 422 << true << true;
    }

    void writesInvalidateTheirStore()
    {
        QFETCH(QString, writeStore);
        QFETCH(int, writeStatus);
        QFETCH(bool, keepsS);
        QFETCH(bool, keepsT);
        m_backend->on("GET", "/products", FakeResponse::json(page(1)));
        m_backend->on("POST", "/products", FakeResponse::json(writeStatus, QJsonObject{{"id", "p9"}}));
        RequestOptions storeT;
        storeT.headers.set("x-store-id", "T");
        awaitTask(m_client->get("/products"));
        awaitTask(m_client->get("/products", {}, storeT));
        QCOMPARE(cache().size(), 2);

        // Without the preference the write carries no store id.
        if (writeStore.isEmpty())
            Preferences::shared().remove(kStoreKey);
        const std::optional<HttpClientError> error = failureOf(m_client->post("/products", OrderedJson::object()));
        QCOMPARE(error.has_value(), writeStatus >= 400);
        // Put back before the look-ups: without the S, the first one would use a different key and
        // miss whether or not the entry was still there.
        Preferences::shared().setString(kStoreKey, QStringLiteral("S"));

        // A get that comes from the cache shows that the entry outlived the write; one that had to
        // be fetched shows that it was dropped.
        QCOMPARE(awaitTask(m_client->get("/products")).requestOptions.extra.isFromCache, keepsS);
        QCOMPARE(awaitTask(m_client->get("/products", {}, storeT)).requestOptions.extra.isFromCache, keepsT);
    }

    // The stored answer steps in when no complete answer arrived. An error status is an answer
    // from the server, and a cancel is the caller's own wish, so both come back as errors.
    void offlineServesWhatItHas_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("served");
        QTest::newRow("refused port") << "refused" << true;
        QTest::newRow("dropped connection") << "dropped" << true;
        QTest::newRow("answer cut short") << "cut" << true;
        QTest::newRow("no answer in time") << "slow" << true;
        QTest::newRow("server error") << "500" << false;
        QTest::newRow("not found") << "404" << false;
        QTest::newRow("cancelled") << "cancel" << false;
    }

    void offlineServesWhatItHas()
    {
        QFETCH(QString, failure);
        QFETCH(bool, served);
        // Used up by the first call, which fills the cache; later requests get the standing
        // handler and its failure.
        m_backend->enqueue("GET", "/products", FakeResponse::json(page(1)));
        m_backend->on("GET", "/products", [&](const RecordedRequest &) {
            if (failure == "dropped")
                return FakeResponse::dropped();
            if (failure == "cut")
                return FakeResponse::truncated(R"({"data":[{"id":"2"}]})", 12);
            if (failure == "500")
                return FakeResponse::error(500, QString(), "boom");
            if (failure == "404")
                return FakeResponse::error(404, QString(), QString());
            // Serves two cases: 2000 ms is well over the 300 ms receive timeout for the slow one,
            // and leaves time for the cancel at 100 ms to come before that timeout.
            return FakeResponse::json(page(2)).after(2000);
        });
        awaitTask(m_client->get("/products", {{"page", "1"}}));
        m_clock->advance(121000); // long past fresh

        if (failure == "refused")
            m_backend.reset(); // nothing listens on its port any more
        RequestOptions options;
        options.cancelHandle = std::make_shared<CancelHandle>();
        // The handle is the timer's context object, so the timer cannot fire on a handle that is
        // already gone.
        if (failure == "cancel")
            QTimer::singleShot(100, options.cancelHandle.get(), &CancelHandle::cancel);

        std::optional<ApiResponse> response;
        std::optional<HttpClientError> error;
        try {
            response = awaitTask(m_client->get("/products", {{"page", "1"}}, options));
        } catch (const HttpClientError &e) {
            error = e;
        }
        QCOMPARE(response.has_value(), served);
        QCOMPARE(error.has_value(), !served);
        if (response) {
            // An answer served for want of a connection has a flag of its own and is not reported
            // as an ordinary hit. The body is the stored page(1), not the page(2) of the handler.
            QVERIFY(response->requestOptions.extra.isFromExpiredCache);
            QVERIFY(!response->requestOptions.extra.isFromCache);
            QCOMPARE(response->data, QJsonValue(page(1)));
        }
        QCOMPARE(cache().inFlightCount(), 0);
    }

    void staleEntriesGoOutAndStillServeOffline()
    {
        m_backend->enqueue("GET", "/products", FakeResponse::json(page(1)));
        m_backend->on("GET", "/products", FakeResponse::dropped());
        awaitTask(m_client->get("/products"));
        // The clock is not moved here: the mark alone has to send the next call out, and must not
        // keep the entry from serving when that call fails.
        cache().markStalePrefix("/products");
        const ApiResponse response = awaitTask(m_client->get("/products"));
        // A lower bound, which leaves room for the dropped request being sent more than once.
        QVERIFY(m_backend->count("GET", "/products") >= 2); // it went out
        QVERIFY(response.requestOptions.extra.isFromExpiredCache);
        QCOMPARE(response.data, QJsonValue(page(1)));
    }

    void pinResendCompletesTheWaitingDuplicates()
    {
        // The delay lets the second call join before the 403 arrives, so it is waiting while the
        // PIN is asked for.
        m_backend->enqueue("GET", "/reports/summary",
                           FakeResponse::error(403, "SECURITY_PIN_REQUIRED", "PIN needed").after(150));
        // Only a request carrying the PIN succeeds, so a total of 10 shows that the resend had the
        // header.
        m_backend->on("GET", "/reports/summary", [](const RecordedRequest &r) {
            if (r.header("x-security-pin") != "1234")
                return FakeResponse::error(403, "SECURITY_PIN_REQUIRED", "PIN needed");
            return FakeResponse::json(QJsonObject{{"total", 10}});
        });
        int prompts = 0;
        // Stands in for the user's dialog and counts how often it is asked for: two waiting calls
        // must lead to one prompt.
        ApiClient::onSecurityPinPrompt = [&](SecurityPinReason) -> QCoro::Task<std::optional<QString>> {
            ++prompts;
            co_return QStringLiteral("1234");
        };
        auto first = Call::start(m_client->get("/reports/summary"));
        auto second = Call::start(m_client->get("/reports/summary"));
        QTRY_VERIFY(first->done && second->done);
        QCOMPARE(prompts, 1);
        QVERIFY(first->response && second->response);
        QCOMPARE(first->response->data.toObject().value("total"), QJsonValue(10));
        QCOMPARE(second->response->data.toObject().value("total"), QJsonValue(10));
        // The duplicate received the answer of the resend. Had the 403 ended its wait, it would
        // have sent a request of its own and the count below would be higher.
        QVERIFY(second->response->requestOptions.extra.isCoalesced);
        QCOMPARE(m_backend->count("GET", "/reports/summary"), 2); // the first and its resend
        QCOMPARE(cache().inFlightCount(), 0);
        // The answer to the resend was stored as well, so the next call needs neither a request
        // nor a PIN.
        QVERIFY(awaitTask(m_client->get("/reports/summary")).requestOptions.extra.isFromCache);
    }
};

// Runs with an event loop but no GUI, as nothing here draws.
QTEST_GUILESS_MAIN(TestApiCache)
#include "test_api_cache.moc"
