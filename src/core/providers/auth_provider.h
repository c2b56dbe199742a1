#pragma once

#include "domain/shop_tax.h"
#include "domain/store_info.h"
#include "domain/user_info.h"
#include "platform/completer.h"
#include "platform/shared_instance.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tillora {

class Clock;
class HttpClient;
class Preferences;
class SecureStore;

// The session: the signed-in user's token, user record, stores and active store.
//
// The token lives only in the secure store ("auth_token"); the rest in the preferences
// ("auth_user", "auth_stores", "active_store_id"). The stored session is read once, starting
// on the first turn of the event loop after construction, so the hooks wired right after
// construction are in place before it runs. Every change is saved, then `changed` is emitted
// as the last step; a failed save ends the operation with its error before the notification.
//
// The token's claims are read without checking its signature: they only shape what the UI
// shows (routes, landing page); the server decides what the user may do. The held token is
// handed to ApiClient, whose requests carry it.
class AuthProvider : public QObject, public SharedInstance<AuthProvider> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY changed)
    // Re-read on every notification; a token that expires meanwhile counts at the next read.
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY changed)
    // A UserInfo, or undefined when signed out.
    Q_PROPERTY(QVariant user READ userValue NOTIFY changed)
    // StoreInfo values in the back-end's order.
    Q_PROPERTY(QVariantList stores READ storeValues NOTIFY changed)
    // Empty when no store is active.
    Q_PROPERTY(QString activeStoreId READ activeStoreIdText NOTIFY changed)

public:
    // Runs at the start of every sign-in and sign-out.
    using IdentityChangeHook = std::function<void()>;
    // Awaited at the end of every sign-in, before listeners hear of it.
    using LoginHook = std::function<QCoro::Task<void>(QString userId)>;

    static inline const QString kTokenKey = QStringLiteral("auth_token");
    static inline const QString kUserKey = QStringLiteral("auth_user");
    static inline const QString kStoresKey = QStringLiteral("auth_stores");
    static inline const QString kActiveStoreKey = QStringLiteral("active_store_id");

    // Starts reading the stored session (not awaited). The stores, the clock and the client
    // (ApiClient::client() in the app) must outlive the provider.
    AuthProvider(SecureStore &secureStore, Preferences &preferences, const Clock &clock, HttpClient &http,
                 QObject *parent = nullptr);
    ~AuthProvider() override;

    bool isLoaded() const { return m_loaded; }
    // A token is held and its "exp" (when it has one) is not reached by the clock.
    bool isAuthenticated() const;

    const std::optional<QString> &token() const { return m_token; }
    const std::optional<UserInfo> &user() const { return m_user; }
    const QList<StoreInfo> &stores() const { return m_stores; }
    const std::optional<QString> &activeStoreId() const { return m_activeStoreId; }

    void setOnIdentityChange(IdentityChangeHook hook) { m_onIdentityChange = std::move(hook); }
    void setOnLogin(LoginHook hook) { m_onLogin = std::move(hook); }

    // Sign-in. The assigned store becomes active even when the list does not hold it; else
    // the first store; else none.
    QCoro::Task<void> setAuth(QString token, UserInfo user, QList<StoreInfo> stores);
    // Sign-out. Keeps the message key (a translation key or the back-end's text; empty for
    // none) for the login screen. The outbox and the other preferences stay.
    QCoro::Task<void> logout();
    QCoro::Task<void> logout(QString sessionMessageKey);

    // Why the last sign-out happened, once; empty afterwards and when there was none.
    Q_INVOKABLE QString consumeSessionMessageKey();

    // Reloads user and stores from "/users/me" past the cache; notifies only on a change.
    // Only while authenticated; concurrent calls share one request. Failures are reported,
    // never thrown, and leave the session as it was.
    QCoro::Task<void> refreshUser();
    // Reloads the store list from "/stores"; notifies only on a change. Failures are
    // reported, never thrown.
    QCoro::Task<void> refreshStores();
    // Called for every answer naming the organisation's country: refreshes the user (not
    // awaited) when the country is not the held one. A code and a country name of the same
    // market are the same country.
    void checkOrgCountry(const QString &countryCode);

    // Switches the active store. Emptying the API cache and moving the store generation are
    // the caller's steps.
    QCoro::Task<void> setActiveStore(QString storeId);
    // Replaces the token after the back-end issued a new one.
    QCoro::Task<void> refreshToken(QString token);
    // Replaces the user as given (profile edits, PIN set-up, shop clock).
    QCoro::Task<void> updateUser(UserInfo user);
    // Replaces the organisation's tax settings of the held user; nothing when signed out.
    // Listeners hear of it before it is saved.
    QCoro::Task<void> applyTaxSettings(ShopTaxSettings settings);

signals:
    void changed();
    // Right after the `changed` that carried a new active store id (also to or from none):
    // views that follow only the store (the dashboard) skip token refreshes and profile edits.
    void activeStoreIdChanged();
    // Right after the `changed` that carried a new name of the signed-in user (also to or from
    // no user): the greeting follows the name, not every token refresh.
    void userNameChanged();

private:
    struct TokenClaims;
    static TokenClaims readClaims(const QString &token, QStringList *problems);

    QCoro::Task<void> loadStoredSession();
    QCoro::Task<void> fetchUser();
    void applyStores(QList<StoreInfo> stores);
    QCoro::Task<void> readStoredSession();
    QCoro::Task<std::optional<QString>> readStoredToken();
    void restoreUser(const QString &token);
    void restoreStores();

    void holdToken(std::optional<QString> token);
    std::optional<QString> pickActiveStore(const QList<StoreInfo> &stores) const;

    void saveUser();
    void saveStores();
    void saveActiveStore();
    void savePreference(const QString &key, const QJsonValue &value);
    void removePreference(const QString &key);

    void runIdentityChange();
    void notify();

    QVariant userValue() const;
    QVariantList storeValues() const;
    QString activeStoreIdText() const { return m_activeStoreId.value_or(QString()); }

    SecureStore &m_secureStore;
    Preferences &m_preferences;
    const Clock &m_clock;
    HttpClient &m_http;

    std::optional<QString> m_token;
    std::optional<double> m_tokenExpiry; // seconds since the epoch, from "exp"
    std::optional<UserInfo> m_user;
    QList<StoreInfo> m_stores;
    std::optional<QString> m_activeStoreId;
    std::optional<QString> m_notifiedStoreId; // the id the last activeStoreIdChanged announced
    std::optional<QString> m_notifiedUserName; // the name the last userNameChanged announced
    bool m_loaded = false;
    std::optional<QString> m_sessionMessageKey;
    // Moves at every sign-in and sign-out, so an answer asked for by another session is dropped.
    quint64 m_identityGeneration = 0;
    // The running user refresh, awaited by every concurrent caller.
    std::optional<Completer<bool>> m_pendingRefresh;

    IdentityChangeHook m_onIdentityChange;
    LoginHook m_onLogin;
};

// The user signed in on the session, or null when no one is (or there is no session yet).
const UserInfo *signedInUser(const AuthProvider *auth = AuthProvider::shared());
// That user's shop time zone (shopTimeZone): the default zone when no one is signed in.
QString signedInShopZone(const AuthProvider *auth = AuthProvider::shared());
// The signed-in user is the shop's owner or an admin.
bool signedInAsOwnerOrAdmin(const AuthProvider *auth = AuthProvider::shared());

} // namespace tillora
