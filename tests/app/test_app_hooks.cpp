/*
 * Runs the application's hooks against real providers, a real database and a real HTTP client,
 * with a fake back-end and fake platform services around them. Most tests build a HookRig, which
 * wires the session, the outbox engine, the application state and the maintenance holder as the
 * start-up does. A test then changes one thing, such as a sign-in, a sign-out or a server answer,
 * and checks what reached the other objects and how many requests the back-end counted. The order
 * matters throughout: what an earlier run left behind has to be in place before the session is
 * created, and the session has to finish loading before anyone signs in.
 */
#include "app/app_hooks.h"
#include "await_task.h"
#include "core/db/app_database.h"
#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/providers/maintenance_provider.h"
#include "core/services/day_summary_prefs.h"
#include "core/sync/outbox_owner.h"
#include "core/sync/sync_engine.h"
#include "demo_shop.h"
#include "domain/json_writer.h"
#include "features/pos/widgets/discount_draft.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "platform_fakes.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Types `text` into the window's focused item, key by key, as a keyboard would.
void typeInto(QQuickView &view, const QString &text)
{
    // The keys go to the window, which hands them to its focus item, so the caller must give the
    // right field focus first. Each character is narrowed to Latin-1; one outside that range would
    // arrive as a null character.
    for (const QChar c : text)
        QTest::keyClick(&view, c.toLatin1());
}

// A credential store that answers reads after a delay, as a desktop keyring over D-Bus can
// (tens of milliseconds); 0 answers at once.
class SlowSecureStore final : public SecureStore {
public:
    int readDelayMs = 0;

    // Waits out the delay, then forwards to the in-memory store. The delay is looked at when a
    // read starts, so a test must set it before the session begins to load. Writes and removals
    // are not delayed.
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // At 0 the timer is skipped altogether, so the answer does not wait for a timer event.
        // That is the case in which the session is back as early as it can be.
        if (readDelayMs > 0) {
            QCoro::Task<void> waiting = QCoro::sleepFor(std::chrono::milliseconds(readDelayMs));
            co_await std::move(waiting);
        }
        QCoro::Task<std::optional<QString>> reading = m_held.read(key);
        co_return co_await std::move(reading);
    }
    QCoro::Task<void> write(QString key, QString value) override
    {
        QCoro::Task<void> writing = m_held.write(key, value);
        co_await std::move(writing);
    }
    QCoro::Task<void> remove(QString key) override
    {
        QCoro::Task<void> removing = m_held.remove(key);
        co_await std::move(removing);
    }

private:
    MemorySecureStore m_held;
};

// One line of JSON without white space, the form in which storeSession() puts the user and each
// store into the preferences.
QString compactJson(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The objects the start-up wires to each other, over the demo back-end, hooks installed.
struct HookRig {
    // Member order matters: the engine, the session and the other providers are built on
    // references to the members above them, and members are destroyed from the bottom up.
    TempDataDir dir;
    ReportedErrors reported;
    FakeBackend backend;
    std::shared_ptr<DemoWrites> writes;
    std::unique_ptr<HttpClient> client;
    Preferences prefs;
    SlowSecureStore secrets;
    FakeConnectivityMonitor connectivity;
    FakeAppLifecycle lifecycle;
    // The tests do not touch the connectivity, lifecycle or timer fakes after construction, so the
    // deliveries they wait for have to come from the session hooks.
    ManualTimers timers;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<SyncEngine> engine;
    std::unique_ptr<AppStateProvider> appState;
    std::unique_ptr<MaintenanceProvider> maintenance;
    std::unique_ptr<DaySummaryPrefs> daySummary;
    std::unique_ptr<AuthProvider> auth;

    // withSession false: the session is created by createSession(), once the test has put in
    // place what an earlier run left behind.
    explicit HookRig(bool withSession = true)
    {
        // A constructor cannot fail a test through QVERIFY, so a back-end that does not start ends
        // the whole run here.
        if (!backend.start())
            qFatal("the fake back-end did not start");
        seedDemoShop(backend);
        writes = seedDemoWrites(backend);
        client = std::make_unique<HttpClient>(QUrl(backend.baseUrl()));
        // The shared preferences and ApiClient are process-wide, so two rigs must not be alive at
        // once. The destructor puts both back, because the pointer set here refers to a member of
        // this rig.
        Preferences::setShared(&prefs);
        ApiClient::resetForTests();
        db = std::make_unique<AppDatabase>(dir.file(AppDatabase::kFileName));
        engine = std::make_unique<SyncEngine>(*db, *client, connectivity, lifecycle, timers);
        appState = std::make_unique<AppStateProvider>(ApiCacheManager::instance());
        maintenance = std::make_unique<MaintenanceProvider>(*client);
        daySummary = std::make_unique<DaySummaryPrefs>(prefs);
        if (withSession)
            createSession();
    }

    // As the start-up does: the session reads what is stored on the next turn of the event
    // loop, delivery starts once it has.
    void createSession()
    {
        // The hooks are bound before control returns to the event loop. The session has not read
        // its stored state by then, so the hooks are already in place when it does.
        auth = std::make_unique<AuthProvider>(secrets, prefs, Clock::shared(), *client);
        bindSessionHooks(*auth, *appState, *db, *engine, *daySummary);
        installClientHooks(*client, *auth, *maintenance);
        startDeliveryWithSession(*auth, *engine);
    }

    // What a signed-in run leaves behind: the token in the credential store, the session in
    // the preferences, the outbox claimed by the user.
    void storeSession()
    {
        // Must run before createSession(): the session reads these values once it is created, and
        // what is stored later would not take part in that load. The outbox owner is set by the
        // caller, not here.
        awaitTask(secrets.write(AuthProvider::kTokenKey, DemoShop::token()));
        prefs.setString(AuthProvider::kUserKey, compactJson(DemoShop::user()));
        QStringList stores;
        // The preferences hold a list of strings, so each store becomes its own compact JSON text
        // instead of one array for all.
        for (const QJsonValue &store : DemoShop::stores())
            stores.append(compactJson(store.toObject()));
        prefs.setStringList(AuthProvider::kStoresKey, stores);
        prefs.setString(AuthProvider::kActiveStoreKey, QStringLiteral("st-demo-main"));
    }

    // Takes things down against the direction of use: client hooks first, since they refer to the
    // session, then the session, the engine, and last the database the engine works on. With
    // withSession false and createSession() not yet called there is no session and there are no
    // hooks to remove.
    ~HookRig()
    {
        if (auth)
            removeClientHooks(*client);
        auth.reset();
        engine.reset();
        db.reset();
        ApiClient::resetForTests();
        Preferences::setShared(nullptr);
    }

    // Signs in as the demo user and returns whether the session is then authenticated. It returns
    // false if the stored session has not been read within the default wait of qWaitFor. After a
    // sign-out the session counts as loaded already, so the same call serves for signing in again.
    bool signIn()
    {
        // Waiting first keeps the sign-in from overlapping the read of the stored session, which
        // with a slow credential store is still under way after construction.
        if (!QTest::qWaitFor([this] { return auth->isLoaded(); }))
            return false;
        QList<StoreInfo> stores;
        for (const QJsonValue &store : DemoShop::stores())
            stores.append(StoreInfo::fromJson(store.toObject()));
        awaitTask(auth->setAuth(DemoShop::token(), UserInfo::fromJson(DemoShop::user()), stores));
        return auth->isAuthenticated();
    }

    // Queues one sale of 10.0 without items for the demo store and returns what enqueue() gives
    // back. The id goes in twice, as the row's own and as offlineSyncId in the body, so that the
    // sale can be looked up on the back-end afterwards.
    qint64 addSale(const QString &id)
    {
        OrderedJson body = OrderedJson::object({{QStringLiteral("items"), OrderedJson::array()}});
        body.insert(QStringLiteral("offlineSyncId"), id);
        return awaitTask(db->enqueue(DateTime(QDateTime::currentDateTimeUtc()), QStringLiteral("/sync"),
                                     QStringLiteral("sale"), id, body, 10.0, QStringLiteral("st-demo-main")));
    }
};

// The id that a sign-in as the demo user writes as outbox owner. An outbox stored under it counts
// as the user's own; under any other value it is set aside.
const QString kDemoOwner = QStringLiteral("u-demo-owner");

} // namespace

// Qt Test runs a slot ending in _data first and then the slot of the same name once for each row.
// Each run builds its own objects, so queued sales, counters and hooks do not carry over from row
// to row.
class TestAppHooks : public QObject {
    Q_OBJECT

private slots:
    // A sign-in claims the local data for the user before delivery resumes, then resets the
    // day-summary prompts; the identity hook moves the application state along.
    void signInClaimsTheOutboxThenResumesDelivery_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<int>("delivered");
        QTest::addColumn<bool>("setAside");
        QTest::newRow("same owner: the waiting sale goes out") << kDemoOwner << 1 << false;
        QTest::newRow("another owner: set aside, never sent") << QStringLiteral("u-other") << 0 << true;
    }

    void signInClaimsTheOutboxThenResumesDelivery()
    {
        QFETCH(QString, owner);
        QFETCH(int, delivered);
        QFETCH(bool, setAside);
        HookRig rig;
        // The stored owner decides the outcome: equal to the demo user's id, the sale is sent;
        // different, it goes to a recovery file and the back-end sees none.
        rig.prefs.setString(kOutboxOwnerKey, owner);
        rig.addSale(QStringLiteral("00000000-0000-4000-8000-000000000001"));
        QVERIFY(rig.daySummary->markSeen(QStringLiteral("2026-12-14"), QStringLiteral("st-demo-main")));
        // Read before the sign-in because the check is relative: the sign-in must move the
        // generation on by exactly one, whatever it was before.
        const int identity = rig.appState->identityGeneration();

        QVERIFY(rig.signIn());
        QCOMPARE(rig.appState->identityGeneration(), identity + 1);
        QCOMPARE(rig.prefs.getString(kOutboxOwnerKey), std::optional<QString>(kDemoOwner));
        // The day marked as seen above must be gone after the sign-in, so the prompt can appear
        // again for that store.
        QCOMPARE(rig.daySummary->seenDate(QStringLiteral("st-demo-main")), std::nullopt);
        QTRY_VERIFY(!rig.engine->isDraining());
        // The outbox empties in both rows, by delivery or by setting aside, so this alone does not
        // tell them apart. The delivered count and the recovery file below do.
        QTRY_COMPARE(awaitTask(rig.db->pendingCount()), 0);
        QCOMPARE(rig.writes->count(), delivered);
        // The file name carries the former owner's id, so the pattern also proves whose sales were
        // set aside.
        const QStringList recovery =
            QDir(rig.dir.path()).entryList({QStringLiteral("unsent-u-other-*.json")}, QDir::Files);
        QCOMPARE(recovery.size(), setAside ? 1 : 0);
    }

    // A till restarted with sales queued in the last run: whether the credential store answers
    // at once or later than the engine would first drain, every sale goes out once, as soon
    // as the stored session is back, and the user stays signed in. Signed out, nothing goes
    // out (no refused attempt is counted) until someone signs in.
    void restartDeliversTheQueuedSales_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("readDelayMs");
        QTest::newRow("credential store answers after 50 ms") << true << 50;
        QTest::newRow("credential store answers at once") << true << 0;
        QTest::newRow("signed out: nothing goes until a sign-in") << false << 50;
    }
    void restartDeliversTheQueuedSales()
    {
        QFETCH(bool, signedIn);
        QFETCH(int, readDelayMs);
        // No session yet: the stored token, the owner and the five sales must exist first, as they
        // would after a real restart.
        HookRig rig(false);
        rig.secrets.readDelayMs = readDelayMs;
        rig.prefs.setString(kOutboxOwnerKey, kDemoOwner);
        if (signedIn)
            rig.storeSession();
        QStringList ids;
        for (int i = 1; i <= 5; ++i) {
            // Five distinct ids, from ...0101 to ...0105, so that a lost sale and a doubled one
            // can be told apart below.
            ids.append(QStringLiteral("00000000-0000-4000-8000-00000000010%1").arg(i));
            rig.addSale(ids.last());
        }

        rig.createSession();
        QTRY_VERIFY(rig.auth->isLoaded());
        if (!signedIn) {
            // There is no event to wait for when nothing should happen, hence a fixed wait. By now
            // the session has loaded, so the 200 ms are left entirely for a delivery that ought
            // not to start.
            QTest::qWait(200);
            QCOMPARE(rig.backend.count(QStringLiteral("POST"), QStringLiteral("/sync")), 0);
            // A refused attempt would leave its mark in the retry count, so a zero on each row
            // shows that the sales were held back and not tried and turned down.
            for (const OutboxData &row : awaitTask(rig.db->pendingSales()))
                QCOMPARE(row.retryCount, qint64(0));
            QVERIFY(rig.signIn());
        }
        QTRY_COMPARE(awaitTask(rig.db->pendingCount()), 0);
        QTRY_VERIFY(!rig.engine->isDraining());
        // The counts and the lookup by id work together: five writes, five deliveries and five
        // requests for five ids mean that no sale was missed and none was sent twice, not even as
        // a repeat the server would have absorbed.
        QCOMPARE(rig.writes->count(), 5);
        QCOMPARE(rig.writes->deliveries(), 5);
        for (const QString &id : ids)
            QVERIFY(rig.writes->find(id));
        QCOMPARE(rig.backend.count(QStringLiteral("POST"), QStringLiteral("/sync")), 5);
        // An engine still paused for want of a session would mean that an early drain had been
        // refused and the pause never lifted.
        QVERIFY(!rig.engine->isAuthPaused());
        QVERIFY(rig.auth->isAuthenticated());
        // The restored session did not claim the outbox again: nothing was set aside.
        QVERIFY(QDir(rig.dir.path()).entryList({QStringLiteral("unsent-*.json")}, QDir::Files).isEmpty());
    }

    // A sign-out pauses delivery at once: a sale made afterwards is kept, not refused.
    void signOutHoldsDelivery()
    {
        HookRig rig;
        QVERIFY(rig.signIn());
        awaitTask(rig.auth->logout());
        QVERIFY(rig.engine->isAuthPaused());
        rig.addSale(QStringLiteral("00000000-0000-4000-8000-000000000201"));
        // Drains by hand, so the zero below comes from the pause and not from a lack of anything
        // to start a delivery. The sale stays in the outbox and goes out after the next sign-in.
        awaitTask(rig.engine->drain());
        QCOMPARE(rig.backend.count(QStringLiteral("POST"), QStringLiteral("/sync")), 0);
        QVERIFY(rig.signIn());
        QTRY_COMPARE(awaitTask(rig.db->pendingCount()), 0);
        QCOMPARE(rig.writes->count(), 1);
    }

    // What the shared client learns from an answer reaches the session and the maintenance
    // holder.
    void clientAnswersReachTheirHolders_data()
    {
        // One row for each kind of answer, with its expected effects side by side. An empty
        // message means that the holder must stay untouched, so each row also checks that an
        // answer does not reach the wrong one.
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QByteArray>("country");
        QTest::addColumn<bool>("signedOut");
        QTest::addColumn<QString>("sessionMessage");
        QTest::addColumn<QString>("maintenanceMessage");
        QTest::addColumn<int>("userReloads");

        const QJsonObject ok{{"ok", true}};
        QTest::newRow("401: the session expired")
            << 401 << QJsonObject{{"message", "Unauthorized"}} << QByteArray() << true << "auth.sessionExpired"
            << "" << 0;
        QTest::newRow("deactivated organisation: signed out with its message")
            << 403 << QJsonObject{{"code", "ORGANIZATION_DEACTIVATED"}, {"message", "Closed by the owner"}}
            << QByteArray() << true << "Closed by the owner"
            << "" << 0;
        QTest::newRow("maintenance: custom flag and message arrive the right way round")
            << 503 << QJsonObject{{"code", "MAINTENANCE_MODE"}, {"message", "Back at noon"}, {"custom", true}}
            << QByteArray() << false << ""
            << "Back at noon" << 0;
        QTest::newRow("another country: the user is reloaded") << 200 << ok << QByteArray("IN") << false << ""
                                                               << "" << 1;
        QTest::newRow("the same country: nothing to reload") << 200 << ok << QByteArray("BD") << false << ""
                                                             << "" << 0;
        // The rig installs its client hooks without a root view, so there is nowhere to open a
        // dialog. The refusal goes back to the caller, and the session and maintenance state stay
        // as they were.
        QTest::newRow("a PIN refusal stands without a view to ask")
            << 403 << QJsonObject{{"code", "SECURITY_PIN_REQUIRED"}, {"message", "PIN"}} << QByteArray() << false << ""
            << "" << 0;
    }

    void clientAnswersReachTheirHolders()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QByteArray, country);
        QFETCH(bool, signedOut);
        QFETCH(QString, sessionMessage);
        QFETCH(QString, maintenanceMessage);
        QFETCH(int, userReloads);
        HookRig rig;
        QVERIFY(rig.signIn());
        FakeResponse answer = FakeResponse::json(status, body);
        // The header is left out when the row names no country, so those rows do not bring the
        // country comparison into play.
        if (!country.isEmpty())
            answer.withHeader("x-organization-country", country);
        rig.backend.on(QStringLiteral("GET"), QStringLiteral("/probe"), answer);
        // Drops the requests made while signing in, so the counts below start from zero.
        rig.backend.clearRequests();

        // The refused rows throw here and the 200 rows do not. Either is fine, because the test
        // looks at what the hooks did and not at what the caller got.
        try {
            awaitTask(rig.client->get(QStringLiteral("/probe")));
        } catch (const HttpClientError &) {
        }

        QTRY_COMPARE(rig.auth->isAuthenticated(), !signedOut);
        // Read once for each row, since the call consumes the message. It holds either a message
        // key, as for the expired session, or the server's own text, as for the deactivated
        // organisation.
        QCOMPARE(rig.auth->consumeSessionMessageKey(), sessionMessage);
        QCOMPARE(rig.maintenance->active(), !maintenanceMessage.isEmpty());
        if (!maintenanceMessage.isEmpty()) {
            QVERIFY(rig.maintenance->custom());
            QCOMPARE(rig.maintenance->message(), maintenanceMessage);
        }
        QTRY_COMPARE(rig.backend.count(QStringLiteral("GET"), QStringLiteral("/users/me")), userReloads);
        // One request for each row: none of these answers makes the client send the probe again.
        QCOMPARE(rig.backend.count(QStringLiteral("GET"), QStringLiteral("/probe")), 1);
    }

    // A refusal for want of the PIN opens the PIN dialog over the root view. Asked for, the PIN typed there goes out
    // with the request once more; set up, the user is marked and the refusal itself stands.
    // The start-up's limit source: a limited user's cap is the server's answer, not the role's
    // default of 10 (which every cashier kept while nothing installed a source).
    void theDiscountLimitIsTheUsersOwn()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on(QStringLiteral("GET"), QStringLiteral("/users/me/discount-limit"), [](const RecordedRequest &) {
            return FakeResponse::json(QJsonObject{{"cashierDiscountPercent", 25}, {"myLimitPercent", 25}});
        });
        HttpClient client(QUrl(backend.baseUrl()));
        {
            // The block ends this loader before a source is installed, so it cannot pick up the
            // server's limit later. With no source it must still stand at the default of 10 after
            // 50 ms.
            DiscountLimitLoader before;
            QTest::qWait(50);
            QCOMPARE(before.limitPercent(), 10);
        }
        installDiscountLimitSource(client);
        // Declared after the client and before the loader, so on leaving, even through a failed
        // check, the loader goes first, then the source, and last the client the source was
        // installed with.
        const auto remove = qScopeGuard([] { removeDiscountLimitSource(); });
        DiscountLimitLoader loader;
        QTRY_COMPARE(loader.limitPercent(), 25);
        QCOMPARE(backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/users/me/discount-limit")).size(), 1);
    }

    void aPinRefusalAsksOverTheRootView_data()
    {
        // A required PIN gives two probes, the refused one and the one repeated with the PIN.
        // Setting up a PIN gives one, since the request is not repeated and the caller sees the
        // failure.
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("setUp");
        QTest::addColumn<int>("probes");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("PIN required") << "SECURITY_PIN_REQUIRED" << false << 2 << true;
        QTest::newRow("no PIN yet") << "SECURITY_PIN_NOT_SETUP" << true << 1 << false;
    }

    void aPinRefusalAsksOverTheRootView()
    {
        QFETCH(QString, code);
        QFETCH(bool, setUp);
        HookRig rig;
        QVERIFY(rig.signIn());
        QFile page(rig.dir.file(QStringLiteral("Page.qml")));
        QVERIFY(page.open(QIODevice::WriteOnly) && page.write("import QtQuick\nItem { width: 600; height: 700 }\n") > 0);
        // Closing flushes the text to disk; the QML engine opens the file by its path below.
        page.close();
        QQuickView view;
        view.engine()->addImportPath(qmlImportDir());
        view.setSource(QUrl::fromLocalFile(page.fileName()));
        QVERIFY(view.rootObject());
        view.resize(600, 700);
        view.show();
        // Focus and key events need a window that is really on screen, and the dialog depends on
        // both.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Installs the hooks again, now with a way to reach the root view, in place of those the
        // rig set up without one.
        installClientHooks(*rig.client, *rig.auth, *rig.maintenance, [&view] { return view.rootObject(); });
        // The answer depends on the request: the right PIN in the header gets a 200, and anything
        // else, including no header, gets the row's refusal.
        rig.backend.on(QStringLiteral("GET"), QStringLiteral("/probe"), [code](const RecordedRequest &request) {
            return request.header("x-security-pin") == "2468"
                       ? FakeResponse::json(QJsonObject{{"ok", true}})
                       : FakeResponse::error(403, code, QStringLiteral("PIN needed"));
        });

        // Stays empty until the request has ended, so the wait below can tell a request still held
        // up by the dialog from one that failed.
        std::optional<bool> succeeded;
        // The captures live in the lambda object and not in the coroutine, so the lambda must be a
        // named local that outlives the running task.
        auto probe = [&]() -> QCoro::Task<void> {
            try {
                QCoro::Task<ApiResponse> asking = rig.client->get(QStringLiteral("/probe"));
                co_await std::move(asking);
                succeeded = true;
            } catch (const HttpClientError &) {
                succeeded = false;
            }
        };
        // Started without waiting for its end: the request cannot finish until the dialog has been
        // answered, and the lines below do that.
        QCoro::Task<void> running = probe();
        QTRY_VERIFY(findInWindow(view, QStringLiteral("securityPinField")));
        // Having the field is not enough; typed keys would be lost or land elsewhere until it
        // holds the focus.
        QTRY_VERIFY(findInWindow(view, QStringLiteral("securityPinField"))->hasActiveFocus());
        typeInto(view, QStringLiteral("2468"));
        // Setting up a PIN also asks for the account password, so focus has to be moved there by
        // hand before the second text is typed.
        if (setUp) {
            QQuickItem *password = findInWindow(view, QStringLiteral("securityPinPassword"));
            QVERIFY(password && password->isVisible());
            password->forceActiveFocus();
            typeInto(view, DemoShop::password());
        }
        QTest::keyClick(&view, Qt::Key_Return);
        QTRY_VERIFY(succeeded.has_value());
        // QTEST compares with the column of the given name in the current row, which is why these
        // two columns are not fetched above.
        QTEST(*succeeded, "succeeded");
        QTEST(rig.backend.count(QStringLiteral("GET"), QStringLiteral("/probe")), "probes");
        QCOMPARE(rig.backend.count(QStringLiteral("POST"), QStringLiteral("/users/me/security-pin")), setUp ? 1 : 0);
        // The user starts with the flag at false. Entering a PIN leaves it so, while setting one
        // up turns it to true in the session without a new sign-in.
        QCOMPARE(rig.auth->user()->hasSecurityPin, std::optional<bool>(setUp));
        // The dialog must also leave the window, which may take a little longer than the request
        // itself.
        QTRY_VERIFY(!findInWindow(view, QStringLiteral("securityPinField")));
    }
};

// Provides main() with the application object that windows and the event loop need. The generated
// moc source is included after it because a Q_OBJECT class defined in a .cpp file has no header
// through which its meta-object code could be built.
QTEST_MAIN(TestAppHooks)
#include "test_app_hooks.moc"
