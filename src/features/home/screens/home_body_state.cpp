/*
 * Wires one dashboard body: the user's roles and shop zone decide how the provider is made, and
 * outside events then become calls on it. Resume, reconnect, a delivered row and a store switch
 * end in a full reload, a catalogue change only in a stock refresh, while the outbox watches push
 * their counts and rows straight in. Provider changes come back through one signal that also
 * raises the revision. Disposal cuts the body's own feeds first and the provider last.
 */
#include "home_body_state.h"

#include "core/db/app_database.h"
#include "core/providers/auth_provider.h"
#include "core/router/route_access.h"
#include "core/sync/offline_services.h"
#include "core/sync/sync_engine.h"
#include "core/utils/shop_time.h"
#include "features/home/providers/home_provider.h"
#include "features/pos/widgets/day_close_sheet_state.h"
#include "platform/app_lifecycle.h"
#include "platform/detached_task.h"


namespace tillora {

// Leaves makeProvider and catalogTimers null, so the constructor takes its fallback branches for
// both.
HomeBodyState::Services HomeBodyState::Services::shared()
{
    Services services;
    services.database = OfflineServices::database();
    services.syncEngine = OfflineServices::syncEngine();
    services.connectivity = OfflineServices::connectivity();
    services.lifecycle = AppLifecycle::shared();
    return services;
}

HomeBodyState::HomeBodyState(QObject *parent) : HomeBodyState(Services::shared(), parent) {}

// m_catalog is built from m_services.database, which works only because m_services is declared
// before it in the class.
HomeBodyState::HomeBodyState(Services services, QObject *parent)
    : ListScreenState({.shownWithoutView = true, .keepFirstGeneration = true}, parent),
      m_services(std::move(services)),
      m_catalog(m_services.database),
      m_dayCloseSheet([](QObject *context) { return showDayCloseSheet(context); })
{
    const AuthProvider *auth = AuthProvider::shared();
    const std::optional<UserInfo> user = auth ? auth->user() : std::nullopt;
    m_roles = routeRolesOf(user);
    m_ownerOrAdmin = user && user->hasAnyRole({Role::owner, Role::admin});
    m_canPos = canAccessRoute(QStringLiteral("/pos"), m_roles);
    m_canProducts = canAccessRoute(QStringLiteral("/products"), m_roles);
    m_shopTz = shopTimeZone(user);

    // The result is used unchecked from here on, so makeProvider must not return null.
    if (m_services.makeProvider)
        m_provider = m_services.makeProvider(m_canPos, m_canProducts, m_catalog, m_ownerOrAdmin, m_shopTz, this);
    else
        m_provider = new HomeProvider(m_canPos, m_canProducts, m_catalog, m_ownerOrAdmin, m_shopTz, this);
    connect(m_provider, &HomeProvider::changed, this, [this] {
        ++m_revision;
        emit changed();
    });

    if (m_services.lifecycle)
        m_lifecycleConnection =
            connect(m_services.lifecycle, &AppLifecycle::resumed, this, &HomeBodyState::reloadWhenShown);
    // Comes after the connection above, so changes from this first load already move the revision.
    m_provider->reload();

    if (m_canProducts) {
        QPointer<HomeBodyState> self(this);
        auto onCatalogChange = [self] {
            if (self && self->shown())
                runDetached(self->m_provider->refreshStock(), QStringLiteral("HomeBodyState.refreshStock"));
        };
        m_catalogWatch = m_services.catalogTimers ? m_catalog.watch(onCatalogChange, *m_services.catalogTimers)
                                                  : m_catalog.watch(onCatalogChange);
    }
    if (m_services.connectivity)
        m_connectivityConnection = connect(m_services.connectivity, &ConnectivityMonitor::changed, this,
                                           &HomeBodyState::onConnectivity);

    followSync(m_services.syncEngine);
    watchOutbox();
}

HomeBodyState::~HomeBodyState()
{
    // Called here because virtual calls from a base destructor would no longer reach this class's
    // overrides.
    dispose();
}

void HomeBodyState::disposing()
{
    m_pendingCountWatch.cancel();
    m_queuedWatch.cancel();
    m_catalogWatch.cancel();
    // A connection that was never made is an empty handle, for which disconnect just returns
    // false.
    disconnect(m_connectivityConnection);
    disconnect(m_lifecycleConnection);
    m_provider->dispose();
}

void HomeBodyState::reloadWhenShown()
{
    if (shown())
        m_provider->reload();
}

// A store switch and a delivered outbox row (both only while shown) load everything again.
void HomeBodyState::storeSwitched()
{
    m_provider->reload();
}

void HomeBodyState::synced()
{
    m_provider->reload();
}

void HomeBodyState::watchOutbox()
{
    if (m_outboxWatched || !m_services.database)
        return;
    // Set only once a database is there. Without an active store the pending count is still
    // watched, but the day's queued sales are not.
    m_outboxWatched = true;
    QPointer<HomeProvider> provider(m_provider);
    m_pendingCountWatch = m_services.database->watchPendingCount(this, [provider](int count) {
        if (provider)
            provider->onPendingCount(count);
    });
    const AuthProvider *auth = AuthProvider::shared();
    const std::optional<QString> store = auth ? auth->activeStoreId() : std::nullopt;
    if (!store || store->isEmpty())
        return;
    // The day's start as of now: a page left open past midnight keeps counting from here.
    m_queuedWatch = m_services.database->watchPendingSalesSince(
        *store, shopDayStartedAt(m_shopTz), this, [provider](const QList<OutboxData> &rows) {
            if (provider)
                provider->onQueued(rows);
        });
}

void HomeBodyState::onConnectivity(const ConnectivityResults &results)
{
    // The first report passes because nothing is stored yet. Offline, then online twice, gives one
    // possible reload: the second online equals the stored value and returns.
    if (m_lastConnectivity && *m_lastConnectivity == results)
        return;
    // Stored before the checks below, so a reconnect that arrives while hidden counts as seen and
    // is not replayed later.
    m_lastConnectivity = results;
    if (hasConnection(results) && shown() && m_provider->hasAnyError())
        m_provider->reload();
}

void HomeBodyState::countDrawer()
{
    runDetached(runCountDrawer(), QStringLiteral("HomeBodyState.countDrawer"));
}

QCoro::Task<void> HomeBodyState::runCountDrawer()
{
    QPointer<HomeBodyState> self(this);
    QCoro::Task<void> sheet = m_dayCloseSheet(sheetContext());
    co_await std::move(sheet);
    // The body may have been destroyed while the sheet was open, so members are reached only
    // through self after the wait.
    if (!self || !self->shown())
        co_return;
    QCoro::Task<void> reload = self->m_provider->fetchAll();
    co_await std::move(reload);
}

QCoro::Task<void> HomeBodyState::refresh()
{
    if (isDisposed())
        co_return;
    QCoro::Task<void> again = m_provider->fetchAll();
    co_await std::move(again);
}

QVariantList HomeBodyState::sections(qreal windowWidth) const
{
    const QString today = m_ownerOrAdmin ? QStringLiteral("todayHero") : QStringLiteral("todayHeroLite");
    const std::optional<QList<Sale>> &recent = m_provider->recentSales();
    // An unset list means the sales are not loaded yet, which must not look like a shop without
    // sales.
    const bool demo = m_ownerOrAdmin && recent && recent->isEmpty();
    QStringList left{today};
    if (demo)
        left << QStringLiteral("demo");
    // For an owner with both routes and some sales, 1023 gives one column: todayHero,
    // quickActions, attention, recent, lowStock, topSellers. At 1024 the left column is todayHero,
    // attention, topSellers and the right one quickActions, recent, lowStock.
    if (!isWide(windowWidth)) {
        left << QStringLiteral("quickActions") << QStringLiteral("attention");
        if (m_canPos)
            left << QStringLiteral("recent");
        if (m_canProducts)
            left << QStringLiteral("lowStock");
        if (m_ownerOrAdmin)
            left << QStringLiteral("topSellers");
        return {left};
    }
    left << QStringLiteral("attention");
    if (m_ownerOrAdmin)
        left << QStringLiteral("topSellers");
    QStringList right{QStringLiteral("quickActions")};
    if (m_canPos)
        right << QStringLiteral("recent");
    if (m_canProducts)
        right << QStringLiteral("lowStock");
    return {left, right};
}

} // namespace tillora
