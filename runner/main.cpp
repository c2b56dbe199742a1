#include "app/app_entry.h"
#include "app/app_menu_bar.h"
#include "app/run_options.h"
#include "bluez_bt_host.h"
#include "core/observability/repeated_warnings.h"
#include "core/services/build_info.h"
#include "desktop_url_launcher.h"
#include "platform/app_exit.h"
#include "platform/keychain_secure_store.h"
#include "platform/message_channel.h"
#include "platform/motion_settings.h"
#include "platform/platform_host.h"
#include "platform/timers.h"
#include "printer_bt_channel.h"
#include "qt_system_print_service.h"
#include "runner_window.h"
#include "updater.h"

#include <QApplication>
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

// The runner's entry, called by the program (runner/launcher.cpp). `window` is the window the
// program opened and drew the start frame in, with the application made; null when the program
// left both to the runner (a start with options, which may be refused before any window).
extern "C" __attribute__((visibility("default"))) int tillora_run(int argc, char *argv[], QQuickView *startedWindow)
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

    // A warning the toolkit repeats per repaint (a font shaping the taka sign without that
    // script's tables) is written once.
    tillora::installRepeatedWarningFilter();
    // A widget application, because the print dialog is a widget; the window stays Qt Quick.
    std::optional<QApplication> ownApplication;
    if (!qApp)
        ownApplication.emplace(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tillora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tillora"));
    QApplication::setApplicationVersion(tillora::appVersion());
    QApplication::setDesktopFileName(QStringLiteral(TILLORA_DESKTOP_FILE_NAME));
    QApplication::setQuitOnLastWindowClosed(true);

    // Platform services live for the whole process.
    const QString dataDir = tillora::defaultDataDir();
    const auto secureStore = tillora::makePlatformSecureStore(dataDir);
    tillora::DesktopUrlLauncher urlLauncher;
    tillora::DesktopMotionSettings motion;
    tillora::QtSystemPrintService systemPrint;

    // The native end of Bluetooth printing. USB printing has no native end here: its calls
    // answer ChannelError::kNoHandler, which printing reports as unavailable "no channel".
    tillora::BluezBtHost bluetooth;
    tillora::PrinterBtChannel printerBt(bluetooth, tillora::TimerFactory::system());
    tillora::registerPrinterBtChannel(tillora::ChannelRegistry::shared(), printerBt);

    const auto showMessage = [](const QString &title, const QString &text) {
        tillora::AppMenuBar::instance().showMessage(title, text);
    };
    tillora::PackageManagedUpdater updater(showMessage);
    const tillora::AppMenu menu = tillora::makeRunnerMenu(updater, showMessage, [] { tillora::AppExit::requestExit(); });

    tillora::PlatformHost host;
    host.dataDir = dataDir;
    host.secureStore = secureStore.get();
    host.urlLauncher = &urlLauncher;
    host.channels = &tillora::ChannelRegistry::shared();
    host.motion = &motion;
    host.systemPrint = &systemPrint;
    host.appMenu = &menu;

    std::optional<QQuickView> ownWindow;
    QQuickView *window = startedWindow;
    if (!window) {
        window = &ownWindow.emplace();
        tillora::placeWindow(*window);
    }
    const auto runtime = tillora::startApp(host, *window);
    updater.start();
    window->show();
    return QApplication::exec();
}
