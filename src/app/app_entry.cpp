#include "app_entry.h"

#include "app/app_hooks.h"
#include "app/app_menu_bar.h"
#include "app/router/app_router.h"
#include "core/db/app_database.h"
#include "core/network/api_cache_manager.h"
#include "core/offline/catalog_live.h"
#include "core/network/api_client.h"
#include "platform/error_reporter.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/providers/maintenance_provider.h"
#include "core/providers/update_provider.h"
#include "core/printing/print_service.h"
#include "core/printing/printer_prefs.h"
#include "core/services/day_summary_prefs.h"
#include "core/sync/offline_services.h"
#include "core/sync/sale_submitter.h"
#include "core/sync/sync_engine.h"
#include "core/services/pos_layout_prefs.h"
#include "core/services/prefs_recovery.h"
#include "core/services/review_service.h"
#include "core/services/translations.h"
#include "core/services/update_service.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_motion.h"
#include "core/theme/app_theme.h"
#include "core/utils/device_locale.h"
#include "core/utils/locale_rebuild.h"
#include "core/utils/market_rebuild.h"
#include "core/widgets/app_snack_bar.h"
#include "core/widgets/day_close_opener.h"
#include "features/expenses/providers/quick_expense_backend.h"
#include "features/pos/widgets/day_close_sheet_state.h"
#include "platform/app_exit.h"
#include "domain/clock.h"
#include "platform/app_lifecycle.h"
#include "platform/connectivity_monitor.h"
#include "platform/platform_host.h"
#include "platform/url_launcher.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QDir>
#include <QPointer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

namespace tillora {

namespace {

const QString kQmlImportRoot = QStringLiteral("qrc:/qt/qml");

void showFallback(QQuickView &view)
{
    view.setSource(QUrl(moduleUrl(QStringLiteral("core/widgets/ErrorFallback.qml"))));
}

// Framework errors: presented on the console as Qt does, and reported.
void reportQmlWarnings(QQmlEngine *engine)
{
    QObject::connect(engine, &QQmlEngine::warnings, engine, [](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings)
            ErrorReporter::report(warning.toString(), QStringLiteral("qml"));
    });
}

} // namespace

AppRuntime::AppRuntime() = default;

AppRuntime::~AppRuntime()
{
    // The client's hooks point into this runtime.
    if (m_authProvider)
        removeClientHooks(ApiClient::client());
    if (m_confirmationHooks)
        removeConfirmationHooks();
    if (m_authProvider)
        removeDiscountLimitSource();
    if (AppRouter::shared() == m_router.get())
        AppRouter::setShared(nullptr);
    if (&Preferences::shared() == m_preferences.get())
        Preferences::setShared(nullptr);
    Translations::setShared(nullptr);
    if (MarketRebuildScope::shared() == m_marketScope.get())
        MarketRebuildScope::setShared(nullptr);
    if (AuthProvider::shared() == m_authProvider.get())
        AuthProvider::setShared(nullptr);
    if (AppStateProvider::shared() == m_appState.get())
        AppStateProvider::setShared(nullptr);
    if (PosLayoutPrefs::shared() == m_posLayoutPrefs.get())
        PosLayoutPrefs::setShared(nullptr);
    if (DaySummaryPrefs::shared() == m_daySummaryPrefs.get())
        DaySummaryPrefs::setShared(nullptr);
    if (PrintService::shared() == m_printService.get())
        PrintService::setShared(nullptr);
    if (PrinterPrefs::shared() == m_printerPrefs.get())
        PrinterPrefs::setShared(nullptr);
    if (MaintenanceProvider::shared() == m_maintenance.get())
        MaintenanceProvider::setShared(nullptr);
    if (UpdateProvider::shared() == m_updateProvider.get())
        UpdateProvider::setShared(nullptr);
    if (SaleSubmitter::shared() == m_saleSubmitter.get())
        SaleSubmitter::setShared(nullptr);
    if (CatalogLive::shared() == m_catalogLive.get())
        CatalogLive::setShared(nullptr);
    if (AppLifecycle::shared() == m_lifecycle.get())
        AppLifecycle::setShared(nullptr);
    if (OfflineServices::database() == m_database.get())
        OfflineServices::clear();
    UrlLauncher::setShared(nullptr);
    unregisterQuickExpenseBackend();
    setDayCloseOpener({});
}

QString moduleUrl(const QString &relativePath)
{
    return kQmlImportRoot + QStringLiteral("/Tillora/") + relativePath;
}

std::unique_ptr<AppRuntime> startApp(PlatformHost &host, QQuickView &view)
{
    auto runtime = std::make_unique<AppRuntime>();
    view.engine()->addImportPath(kQmlImportRoot);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setTitle(QStringLiteral("Tillora"));
    view.setColor(QColor(AppTheme::kBackground));
    if (qGuiApp) {
        loadShippedFonts();
        AppTheme::applyTo(*qGuiApp);
    }
    AppMotion::instance().attach(host.motion);
    // Links (messaging, the terms and privacy pages) open through the platform's launcher, when it has one.
    UrlLauncher::setShared(host.urlLauncher);
    AppMenuBar::instance().setMenu(host.appMenu);
    reportQmlWarnings(view.engine());
    // Qt.quit() of a view is the app's one close request too.
    QObject::connect(view.engine(), &QQmlEngine::quit, view.engine(), [] { AppExit::requestExit(); });
    try {
        ensurePrivateDir(host.dataDir);
        runtime->m_preferences =
            std::make_unique<Preferences>(QDir(host.dataDir).filePath(QStringLiteral("preferences.json")));
        recoverCorruptPrefs(*runtime->m_preferences);
        Preferences::setShared(runtime->m_preferences.get());

        runtime->m_translations = std::make_unique<Translations>(*runtime->m_preferences);
        runtime->m_translations->initialize(detectDeviceLocale());
        Translations::setShared(runtime->m_translations.get());
        if (qGuiApp) {
            // Each language draws in the faces its readers expect (Urdu in Nastaliq), from the first view on and
            // after every switch: the switch lands here before the views are retranslated.
            // The application's direction too, which the toolkit's own parts (text fields, menus) and the views that
            // ask Qt.application follow.
            Translations *translations = runtime->m_translations.get();
            const auto followLanguage = [translations] {
                useScriptFontsFor(translations->locale());
                QGuiApplication::setLayoutDirection(translations->rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
            };
            followLanguage();
            QObject::connect(translations, &Translations::localeChanged, translations, followLanguage);
        }
        // The scope, not the facility, retranslates the views after a switch: once, after it.
        runtime->m_localeScope = std::make_unique<LocaleRebuildScope>(*runtime->m_translations, view.engine());
        runtime->m_marketScope = std::make_unique<MarketRebuildScope>(nullptr);
        MarketRebuildScope::setShared(runtime->m_marketScope.get());

        // The database opens on first use, on its own worker; the engine delivers its outbox.
        runtime->m_database =
            std::make_unique<AppDatabase>(AppDatabase::filePathIn(host.dataDir), AppDatabase::legacyDocumentsDir());
        // A damaged file was replaced by a new one: the cashier learns it once, in a message that stays.
        QObject::connect(runtime->m_database.get(), &AppDatabase::fileSetAside, runtime->m_database.get(),
                         [] { AppSnackBar::instance().show(QObject::tr("sync.databaseSetAside")); });
        runtime->m_connectivity = std::make_unique<SystemConnectivityMonitor>();
        runtime->m_lifecycle = std::make_unique<GuiAppLifecycle>();
        AppLifecycle::setShared(runtime->m_lifecycle.get());
        runtime->m_syncEngine = std::make_unique<SyncEngine>(*runtime->m_database, ApiClient::client(),
                                                             *runtime->m_connectivity, *runtime->m_lifecycle);
        runtime->m_saleSubmitter = std::make_unique<SaleSubmitter>(*runtime->m_database, *runtime->m_syncEngine);
        SaleSubmitter::setShared(runtime->m_saleSubmitter.get());
        // The sale screen's quick expense records through the expenses state and its outbox.
        registerQuickExpenseBackend();
        // The reports screen opens the sale screen's day-close sheet through core.
        setDayCloseOpener([](QObject *context) { return showDayCloseSheet(context); });
        // The offline bar and the pending notices find them here; the bar shares the engine's monitor.
        OfflineServices::setDatabase(runtime->m_database.get());
        OfflineServices::setSyncEngine(runtime->m_syncEngine.get());
        OfflineServices::setConnectivity(runtime->m_connectivity.get());

        runtime->m_appState = std::make_unique<AppStateProvider>(ApiCacheManager::instance());
        AppStateProvider::setShared(runtime->m_appState.get());
        runtime->m_posLayoutPrefs = std::make_unique<PosLayoutPrefs>(*runtime->m_preferences);
        PosLayoutPrefs::setShared(runtime->m_posLayoutPrefs.get());
        runtime->m_daySummaryPrefs = std::make_unique<DaySummaryPrefs>(*runtime->m_preferences);
        DaySummaryPrefs::setShared(runtime->m_daySummaryPrefs.get());
        runtime->m_printerPrefs = std::make_unique<PrinterPrefs>(*runtime->m_preferences);
        PrinterPrefs::setShared(runtime->m_printerPrefs.get());
        runtime->m_printService =
            std::make_unique<PrintService>(runtime->m_printerPrefs.get(), host.systemPrint, host.channels);
        PrintService::setShared(runtime->m_printService.get());
        runtime->m_updateService = std::make_unique<UpdateService>();
        runtime->m_updateProvider = std::make_unique<UpdateProvider>(*runtime->m_updateService);
        UpdateProvider::setShared(runtime->m_updateProvider.get());
        runtime->m_reviewService = std::make_unique<ReviewService>();
        runtime->m_maintenance = std::make_unique<MaintenanceProvider>(ApiClient::client());
        MaintenanceProvider::setShared(runtime->m_maintenance.get());

        // The session reads what is stored by itself, on the next turn of the event loop;
        // until then the router keeps every location on the splash.
        SecureStore *secureStore = host.secureStore;
        if (!secureStore) {
            runtime->m_sessionOnlyStore = std::make_unique<MemorySecureStore>();
            secureStore = runtime->m_sessionOnlyStore.get();
        }
        runtime->m_authProvider =
            std::make_unique<AuthProvider>(*secureStore, *runtime->m_preferences, Clock::shared(), ApiClient::client());
        AuthProvider *auth = runtime->m_authProvider.get();
        AuthProvider::setShared(auth);
        bindSessionHooks(*auth, *runtime->m_appState, *runtime->m_database, *runtime->m_syncEngine,
                         *runtime->m_daySummaryPrefs);
        // Texts computed from the market (money, shop time) are re-read when it changes.
        QObject::connect(auth, &AuthProvider::changed, runtime->m_marketScope.get(), [auth, scope = runtime->m_marketScope.get()] {
            const std::optional<UserInfo> &user = auth->user();
            scope->setMarketKey(user ? std::optional<QString>(marketKey(user->organizationCountry, user->organizationCurrency,
                                                                        user->organizationTimezone))
                                     : std::nullopt);
        });

        // The shared client's answers that concern the whole app.
        // A refusal for want of the security PIN asks over the root view, once it is built.
        installClientHooks(ApiClient::client(), *auth, *runtime->m_maintenance,
                           [shown = QPointer<QQuickView>(&view)]() -> QObject * {
                               return shown ? shown->rootObject() : nullptr;
                           });
        // The sale screen's discount limit is the signed-in user's own, from the server.
        installDiscountLimitSource(ApiClient::client());
        // Leaving a form or the app asks first, in the app's own dialog.
        installConfirmationHooks();
        runtime->m_confirmationHooks = true;

        startDeliveryWithSession(*auth, *runtime->m_syncEngine);
        runtime->m_catalogLive = std::make_unique<CatalogLive>(runtime->m_database.get(), *runtime->m_appState, *auth,
                                                               *runtime->m_lifecycle, ApiClient::client());
        runtime->m_catalogLive->attach();
        CatalogLive::setShared(runtime->m_catalogLive.get());
        runtime->m_router = std::make_unique<AppRouter>(runtime->m_authProvider.get(), runtime->m_appState.get());
        AppRouter::setShared(runtime->m_router.get());

        view.setSource(QUrl(moduleUrl(QStringLiteral("app/TilloraApp.qml"))));
        if (view.status() == QQuickView::Error) {
            QStringList errors;
            for (const QQmlError &error : view.errors())
                errors.append(error.toString());
            throw std::runtime_error(errors.join(QLatin1Char('\n')).toStdString());
        }
    } catch (const std::exception &e) {
        ErrorReporter::report(e, QStringLiteral("startApp"));
        runtime->m_failed = true;
        runtime->m_failure = QString::fromUtf8(e.what());
        showFallback(view);
    }
    return runtime;
}

} // namespace tillora
