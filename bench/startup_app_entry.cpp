// bench_startup's measured case, the part the runner loads: the app on a fresh data folder, so it
// opens on the signed-out pages, in the window startup_app_window opened.
#include "app/app_entry.h"
#include "platform/platform_host.h"
#include "platform/secure_store.h"

#include <QApplication>
#include <QQuickView>

extern "C" __attribute__((visibility("default"))) int startup_app_run(QQuickView *window)
{
    tillora::MemorySecureStore secrets;
    tillora::PlatformHost host;
    host.dataDir = qEnvironmentVariable("STARTUP_BENCH_DATA_DIR");
    host.secureStore = &secrets;
    const auto runtime = tillora::startApp(host, *window);
    window->show();
    return QApplication::exec();
}
