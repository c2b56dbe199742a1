#include "app_entry.h"

#include "core/observability/error_reporter.h"
#include "core/theme/app_motion.h"
#include "core/theme/app_theme.h"
#include "core/services/prefs_recovery.h"
#include "core/services/translations.h"
#include "platform/platform_host.h"
#include "platform/preferences.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickView>

namespace tillora {

namespace {

const QString kQmlImportRoot = QStringLiteral("qrc:/qt/qml");

// The first of the device's languages that the app speaks, else English.
QString deviceLanguage()
{
    for (const QString &name : QLocale::system().uiLanguages()) {
        const QString language = QLocale(name).name().section(QLatin1Char('_'), 0, 0);
        if (Translations::isSupported(language))
            return language;
    }
    return QStringLiteral("en");
}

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
}

QString moduleUrl(const QString &relativePath) { return kQmlImportRoot + QStringLiteral("/Tillora/") + relativePath; }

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
        runtime->m_translations->initialize(deviceLanguage());
        runtime->m_translations->attachEngine(view.engine());
        Translations::setShared(runtime->m_translations.get());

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
