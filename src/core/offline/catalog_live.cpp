/*
 * Turns session, store and lifecycle changes into starts and stops of one change stream, and its
 * rings into cache work. Changes lead to reconcile() or stopStream(); rings travel from the stream
 * through onRing() and the gate to passRing(). Nothing is connected until attach() has run.
 */
#include "catalog_live.h"

#include "cached_products.h"
#include "catalog_events.h"
#include "ring_gate.h"

#include "core/db/app_database.h"
#include "core/network/api_cache_manager.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "platform/shared_instance_impl.h"

namespace tillora {

template class SharedInstance<CatalogLive>;

namespace {
const QString kProductAnswers = QStringLiteral("/products");
} // namespace

CatalogLive::CatalogLive(AppDatabase *database, AppStateProvider &appState, AuthProvider &auth, AppLifecycle &lifecycle,
                         HttpClient &client, TimerFactory &timers, QObject *parent)
    : QObject(parent), m_database(database), m_appState(appState), m_auth(auth), m_lifecycle(lifecycle),
      m_client(client), m_timers(timers), m_gate(std::make_unique<RingGate>([this] { passRing(); }, timers))
{
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
CatalogLive::~CatalogLive() = default;

void CatalogLive::attach()
{
    if (m_attached)
        return;
    m_attached = true;
    connect(&m_auth, &AuthProvider::changed, this, &CatalogLive::reconcile);
    connect(&m_appState, &AppStateProvider::changed, this, &CatalogLive::reconcile);
    connect(&m_lifecycle, &AppLifecycle::stateChanged, this, &CatalogLive::onLifecycle);
    reconcile();
}

std::function<void()> CatalogLive::claim()
{
    ++m_claims;
    // Copies of the returned function share this flag, so a claim is given back once whichever
    // copy runs.
    auto released = std::make_shared<bool>(false);
    QPointer<CatalogLive> self(this);
    return [self, released] {
        if (*released || !self)
            return;
        *released = true;
        --self->m_claims;
    };
}

CatalogEvents &CatalogLive::ensureEvents()
{
    if (!m_events)
        m_events = std::make_unique<CatalogEvents>([this] { onRing(); }, m_client, m_timers);
    return *m_events;
}

void CatalogLive::reconcile()
{
    // AuthProvider reads the token's expiry against the clock at every call.
    if (!m_auth.isAuthenticated()) {
        stopStream();
        m_storeGeneration.reset();
        return;
    }
    // Leaving the front already stopped the stream; a store switched meanwhile is picked up on
    // Resumed, which reads the generation again.
    if (!m_foreground)
        return;
    const int generation = m_appState.storeGeneration();
    if (m_running) {
        // Signals also arrive for unrelated changes: running for generation 3 and still at 3
        // leaves the connection alone, while 4 restarts it.
        if (m_storeGeneration == generation)
            return;
        // Another store: a fresh connection, sent with the store now active.
        m_storeGeneration = generation;
        ensureEvents().stop();
        ensureEvents().start();
    } else {
        m_storeGeneration = generation;
        m_running = true;
        ensureEvents().start();
    }
    m_gate->passNow(); // whatever changed while the stream was off, at once
}

void CatalogLive::stopStream()
{
    if (!m_running)
        return;
    m_running = false;
    m_gate->reset();
    if (m_events)
        m_events->stop();
}

void CatalogLive::onLifecycle(AppLifecycle::State state)
{
    switch (state) {
    case AppLifecycle::State::Resumed:
        m_foreground = true;
        reconcile();
        break;
    case AppLifecycle::State::Inactive: break; // a till that lost the focus keeps its stream
    case AppLifecycle::State::Hidden:
    case AppLifecycle::State::Paused:
    case AppLifecycle::State::Detached:
        // Set before stopping, so that a later session or store signal cannot reopen the stream in
        // the background.
        m_foreground = false;
        stopStream();
        break;
    }
}

void CatalogLive::onRing()
{
    m_gate->ring();
}

void CatalogLive::passRing()
{
    // Marked before rings() goes out, so listeners that reload on it find the old answers already
    // stale.
    ApiCacheManager::instance().markStalePrefix(kProductAnswers);
    // Claims are counted: with two held, releasing one still blocks the refresh. A destroyed
    // database reads as null here.
    if (m_claims == 0 && m_database)
        CachedProducts(m_database, &m_client).startRefresh(); // a burst costs one refresh and one more run
    emit rings();
}

} // namespace tillora
