/*
 * Exercises the signed-in session from start-up to sign-out: restoring what is stored, signing in,
 * refreshing user and stores over HTTP, and writes that fail. A test prepares the stores of a
 * Session and then calls start() or startSignedIn(), which builds the provider on them. Listeners
 * append to one log, so a test compares the order of identity hook, login hook and notification
 * together with the state seen at that moment. The active currency and the ApiClient are
 * process-wide, so init() resets the one and ~Session() the other.
 */
#include "await_task.h"
#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/providers/auth_provider.h"
#include "core/utils/money.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// The parts of a JWT use the URL-safe alphabet without padding, so both options are needed for a
// well-formed token.
QString base64url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// An unsigned token with the given claims; the client never checks the signature.
QString jwt(const QJsonObject &claims)
{
    // The last part is a fixed text, so two tokens differ by their claims alone and equal claims
    // give an equal token.
    return base64url("{\"alg\":\"HS256\",\"typ\":\"JWT\"}") + QLatin1Char('.') +
           base64url(QJsonDocument(claims).toJson(QJsonDocument::Compact)) + QStringLiteral(".c2ln");
}

// Text that is not a JSON object gives an empty object, not an error, so a typo in a data row
// turns into a token without claims.
QJsonObject parse(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// Leaves the roles and the assigned store at their defaults; tests that depend on them set them.
// INR differs from the BDT shown when signed out, so the currency in the log tells whether this
// user's settings are applied.
UserInfo sampleUser(const QString &id = QStringLiteral("u-1"))
{
    UserInfo u;
    u.id = id;
    u.name = QStringLiteral("Rina");
    u.email = QStringLiteral("rina@shop.test");
    u.organizationId = QStringLiteral("org-1");
    u.organizationCurrency = QStringLiteral("INR");
    u.organizationCountry = QStringLiteral("IN");
    u.organizationTimezone = QStringLiteral("Asia/Kolkata");
    return u;
}

// The name is derived from the id, so two stores with the same id compare equal and whole lists
// can be compared.
StoreInfo store(const QString &id)
{
    StoreInfo s;
    s.id = id;
    s.name = QStringLiteral("Store ") + id;
    return s;
}

// Keeps the order of the list, so a comparison of the texts also catches a changed order.
QString roleTexts(const QList<Role> &roles)
{
    QStringList texts;
    for (Role r : roles)
        texts << roleWire(r);
    return texts.join(QLatin1Char(' '));
}

// The assigned store is neither the first of s-1, s-2, s-3 nor the s-3 that startSignedIn() makes
// active.
UserInfo assignedUser()
{
    UserInfo u = sampleUser();
    u.assignedStoreId = QStringLiteral("s-2");
    return u;
}

// The form the server sends, a list of objects. The preferences hold the same stores as a list of
// JSON texts instead.
QJsonArray storeList(const QStringList &ids)
{
    QJsonArray list;
    for (const QString &id : ids)
        list.append(store(id).toJson().toJsonValue());
    return list;
}

// QJsonDocument is built from an array or an object, hence the two branches. A plain value such as
// a text or a number would come out as an empty object.
QByteArray json(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// The answer of "/users/me".
QByteArray meBody(const UserInfo &user, const QStringList &storeIds)
{
    return json(QJsonObject{{"user", user.toJson().toJsonValue()}, {"stores", storeList(storeIds)}});
}

// A status other than 200 ignores the body and answers with an error. An empty body gets no
// Content-Type, so the "empty body" rows describe an answer that carries nothing at all.
FakeResponse answer(int status, const QByteArray &body)
{
    if (status != 200)
        return FakeResponse::error(status, QStringLiteral("INTERNAL"), QStringLiteral("boom"));
    FakeResponse response;
    response.body = body;
    if (!body.isEmpty())
        response.withHeader("Content-Type", "application/json");
    return response;
}

QString idsOf(const QList<StoreInfo> &stores)
{
    QStringList ids;
    for (const StoreInfo &s : stores)
        ids << s.id;
    return ids.join(QLatin1Char(' '));
}

// A secure store that refuses writes (a keyring that denies access).
class RefusingSecureStore final : public SecureStore {
public:
    // This is a coroutine, so the exception is kept in the task and reaches the caller when it
    // awaits the result.
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        if (failReads)
            throw SecureStoreError("access denied");
        co_return co_await inner.read(key);
    }
    QCoro::Task<void> write(QString, QString) override
    {
        throw SecureStoreError("access denied");
        // Not reached, but it makes the function a coroutine. Without it the exception would leave
        // the call itself instead of the awaited task, unlike a real asynchronous write.
        co_return;
    }
    QCoro::Task<void> remove(QString key) override { co_await inner.remove(key); }

    // While this is false, reads and removals work on the inner store and just the writes are
    // refused.
    bool failReads = false;
    MemorySecureStore inner;
};

// Lets a test hold the login hook open until it chooses.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// The session under test with everything it is given, and one log of what listeners saw, in
// order: the identity hook, the login hook and each notification, with the state at that time.
struct Session {
    // The back-end starts first and the client is then built on the address it reports. A failure
    // ends the test program, since no test could say anything without them.
    Session()
    {
        if (!backend.start())
            qFatal("the fake back-end did not start");
        http = std::make_unique<HttpClient>(QUrl(backend.baseUrl()));
        ApiClient::initialize(*http, [] {});
    }
    // The provider goes first, while everything its listeners touch still exists. Left to member
    // order, the log would be destroyed before it, being declared later. The ApiClient is reset
    // while http is still alive.
    ~Session()
    {
        auth.reset();
        ApiClient::resetForTests();
    }

    FakeBackend backend;
    std::unique_ptr<HttpClient> http;
    ManualClock clock;
    MemorySecureStore memorySecrets;
    // What start() hands to the provider. A test that needs another secure store points this at it
    // before calling start(); memorySecrets is then out of use.
    SecureStore *secrets = &memorySecrets;
    std::unique_ptr<Preferences> ownPrefs = std::make_unique<Preferences>();
    // Points into ownPrefs, so whoever replaces ownPrefs has to set this again, as
    // breakPreferences() does.
    Preferences *prefs = ownPrefs.get();
    ReportedErrors reported;
    std::unique_ptr<AuthProvider> auth;
    QStringList log;
    // One entry for each notification: how many answers the shared cache held at that moment. It
    // shows whether the cache was emptied before listeners heard of a change.
    QList<int> cacheSizeAtNotify;
    Gate *loginGate = nullptr;

    qint64 nowSecs() const { return clock.now().toSecsSinceEpoch(); }
    // Valid for one hour by the test's clock. An "exp" already among the claims is replaced, so
    // tests of expiry build their token with jwt() directly.
    QString validToken(QJsonObject claims = {})
    {
        claims.insert(QStringLiteral("exp"), nowSecs() + 3600);
        return jwt(claims);
    }

    // Needs a provider, so call start() first. Booleans print as 1 or 0 and "-" stands for none.
    // The currency comes from the process-wide setting and not from the provider, which shows when
    // a session change reaches it.
    QString state() const
    {
        const AuthProvider &a = *auth;
        return QStringLiteral("auth=%1 user=%2 stores=%3 active=%4 loaded=%5 %6")
            .arg(a.isAuthenticated())
            .arg(a.user() ? a.user()->id : QStringLiteral("-"))
            .arg(a.stores().size())
            .arg(a.activeStoreId().value_or(QStringLiteral("-")))
            .arg(a.isLoaded())
            .arg(activeCurrency());
    }

    // Creates the provider, wires the listeners right after (as start-up does) and waits
    // until the stored session is read.
    AuthProvider &start()
    {
        // A second call replaces the provider: the new one is built on the stored session before
        // the old one is destroyed, and references returned earlier are then invalid.
        auth = std::make_unique<AuthProvider>(*secrets, *prefs, clock, *http);
        QObject::connect(auth.get(), &AuthProvider::changed,
                         [this] { cacheSizeAtNotify << ApiCacheManager::instance().size(); });
        // Taken before the hooks are set. A provider that finished loading inside its constructor
        // would have run past hooks and listeners that did not exist yet.
        const bool loadedAtOnce = auth->isLoaded();
        auth->setOnIdentityChange([this] { log << QStringLiteral("identity ") + state(); });
        // "saved" tells whether the user was already in the preferences when the hook ran. With a
        // gate the hook suspends between its two entries until the gate opens; without one it runs
        // straight through. The suspended body still reads "this" from the stored lambda, so the
        // provider must keep the hook until it ends.
        auth->setOnLogin([this](QString userId) -> QCoro::Task<void> {
            log << QStringLiteral("login %1 saved=%2 ").arg(userId).arg(prefs->contains(AuthProvider::kUserKey)) +
                       state();
            if (loginGate)
                co_await qCoro(loginGate, &Gate::opened);
            log << QStringLiteral("login done");
        });
        QObject::connect(auth.get(), &AuthProvider::changed, [this] { log << QStringLiteral("notify ") + state(); });
        if (loadedAtOnce)
            qFatal("the stored session must be read after the hooks are wired");
        // Waiting runs the event loop, which the pending load needs to go on.
        if (!QTest::qWaitFor([this] { return auth->isLoaded(); }))
            qFatal("the stored session never finished loading");
        return *auth;
    }

    // Signed in as assignedUser() with stores s-1, s-2, s-3 and s-3 active; the cache holds
    // one answer; the log is empty.
    AuthProvider &startSignedIn()
    {
        AuthProvider &a = start();
        awaitTask(a.setAuth(validToken(), assignedUser(), {store("s-1"), store("s-2"), store("s-3")}));
        // Signing in picks the assigned s-2. Moving to s-3 makes the active store differ from both
        // the assigned and the first one, so a later re-pick shows which rule chose the store.
        awaitTask(a.setActiveStore(QStringLiteral("s-3")));
        backend.on(QStringLiteral("GET"), QStringLiteral("/products"), FakeResponse::json(QJsonObject{}));
        backend.on(QStringLiteral("GET"), QStringLiteral("/ping"), FakeResponse::json(QJsonObject{}));
        // Puts one answer into the shared cache. Without it, a size of 0 later on would not prove
        // that anything was cleared.
        awaitTask(http->get(QStringLiteral("/products")));
        log.clear();
        cacheSizeAtNotify.clear();
        return a;
    }

    // The held session matches what is saved.
    bool savedMatchesHeld() const
    {
        // Needs a signed-in user. The order of the stores counts, and without an active store its
        // key must be absent, since the two optionals are compared as they are.
        QStringList texts;
        for (const StoreInfo &st : auth->stores())
            texts << st.toJson().toJsonString();
        return prefs->getString(AuthProvider::kUserKey) == auth->user()->toJson().toJsonString() &&
               prefs->getStringList(AuthProvider::kStoresKey) == texts &&
               prefs->getString(AuthProvider::kActiveStoreKey) == auth->activeStoreId();
    }

    void storeSession(const QString &token, const UserInfo &user, const QList<StoreInfo> &stores,
                      const QString &activeId)
    {
        // Writes past the provider, so it belongs before start(). An empty token or active id is
        // stored as an empty text and not left out.
        memorySecrets.write(AuthProvider::kTokenKey, token);
        prefs->setString(AuthProvider::kUserKey, user.toJson().toJsonString());
        QStringList texts;
        for (const StoreInfo &s : stores)
            texts << s.toJson().toJsonString();
        prefs->setStringList(AuthProvider::kStoresKey, texts);
        prefs->setString(AuthProvider::kActiveStoreKey, activeId);
    }

    // From now on every preference write fails, as on a full disk: the folder of the file is
    // replaced by a plain file.
    void breakPreferences(TempDataDir &dir)
    {
        // The values are copied while the folder can still be written. After that the provider can
        // read the whole session but cannot save a change.
        const QString folder = dir.file(QStringLiteral("prefs"));
        auto filePrefs = std::make_unique<Preferences>(QDir(folder).filePath(QStringLiteral("preferences.json")));
        filePrefs->load();
        for (const QString &key : prefs->keys())
            filePrefs->setValue(key, prefs->value(key));
        // No file can be created below a path that is itself a plain file, whatever rights the
        // tests run with; a read-only folder would not stop an administrator.
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        if (!blocker.open(QIODevice::WriteOnly))
            qFatal("cannot block the preferences folder");
        blocker.close();
        // This destroys the old preferences, which the running provider was given, so the test
        // must call start() again before it uses a provider.
        ownPrefs = std::move(filePrefs);
        prefs = ownPrefs.get();
    }
};

} // namespace

class TestAuthProvider : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. A sign-in sets the process-wide currency, which
    // would otherwise show in the log of the next test.
    void init() { setActiveCurrency(std::nullopt); }

    void restoresTheStoredSession()
    {
        Session s;
        UserInfo user = sampleUser();
        user.role = Role::owner;
        user.roles = {Role::owner};
        const QString token = s.validToken({{"role", "OWNER"}});
        // The active store is the second one, so the test fails if start-up picks the first store
        // instead of reading the saved id.
        s.storeSession(token, user, {store("s-1"), store("s-2")}, QStringLiteral("s-2"));

        AuthProvider &auth = s.start();
        // A restored session is neither an identity change nor a sign-in: one notification, and no
        // hook runs.
        QCOMPARE(s.log, QStringList({"notify auth=1 user=u-1 stores=2 active=s-2 loaded=1 INR"}));
        QCOMPARE(auth.token(), token);
        QCOMPARE(ApiClient::sessionToken(), token);
        QCOMPARE(*auth.user(), user);
        QCOMPARE(auth.stores(), QList<StoreInfo>({store("s-1"), store("s-2")}));
        QCOMPARE(s.reported.count(), 0);
        // What QML reads.
        QCOMPARE(auth.property("activeStoreId").toString(), QStringLiteral("s-2"));
        QCOMPARE(auth.property("user").value<UserInfo>().id, QStringLiteral("u-1"));
        QCOMPARE(auth.property("stores").toList().size(), 2);
    }

    // A token found in the preferences is erased there in every row, even when the secure store
    // cannot be read. A token already in the secure store is newer and wins over it.
    void tokenMovesOutOfThePreferences_data()
    {
        QTest::addColumn<QString>("secureToken");  // empty: none
        QTest::addColumn<QJsonValue>("prefToken"); // undefined: none
        QTest::addColumn<bool>("secureReadFails");
        QTest::addColumn<QString>("expected");

        const QString legacy = jwt({{"sub", "old"}});
        const QString current = jwt({{"sub", "new"}});
        QTest::newRow("only in the preferences") << QString() << QJsonValue(legacy) << false << legacy;
        QTest::newRow("in both: the secure one wins") << current << QJsonValue(legacy) << false << current;
        QTest::newRow("only in the secure store") << current << QJsonValue(QJsonValue::Undefined) << false << current;
        // A number is no token: it is erased like the others, nothing is signed in and nothing is
        // reported.
        QTest::newRow("preference not a text") << QString() << QJsonValue(42) << false << QString();
        QTest::newRow("secure store unreadable") << QString() << QJsonValue(legacy) << true << legacy;
    }
    void tokenMovesOutOfThePreferences()
    {
        QFETCH(QString, secureToken);
        QFETCH(QJsonValue, prefToken);
        QFETCH(bool, secureReadFails);
        QFETCH(QString, expected);

        Session s;
        RefusingSecureStore refusing;
        // This store refuses writes as well, so the token from the preferences cannot be moved. It
        // must still be held for this run.
        refusing.failReads = true;
        if (secureReadFails)
            s.secrets = &refusing;
        if (!secureToken.isEmpty())
            s.memorySecrets.write(AuthProvider::kTokenKey, secureToken);
        if (!prefToken.isUndefined())
            s.prefs->setValue(AuthProvider::kTokenKey, prefToken);
        // An unrelated preference, to show that moving the token touches its own key and nothing
        // else.
        s.prefs->setString(QStringLiteral("locale"), QStringLiteral("bn"));

        AuthProvider &auth = s.start();
        QCOMPARE(auth.token().value_or(QString()), expected);
        QVERIFY(!s.prefs->contains(AuthProvider::kTokenKey));
        QCOMPARE(s.prefs->getString(QStringLiteral("locale")), QStringLiteral("bn"));
        // With the refusing store in use, memorySecrets was not given to the provider and has
        // nothing to show.
        if (!secureReadFails)
            QCOMPARE(s.memorySecrets.contents().value(AuthProvider::kTokenKey), expected);
        QCOMPARE(s.reported.count() > 0, secureReadFails);
    }

    void expiredStoredTokenSignsOut()
    {
        Session s;
        const QString expired = jwt({{"exp", s.nowSecs() - 1}});
        s.storeSession(expired, sampleUser(), {store("s-1")}, QStringLiteral("s-1"));
        s.prefs->setString(QStringLiteral("outbox_owner_user_id"), QStringLiteral("u-1"));
        // Differs from both INR and BDT, so the log shows at which step the sign-out resets the
        // currency.
        setActiveCurrency(QStringLiteral("USD"));

        AuthProvider &auth = s.start();
        // The identity hook still sees USD, so it runs before the currency falls back to BDT. The
        // sign-out notifies while loading is unfinished, and the end of loading notifies once
        // more.
        QCOMPARE(s.log, QStringList({
                            "identity auth=0 user=- stores=0 active=- loaded=0 USD",
                            "notify auth=0 user=- stores=0 active=- loaded=0 BDT",
                            "notify auth=0 user=- stores=0 active=- loaded=1 BDT",
                        }));
        QVERIFY(!auth.token());
        QVERIFY(s.memorySecrets.contents().isEmpty());
        // The session's own keys are gone. The owner of the outbox is not part of the session and
        // has to survive its expiry.
        QCOMPARE(s.prefs->keys(), QStringList({"outbox_owner_user_id"}));
    }

    // The role claim decides the main role, and the roles claim counts only beside a readable
    // role. The stored user is rewritten only if the roles really differ, and a claim that cannot
    // be read is reported.
    void tokenClaimsWinOverTheStoredRoles_data()
    {
        QTest::addColumn<QJsonObject>("claims");
        QTest::addColumn<QString>("storedRoles"); // main role first
        QTest::addColumn<QString>("expectedRoles");
        QTest::addColumn<bool>("reported");

        // The claim is in lower case and is still read as ADMIN. With no roles claim, a new main
        // role also replaces the list, so CASHIER disappears from it.
        QTest::newRow("role differs") << parse("{\"role\":\"admin\"}") << "CASHIER"
                                      << "ADMIN" << false;
        QTest::newRow("roles gain a member")
            << parse("{\"role\":\"OWNER\",\"roles\":[\"OWNER\",\"STOCK_MANAGER\"]}") << "OWNER"
            << "OWNER STOCK_MANAGER" << false;
        // The first member is equal in both lists, so a comparison that stops at the shorter one
        // would miss that ADMIN was taken away.
        QTest::newRow("roles differ in length only")
            << parse("{\"role\":\"OWNER\",\"roles\":[\"OWNER\"]}") << "OWNER ADMIN"
            << "OWNER" << false;
        // Order alone is no change: the stored OWNER ADMIN stays as it is and nothing is saved.
        QTest::newRow("same members, other order")
            << parse("{\"role\":\"OWNER\",\"roles\":[\"ADMIN\",\"OWNER\"]}") << "OWNER ADMIN"
            << "OWNER ADMIN" << false;
        // The main role is the same and the token says nothing of a list, so the stored ADMIN is
        // kept.
        QTest::newRow("same role, no roles claim") << parse("{\"role\":\"OWNER\"}") << "OWNER ADMIN"
                                                   << "OWNER ADMIN" << false;
        // Without a role claim the list is ignored, and this is not reported as an error.
        QTest::newRow("roles claim alone") << parse("{\"roles\":[\"ADMIN\"]}") << "CASHIER"
                                           << "CASHIER" << false;
        // An unknown role also disables the readable list beside it, so the stored roles stay.
        QTest::newRow("unknown role") << parse("{\"role\":\"MANAGER\",\"roles\":[\"ADMIN\"]}") << "CASHIER"
                                      << "CASHIER" << true;
        QTest::newRow("role not a text") << parse("{\"role\":3}") << "CASHIER"
                                         << "CASHIER" << true;
        // BOSS makes the whole list unusable, but the readable main role is still applied: CASHIER
        // becomes ADMIN, and the bad list is reported.
        QTest::newRow("one unknown member drops the list")
            << parse("{\"role\":\"ADMIN\",\"roles\":[\"ADMIN\",\"BOSS\"]}") << "CASHIER"
            << "ADMIN" << true;
        // An empty list counts like a missing one. Taken literally, it would leave the user
        // without roles.
        QTest::newRow("empty roles list") << parse("{\"role\":\"ADMIN\",\"roles\":[]}") << "ADMIN CASHIER"
                                          << "ADMIN CASHIER" << false;
    }
    void tokenClaimsWinOverTheStoredRoles()
    {
        QFETCH(QJsonObject, claims);
        QFETCH(QString, storedRoles);
        QFETCH(QString, expectedRoles);
        QFETCH(bool, reported);

        Session s;
        UserInfo user = sampleUser();
        user.roles.clear();
        for (const QString &text : storedRoles.split(QLatin1Char(' ')))
            user.roles << parseRole(text);
        user.role = user.roles.first();
        s.storeSession(s.validToken(claims), user, {}, QString());
        // Stored in another key order than the app writes, so that a save shows.
        const QString storedText =
            QString::fromUtf8(QJsonDocument(user.toJson().toJsonValue().toObject()).toJson(QJsonDocument::Compact));
        s.prefs->setString(AuthProvider::kUserKey, storedText);

        AuthProvider &auth = s.start();
        // The main role is expected to be the first word of the list: "OWNER STOCK_MANAGER" gives
        // "OWNER OWNER STOCK_MANAGER" on both sides.
        QCOMPARE(roleWire(auth.user()->role) + QLatin1Char(' ') + roleTexts(auth.user()->roles),
                 expectedRoles.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + expectedRoles);
        // A save writes the app's own key order, so the stored text staying the same to the last
        // character proves that no needless save took place.
        const bool changed = expectedRoles != storedRoles;
        QCOMPARE(*s.prefs->getString(AuthProvider::kUserKey),
                 changed ? auth.user()->toJson().toJsonString() : storedText);
        QCOMPARE(s.reported.count() > 0, reported);
    }

    // One unreadable part is dropped and reported, while the other parts are kept and loading
    // still ends.
    void unreadableStoredPartsStillEndLoaded_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QJsonValue>("storedUser");
        QTest::addColumn<QJsonValue>("storedStores");
        QTest::addColumn<bool>("hasUser");
        QTest::addColumn<int>("storeCount");

        // Without an "exp" claim this token does not expire, so the stored part named by the row
        // is the one thing at fault.
        const QString good = jwt({{"role", "CASHIER"}});
        const QJsonValue user = sampleUser().toJson().toJsonString();
        const QJsonValue stores = QJsonArray({store("s-1").toJson().toJsonString()});
        QTest::newRow("token not a JWT") << "opaque-session" << user << stores << true << 1;
        QTest::newRow("token claims not JSON") << "aGVhZA.bm90IGpzb24.c2ln" << user << stores << true << 1;
        QTest::newRow("token claims not base64url") << "aGVhZA.*#!.c2ln" << user << stores << true << 1;
        QTest::newRow("user text broken") << good << QJsonValue("{\"id\":") << stores << false << 1;
        QTest::newRow("user missing a key") << good << QJsonValue("{\"id\":\"u-1\"}") << stores << false << 1;
        QTest::newRow("user not a text") << good << QJsonValue(QJsonObject{{"id", "u-1"}}) << stores << false << 1;
        // This is the text "[]" and not an empty list, so it is unreadable and leaves no store.
        QTest::newRow("stores not a list") << good << user << QJsonValue("[]") << true << 0;
        // The first entry lacks its keys and the second is no JSON. Both are skipped and s-2 is
        // kept, hence a count of 1.
        QTest::newRow("one store broken")
            << good << user << QJsonValue(QJsonArray({"{}", "nope", store("s-2").toJson().toJsonString()})) << true
            << 1;
    }
    void unreadableStoredPartsStillEndLoaded()
    {
        QFETCH(QString, token);
        QFETCH(QJsonValue, storedUser);
        QFETCH(QJsonValue, storedStores);
        QFETCH(bool, hasUser);
        QFETCH(int, storeCount);

        Session s;
        s.memorySecrets.write(AuthProvider::kTokenKey, token);
        s.prefs->setValue(AuthProvider::kUserKey, storedUser);
        s.prefs->setValue(AuthProvider::kStoresKey, storedStores);

        AuthProvider &auth = s.start();
        QVERIFY(auth.isLoaded());
        // An undecodable claim is absent: no "exp" means no expiry; the server has the last word.
        QVERIFY(auth.isAuthenticated());
        QCOMPARE(auth.user().has_value(), hasUser);
        QCOMPARE(auth.stores().size(), storeCount);
        QVERIFY(s.reported.count() > 0);
        // The notification alone. A damaged part does not run the identity hook, which would mean
        // a sign-out.
        QCOMPARE(s.log.size(), 1);
    }

    void signedOutHoldsNoLeftovers()
    {
        Session s;
        s.storeSession(QString(), sampleUser(), {store("s-1")}, QStringLiteral("s-1"));
        // storeSession() has stored an empty token. Removing it makes this a start with no token
        // at all, beside a user and a store left behind.
        s.memorySecrets.remove(AuthProvider::kTokenKey);

        AuthProvider &auth = s.start();
        // The leftover user must not even set the currency: it is BDT and not the INR of
        // sampleUser().
        QCOMPARE(s.log, QStringList({"notify auth=0 user=- stores=0 active=- loaded=1 BDT"}));
        QVERIFY(!auth.user());
    }

    // What the screens read of the session without holding it: the user, the shop's zone, and
    // whether the owner's tools show. No session at all reads like a signed-out one.
    void theScreensReadTheSignedInUser_data()
    {
        QTest::addColumn<bool>("withProvider");
        QTest::addColumn<QString>("role"); // empty: no one signed in
        QTest::addColumn<QString>("zone");
        QTest::addColumn<bool>("ownerOrAdmin");
        QTest::newRow("no session") << false << "" << "Asia/Dhaka" << false;
        QTest::newRow("signed out") << true << "" << "Asia/Dhaka" << false;
        QTest::newRow("cashier") << true << "CASHIER" << "Asia/Kolkata" << false;
        QTest::newRow("owner") << true << "OWNER" << "Asia/Kolkata" << true;
        QTest::newRow("admin") << true << "ADMIN" << "Asia/Kolkata" << true;
    }

    void theScreensReadTheSignedInUser()
    {
        QFETCH(bool, withProvider);
        QFETCH(QString, role);
        QFETCH(QString, zone);
        QFETCH(bool, ownerOrAdmin);
        Session s;
        if (!role.isEmpty()) {
            UserInfo user = sampleUser();
            user.role = parseRole(role);
            user.roles = {user.role};
            s.storeSession(s.validToken({{"role", role}}), user, {store("s-1")}, QStringLiteral("s-1"));
        }
        // No provider is passed as a null pointer, which the three functions below must accept and
        // treat as signed out.
        const AuthProvider *auth = withProvider ? &s.start() : nullptr;
        const UserInfo *user = signedInUser(auth);
        QCOMPARE(user ? user->id : QString(), role.isEmpty() ? QString() : QStringLiteral("u-1"));
        QCOMPARE(signedInShopZone(auth), zone);
        QCOMPARE(signedInAsOwnerOrAdmin(auth), ownerOrAdmin);
    }

    // The assigned store wins even if the list lacks it, then comes the first store of the list,
    // and with no stores nothing is active.
    void signInPicksTheActiveStore_data()
    {
        QTest::addColumn<QString>("assigned");
        QTest::addColumn<QStringList>("storeIds");
        QTest::addColumn<QString>("expected"); // "-": none

        QTest::newRow("assigned, even unlisted") << "s-9" << QStringList{"s-1", "s-2"} << "s-9";
        QTest::newRow("assigned and listed") << "s-2" << QStringList{"s-1", "s-2"} << "s-2";
        QTest::newRow("first store") << QString() << QStringList{"s-1", "s-2"} << "s-1";
        QTest::newRow("no store") << QString() << QStringList{} << "-";
    }
    void signInPicksTheActiveStore()
    {
        QFETCH(QString, assigned);
        QFETCH(QStringList, storeIds);
        QFETCH(QString, expected);

        Session s;
        // A store left by an earlier session must not survive this sign-in.
        s.prefs->setString(AuthProvider::kActiveStoreKey, QStringLiteral("s-old"));
        AuthProvider &auth = s.start();
        UserInfo user = sampleUser();
        if (!assigned.isEmpty())
            user.assignedStoreId = assigned;
        QList<StoreInfo> stores;
        for (const QString &id : storeIds)
            stores << store(id);
        const QString token = s.validToken();
        s.log.clear();

        awaitTask(auth.setAuth(token, user, stores));
        const QString state =
            QStringLiteral("auth=1 user=u-1 stores=%1 active=%2 loaded=1 INR").arg(storeIds.size()).arg(expected);
        // The identity hook runs before the new user is held. The user is then held and saved, so
        // the login hook finds both in place, and the notification waits until that hook has
        // ended.
        QCOMPARE(s.log, QStringList({
                            "identity auth=0 user=- stores=0 active=- loaded=1 BDT",
                            "login u-1 saved=1 " + state,
                            "login done",
                            "notify " + state,
                        }));
        QCOMPARE(s.memorySecrets.contents().value(AuthProvider::kTokenKey), token);
        QCOMPARE(s.prefs->getString(AuthProvider::kUserKey), user.toJson().toJsonString());
        // Dereferenced on purpose: with no stores an empty list must still be saved, not a missing
        // key.
        QCOMPARE(s.prefs->getStringList(AuthProvider::kStoresKey)->size(), storeIds.size());
        QCOMPARE(s.prefs->getString(AuthProvider::kActiveStoreKey).value_or(QStringLiteral("-")), expected);

        // What was saved is what the next start restores.
        Session next;
        // Carries the saved values over to a second set of stores. That session has taken over the
        // process-wide ApiClient, so the first one is just read from here on.
        next.prefs->setValue(AuthProvider::kUserKey, s.prefs->value(AuthProvider::kUserKey));
        next.prefs->setValue(AuthProvider::kStoresKey, s.prefs->value(AuthProvider::kStoresKey));
        if (s.prefs->contains(AuthProvider::kActiveStoreKey))
            next.prefs->setValue(AuthProvider::kActiveStoreKey, s.prefs->value(AuthProvider::kActiveStoreKey));
        next.memorySecrets.write(AuthProvider::kTokenKey, token);
        next.start();
        QCOMPARE(next.log, QStringList({"notify " + state}));
    }

    void signInNotifiesOnlyAfterTheLoginHook()
    {
        Session s;
        Gate gate;
        s.loginGate = &gate;
        AuthProvider &auth = s.start();
        s.log.clear();

        bool done = false;
        const QList<StoreInfo> stores{store(QStringLiteral("s-1"))};
        // Named and kept in the test, because the suspended coroutine goes on reading its captures
        // from this lambda.
        auto signIn = [&]() -> QCoro::Task<void> {
            co_await auth.setAuth(s.validToken(), sampleUser(), stores);
            done = true;
        };
        // A QCoro task starts running at the call, so setAuth() has already come as far as the
        // closed gate when this returns. That is why the log can be checked without waiting.
        QCoro::Task<void> running = signIn();
        QCOMPARE(s.log.size(), 2); // identity, login started
        QVERIFY(auth.isAuthenticated());
        // Gives a notification sent too early the time to show up as a third entry.
        QTest::qWait(20);
        QCOMPARE(s.log.size(), 2);
        QVERIFY(!done);

        emit gate.opened();
        QTRY_VERIFY(done);
        QCOMPARE(s.log.mid(2), QStringList({"login done", "notify auth=1 user=u-1 stores=1 active=s-1 loaded=1 INR"}));
    }

    void signOutDropsTheSessionOnly()
    {
        Session s;
        AuthProvider &auth = s.start();
        awaitTask(auth.setAuth(s.validToken(), sampleUser(), {store("s-1")}));
        s.prefs->setString(QStringLiteral("outbox_owner_user_id"), QStringLiteral("u-1"));
        s.prefs->setString(QStringLiteral("pos_layout"), QStringLiteral("counter"));
        // A token left in the preferences has to go as well, or the next start would take it over
        // and sign the user in again.
        s.prefs->setString(AuthProvider::kTokenKey, QStringLiteral("left-behind"));
        s.log.clear();

        awaitTask(auth.logout(QStringLiteral("auth.sessionExpired")));
        // Here the identity hook runs while the old session is still held, so it can see who is
        // leaving. The notification follows once everything is dropped.
        QCOMPARE(s.log, QStringList({
                            "identity auth=1 user=u-1 stores=1 active=s-1 loaded=1 INR",
                            "notify auth=0 user=- stores=0 active=- loaded=1 BDT",
                        }));
        QVERIFY(s.memorySecrets.contents().isEmpty());
        QVERIFY(!ApiClient::sessionToken());
        QStringList kept = s.prefs->keys();
        kept.sort();
        QCOMPARE(kept, QStringList({"outbox_owner_user_id", "pos_layout"}));

        // The message can be read once, so it is not shown a second time. A sign-out without a
        // message leaves none behind.
        QCOMPARE(auth.consumeSessionMessageKey(), QStringLiteral("auth.sessionExpired"));
        QCOMPARE(auth.consumeSessionMessageKey(), QString());
        awaitTask(auth.logout());
        QCOMPARE(auth.consumeSessionMessageKey(), QString());
    }

    void expiryFollowsTheClock()
    {
        Session s;
        AuthProvider &auth = s.start();
        awaitTask(auth.setAuth(jwt({{"exp", s.nowSecs() + 60}}), sampleUser(), {}));
        QVERIFY(auth.isAuthenticated());
        // The token ends 60 seconds from sign-in. After 59,999 ms it is valid, and one millisecond
        // later, exactly at "exp", it no longer is.
        s.clock.advance(59'999);
        QVERIFY(auth.isAuthenticated());
        s.clock.advance(1);
        QVERIFY(!auth.isAuthenticated());
        QVERIFY(auth.user()); // no sign-out until the next refusal of the server

        // A new token revives the same session: the user was still held, and validity follows the
        // new "exp".
        awaitTask(auth.refreshToken(jwt({{"exp", s.nowSecs() + 60}})));
        QVERIFY(auth.isAuthenticated());
        awaitTask(auth.refreshToken(jwt({{"sub", "u-1"}})));
        // A token without "exp" is still valid after a year. The year is 31,536,000,000 ms, more
        // than a 32-bit int holds, hence the LL.
        s.clock.advance(365LL * 24 * 3600 * 1000);
        QVERIFY(auth.isAuthenticated());
    }

    void smallChangesSaveThenNotify()
    {
        Session s;
        AuthProvider &auth = s.start();
        awaitTask(auth.setAuth(s.validToken(), sampleUser(), {store("s-1"), store("s-2")}));
        s.log.clear();

        awaitTask(auth.setActiveStore(QStringLiteral("s-2")));
        QCOMPARE(s.prefs->getString(AuthProvider::kActiveStoreKey), QStringLiteral("s-2"));

        // The extra claim makes this text differ from the first token even when both are made in
        // the same second. Equal tokens would prove nothing about the save.
        const QString newToken = s.validToken({{"sub", "again"}});
        awaitTask(auth.refreshToken(newToken));
        QCOMPARE(s.memorySecrets.contents().value(AuthProvider::kTokenKey), newToken);
        QCOMPARE(ApiClient::sessionToken(), newToken);

        UserInfo edited = sampleUser();
        edited.name = QStringLiteral("Rina K");
        edited.organizationCurrency = QStringLiteral("EUR");
        awaitTask(auth.updateUser(edited));
        QCOMPARE(s.prefs->getString(AuthProvider::kUserKey), edited.toJson().toJsonString());

        // Each change notifies once and runs neither hook. The first two entries read alike
        // because the token is not part of the state text; the third already shows the new
        // currency.
        QCOMPARE(s.log, QStringList({
                            "notify auth=1 user=u-1 stores=2 active=s-2 loaded=1 INR",
                            "notify auth=1 user=u-1 stores=2 active=s-2 loaded=1 INR",
                            "notify auth=1 user=u-1 stores=2 active=s-2 loaded=1 EUR",
                        }));
    }

    void taxSettingsNotifyBeforeSaving()
    {
        Session s;
        AuthProvider &auth = s.start();
        // Without a user there is nothing to apply the settings to, so the log keeps just the
        // entry from start().
        awaitTask(auth.applyTaxSettings(ShopTaxSettings{}));
        QCOMPARE(s.log.size(), 1); // signed out: nothing

        awaitTask(auth.setAuth(s.validToken(), sampleUser(), {}));
        ShopTaxSettings tax;
        tax.enabled = true;
        tax.defaultRate = 5;
        tax.mode = TaxMode::inclusive;
        QString savedAtNotify;
        // Reads what is saved at the moment of the notification. It is still the user without the
        // new tax settings, so they are held and announced first and saved afterwards.
        auto seen = connect(&auth, &AuthProvider::changed,
                            [&] { savedAtNotify = *s.prefs->getString(AuthProvider::kUserKey); });
        awaitTask(auth.applyTaxSettings(tax));
        // The listener writes to a local variable that ends before the provider does.
        disconnect(seen);

        QCOMPARE(auth.user()->organizationTax, tax);
        QCOMPARE(savedAtNotify, sampleUser().toJson().toJsonString());
        QCOMPARE(s.prefs->getString(AuthProvider::kUserKey), auth.user()->toJson().toJsonString());
    }

    // When the preferences cannot be written, the error reaches the caller and listeners hear
    // nothing, so no screen shows a state that was not saved.
    void failedWriteEndsBeforeTheNotification_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("setAuth") << "setAuth";
        QTest::newRow("logout") << "logout";
        QTest::newRow("setActiveStore") << "setActiveStore";
        QTest::newRow("updateUser") << "updateUser";
    }
    void failedWriteEndsBeforeTheNotification()
    {
        QFETCH(QString, operation);
        TempDataDir dir;
        Session s;
        AuthProvider *auth = &s.start();
        awaitTask(auth->setAuth(s.validToken(), sampleUser(), {store("s-1"), store("s-2")}));
        s.breakPreferences(dir);
        // A provider over the broken preferences, holding the same session.
        auth = &s.start();
        // Proves that the session was restored from the copied preferences. Otherwise the
        // operations would run signed out and test something else.
        QVERIFY(auth->user());
        s.log.clear();

        // Another user and another store, so that the operations have something new to write.
        UserInfo other = sampleUser(QStringLiteral("u-2"));
        const QList<StoreInfo> otherStores{store(QStringLiteral("s-3"))};
        auto run = [&]() -> QCoro::Task<void> {
            if (operation == QLatin1String("setAuth"))
                co_await auth->setAuth(s.validToken(), other, otherStores);
            else if (operation == QLatin1String("logout"))
                co_await auth->logout();
            else if (operation == QLatin1String("setActiveStore"))
                co_await auth->setActiveStore(QStringLiteral("s-2"));
            else
                co_await auth->updateUser(other);
        };
        QVERIFY_THROWS_EXCEPTION(PreferencesIoError, awaitTask(run()));
        // Identity entries are allowed, since that hook may run before the failing write. A login
        // or a notification would announce a change that has failed.
        for (const QString &entry : s.log)
            QVERIFY2(!entry.startsWith(QLatin1String("notify")) && !entry.startsWith(QLatin1String("login")),
                     qPrintable(entry));
    }

    // Each row is one answer to a user who holds s-1, s-2, s-3 with s-3 active and s-2 assigned.
    // Currency, country and time zone shape cached answers, so a change of one of them empties the
    // cache; a new name or other stores do not.
    void refreshUserAppliesOnlyChanges_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("notified");
        QTest::addColumn<bool>("cacheCleared");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("storeIds");
        QTest::addColumn<QString>("active"); // "-": none

        const QStringList all{"s-1", "s-2", "s-3"};
        UserInfo renamed = assignedUser();
        renamed.name = QStringLiteral("Rina K");
        UserInfo euro = assignedUser();
        euro.organizationCurrency = QStringLiteral("EUR");
        UserInfo moved = assignedUser();
        moved.organizationCountry = QStringLiteral("BD");
        UserInfo zone = assignedUser();
        zone.organizationTimezone = QStringLiteral("Asia/Dhaka");

        QTest::newRow("nothing changed") << meBody(assignedUser(), all) << false << false << "INR"
                                         << "s-1 s-2 s-3"
                                         << "s-3";
        QTest::newRow("user renamed") << meBody(renamed, all) << true << false << "INR"
                                      << "s-1 s-2 s-3"
                                      << "s-3";
        QTest::newRow("currency changed") << meBody(euro, all) << true << true << "EUR"
                                          << "s-1 s-2 s-3"
                                          << "s-3";
        QTest::newRow("country changed") << meBody(moved, all) << true << true << "INR"
                                         << "s-1 s-2 s-3"
                                         << "s-3";
        QTest::newRow("time zone changed") << meBody(zone, all) << true << true << "INR"
                                           << "s-1 s-2 s-3"
                                           << "s-3";
        // The order of the list is part of the state, so a new order notifies, but the active
        // store is still listed and stays.
        QTest::newRow("stores reordered") << meBody(assignedUser(), {"s-3", "s-1", "s-2"}) << true << false << "INR"
                                          << "s-3 s-1 s-2"
                                          << "s-3";
        // s-3 is gone, so the assigned s-2 takes over although s-1 comes first.
        QTest::newRow("active gone, assigned listed")
            << meBody(assignedUser(), {"s-1", "s-2"}) << true << false << "INR"
            << "s-1 s-2"
            << "s-2";
        // Neither s-3 nor the assigned s-2 is listed, so the first store of the answer, s-4,
        // becomes active.
        QTest::newRow("active and assigned gone") << meBody(assignedUser(), {"s-4", "s-1"}) << true << false << "INR"
                                                  << "s-4 s-1"
                                                  << "s-4";
        QTest::newRow("no stores") << meBody(assignedUser(), {}) << true << false << "INR"
                                   << ""
                                   << "-";
        // An answer without a user keeps the held user and applies the stores.
        QTest::newRow("only stores") << json(QJsonObject{{"stores", storeList({"s-1"})}}) << true << false << "INR"
                                     << "s-1"
                                     << "s-1";
        // Parts of another type count as missing: nothing changes, and nothing is reported either.
        QTest::newRow("parts of other types")
            << json(QJsonObject{{"user", "u-1"}, {"stores", QJsonObject{}}}) << false << false << "INR"
            << "s-1 s-2 s-3"
            << "s-3";
        // An empty answer keeps the stores here, whereas refreshStores() takes it for an empty
        // list.
        QTest::newRow("empty body") << QByteArray() << false << false << "INR"
                                    << "s-1 s-2 s-3"
                                    << "s-3";
    }
    void refreshUserAppliesOnlyChanges()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, notified);
        QFETCH(bool, cacheCleared);
        QFETCH(QString, currency);
        QFETCH(QString, storeIds);
        QFETCH(QString, active);

        Session s;
        AuthProvider &auth = s.startSignedIn();
        s.backend.on(QStringLiteral("GET"), QStringLiteral("/users/me"), answer(200, body));

        awaitTask(auth.refreshUser());
        QCOMPARE(s.log.size(), notified ? 1 : 0);
        if (notified) // the cache is emptied before listeners hear of the change
            QCOMPARE(s.cacheSizeAtNotify.first() == 0, cacheCleared);
        // A size of 0 also shows that the refresh did not put its own answer into the cache after
        // the clearing.
        QCOMPARE(ApiCacheManager::instance().size() == 0, cacheCleared);
        QCOMPARE(activeCurrency(), currency);
        QCOMPARE(idsOf(auth.stores()), storeIds);
        QCOMPARE(auth.activeStoreId().value_or(QStringLiteral("-")), active);
        QVERIFY(s.savedMatchesHeld());
        QCOMPARE(s.reported.count(), 0);

        const RecordedRequest request =
            s.backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/users/me")).first();
        QCOMPARE(request.header("Authorization"), "Bearer " + auth.token()->toUtf8());
    }

    void refreshUserIsSingleFlight()
    {
        Session s;
        AuthProvider &auth = s.startSignedIn();
        UserInfo renamed = assignedUser();
        renamed.name = QStringLiteral("Rina K");
        s.backend.on(QStringLiteral("GET"), QStringLiteral("/users/me"),
                     answer(200, meBody(renamed, {"s-1", "s-2", "s-3"})).after(100));

        int finished = 0;
        auto refresh = [&]() -> QCoro::Task<void> {
            co_await auth.refreshUser();
            ++finished;
        };
        // All three tasks start before the delayed answer arrives. The second and third must join
        // the open request: one request and one notification, yet each caller is resumed.
        QCoro::Task<void> a = refresh(), b = refresh(), c = refresh();
        QTRY_COMPARE(finished, 3);
        QCOMPARE(s.backend.count(QStringLiteral("GET"), QStringLiteral("/users/me")), 1);
        QCOMPARE(s.log.size(), 1);

        // The next call asks again, past the cache.
        renamed.name = QStringLiteral("Rina B");
        // The answer changes, so a refresh served from the cache would still give "Rina K".
        s.backend.on(QStringLiteral("GET"), QStringLiteral("/users/me"), answer(200, meBody(renamed, {"s-1"})));
        awaitTask(auth.refreshUser());
        QCOMPARE(s.backend.count(QStringLiteral("GET"), QStringLiteral("/users/me")), 2);
        QCOMPARE(auth.user()->name, QStringLiteral("Rina B"));
    }

    // A refresh that fails is reported and not thrown, so awaiting it ends normally and the
    // session stays as it was, both held and saved.
    void refreshFailuresLeaveTheSession_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        UserInfo renamed = assignedUser();
        renamed.name = QStringLiteral("Rina K");
        // The user part is valid and renamed while the second store is a plain text. If the user
        // were applied before the stores are checked, the new name would show in the comparison
        // below.
        const QByteArray badStore =
            json(QJsonObject{{"user", renamed.toJson().toJsonValue()},
                             {"stores", QJsonArray{store("s-1").toJson().toJsonValue(), "s-2"}}});
        const QByteArray noId =
            json(QJsonObject{{"user", QJsonObject{{"name", "Rina"}}}, {"stores", storeList({"s-1"})}});
        QTest::newRow("user: server error") << "/users/me" << 500 << QByteArray();
        QTest::newRow("user: user without id") << "/users/me" << 200 << noId;
        QTest::newRow("user: a store not an object") << "/users/me" << 200 << badStore;
        QTest::newRow("user: a list") << "/users/me" << 200 << QByteArray("[]");
        QTest::newRow("stores: server error") << "/stores" << 500 << QByteArray();
        // The list has to be the answer itself; a list wrapped in an object is refused.
        QTest::newRow("stores: an object") << "/stores" << 200 << QByteArray("{\"data\":[]}");
        QTest::newRow("stores: a store without name") << "/stores" << 200 << QByteArray("[{\"id\":\"s-1\"}]");
    }
    void refreshFailuresLeaveTheSession()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);

        Session s;
        AuthProvider &auth = s.startSignedIn();
        s.backend.on(QStringLiteral("GET"), path, answer(status, body));
        if (path == QLatin1String("/stores"))
            awaitTask(auth.refreshStores());
        else
            awaitTask(auth.refreshUser());
        QVERIFY(s.reported.count() > 0);
        QCOMPARE(s.log, QStringList());
        QCOMPARE(*auth.user(), assignedUser());
        QCOMPARE(idsOf(auth.stores()), QStringLiteral("s-1 s-2 s-3"));
        QVERIFY(s.savedMatchesHeld());
    }

    void refreshesNeedAValidSession()
    {
        Session s;
        AuthProvider &auth = s.start();
        awaitTask(auth.refreshUser());
        awaitTask(auth.refreshStores());
        // Returns at once and would start a refresh in the background, so the test can see an
        // unwanted one only by counting requests.
        auth.checkOrgCountry(QStringLiteral("BD"));

        // The token ends after one second and the clock moves by exactly that. The user is still
        // held but the session is no longer valid, which must stop the refreshes too.
        awaitTask(auth.setAuth(jwt({{"exp", s.nowSecs() + 1}}), sampleUser(), {}));
        s.clock.advance(1000);
        awaitTask(auth.refreshUser());
        awaitTask(auth.refreshStores());
        auth.checkOrgCountry(QStringLiteral("BD"));
        // Its round trip gives a request started by the calls above the time to reach the back-end
        // and be counted.
        s.backend.on(QStringLiteral("GET"), QStringLiteral("/ping"), FakeResponse::json(QJsonObject{}));
        awaitTask(s.http->get(QStringLiteral("/ping")));
        QCOMPARE(s.backend.requests().size(), 1); // the ping alone
    }

    void answersForAnEndedSessionAreDropped()
    {
        Session s;
        AuthProvider &auth = s.startSignedIn();
        s.backend.on(QStringLiteral("GET"), QStringLiteral("/users/me"),
                     answer(200, meBody(sampleUser(QStringLiteral("u-9")), {"s-9"})).after(100));
        s.backend.on(QStringLiteral("GET"), QStringLiteral("/stores"),
                     answer(200, json(storeList({"s-9"}))).after(100));
        // Both requests are under way when the sign-out runs, and their delayed answers arrive
        // after it. Awaiting the tasks afterwards makes sure the answers came before anything is
        // checked.
        QCoro::Task<void> user = auth.refreshUser();
        QCoro::Task<void> stores = auth.refreshStores();
        awaitTask(auth.logout());
        awaitTask(std::move(user));
        awaitTask(std::move(stores));

        // The request really went out, so it is the answer that was dropped. Otherwise a refresh
        // that did nothing would pass as well.
        QCOMPARE(s.backend.count(QStringLiteral("GET"), QStringLiteral("/users/me")), 1);
        QVERIFY(!auth.user());
        QVERIFY(auth.stores().isEmpty());
        QCOMPARE(s.log.size(), 2); // the sign-out only: identity hook and notification
        QVERIFY(!s.prefs->contains(AuthProvider::kUserKey));
    }

    // The same choice as after refreshUser(): the active store if still listed, then the assigned
    // one, then the first, then none.
    void refreshStoresRepicksTheActiveStore_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("notified");
        QTest::addColumn<QString>("storeIds");
        QTest::addColumn<QString>("active");

        QTest::newRow("same list") << json(storeList({"s-1", "s-2", "s-3"})) << false << "s-1 s-2 s-3"
                                   << "s-3";
        // The list shrinks and even the assigned s-2 is gone, but the active s-3 is listed and
        // stays.
        QTest::newRow("active kept") << json(storeList({"s-3"})) << true << "s-3"
                                     << "s-3";
        QTest::newRow("active gone, assigned listed") << json(storeList({"s-1", "s-2"})) << true << "s-1 s-2"
                                                      << "s-2";
        QTest::newRow("active gone, assigned gone") << json(storeList({"s-4", "s-1"})) << true << "s-4 s-1"
                                                    << "s-4";
        // An empty body means no stores at all, so the active store goes with them.
        QTest::newRow("empty body") << QByteArray() << true << ""
                                    << "-";
    }
    void refreshStoresRepicksTheActiveStore()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, notified);
        QFETCH(QString, storeIds);
        QFETCH(QString, active);

        Session s;
        AuthProvider &auth = s.startSignedIn();
        s.backend.on(QStringLiteral("GET"), QStringLiteral("/stores"), answer(200, body));
        awaitTask(auth.refreshStores());
        QCOMPARE(s.log.size(), notified ? 1 : 0);
        QCOMPARE(idsOf(auth.stores()), storeIds);
        QCOMPARE(auth.activeStoreId().value_or(QStringLiteral("-")), active);
        QVERIFY(s.savedMatchesHeld());
        // With no active store the key is removed and not saved as an empty text, which the next
        // start would read as an id.
        QCOMPARE(s.prefs->contains(AuthProvider::kActiveStoreKey), active != QLatin1String("-"));
    }

    // Held and reported country may each be a name or a code. A refresh is wanted only when they
    // do not mean the same country, or when none is held.
    void organisationCountryCheck_data()
    {
        QTest::addColumn<QString>("held"); // "-": none
        QTest::addColumn<QString>("reported");
        QTest::addColumn<bool>("refreshes");

        QTest::newRow("same code") << "IN"
                                   << "IN" << false;
        // The name and the code stand for one country. Compared as plain texts they would cause a
        // refresh.
        QTest::newRow("name and code") << "Bangladesh"
                                       << "BD" << false;
        QTest::newRow("case and spaces") << " bd "
                                         << "Bd" << false;
        // A text that is no known country is compared as it stands, without regard to case.
        QTest::newRow("unknown, same text") << "Atlantis"
                                            << "ATLANTIS" << false;
        QTest::newRow("another market") << "India"
                                        << "BD" << true;
        QTest::newRow("unknown, other text") << "Atlantis"
                                             << "Lemuria" << true;
        QTest::newRow("none held") << "-"
                                   << "BD" << true;
        // A blank report says nothing about the country and must not cause a refresh.
        QTest::newRow("blank reported") << "IN"
                                        << " " << false;
    }
    void organisationCountryCheck()
    {
        QFETCH(QString, held);
        QFETCH(QString, reported);
        QFETCH(bool, refreshes);

        Session s;
        AuthProvider &auth = s.startSignedIn();
        UserInfo user = assignedUser();
        user.organizationCountry = held == QLatin1String("-") ? std::nullopt : std::optional<QString>(held);
        awaitTask(auth.updateUser(user));
        // The back-end answers with the very user that is held, so the refresh itself changes
        // nothing; the test counts requests alone.
        s.backend.on(QStringLiteral("GET"), QStringLiteral("/users/me"),
                     answer(200, meBody(user, {"s-1", "s-2", "s-3"})));

        // Does not wait for the refresh it may start, so the request is polled for when expected.
        auth.checkOrgCountry(reported);
        if (refreshes) {
            QTRY_COMPARE(s.backend.count(QStringLiteral("GET"), QStringLiteral("/users/me")), 1);
        } else {
            // A ping's round trip gives an unwanted refresh the time to show before the count is
            // taken.
            awaitTask(s.http->get(QStringLiteral("/ping")));
            QCOMPARE(s.backend.count(QStringLiteral("GET"), QStringLiteral("/users/me")), 0);
        }
    }

    void countryHeaderRefreshesOnce()
    {
        Session s;
        AuthProvider &auth = s.startSignedIn();
        // Connects the country header of the answers to the check, so an ordinary request can set
        // off a refresh.
        ApiClient::onOrganizationCountry = [&auth](const QString &code) { auth.checkOrgCountry(code); };
        // The back-end names the country by code, the record by name.
        UserInfo user = assignedUser();
        user.organizationCountry = QStringLiteral("Bangladesh");
        // This answer carries the header too, and it may arrive while IN is still held. It must
        // not set off a second refresh.
        s.backend.on(QStringLiteral("GET"), QStringLiteral("/users/me"),
                     answer(200, meBody(user, {"s-1", "s-2", "s-3"})).withHeader("x-organization-country", "BD"));
        s.backend.on(QStringLiteral("GET"), QStringLiteral("/ping"),
                     FakeResponse::json(QJsonObject{}).withHeader("x-organization-country", "BD"));

        // The session holds IN and the header says BD, so this first ping causes the one refresh.
        // Afterwards "Bangladesh" is held, which means the same as BD.
        awaitTask(s.http->get(QStringLiteral("/ping")));
        QTRY_COMPARE(auth.user()->organizationCountry, QStringLiteral("Bangladesh"));
        // The changing parameter makes each ping a request of its own, so the cache cannot answer
        // it and the header is really seen again.
        for (int i = 0; i < 3; ++i)
            awaitTask(s.http->get(QStringLiteral("/ping"), {{QStringLiteral("n"), QString::number(i)}}));
        QCOMPARE(s.backend.count(QStringLiteral("GET"), QStringLiteral("/users/me")), 1);
    }

    // A damaged secret file is no reason to refuse a sign-in or a sign-out, with or without a
    // credential store beside it; what it held is never reported.
    void signInAndOutWithADamagedSecretFile_data()
    {
        QTest::addColumn<bool>("credentialStore");
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("beside a credential store") << true << false;
        QTest::newRow("no credential store") << false << false;
        QTest::newRow("unreadable beside a credential store") << true << true;
    }
    void signInAndOutWithADamagedSecretFile()
    {
        QFETCH(bool, credentialStore);
        QFETCH(bool, unreadable);
        TempDataDir dir;
        const QString file = dir.file(QStringLiteral("secrets.json"));
        // Leaves a JSON text that breaks off in the middle of a value and cannot be parsed, or a
        // folder that cannot be read as a file. The marker in the text is looked for in the
        // reported errors at the end.
        const auto damage = [&] {
            if (unreadable) {
                QDir().mkpath(file); // a folder where the file should be
                return;
            }
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("{\"auth_token\":\"leaked-secret");
        };
        // Without a credential store the secrets have just the file to go to, so signing in has to
        // replace the damaged one.
        FallbackSecureStore secrets(credentialStore ? std::make_unique<MemorySecureStore>() : nullptr, file);
        Session s;
        s.secrets = &secrets;
        damage();
        AuthProvider &auth = s.start();
        QVERIFY(!auth.isAuthenticated());

        // Damaged again before each step, so that sign-in and sign-out each meet a damaged file
        // whatever the step before did with it.
        damage();
        const QString token = s.validToken();
        awaitTask(auth.setAuth(token, sampleUser(), {store("s-1")}));
        QVERIFY(auth.isAuthenticated());
        QVERIFY(s.prefs->contains(AuthProvider::kUserKey));
        QVERIFY(s.log.last().startsWith(QStringLiteral("notify auth=1")));
        QCOMPARE(awaitTask(secrets.read(AuthProvider::kTokenKey)), std::optional<QString>(token));
        // A new store object reads the token from disk, so this proves that the file was written
        // and not just a copy in memory.
        if (!credentialStore)
            QCOMPARE(FileSecureStore(file).readNow(AuthProvider::kTokenKey), std::optional<QString>(token));
        // A damaged file is put aside under this name and not lost. The row with a folder in its
        // place is left out of this check.
        if (!unreadable)
            QVERIFY(QFile::exists(file + QStringLiteral(".corrupt")));

        damage();
        awaitTask(auth.logout());
        QVERIFY(!auth.isAuthenticated());
        QVERIFY(!s.prefs->contains(AuthProvider::kUserKey));
        QVERIFY(s.log.last().startsWith(QStringLiteral("notify auth=0")));
        QCOMPARE(awaitTask(secrets.read(AuthProvider::kTokenKey)), std::nullopt);

        QVERIFY(s.reported.count() > 0);
        // Neither the old content of the file nor the new token may appear in an error text, as
        // such texts can end up in logs.
        for (const QString &error : s.reported.errors) {
            QVERIFY(!error.contains(QStringLiteral("leaked-secret")));
            QVERIFY(!error.contains(token));
        }
    }

    void refusedSecureStoreFailsTheSignIn()
    {
        Session s;
        RefusingSecureStore refusing;
        s.secrets = &refusing;
        // Reads still work, so loading ends normally as signed out and the refusal comes with the
        // first write.
        AuthProvider &auth = s.start();
        s.log.clear();
        // The refusal reaches the caller. A token that cannot be saved must fail the sign-in, or
        // the session would be lost at the next start.
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, awaitTask(auth.setAuth(s.validToken(), sampleUser(), {})));
        QCOMPARE(s.log.size(), 1); // the identity hook only
        QVERIFY(!s.prefs->contains(AuthProvider::kUserKey));
        // Nothing of the failed sign-in is held either.
        QVERIFY(!auth.isAuthenticated());
        QVERIFY(!auth.user());
        QVERIFY(!auth.activeStoreId());
    }
};

// Gives the tests an event loop without a GUI. The moc output is included below because Gate and
// the test class declare Q_OBJECT in a source file and not in a header.
QTEST_GUILESS_MAIN(TestAuthProvider)
#include "test_auth_provider.moc"
