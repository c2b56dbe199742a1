#include "app_entry.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/observability/error_reporter.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/maintenance_provider.h"
#include "core/providers/update_provider.h"
#include "core/services/day_summary_prefs.h"
#include "core/services/pos_layout_prefs.h"
#include "core/services/prefs_recovery.h"
#include "core/services/review_service.h"
#include "core/services/translations.h"
#include "core/services/update_service.h"
#include "core/theme/app_motion.h"
#include "core/theme/app_theme.h"
#include "core/utils/device_locale.h"
#include "core/utils/locale_rebuild.h"
#include "core/utils/market_rebuild.h"
#include "platform/platform_host.h"
#include "platform/preferences.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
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
    if (&Preferences::shared() == m_preferences.get())
        Preferences::setShared(nullptr);
    Translations::setShared(nullptr);
    if (MarketRebuildScope::shared() == m_marketScope.get())
        MarketRebuildScope::setShared(nullptr);
    if (AppStateProvider::shared() == m_appState.get())
        AppStateProvider::setShared(nullptr);
    if (PosLayoutPrefs::shared() == m_posLayoutPrefs.get())
        PosLayoutPrefs::setShared(nullptr);
    if (DaySummaryPrefs::shared() == m_daySummaryPrefs.get())
        DaySummaryPrefs::setShared(nullptr);
    if (m_maintenance) {
        ApiClient::onMaintenance = nullptr;
        MaintenanceProvider::setShared(nullptr);
    }
    if (UpdateProvider::shared() == m_updateProvider.get())
        UpdateProvider::setShared(nullptr);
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
    if (qGuiApp)
        AppTheme::applyTo(*qGuiApp);
    AppMotion::instance().attach(host.motion);
    reportQmlWarnings(view.engine());
    try {
        ensurePrivateDir(host.dataDir);
        runtime->m_preferences =
            std::make_unique<Preferences>(QDir(host.dataDir).filePath(QStringLiteral("preferences.json")));
        recoverCorruptPrefs(*runtime->m_preferences);
        Preferences::setShared(runtime->m_preferences.get());

        runtime->m_translations = std::make_unique<Translations>(*runtime->m_preferences);
        runtime->m_translations->initialize(detectDeviceLocale());
        Translations::setShared(runtime->m_translations.get());
        // The scope, not the facility, retranslates the views after a switch: once, after it.
        runtime->m_localeScope = std::make_unique<LocaleRebuildScope>(*runtime->m_translations, view.engine());
        runtime->m_marketScope = std::make_unique<MarketRebuildScope>(nullptr);
        MarketRebuildScope::setShared(runtime->m_marketScope.get());

        runtime->m_appState = std::make_unique<AppStateProvider>(ApiCacheManager::instance());
        AppStateProvider::setShared(runtime->m_appState.get());
        runtime->m_posLayoutPrefs = std::make_unique<PosLayoutPrefs>(*runtime->m_preferences);
        PosLayoutPrefs::setShared(runtime->m_posLayoutPrefs.get());
        runtime->m_daySummaryPrefs = std::make_unique<DaySummaryPrefs>(*runtime->m_preferences);
        DaySummaryPrefs::setShared(runtime->m_daySummaryPrefs.get());
        runtime->m_updateService = std::make_unique<UpdateService>();
        runtime->m_updateProvider = std::make_unique<UpdateProvider>(*runtime->m_updateService);
        UpdateProvider::setShared(runtime->m_updateProvider.get());
        runtime->m_reviewService = std::make_unique<ReviewService>();
        runtime->m_maintenance = std::make_unique<MaintenanceProvider>(ApiClient::client());
        MaintenanceProvider::setShared(runtime->m_maintenance.get());
        ApiClient::onMaintenance = [provider = runtime->m_maintenance.get()](const QString &message, bool custom) {
            provider->report(custom, message);
        };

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
