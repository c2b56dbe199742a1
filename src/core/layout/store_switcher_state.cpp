/*
 * Reads the store list and the active store from the session for a menu, and carries out a switch
 * between stores. A switch awaits the session, then clears the API cache and only then bumps the
 * store generation, so screens that follow the generation do not find the old store's answers in
 * the cache. The selected signal comes last.
 */
#include "store_switcher_state.h"

#include "core/network/api_cache_manager.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "platform/detached_task.h"

#include <QVariantMap>

namespace tillora {

StoreSwitcherState::StoreSwitcherState(QObject *parent) : QObject(parent)
{
    if (Navigator *router = Navigator::shared())
        setSession(router->sessionProvider());
}

void StoreSwitcherState::setSession(AuthProvider *session)
{
    if (session == m_session)
        return;
    QObject::disconnect(m_sessionConnection);
    m_session = session;
    if (session)
        m_sessionConnection = connect(session, &AuthProvider::changed, this, &StoreSwitcherState::changed);
    emit changed();
}

AuthProvider *StoreSwitcherState::session() const
{
    return m_session;
}

QString StoreSwitcherState::mode() const
{
    const AuthProvider *auth = session();
    return auth && auth->stores().size() >= 2 ? QStringLiteral("menu") : QStringLiteral("chip");
}

QString StoreSwitcherState::storeName() const
{
    const AuthProvider *auth = session();
    if (!auth || auth->stores().isEmpty())
        return {};
    // A sole store is named even when the session has no active id.
    if (auth->stores().size() == 1)
        return auth->stores().first().name;
    // With two or more stores, a missing active id or one not in the list leaves the name empty.
    const std::optional<QString> &active = auth->activeStoreId();
    for (const StoreInfo &store : auth->stores()) {
        if (active && store.id == *active)
            return store.name;
    }
    return {};
}

QVariantList StoreSwitcherState::stores() const
{
    QVariantList out;
    const AuthProvider *auth = session();
    if (!auth)
        return out;
    const std::optional<QString> &active = auth->activeStoreId();
    for (const StoreInfo &store : auth->stores())
        out.append(QVariantMap{{QStringLiteral("id"), store.id},
                               {QStringLiteral("name"), store.name},
                               {QStringLiteral("active"), active && store.id == *active}});
    return out;
}

void StoreSwitcherState::setMenuOpen(bool open)
{
    if (open == m_menuOpen)
        return;
    m_menuOpen = open;
    emit menuOpenChanged();
}

void StoreSwitcherState::select(const QString &storeId)
{
    runDetached(selectStore(storeId), QStringLiteral("store switch"));
}

// The id is taken by value, so the coroutine owns it across the awaits.
QCoro::Task<void> StoreSwitcherState::selectStore(QString storeId)
{
    setMenuOpen(false);
    QPointer<StoreSwitcherState> self(this);
    QPointer<AuthProvider> auth = session();
    // Fetched before the first await, because members must not be touched afterwards: this object
    // may be gone by then.
    QPointer<AppStateProvider> appState = m_appState ? m_appState.data() : AppStateProvider::shared();
    // No active store counts as different from any id, so a first choice does switch. Choosing the
    // active store skips to the signal and leaves the cache alone.
    if (auth && auth->activeStoreId() != std::optional<QString>(storeId)) {
        if (m_switch) {
            // The local copy keeps the callable alive while its task is suspended, even if the
            // member is replaced or destroyed.
            SwitchAction action = m_switch;
            auto switching = action(storeId);
            co_await std::move(switching);
        } else {
            auto switching = auth->setActiveStore(storeId);
            co_await std::move(switching);
        }
        ApiCacheManager::instance().clear();
        // The session now names the new store: the screens must follow it even when this
        // switcher went away meanwhile, or they would go on showing the old store.
        if (appState)
            appState->bumpStoreGeneration();
    }
    if (self)
        emit self->selected();
}

} // namespace tillora
