// bench_startup's measured case: the app as the runner's program starts it (runner/launcher.cpp):
// a widget application and its window, the start frame, then the app loaded beside it
// (startup_app_entry.cpp) and started in that window.
#include "launch.h"
#include "start_frame.h"
#include "startup_report.h"

#include <QApplication>
#include <QQuickView>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QQuickView window;
    window.setGeometry(0, 0, 1280, 800);
    startupbench::watch(window);
    tillora::showStartFrame(window);
    QString error;
    const auto run = reinterpret_cast<int (*)(QQuickView *)>(
        tillora::loadAppEntry("libstartup_app_entry.so", "startup_app_run", &error));
    if (!run) {
        std::fprintf(stderr, "cannot load the app: %s\n", qPrintable(error));
        return 1;
    }
    return run(&window);
}
