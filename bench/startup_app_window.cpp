// bench_startup's measured case: the app as the runner starts it (a widget application, the
// app's window and entry), on a fresh data folder, so it opens on the signed-out pages.
#include "startup_report.h"

#include "app/app_entry.h"
#include "platform/platform_host.h"
#include "platform/secure_store.h"

#include <QApplication>
#include <QQuickView>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tillora::MemorySecureStore secrets;
    tillora::PlatformHost host;
    host.dataDir = qEnvironmentVariable("STARTUP_BENCH_DATA_DIR");
    host.secureStore = &secrets;
    QQuickView window;
    window.setGeometry(0, 0, 1280, 800);
    startupbench::watch(window);
    tillora::showStartFrame(window);
    const auto runtime = tillora::startApp(host, window);
    window.show();
    return app.exec();
}
