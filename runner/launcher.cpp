// The program: shows the window's start frame, then loads the runner (libtillora_runner.so, with
// the app library under it) and hands it the window. Loading the app's libraries takes longer than
// a bare window needs for its first frame; drawn first, the start frame is on screen about when a
// bare window's would be.
#include "launch.h"
#include "start_frame.h"
#include "window_geometry.h"

#include <QApplication>
#include <QQuickView>

#include <cstdio>

using RunnerEntry = int (*)(int argc, char *argv[], QQuickView *window);

int main(int argc, char *argv[])
{
    // A start with options, or with a back-end named by the environment, may be refused, and a
    // run that cannot start as asked opens no window: such a start loads the runner first, which
    // checks and opens the window itself.
    const bool plainStart = argc == 1 && !qEnvironmentVariableIsSet("TILLORA_API_BASE");
    const auto loadRunner = []() -> RunnerEntry {
        QString error;
        const auto run = reinterpret_cast<RunnerEntry>(tillora::loadAppEntry("libtillora_runner.so", "tillora_run", &error));
        if (!run)
            std::fprintf(stderr, "tillora: cannot load the app: %s\n", qPrintable(error));
        return run;
    };
    if (!plainStart) {
        const RunnerEntry run = loadRunner();
        return run ? run(argc, argv, nullptr) : 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tillora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tillora"));
    // Before the first window, which the desktop matches with the menu entry by it.
    QApplication::setDesktopFileName(QStringLiteral(TILLORA_DESKTOP_FILE_NAME));
    QQuickView window;
    tillora::placeWindow(window);
    tillora::showStartFrame(window);
    const RunnerEntry run = loadRunner();
    return run ? run(argc, argv, &window) : 1;
}
