#include "auth_provider.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/utils/markets.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "domain/clock.h"
#include "domain/gadget_values.h"
#include "platform/error_reporter.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "platform/shared_instance_impl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tillora {

namespace {

// The role whose wire name equals the text upper-cased; nothing for any other text.
std::optional<Role> knownRole(const QString &text)
{
    const QString upper = text.toUpper();
    const Role role = parseRole(upper);
    if (roleWire(role) != upper)
        return std::nullopt;
    return role;
}

std::optional<QJsonObject> parseObject(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

QStringList jsonTexts(const QList<StoreInfo> &stores)
{
    QStringList texts;
    texts.reserve(stores.size());
    for (const StoreInfo &store : stores)
        texts.append(store.toJson().toJsonString());
    return texts;
}

QList<StoreInfo> decodeStores(const QJsonValue &value, const char *where)
{
    if (!value.isArray())
        throw std::runtime_error(std::string(where) + " is not a list of stores");
    QList<StoreInfo> stores;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isObject())
            throw std::runtime_error(std::string(where) + " holds a store that is not an object");
        stores.append(StoreInfo::fromJson(item.toObject()));
    }
    return stores;
}

// The back-end names the country by its code while the stored organisation may name it by
// its English name ("Bangladesh"): both name the same market.
bool sameCountry(const std::optional<QString> &held, const QString &reported)
{
    const Market *a = findMarket(held);
    const Market *b = findMarket(reported);
    if (a && b)
        return a->code == b->code;
    return held.value_or(QString()).trimmed().toUpper() == reported.trimmed().toUpper();
}

bool sameOrganisationSettings(const UserInfo &a, const UserInfo &b)
{
    return a.organizationCountry == b.organizationCountry && a.organizationCurrency == b.organizationCurrency &&
           a.organizationTimezone == b.organizationTimezone;
}

} // namespace

struct AuthProvider::TokenClaims {
    std::optional<double> expiry; // "exp", seconds since the epoch
    std::optional<Role> role;
    std::optional<QList<Role>> roles;
};

AuthProvider::AuthProvider(SecureStore &secureStore, Preferences &preferences, const Clock &clock, HttpClient &http,
                           QObject *parent)
    : QObject(parent), m_secureStore(secureStore), m_preferences(preferences), m_clock(clock), m_http(http)
{
    // On the next turn of the event loop: the start-up sequence wires the hooks right after
    // creating the provider, and an expired stored token must already reach them.
    QMetaObject::invokeMethod(
        this, [this] { loadStoredSession(); }, Qt::QueuedConnection);
}

AuthProvider::~AuthProvider() = default;

template class SharedInstance<AuthProvider>;

// --- token claims ---------------------------------------------------------------------------

AuthProvider::TokenClaims AuthProvider::readClaims(const QString &token, QStringList *problems)
{
    TokenClaims claims;
    auto problem = [problems](const QString &text) {
        if (problems)
            problems->append(text);
    };
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3) {
        problem(QStringLiteral("the session token is not a JSON Web Token"));
        return claims;
    }
    QByteArray payload = parts.at(1).toLatin1();
    // Base64url leaves the padding out.
    if (payload.size() % 4 == 1) {
        problem(QStringLiteral("the session token's claims are not base64url"));
        return claims;
    }
    while (payload.size() % 4 != 0)
        payload.append('=');
    const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::Base64UrlEncoding |
                                                                     QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        problem(QStringLiteral("the session token's claims are not base64url"));
        return claims;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        problem(QStringLiteral("the session token's claims are not a JSON object"));
        return claims;
    }
    const QJsonObject object = doc.object();

    const QJsonValue exp = object.value(QStringLiteral("exp"));
    if (exp.isDouble() && std::isfinite(exp.toDouble()))
        claims.expiry = exp.toDouble();
    else if (!exp.isUndefined() && !exp.isNull())
        problem(QStringLiteral("the token claim \"exp\" is not a number"));

    const QJsonValue role = object.value(QStringLiteral("role"));
    if (role.isString()) {
        claims.role = knownRole(role.toString());
        if (!claims.role)
            problem(QStringLiteral("the token claim \"role\" names no known role"));
    } else if (!role.isUndefined() && !role.isNull()) {
        problem(QStringLiteral("the token claim \"role\" is not a text"));
    }

    const QJsonValue roles = object.value(QStringLiteral("roles"));
    if (roles.isArray()) {
        QList<Role> list;
        bool allKnown = true;
        for (const QJsonValue &item : roles.toArray()) {
            const std::optional<Role> known = item.isString() ? knownRole(item.toString()) : std::nullopt;
            if (!known) {
                allKnown = false;
                break;
            }
            list.append(*known);
        }
        if (!allKnown)
            problem(QStringLiteral("the token claim \"roles\" holds something that is not a known role"));
        else if (!list.isEmpty())
            claims.roles = list;
    } else if (!roles.isUndefined() && !roles.isNull()) {
        problem(QStringLiteral("the token claim \"roles\" is not a list"));
    }
    return claims;
}

void AuthProvider::holdToken(std::optional<QString> token)
{
    m_token = nonEmpty(token);
    m_tokenExpiry = m_token ? readClaims(*m_token, nullptr).expiry : std::nullopt;
    ApiClient::setSessionToken(m_token);
}

bool AuthProvider::isAuthenticated() const
{
    if (!m_token)
        return false;
    if (!m_tokenExpiry)
        return true;
    // Expired from the "exp" second on, as JSON Web Tokens define it.
    const double now = static_cast<double>(m_clock.now().toMSecsSinceEpoch()) / 1000.0;
    return now < *m_tokenExpiry;
}

// --- stored session -------------------------------------------------------------------------

QCoro::Task<void> AuthProvider::loadStoredSession()
{
    QPointer<AuthProvider> self(this);
    try {
        co_await readStoredSession();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("AuthProvider.load"));
    }
    if (!self)
        co_return;
    // Whatever could not be read, the router must be able to leave the splash.
    m_loaded = true;
    notify();
}

QCoro::Task<std::optional<QString>> AuthProvider::readStoredToken()
{
    QPointer<AuthProvider> self(this);
    std::optional<QString> token;
    try {
        QCoro::Task<std::optional<QString>> reading = m_secureStore.read(kTokenKey);
        token = nonEmpty(co_await std::move(reading));
    } catch (const std::exception &e) {
        ErrorReporter::report(e, QStringLiteral("AuthProvider.load: reading the token"));
    }
    if (!self || !m_preferences.contains(kTokenKey))
        co_return token;

    // An earlier version kept the token in the plain preferences: move it to the secure
    // store, and never leave it behind in the preferences.
    const std::optional<QString> legacy = nonEmpty(m_preferences.getString(kTokenKey));
    if (!token && legacy) {
        token = legacy;
        try {
            QCoro::Task<void> moving = m_secureStore.write(kTokenKey, *legacy);
            co_await std::move(moving);
        } catch (const std::exception &e) {
            ErrorReporter::report(e, QStringLiteral("AuthProvider.load: moving the token"));
        }
        if (!self)
            co_return token;
    }
    // A failed removal is reported by the preferences; the next start tries again.
    m_preferences.remove(kTokenKey);
    co_return token;
}

QCoro::Task<void> AuthProvider::readStoredSession()
{
    QPointer<AuthProvider> self(this);
    std::optional<QString> token = co_await readStoredToken();
    if (!self)
        co_return;
    holdToken(token);
    if (m_token && !isAuthenticated()) {
        co_await logout();
        co_return;
    }
    if (!m_token) {
        // Signed out holds no user and no stores, whatever an old run left in the preferences.
        setActiveCurrency(std::nullopt);
        co_return;
    }
    restoreUser(*m_token);
    setActiveCurrency(m_user ? m_user->organizationCurrency : std::nullopt);
    restoreStores();
    m_activeStoreId = nonEmpty(m_preferences.getString(kActiveStoreKey));
}

void AuthProvider::restoreUser(const QString &token)
{
    if (!m_preferences.contains(kUserKey))
        return;
    const std::optional<QString> text = m_preferences.getString(kUserKey);
    const std::optional<QJsonObject> object = text ? parseObject(*text) : std::nullopt;
    if (!object) {
        ErrorReporter::report(QStringLiteral("the stored user is not a JSON object; dropped"),
                              QStringLiteral("AuthProvider.load"));
        return;
    }
    try {
        m_user = UserInfo::fromJson(*object);
    } catch (const std::exception &e) {
        ErrorReporter::report(e, QStringLiteral("AuthProvider.load: the stored user was dropped"));
        return;
    }

    QStringList problems;
    const TokenClaims claims = readClaims(token, &problems);
    for (const QString &problem : problems)
        ErrorReporter::report(problem, QStringLiteral("AuthProvider.load"));
    if (!claims.role)
        return; // a "roles" claim alone leaves the stored roles

    // The token's claims win over the stored record.
    bool rolesDiffer = false;
    if (claims.roles) {
        rolesDiffer = claims.roles->size() != m_user->roles.size();
        for (Role role : *claims.roles)
            rolesDiffer = rolesDiffer || !m_user->roles.contains(role);
    }
    if (*claims.role == m_user->role && !rolesDiffer)
        return;
    UserInfoChanges changes;
    changes.role = claims.role;
    changes.roles = claims.roles; // none: the role alone
    m_user = m_user->copyWith(changes);
    try {
        saveUser();
    } catch (const std::exception &e) {
        // The corrected user is held; the next start corrects the stored one again.
        ErrorReporter::report(e, QStringLiteral("AuthProvider.load: saving the user"));
    }
}

void AuthProvider::restoreStores()
{
    if (!m_preferences.contains(kStoresKey))
        return;
    const std::optional<QStringList> texts = m_preferences.getStringList(kStoresKey);
    if (!texts) {
        ErrorReporter::report(QStringLiteral("the stored store list is not a list of texts; dropped"),
                              QStringLiteral("AuthProvider.load"));
        return;
    }
    for (const QString &text : *texts) {
        const std::optional<QJsonObject> object = parseObject(text);
        try {
            if (!object)
                throw std::runtime_error("a stored store is not a JSON object");
            m_stores.append(StoreInfo::fromJson(*object));
        } catch (const std::exception &e) {
            ErrorReporter::report(e, QStringLiteral("AuthProvider.load: a stored store was dropped"));
        }
    }
}

std::optional<QString> AuthProvider::pickActiveStore(const QList<StoreInfo> &stores) const
{
    auto listed = [&stores](const std::optional<QString> &id) {
        return id && std::any_of(stores.begin(), stores.end(), [&id](const StoreInfo &s) { return s.id == *id; });
    };
    if (listed(m_activeStoreId))
        return m_activeStoreId;
    const std::optional<QString> assigned = m_user ? nonEmpty(m_user->assignedStoreId) : std::nullopt;
    if (listed(assigned))
        return assigned;
    if (!stores.isEmpty())
        return stores.first().id;
    return std::nullopt;
}

// --- sign-in and sign-out -------------------------------------------------------------------

QCoro::Task<void> AuthProvider::setAuth(QString token, UserInfo user, QList<StoreInfo> stores)
{
    if (token.isEmpty())
        throw std::invalid_argument("setAuth needs a session token");
    QPointer<AuthProvider> self(this);
    runIdentityChange();
    setActiveCurrency(user.organizationCurrency);
    holdToken(token);
    m_user = user;
    m_stores = stores;
    if (const auto assigned = nonEmpty(user.assignedStoreId))
        m_activeStoreId = assigned;
    else if (!stores.isEmpty())
        m_activeStoreId = stores.first().id;
    else
        m_activeStoreId.reset();

    // A token that could not be kept signs nobody in: back to signed out here too, so that
    // nothing of the half-done sign-in stays behind the failure the screen shows.
    std::exception_ptr notStored;
    try {
        QCoro::Task<void> storing = m_secureStore.write(kTokenKey, token);
        co_await std::move(storing);
    } catch (...) {
        notStored = std::current_exception();
    }
    if (notStored) {
        if (self) {
            holdToken(std::nullopt);
            m_user.reset();
            m_stores.clear();
            m_activeStoreId.reset();
            setActiveCurrency(std::nullopt);
        }
        std::rethrow_exception(notStored);
    }
    if (!self)
        co_return;
    saveUser();
    saveStores();
    saveActiveStore();

    if (m_onLogin) {
        QCoro::Task<void> hook = m_onLogin(user.id);
        co_await std::move(hook);
        if (!self)
            co_return;
    }
    // Listeners (the router above all) see the signed-in state only after the login hook.
    notify();
}

// The short form builds its empty key here, outside the caller's co_await.
QCoro::Task<void> AuthProvider::logout()
{
    return logout(QString());
}

QCoro::Task<void> AuthProvider::logout(QString sessionMessageKey)
{
    QPointer<AuthProvider> self(this);
    runIdentityChange();
    setActiveCurrency(std::nullopt);
    m_sessionMessageKey = nonEmpty(sessionMessageKey);
    holdToken(std::nullopt);
    m_user.reset();
    m_stores.clear();
    m_activeStoreId.reset();

    // Signing out always ends the session here, even when the secure store fails to forget
    // the token (reported).
    try {
        QCoro::Task<void> removing = m_secureStore.remove(kTokenKey);
        co_await std::move(removing);
    } catch (const std::exception &e) {
        ErrorReporter::report(e, QStringLiteral("AuthProvider.logout: removing the token"));
    }
    if (!self)
        co_return;
    removePreference(kUserKey);
    removePreference(kStoresKey);
    removePreference(kActiveStoreKey);
    removePreference(kTokenKey);
    notify();
}

QString AuthProvider::consumeSessionMessageKey()
{
    const QString key = m_sessionMessageKey.value_or(QString());
    m_sessionMessageKey.reset();
    return key;
}

// --- refreshes from the back-end ------------------------------------------------------------

QCoro::Task<void> AuthProvider::refreshUser()
{
    if (!isAuthenticated())
        co_return;
    if (m_pendingRefresh) {
        const Completer<bool> pending = *m_pendingRefresh;
        co_await pending;
        co_return;
    }
    Completer<bool> flight;
    m_pendingRefresh = flight;
    QPointer<AuthProvider> self(this);
    try {
        co_await fetchUser();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("AuthProvider.refreshUser"));
    }
    if (self && m_pendingRefresh && m_pendingRefresh->sameAs(flight))
        m_pendingRefresh.reset();
    flight.complete(true);
}

QCoro::Task<void> AuthProvider::fetchUser()
{
    QPointer<AuthProvider> self(this);
    const quint64 generation = m_identityGeneration;
    RequestOptions options;
    options.extra.refresh = true;
    QCoro::Task<ApiResponse> request = m_http.get(QStringLiteral("/users/me"), {}, options);
    const ApiResponse response = co_await std::move(request);
    if (!self || generation != m_identityGeneration)
        co_return; // signed out or in as someone else meanwhile
    if (response.data.isNull() || response.data.isUndefined() || response.data == QJsonValue(QString()))
        co_return;
    if (!response.data.isObject())
        throw std::runtime_error("the answer of /users/me is not an object");
    const QJsonObject body = response.data.toObject();

    // Both parts are read before anything changes: a malformed part changes nothing.
    std::optional<UserInfo> user;
    if (const QJsonValue value = body.value(QStringLiteral("user")); value.isObject())
        user = UserInfo::fromJson(value.toObject());
    std::optional<QList<StoreInfo>> stores;
    if (const QJsonValue value = body.value(QStringLiteral("stores")); value.isArray())
        stores = decodeStores(value, "\"stores\" of /users/me");

    bool userChanged = false;
    if (user && (!m_user || user->toJson().toJsonString() != m_user->toJson().toJsonString())) {
        const bool organisationChanged = !m_user || !sameOrganisationSettings(*m_user, *user);
        m_user = user;
        setActiveCurrency(user->organizationCurrency);
        // Answers cached under the old country, currency or time zone would show wrong amounts
        // and dates.
        if (organisationChanged)
            ApiCacheManager::instance().clear();
        saveUser();
        userChanged = true;
    }
    bool storesChanged = false;
    if (stores && jsonTexts(*stores) != jsonTexts(m_stores)) {
        applyStores(std::move(*stores));
        storesChanged = true;
    }
    if (userChanged || storesChanged)
        notify();
}

QCoro::Task<void> AuthProvider::refreshStores()
{
    if (!isAuthenticated())
        co_return;
    QPointer<AuthProvider> self(this);
    const quint64 generation = m_identityGeneration;
    try {
        QCoro::Task<ApiResponse> request = m_http.get(QStringLiteral("/stores"));
        const ApiResponse response = co_await std::move(request);
        if (!self || generation != m_identityGeneration)
            co_return;
        const bool empty =
            response.data.isNull() || response.data.isUndefined() || response.data == QJsonValue(QString());
        QList<StoreInfo> stores = empty ? QList<StoreInfo>() : decodeStores(response.data, "the answer of /stores");
        if (jsonTexts(stores) == jsonTexts(m_stores))
            co_return;
        applyStores(std::move(stores));
        notify();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("AuthProvider.refreshStores"));
    }
}

void AuthProvider::applyStores(QList<StoreInfo> stores)
{
    m_activeStoreId = pickActiveStore(stores);
    m_stores = std::move(stores);
    saveStores();
    saveActiveStore();
}

void AuthProvider::checkOrgCountry(const QString &countryCode)
{
    if (countryCode.trimmed().isEmpty() || !isAuthenticated() || !m_user)
        return;
    if (sameCountry(m_user->organizationCountry, countryCode))
        return;
    refreshUser(); // not awaited; reports its own failures
}

// --- other changes --------------------------------------------------------------------------

QCoro::Task<void> AuthProvider::setActiveStore(QString storeId)
{
    m_activeStoreId = nonEmpty(storeId);
    saveActiveStore();
    notify();
    co_return;
}

QCoro::Task<void> AuthProvider::refreshToken(QString token)
{
    if (token.isEmpty())
        throw std::invalid_argument("refreshToken needs a session token");
    QPointer<AuthProvider> self(this);
    holdToken(token);
    QCoro::Task<void> storing = m_secureStore.write(kTokenKey, token);
    co_await std::move(storing);
    if (!self)
        co_return;
    notify();
}

QCoro::Task<void> AuthProvider::updateUser(UserInfo user)
{
    setActiveCurrency(user.organizationCurrency);
    m_user = std::move(user);
    saveUser();
    notify();
    co_return;
}

QCoro::Task<void> AuthProvider::applyTaxSettings(ShopTaxSettings settings)
{
    if (!m_user)
        co_return;
    UserInfoChanges changes;
    changes.organizationTax = std::move(settings);
    m_user = m_user->copyWith(changes);
    notify();
    saveUser();
}

// --- saving ---------------------------------------------------------------------------------

void AuthProvider::saveUser()
{
    if (m_user)
        savePreference(kUserKey, m_user->toJson().toJsonString());
    else
        removePreference(kUserKey);
}

void AuthProvider::saveStores()
{
    savePreference(kStoresKey, QJsonArray::fromStringList(jsonTexts(m_stores)));
}

void AuthProvider::saveActiveStore()
{
    // With no active store the key goes, so another user's store is never restored.
    if (m_activeStoreId)
        savePreference(kActiveStoreKey, *m_activeStoreId);
    else
        removePreference(kActiveStoreKey);
}

void AuthProvider::savePreference(const QString &key, const QJsonValue &value)
{
    if (!m_preferences.setValue(key, value))
        throw PreferencesIoError(QStringLiteral("the session could not save \"%1\"").arg(key).toStdString());
}

void AuthProvider::removePreference(const QString &key)
{
    if (!m_preferences.remove(key))
        throw PreferencesIoError(QStringLiteral("the session could not remove \"%1\"").arg(key).toStdString());
}

// --- listeners ------------------------------------------------------------------------------

void AuthProvider::runIdentityChange()
{
    ++m_identityGeneration;
    if (m_onIdentityChange)
        m_onIdentityChange();
}

void AuthProvider::notify()
{
    emit changed();
    if (m_activeStoreId != m_notifiedStoreId) {
        m_notifiedStoreId = m_activeStoreId;
        emit activeStoreIdChanged();
    }
    const std::optional<QString> name = m_user ? std::optional<QString>(m_user->name) : std::nullopt;
    if (name != m_notifiedUserName) {
        m_notifiedUserName = name;
        emit userNameChanged();
    }
}

QVariant AuthProvider::userValue() const
{
    return m_user ? QVariant::fromValue(*m_user) : QVariant();
}

QVariantList AuthProvider::storeValues() const
{
    return gadgetList(m_stores);
}

const UserInfo *signedInUser(const AuthProvider *auth)
{
    return auth && auth->user() ? &*auth->user() : nullptr;
}

QString signedInShopZone(const AuthProvider *auth)
{
    return shopTimeZone(signedInUser(auth));
}

bool signedInAsOwnerOrAdmin(const AuthProvider *auth)
{
    const UserInfo *user = signedInUser(auth);
    return user && user->hasAnyRole({Role::owner, Role::admin});
}

} // namespace tillora
