/*
 * Puts a signed-in session, or a whole till, in place of the app's shared services for a screen
 * test, and takes it away again. Both classes own their objects and publish raw pointers to them,
 * so a pointer is cleared before its object dies. Sign-in uses the demo shop's own token, which is
 * what the fake routes recognise.
 */
#include "demo_session.h"

#include "await_task.h"
#include "demo_shop.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/providers/auth_provider.h"
#include "core/sync/offline_services.h"
#include "domain/clock.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

namespace tillora::testing {

UserInfo demoUser(Role role, const QString &demoRole)
{
    UserInfo user;
    // OWNER gives "u-demo-owner", the same subject DemoShop::tokenFor() writes into that role's
    // token.
    user.id = "u-demo-" + demoRole.toLower();
    user.name = "Demo";
    user.roles = {role};
    user.role = role;
    return user;
}

QList<StoreInfo> demoStores()
{
    QList<StoreInfo> stores;
    for (const QJsonValue &store : DemoShop::stores())
        stores.append(StoreInfo::fromJson(store.toObject()));
    return stores;
}

DemoSession::DemoSession() = default;

DemoSession::~DemoSession()
{
    AuthProvider::setShared(nullptr);
}

bool DemoSession::signIn(const UserInfo &user, const QString &demoRole, const QList<StoreInfo> &stores,
                         const QString &activeStore)
{
    // Assigning m_auth below destroys the previous provider, so the shared pointer is dropped
    // first; after a timeout it stays null.
    AuthProvider::setShared(nullptr);
    m_auth = std::make_unique<AuthProvider>(m_secrets, m_prefs, Clock::shared(), ApiClient::client());
    if (!QTest::qWaitFor([this] { return m_auth->isLoaded(); }, 5000))
        return false;
    const QString token = DemoShop::tokenFor(demoRole);
    awaitTask(m_auth->setAuth(token, user, stores));
    if (!activeStore.isEmpty())
        awaitTask(m_auth->setActiveStore(activeStore));
    ApiClient::setSessionToken(token);
    AuthProvider::setShared(m_auth.get());
    return true;
}

DemoShopTill::DemoShopTill(const QString &store) : rig(std::make_unique<SyncRig>())
{
    rig->clock.set(QDateTime::currentDateTimeUtc());
    seedDemoShop(rig->backend);
    // The pages read through the shared client; the outbox delivers through the rig's.
    ApiClient::client().setBaseUrl(QUrl(rig->backend.baseUrl()));
    ApiClient::initialize([] {});
    ApiCacheManager::instance().clear();
    prefs = std::make_unique<Preferences>();
    prefs->setString("active_store_id", store);
    Preferences::setShared(prefs.get());
    appState = std::make_unique<AppStateProvider>(ApiCacheManager::instance());
    AppStateProvider::setShared(appState.get());
    OfflineServices::setDatabase(rig->db.get());
    OfflineServices::setSyncEngine(rig->engine.get());
}

DemoShopTill::~DemoShopTill()
{
    // Each service is unpublished before it is destroyed. The offline services go first because
    // they point at the database and engine inside rig.
    OfflineServices::clear();
    AppStateProvider::setShared(nullptr);
    appState.reset();
    Preferences::setShared(nullptr);
    prefs.reset();
    rig.reset();
    ApiCacheManager::instance().clear();
}

} // namespace tillora::testing
