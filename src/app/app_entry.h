#pragma once

#include <QString>

#include <memory>

class QQuickView;

namespace tillora {

class AppDatabase;
class AppLifecycle;
class AppRouter;
class CatalogLive;
class ConnectivityMonitor;
class SaleSubmitter;
class SyncEngine;
class AuthProvider;
class Preferences;
class SecureStore;
class Translations;
class LocaleRebuildScope;
class AppStateProvider;
class DaySummaryPrefs;
class PrinterPrefs;
class PrintService;
class MaintenanceProvider;
class MarketRebuildScope;
class PosLayoutPrefs;
class ReviewService;
class UpdateProvider;
class UpdateService;
struct PlatformHost;

// The process-wide objects of a running app. Created once by startApp and kept until exit.
class AppRuntime {
public:
    AppRuntime();
    ~AppRuntime();
    AppRuntime(const AppRuntime &) = delete;
    AppRuntime &operator=(const AppRuntime &) = delete;

    Preferences *preferences() const { return m_preferences.get(); }
    Translations *translations() const { return m_translations.get(); }
    AppDatabase *database() const { return m_database.get(); }
    SyncEngine *syncEngine() const { return m_syncEngine.get(); }
    SaleSubmitter *saleSubmitter() const { return m_saleSubmitter.get(); }
    MarketRebuildScope *marketScope() const { return m_marketScope.get(); }
    AppStateProvider *appState() const { return m_appState.get(); }
    PosLayoutPrefs *posLayoutPrefs() const { return m_posLayoutPrefs.get(); }
    DaySummaryPrefs *daySummaryPrefs() const { return m_daySummaryPrefs.get(); }
    PrinterPrefs *printerPrefs() const { return m_printerPrefs.get(); }
    UpdateProvider *updateProvider() const { return m_updateProvider.get(); }
    ReviewService *reviewService() const { return m_reviewService.get(); }
    AuthProvider *authProvider() const { return m_authProvider.get(); }
    AppRouter *router() const { return m_router.get(); }
    MaintenanceProvider *maintenance() const { return m_maintenance.get(); }
    // True when start-up failed and the view shows the fallback screen instead of the app.
    bool failed() const { return m_failed; }
    const QString &failure() const { return m_failure; }

private:
    friend std::unique_ptr<AppRuntime> startApp(PlatformHost &host, QQuickView &view);

    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<Translations> m_translations;
    // The offline data layer; the engine and the submitter go before the database.
    std::unique_ptr<AppDatabase> m_database;
    std::unique_ptr<ConnectivityMonitor> m_connectivity;
    std::unique_ptr<AppLifecycle> m_lifecycle;
    std::unique_ptr<SyncEngine> m_syncEngine;
    std::unique_ptr<SaleSubmitter> m_saleSubmitter;
    std::unique_ptr<LocaleRebuildScope> m_localeScope;
    std::unique_ptr<MarketRebuildScope> m_marketScope;
    std::unique_ptr<AppStateProvider> m_appState;
    std::unique_ptr<PosLayoutPrefs> m_posLayoutPrefs;
    std::unique_ptr<DaySummaryPrefs> m_daySummaryPrefs;
    std::unique_ptr<PrinterPrefs> m_printerPrefs;
    std::unique_ptr<PrintService> m_printService;
    std::unique_ptr<UpdateService> m_updateService;
    std::unique_ptr<UpdateProvider> m_updateProvider;
    std::unique_ptr<ReviewService> m_reviewService;
    std::unique_ptr<MaintenanceProvider> m_maintenance;
    // Holds the session for this run only when the platform has no secure store.
    std::unique_ptr<SecureStore> m_sessionOnlyStore;
    std::unique_ptr<AuthProvider> m_authProvider;
    std::unique_ptr<CatalogLive> m_catalogLive;
    // Last: it listens to the session and the application state.
    std::unique_ptr<AppRouter> m_router;
    bool m_failed = false;
    bool m_confirmationHooks = false;
    QString m_failure;
};

// The app's one entry. Runs the start-up sequence against the runner's platform services and
// puts the root view (TilloraApp.qml) into the runner's window; the runner then shows the
// window and runs the event loop. Never throws: when start-up fails, the failure is reported
// and the window shows the fallback screen instead of the app.
std::unique_ptr<AppRuntime> startApp(PlatformHost &host, QQuickView &view);

// The address of a view of the QML module, e.g. moduleUrl("app/TilloraApp.qml").
QString moduleUrl(const QString &relativePath);

} // namespace tillora
