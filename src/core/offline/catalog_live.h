#pragma once

#include "platform/app_lifecycle.h"
#include "platform/shared_instance.h"
#include "platform/timers.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace tillora {

class AppDatabase;
class AppStateProvider;
class AuthProvider;
class CatalogEvents;
class HttpClient;
class RingGate;

// Keeps the catalogue change stream open exactly while someone is signed in (a token that has
// not expired) and the app is in front, and restarts it when the user switches store. On
// every ring it marks the cached product answers stale, starts a refresh of the product cache
// (unless a screen has claimed that job) and tells listeners through rings(). The stream's
// rings are gathered first (RingGate): a burst passes as one ring at most every quarter of a
// second, the last one always. Created once at start-up and attached; lives for the process.
//
// After the server refused the stream (401 or 403) the stream stays off, but this holder still
// counts it as running: only a store switch, or a sign-out and a new sign-in, try again.
class CatalogLive : public QObject, public SharedInstance<CatalogLive> {
    Q_OBJECT
public:
    // database: the product cache to refresh; none, and rings only mark answers stale. The
    // holders, lifecycle, client and timers must outlive this object.
    CatalogLive(AppDatabase *database, AppStateProvider &appState, AuthProvider &auth, AppLifecycle &lifecycle,
                HttpClient &client, TimerFactory &timers = TimerFactory::system(), QObject *parent = nullptr);
    ~CatalogLive() override;

    // Follows the session, the application state and the lifecycle, then reconciles once.
    // Only the first call does anything.
    void attach();

    // While a claim is held, rings do not refresh the product cache: the claimant (the sale
    // screen) reloads its own catalogue on rings(). The returned release acts on its first
    // call only.
    [[nodiscard]] std::function<void()> claim();

    bool isAttached() const { return m_attached; }
    bool isRunning() const { return m_running; }
    bool isForeground() const { return m_foreground; }
    int claimCount() const { return m_claims; }
    // The stream, once created (first start).
    CatalogEvents *events() const { return m_events.get(); }

signals:
    // After every ring that passed the gate, once the refresh (if any) has been started.
    void rings();

private:
    void reconcile();
    void stopStream();
    void onLifecycle(AppLifecycle::State state);
    void onRing();
    void passRing();
    CatalogEvents &ensureEvents();

    QPointer<AppDatabase> m_database;
    AppStateProvider &m_appState;
    AuthProvider &m_auth;
    AppLifecycle &m_lifecycle;
    HttpClient &m_client;
    TimerFactory &m_timers;
    std::unique_ptr<RingGate> m_gate; // before the stream that rings into it
    std::unique_ptr<CatalogEvents> m_events;

    bool m_attached = false;
    bool m_foreground = true;
    bool m_running = false;
    std::optional<int> m_storeGeneration; // the one the running stream was started for
    int m_claims = 0;
};

} // namespace tillora
