/*
 * Runs the store switcher against a signed-in session, first through its state object alone and
 * then inside its QML view. Session starts a fake back-end, puts a client and an auth provider on
 * top of it, and signs in with the stores a test asks for. A choice made in the switcher goes to
 * the auth provider and is then looked for in the preferences, the response cache and the store
 * generation of the app state. The cache is one instance for the whole process, so a test that
 * counts its entries has to empty it first.
 */
#include "await_task.h"
#include "core/layout/store_switcher_state.h"
#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/http_types.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "view_rig.h"

#include <QCoroSignal>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Joins header, claims and signature with dots, the first two as base64url without padding. The
// signature is a fixed text, so the token only suits code that reads the claims without verifying
// it.
QString jwt(const QJsonObject &claims)
{
    auto part = [](const QByteArray &b) {
        return QString::fromLatin1(b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return part("{\"alg\":\"HS256\",\"typ\":\"JWT\"}") + QLatin1Char('.') +
           part(QJsonDocument(claims).toJson(QJsonDocument::Compact)) + QStringLiteral(".c2ln");
}

StoreInfo store(const QString &id, const QString &name)
{
    StoreInfo s;
    s.id = id;
    s.name = name;
    return s;
}

// Its signal is emitted by the test to let a held store switch go on.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// Members are destroyed in reverse order, so what auth is built from (http, clock, secrets, prefs)
// has to stay declared above it.
struct Session {
    Session()
    {
        // qFatal ends the run; a QVERIFY here would only leave the constructor and let the test go
        // on with a half-built session.
        if (!backend.start())
            qFatal("the fake back-end did not start");
        http = std::make_unique<HttpClient>(QUrl(backend.baseUrl()));
        ApiClient::initialize(*http, [] {});
        auth = std::make_unique<AuthProvider>(secrets, prefs, clock, *http);
        // The stored session loads asynchronously. Waiting here keeps signIn() from running while
        // that load is still under way.
        if (!QTest::qWaitFor([this] { return auth->isLoaded(); }))
            qFatal("the stored session never finished loading");
    }
    ~Session()
    {
        // The provider goes while the client it was given still exists, and the shared ApiClient
        // state is reset before that client is destroyed with the members.
        auth.reset();
        ApiClient::resetForTests();
    }
    void signIn(QList<StoreInfo> stores, const QString &active = QString())
    {
        UserInfo user;
        user.id = QStringLiteral("u-1");
        user.name = QStringLiteral("Rina");
        user.email = QStringLiteral("rina@shop.test");
        user.organizationId = QStringLiteral("org-1");
        // The expiry lies 3600 s after the test clock's time, not the wall clock's, so it has to
        // be judged by the same clock.
        const qint64 exp = clock.now().toSecsSinceEpoch() + 3600;
        awaitTask(auth->setAuth(jwt({{"exp", exp}}), user, std::move(stores)));
        if (!active.isEmpty())
            awaitTask(auth->setActiveStore(active));
    }

    FakeBackend backend;
    std::unique_ptr<HttpClient> http;
    ManualClock clock;
    MemorySecureStore secrets;
    Preferences prefs;
    std::unique_ptr<AuthProvider> auth;
    AppStateProvider appState{ApiCacheManager::instance()};
};

} // namespace

class TestStoreSwitcher : public QObject {
    Q_OBJECT

private slots:
    void display_data()
    {
        QTest::addColumn<QList<StoreInfo>>("stores");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("name");
        const StoreInfo a = store("s-a", "Main Street"), b = store("s-b", "Harbour");
        QTest::newRow("no store: chip asking to switch") << QList<StoreInfo>{} << "" << "chip" << "";
        QTest::newRow("one store: chip with its name") << QList<StoreInfo>{a} << "" << "chip" << "Main Street";
        QTest::newRow("two stores: the active one") << QList<StoreInfo>{a, b} << "s-b" << "menu" << "Harbour";
        // The active id may name a store that is not in the list: the menu still shows, with an
        // empty name and no entry marked active.
        QTest::newRow("two stores, active matches neither")
            << QList<StoreInfo>{a, b} << "s-gone" << "menu" << "";
    }

    void display()
    {
        QFETCH(QList<StoreInfo>, stores);
        QFETCH(QString, active);
        QFETCH(QString, mode);
        QFETCH(QString, name);
        Session s;
        StoreSwitcherState state;
        // Attached before the sign-in, so mode and name have to follow a later change of the
        // session instead of being read once.
        state.setSession(s.auth.get());
        s.signIn(stores, active);
        QCOMPARE(state.mode(), mode);
        QCOMPARE(state.storeName(), name);
        QCOMPARE(state.stores().size(), stores.size());
        if (stores.size() == 2)
            QCOMPARE(state.stores().at(1).toMap().value("active").toBool(), active == QLatin1String("s-b"));
    }

    void select_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("switches");
        QTest::newRow("another store") << "s-b" << true;
        QTest::newRow("the active store again") << "s-a" << false;
    }

    void select()
    {
        QFETCH(QString, choice);
        QFETCH(bool, switches);
        Session s;
        StoreSwitcherState state;
        state.setSession(s.auth.get());
        state.setAppState(&s.appState);
        s.signIn({store("s-a", "Main Street"), store("s-b", "Harbour")}, "s-a");
        // Entries left by an earlier test would upset the size checks below.
        ApiCacheManager::instance().clear();
        ApiResponse cached;
        cached.statusCode = 200;
        cached.data = QJsonObject{{"items", 1}};
        ApiCacheManager::instance().putResponse(QStringLiteral("t_s-a_/products"), cached, QStringLiteral("s-a"));
        QCOMPARE(ApiCacheManager::instance().size(), 1);
        // Compared relative to this value, so the test does not depend on where the counter
        // starts.
        const int generation = s.appState.storeGeneration();
        state.setMenuOpen(true);
        QSignalSpy selected(&state, &StoreSwitcherState::selected);

        awaitTask(state.selectStore(choice));
        QVERIFY(!state.menuOpen());
        // The signal comes once for the already active store too; only the cache and the
        // generation tell a real switch from a repeated choice.
        QCOMPARE(selected.size(), 1);
        QCOMPARE(s.auth->activeStoreId().value_or(QString()), choice);
        QCOMPARE(s.prefs.getString(AuthProvider::kActiveStoreKey).value_or(QString()), choice);
        // Switching to s-b empties the cache (1 to 0) and raises the generation by one; choosing
        // s-a again leaves both as they were.
        QCOMPARE(ApiCacheManager::instance().size(), switches ? 0 : 1);
        QCOMPARE(s.appState.storeGeneration(), generation + (switches ? 1 : 0));
        QCOMPARE(state.storeName(), choice == QLatin1String("s-b") ? QStringLiteral("Harbour")
                                                                   : QStringLiteral("Main Street"));
    }

    // On a narrow window the one store's name takes the room the top bar gives it: whole where it
    // fits, cut only where it does not.
    void narrowChipReadsTheNameWhereItFits_data()
    {
        QTest::addColumn<double>("room");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::newRow("400 wide bar, short name") << 174.0 << "Corner Shop" << false;
        QTest::newRow("400 wide bar, long name") << 174.0 << "The Corner Shop of Market Road" << true;
        QTest::newRow("little room: 80 px at least") << 60.0 << "Corner Shop" << true;
    }

    void narrowChipReadsTheNameWhereItFits()
    {
        QFETCH(double, room);
        QFETCH(QString, name);
        QFETCH(bool, cut);
        // Declared before the view, so the view and its state are gone before the auth provider
        // they point to.
        Session s;
        QStringList errors;
        auto view = showModuleView(QStringLiteral("core/layout/StoreSwitcher.qml"), QSize(400, 60), &errors,
                                   {{QStringLiteral("maxWidth"), room}});
        QVERIFY2(view, qPrintable(firstError(errors)));
        auto *state = view->rootObject()->property("switcherState").value<StoreSwitcherState *>();
        QVERIFY(state);
        state->setSession(s.auth.get());
        s.signIn({store("s-a", name)});
        QCOMPARE(state->mode(), QStringLiteral("chip"));
        auto *label = view->rootObject()->findChild<QQuickItem *>(QStringLiteral("storeChipLabel"));
        QVERIFY(label);
        // The text is waited for, and only then is the cut checked; read earlier, it could belong
        // to the label's previous text.
        QTRY_COMPARE(label->property("text").toString(), name);
        QCOMPARE(label->property("truncated").toBool(), cut);
        QVERIFY(label->width() >= 80);
    }

    // The switcher going away while the session switches still moves the store generation,
    // so the screens follow the session; only the selection callback needs the view.
    void switcherGoneDuringTheSwitch()
    {
        Session s;
        s.signIn({store("s-a", "Main Street"), store("s-b", "Harbour")}, "s-a");
        auto state = std::make_unique<StoreSwitcherState>();
        state->setSession(s.auth.get());
        state->setAppState(&s.appState);
        Gate gate;
        AuthProvider *auth = s.auth.get();
        // The lambda is not a coroutine itself. It hands its captures to holdThenSwitch as
        // arguments, which are copied into the coroutine frame; captures used directly in a
        // coroutine lambda would dangle if the lambda went away with the state.
        state->setSwitchAction([&gate, auth](QString id) -> QCoro::Task<void> { return holdThenSwitch(&gate, auth, id); });
        int selected = 0;
        connect(state.get(), &StoreSwitcherState::selected, this, [&selected] { ++selected; });
        const int generation = s.appState.storeGeneration();

        state->select(QStringLiteral("s-b"));
        // The order matters: the switch must be waiting at the gate before the state goes, and the
        // gate opens only afterwards. A signal emitted before anyone waits would be lost and the
        // switch would hang.
        state.reset();
        emit gate.opened();
        QTRY_COMPARE(s.auth->activeStoreId().value_or(QString()), QStringLiteral("s-b"));
        QTRY_COMPARE(s.appState.storeGeneration(), generation + 1);
        QCOMPARE(selected, 0);
    }

private:
    // The id is taken by value because the coroutine still needs it after the caller has returned.
    static QCoro::Task<void> holdThenSwitch(Gate *gate, AuthProvider *auth, QString id)
    {
        co_await qCoro(gate, &Gate::opened);
        auto switching = auth->setActiveStore(id);
        co_await std::move(switching);
    }
};

// Starts a GUI application, which the QML view needs. The moc output is included below because the
// Q_OBJECT classes live in this .cpp.
QTEST_MAIN(TestStoreSwitcher)
#include "test_store_switcher.moc"
