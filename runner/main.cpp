#include "app/app_entry.h"
#include "app/build_info.h"
#include "app/run_options.h"
#include "desktop_url_launcher.h"
#include "platform/keychain_secure_store.h"
#include "platform/message_channel.h"
#include "platform/motion_settings.h"
#include "platform/platform_host.h"

#include <QGuiApplication>
#include <QQuickView>

#include <cstdio>
#include <optional>

namespace {

// One line on stderr and exit code 2: a run that cannot start as asked opens no window.
int refuse(const QString &line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const tillora::RunOptions options = tillora::parseRunOptions(arguments);
    if (!options.error.isEmpty())
        return refuse(options.error);
    if (options.help) {
        std::printf("%s", qPrintable(tillora::runHelpText()));
        return 0;
    }
    if (options.version) {
        std::printf("tillora %s\n", qPrintable(tillora::appVersion()));
        return 0;
    }
    // The back-end is chosen once, before anything can talk to it; nothing of it is stored.
    const std::optional<QString> environment = qEnvironmentVariableIsSet("TILLORA_API_BASE")
                                                   ? std::optional<QString>(qEnvironmentVariable("TILLORA_API_BASE"))
                                                   : std::nullopt;
    const tillora::ApiBaseChoice base = tillora::chooseApiBase(options.api, environment);
    if (!base.error.isEmpty())
        return refuse(base.error);
    tillora::setApiBase(base.base);

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tillora"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tillora"));
    QGuiApplication::setApplicationVersion(tillora::appVersion());

    // Platform services live for the whole process.
    const QString dataDir = tillora::defaultDataDir();
    const auto secureStore = tillora::makePlatformSecureStore(dataDir);
    tillora::DesktopUrlLauncher urlLauncher;
    tillora::DesktopMotionSettings motion;

    tillora::PlatformHost host;
    host.dataDir = dataDir;
    host.secureStore = secureStore.get();
    host.urlLauncher = &urlLauncher;
    host.channels = &tillora::ChannelRegistry::shared();
    host.motion = &motion;
    // No native end is registered for "tillora/printer_bt" or "tillora/printer_usb" yet:
    // calls on them answer ChannelError::kNoHandler, which printing reports as unavailable.

    QQuickView window;
    window.setMinimumSize(QSize(360, 560));
    window.resize(1280, 800);
    const auto runtime = tillora::startApp(host, window);
    window.show();
    return app.exec();
}
