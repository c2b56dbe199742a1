// The live catalogue: the stream runs exactly while signed in and in front, restarts on a store
// switch, and every ring marks product answers stale, refreshes the cache unless claimed and
// fires rings(). Against the fake back-end's event stream, with the real session holder.
#include "await_task.h"
#include "counter_rig.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "platform_fakes.h"

#include "core/db/app_database.h"
#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_events.h"
#include "core/offline/catalog_live.h"
#include "core/offline/ring_gate.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

// Checks when the catalogue's event stream runs and what a ring sets off, with the app's own
// session, state and cache classes around a fake server, clock, timers and lifecycle. A test
// changes an input such as the sign-in, the store or the lifecycle state, then looks at
// isRunning(), the open streams, the requests and the rings() signals. A start rings once by
// itself, so the counts stand at one before the stream has sent any data. The response cache, the
// shared preferences and the API client's set-up are process-wide, so cleanup() puts them back
// between tests.
Q_DECLARE_METATYPE(tillora::AppLifecycle::State)

namespace {

const QString kGet = QStringLiteral("GET");
const QString kEvents = QStringLiteral("/products/events");
const QString kSync = QStringLiteral("/products/sync");

// Token parts use the URL alphabet without padding, since plain Base64 may contain +, / and =.
QString base64url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// exp is in seconds since the epoch, as JWT defines it, so callers add to now() and not to a
// millisecond time.
QString tokenExpiringAt(qint64 exp)
{
    return base64url("{\"alg\":\"HS256\",\"typ\":\"JWT\"}") + QLatin1Char('.') +
           base64url(QJsonDocument(QJsonObject{{"sub", "u-1"}, {"exp", exp}}).toJson(QJsonDocument::Compact)) +
           QStringLiteral(".c2ln");
}

UserInfo user()
{
    UserInfo u;
    u.id = QStringLiteral("u-1");
    u.name = QStringLiteral("Rina");
    u.email = QStringLiteral("rina@shop.test");
    u.organizationId = QStringLiteral("org-1");
    return u;
}

StoreInfo store(const QString &id)
{
    StoreInfo s;
    s.id = id;
    s.name = id;
    return s;
}

// The content is of no interest: the cache just needs an entry whose stale flag can be read later.
ApiResponse answer()
{
    ApiResponse response;
    response.statusCode = 200;
    response.data = QJsonObject{{"ok", true}};
    return response;
}

} // namespace

class TestCatalogLive : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataDir> m_dir;
    // Drives the session's expiry, while ring windows and reconnect delays run on m_timers.
    // Advancing one does not move the other.
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<AppDatabase> m_db;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<HttpClient> m_client;
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<MemorySecureStore> m_secrets;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<AuthProvider> m_auth;
    std::unique_ptr<AppStateProvider> m_appState;
    std::unique_ptr<FakeAppLifecycle> m_lifecycle;
    std::unique_ptr<CatalogLive> m_live;
    std::unique_ptr<QSignalSpy> m_rings;

    qint64 now() const { return m_clock->now().toSecsSinceEpoch(); }

    // The token lasts one hour on the manual clock. The call returns when the sign-in is complete,
    // so a test can check isRunning() on the next line.
    void signIn() { awaitTask(m_auth->setAuth(tokenExpiringAt(now() + 3600), user(), {store("st-1"), store("st-2")})); }

    bool waitForStreams(int open)
    {
        return QTest::qWaitFor([&] { return m_backend->openStreams(kEvents) == open; }, 5000);
    }

    // Returns as soon as the count is reached and cannot see a request that comes later. Tests
    // that claim nothing more happened call settle() before they count.
    bool waitForRequests(const QString &path, int count)
    {
        return QTest::qWaitFor([&] { return m_backend->count(kGet, path) == count; }, 5000);
    }

    // Lets the events that are on their way arrive, then checks that nothing else happened.
    void settle() { QTest::qWait(100); }

private slots:
    void init()
    {
        m_dir = std::make_unique<TempDataDir>();
        m_clock = std::make_unique<ManualClock>();
        m_db = std::make_unique<AppDatabase>(m_dir->file(AppDatabase::kFileName));
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        m_backend->on(kGet, kEvents, FakeResponse::eventStream({": hello\n\n"}));
        // An empty change list with hasMore false ends a refresh after one request, so sync
        // requests can be counted as refreshes. The 50 ms delay keeps a refresh under way long
        // enough for other rings to meet it.
        m_backend->on(kGet, kSync,
                      FakeResponse::json(QJsonObject{{"changed", QJsonArray()}, {"hasMore", false}}).after(50));
        m_client = std::make_unique<HttpClient>(QUrl(m_backend->baseUrl()));
        ApiClient::initialize(*m_client, [] {}); // the store and token headers, as in the app
        m_timers = std::make_unique<ManualTimers>();
        m_secrets = std::make_unique<MemorySecureStore>();
        m_prefs = std::make_unique<Preferences>();
        m_auth = std::make_unique<AuthProvider>(*m_secrets, *m_prefs, *m_clock, *m_client);
        // The stored session is loaded in the background. A sign-in has to come after that, so
        // that the two do not mix.
        QVERIFY(QTest::qWaitFor([&] { return m_auth->isLoaded(); }));
        m_appState = std::make_unique<AppStateProvider>(ApiCacheManager::instance());
        m_lifecycle = std::make_unique<FakeAppLifecycle>();
        // Built on nearly everything above, so it is made after those objects and released before
        // them in cleanup().
        m_live = std::make_unique<CatalogLive>(m_db.get(), *m_appState, *m_auth, *m_lifecycle, *m_client, *m_timers);
        // Attached before a test calls attach(), because the start's ring is fired during that
        // call.
        m_rings = std::make_unique<QSignalSpy>(m_live.get(), &CatalogLive::rings);
        // Requests take their x-store-id header from this preference, as the store switch test
        // shows.
        Preferences::shared().setString(QStringLiteral("active_store_id"), QStringLiteral("st-1"));
    }

    void cleanup()
    {
        // A refresh still under way works with the database and the client, so it has to end
        // before they are released below.
        QVERIFY(settleCatalogue());
        m_rings.reset();
        m_live.reset();
        m_lifecycle.reset();
        m_appState.reset();
        m_auth.reset();
        m_prefs.reset();
        m_secrets.reset();
        m_timers.reset();
        m_client.reset();
        m_backend.reset();
        // The event stream's reply is let go with deleteLater; after the last test no loop
        // would run again to free it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_db.reset();
        m_clock.reset();
        // These shared objects outlive the test, and entries left in them would show up in the
        // next one.
        ApiCacheManager::instance().clear();
        ApiClient::resetForTests();
        Preferences::shared().remove(QStringLiteral("active_store_id"));
    }

    void startsOnAttachWhenSignedInAndRings()
    {
        ApiCacheManager &cache = ApiCacheManager::instance();
        // The two entries share a store and differ in their path, so the checks below show that a
        // ring marks products stale and leaves customers as they were.
        cache.putResponse(QStringLiteral("tok_st-1_https://x/api/products?page=1"), answer(), QStringLiteral("st-1"));
        cache.putResponse(QStringLiteral("tok_st-1_https://x/api/customers"), answer(), QStringLiteral("st-1"));
        signIn();
        m_live->attach();
        QVERIFY(m_live->isRunning());
        // The ring comes from the start itself, before the stream has had time to open.
        QCOMPARE(m_rings->size(), 1);
        QVERIFY(waitForStreams(1));
        QVERIFY(waitForRequests(kSync, 1)); // the ring refreshed the product cache
        QVERIFY(cache.getEntry(QStringLiteral("tok_st-1_https://x/api/products?page=1"))->stale);
        QVERIFY(!cache.getEntry(QStringLiteral("tok_st-1_https://x/api/customers"))->stale);

        m_live->attach(); // only once
        settle();
        QCOMPARE(m_rings->size(), 1);
        QCOMPARE(m_backend->count(kGet, kEvents), 1);
    }

    void followsSignInAndSignOut()
    {
        m_live->attach();
        settle();
        QVERIFY(!m_live->isRunning());
        // Attached but signed out: no request goes out and nothing rings.
        QCOMPARE(m_backend->count(kGet, kEvents), 0);
        QCOMPARE(m_rings->size(), 0);

        signIn();
        QVERIFY(m_live->isRunning());
        // The sign-in's own notification starts the stream, with no further call to attach().
        QCOMPARE(m_rings->size(), 1);
        QVERIFY(waitForStreams(1));

        awaitTask(m_auth->logout());
        QVERIFY(!m_live->isRunning());
        QVERIFY(waitForStreams(0));
        QCOMPARE(m_rings->size(), 1);

        signIn();
        QVERIFY(waitForStreams(1));
        QCOMPARE(m_backend->count(kGet, kEvents), 2);
        // Signing out did not ring, and the second sign-in is a new start with a ring of its own.
        QCOMPARE(m_rings->size(), 2);
    }

    void anExpiredTokenStopsAtTheNextNotification()
    {
        signIn();
        m_live->attach();
        QVERIFY(waitForStreams(1));
        // The token was good for 3600 s, so this puts the clock one second past its expiry.
        m_clock->advance(3601 * 1000);
        m_appState->resetForIdentityChange(); // any notification re-reads the session
        QVERIFY(!m_live->isRunning());
        QVERIFY(waitForStreams(0));
    }

    void restartsOnAStoreSwitchOnly()
    {
        signIn();
        m_live->attach();
        QVERIFY(waitForStreams(1));
        QCOMPARE(m_rings->size(), 1);

        // Notifications without a new store generation change nothing.
        m_appState->resetForIdentityChange();
        // Saves the same user again, which notifies without changing who is signed in or which
        // store is active.
        awaitTask(m_auth->updateUser(user()));
        settle();
        QCOMPARE(m_backend->count(kGet, kEvents), 1);
        QCOMPARE(m_rings->size(), 1);

        // Has to come before the bump: the bump restarts the stream at once, and the new request
        // must already find st-2 here.
        Preferences::shared().setString(QStringLiteral("active_store_id"), QStringLiteral("st-2"));
        m_appState->bumpStoreGeneration();
        QCOMPARE(m_rings->size(), 2);
        QVERIFY(waitForRequests(kEvents, 2));
        QVERIFY(waitForStreams(1)); // the old connection was closed
        QCOMPARE(m_backend->requestsTo(kGet, kEvents).last().header("x-store-id"), QByteArray("st-2"));
    }

    void lifecycle_data()
    {
        QTest::addColumn<AppLifecycle::State>("state");
        // Tells whether the stream survives the state. Losing the focus is not leaving the front,
        // so Inactive is the one row that keeps it.
        QTest::addColumn<bool>("keepsStream");
        QTest::newRow("inactive (a till that lost the focus)") << AppLifecycle::State::Inactive << true;
        QTest::newRow("hidden") << AppLifecycle::State::Hidden << false;
        QTest::newRow("paused") << AppLifecycle::State::Paused << false;
        QTest::newRow("detached") << AppLifecycle::State::Detached << false;
    }

    void lifecycle()
    {
        QFETCH(AppLifecycle::State, state);
        QFETCH(bool, keepsStream);
        signIn();
        m_live->attach();
        QVERIFY(waitForStreams(1));

        m_lifecycle->enter(state);
        QCOMPARE(m_live->isRunning(), keepsStream);
        QCOMPARE(m_live->isForeground(), keepsStream);
        QVERIFY(waitForStreams(keepsStream ? 1 : 0));
        signIn(); // a session change while in the background starts nothing
        QCOMPARE(m_live->isRunning(), keepsStream);

        m_lifecycle->enter(AppLifecycle::State::Resumed);
        QVERIFY(m_live->isRunning());
        QVERIFY(waitForStreams(1));
        // A stream that was kept needs no new request and does not ring on return. A stopped one
        // starts again, which makes two requests and two rings.
        QCOMPARE(m_backend->count(kGet, kEvents), keepsStream ? 1 : 2);
        QCOMPARE(m_rings->size(), keepsStream ? 1 : 2); // back in front: one ring
    }

    void platformStatesMapToTheAppsStates_data()
    {
        QTest::addColumn<int>("qtState");
        QTest::addColumn<AppLifecycle::State>("state");
        QTest::newRow("active") << int(Qt::ApplicationActive) << AppLifecycle::State::Resumed;
        QTest::newRow("inactive") << int(Qt::ApplicationInactive) << AppLifecycle::State::Inactive;
        QTest::newRow("hidden") << int(Qt::ApplicationHidden) << AppLifecycle::State::Hidden;
        QTest::newRow("suspended") << int(Qt::ApplicationSuspended) << AppLifecycle::State::Paused;
    }

    void platformStatesMapToTheAppsStates()
    {
        QFETCH(int, qtState);
        QFETCH(AppLifecycle::State, state);
        // States are fed in by hand, since this program runs without a QGuiApplication to report
        // them.
        GuiAppLifecycle lifecycle;
        QSignalSpy changes(&lifecycle, &AppLifecycle::stateChanged);
        QSignalSpy resumed(&lifecycle, &AppLifecycle::resumed);
        // From a state other than the one fed, so that it is a change.
        lifecycle.handleState(qtState == Qt::ApplicationHidden ? Qt::ApplicationSuspended : Qt::ApplicationHidden);
        // The preparing call may have signalled too, so both spies are emptied and count from the
        // state under test.
        changes.clear();
        resumed.clear();
        lifecycle.handleState(Qt::ApplicationState(qtState));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().value<AppLifecycle::State>(), state);
        QCOMPARE(resumed.size(), state == AppLifecycle::State::Resumed ? 1 : 0);
        lifecycle.handleState(Qt::ApplicationState(qtState)); // no change, no signal
        QCOMPARE(changes.size(), 1);
    }

    void aRefusedStreamWaitsForAStoreSwitchOrANewSignIn()
    {
        // Queued for one request: the first attempt is refused, and a later one would get the
        // standing stream.
        m_backend->enqueue(kGet, kEvents, FakeResponse::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("no")));
        signIn();
        m_live->attach();
        QTRY_VERIFY(!m_live->events()->isRunning());
        // The two flags part here. The connection has given up, but the user is still signed in
        // and in front, so the live catalogue still counts as running.
        QVERIFY(m_live->isRunning());
        m_timers->advance(RingGate::kWindow); // the start's ring window ends
        // The ring window holds a timer of its own and would be counted here, so it had to end
        // first.
        QCOMPARE(m_timers->activeCount(), 0); // no reconnect

        // Neither a notification for the same user nor Resumed without having been away may try
        // the refused stream again.
        awaitTask(m_auth->updateUser(user()));
        m_lifecycle->enter(AppLifecycle::State::Resumed);
        settle();
        QCOMPARE(m_backend->count(kGet, kEvents), 1);

        // The store generation is what allows a new attempt, even though the active store id has
        // not changed here.
        m_appState->bumpStoreGeneration();
        QVERIFY(waitForStreams(1));
        QCOMPARE(m_backend->count(kGet, kEvents), 2);
    }

    void aBurstOfDataLinesRingsOnceWhenTheWindowEnds()
    {
        signIn();
        m_live->attach();
        QVERIFY(waitForStreams(1));
        // The start's own refresh has to finish before the requests are cleared, or its sync would
        // be counted with the burst's.
        QVERIFY(catalogueRefreshesEnded());
        m_backend->clearRequests();

        // Inside the window the start's ring opened: held, and passed as one when it ends.
        m_backend->pushToStreams(kEvents,
                                 "data: {\"id\":\"p1\"}\n\ndata: {\"id\":\"p2\"}\n\ndata: {\"id\":\"p3\"}\n\n");
        settle();
        // Still the start's ring alone: the three lines have arrived, but the manual timers have
        // not moved, so the window is still open.
        QCOMPARE(m_rings->size(), 1);
        QCOMPARE(m_backend->count(kGet, kSync), 0);
        m_timers->advance(RingGate::kWindow);
        // Three data lines come out as one ring, and that ring costs one sync.
        QCOMPARE(m_rings->size(), 2);
        QVERIFY(catalogueRefreshesEnded());
        QCOMPARE(m_backend->count(kGet, kSync), 1);
        // The held ring was used up when it passed, so a further window without new data ends in
        // silence.
        m_timers->advance(RingGate::kWindow);
        QCOMPARE(m_rings->size(), 2);
    }

    // A thousand changes a second for ten seconds (a bulk re-pricing in the back office): a few
    // delta syncs a second, not one per change, and the last change is fetched.
    void aBusyStreamCostsAFewSyncsASecond()
    {
        signIn();
        m_live->attach();
        QVERIFY(waitForStreams(1));
        QVERIFY(catalogueRefreshesEnded());
        m_backend->clearRequests();
        // Drops the start's ring, so that the bounds below count what the busy stream causes.
        m_rings->clear();

        // Pushed 40 times, this makes 250 × 40 = 10,000 changes, which is ten seconds at a
        // thousand a second.
        QByteArray quarter; // 250 changes
        for (int i = 0; i < 250; ++i)
            quarter += "data: {\"id\":\"p" + QByteArray::number(i) + "\"}\n\n";
        const int quarters = 40;
        for (int q = 0; q < quarters; ++q) {
            m_backend->pushToStreams(kEvents, quarter);
            // Lets the pushed bytes travel through the socket before the window ends. The manual
            // timers stand still during this real wait.
            QTest::qWait(5);
            m_timers->advance(RingGate::kWindow);
        }
        settle();
        m_timers->advance(RingGate::kWindow); // the last change, one window after it came
        QVERIFY(catalogueRefreshesEnded());

        QVERIFY2(m_rings->size() <= quarters + 2, qPrintable(QString::number(m_rings->size())));
        // The upper bound alone would also hold if the gate let nothing through, so some rings
        // must be seen as well.
        QVERIFY(m_rings->size() >= 2);
        // A refresh under way takes the rings that come meanwhile as one more run.
        QVERIFY2(m_backend->count(kGet, kSync) <= quarters + 3, qPrintable(QString::number(m_backend->count(kGet, kSync))));
    }

    void claimedRingsLeaveTheCacheAlone()
    {
        // claim() hands back a function that releases the claim. While at least one claim is held,
        // rings do not refresh the product cache.
        std::function<void()> first = m_live->claim();
        std::function<void()> second = m_live->claim();
        first();
        first(); // the second call of a release does nothing
        // Two claims less one release leaves one. If the repeated call counted too, it would take
        // away the second claimant's hold.
        QCOMPARE(m_live->claimCount(), 1);

        signIn();
        m_live->attach();
        QVERIFY(waitForStreams(1));
        // Ends the window opened by the start's ring, so the next data line rings at once instead
        // of being held.
        m_timers->advance(RingGate::kWindow);
        m_backend->pushToStreams(kEvents, "data: x\n");
        QTRY_COMPARE(m_rings->size(), 2);
        settle();
        // Covers both rings so far, the start's and the pushed one: rings() fired for them, but no
        // sync was sent.
        QCOMPARE(m_backend->count(kGet, kSync), 0);

        second();
        QCOMPARE(m_live->claimCount(), 0);
        // The ring for data: x opened a window as well, and data: y would be held until it ended.
        m_timers->advance(RingGate::kWindow);
        m_backend->pushToStreams(kEvents, "data: y\n");
        QTRY_COMPARE(m_rings->size(), 3);
        // With the last claim released, this ring causes the first sync of the test.
        QVERIFY(waitForRequests(kSync, 1));
    }
};

QTEST_GUILESS_MAIN(TestCatalogLive)
#include "test_catalog_live.moc"
