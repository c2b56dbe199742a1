#include "app/app_entry.h"
#include "app/build_info.h"
#include "desktop_url_launcher.h"
#include "platform/keychain_secure_store.h"
#include "platform/message_channel.h"
#include "platform/motion_settings.h"
#include "platform/platform_host.h"

#include <QGuiApplication>
#include <QQuickView>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tillora %s\n", qPrintable(tillora::appVersion()));
            return 0;
        }
    }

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
