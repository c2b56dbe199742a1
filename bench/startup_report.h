#pragma once
// What a start-up window reports to bench_startup on stdout, one line each: the first frame,
// then, once no frame has been drawn for a while, when the last one was, how many there were and
// the memory held. Times are from when the bench started the process (its monotonic clock reading
// in the environment), so the dynamic loader's work counts too.
#include <QGuiApplication>
#include <QFile>
#include <QQuickWindow>
#include <QTimer>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <ctime>

namespace startupbench {

inline double msSinceLaunch()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double nowNs = double(now.tv_sec) * 1e9 + double(now.tv_nsec);
    return (nowNs - qEnvironmentVariable("STARTUP_BENCH_T0_NS").toDouble()) / 1e6;
}

inline long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Quiet for this long after a frame: the window has settled.
constexpr int kSettledAfterMs = 1500;

// Reports on the window's frames, then quits the application once it has settled.
inline void watch(QQuickWindow &window)
{
    auto *quiet = new QTimer(&window);
    quiet->setSingleShot(true);
    quiet->setInterval(kSettledAfterMs);
    // Frames may be swapped on the render thread.
    auto swaps = std::make_shared<std::atomic<int>>(0);
    auto lastMs = std::make_shared<std::atomic<double>>(0);
    QObject::connect(&window, &QQuickWindow::frameSwapped, quiet, [quiet, swaps, lastMs] {
        const double at = msSinceLaunch();
        *lastMs = at;
        if (++*swaps == 1) {
            std::printf("first-frame %.2f\n", at);
            std::fflush(stdout);
        }
        QMetaObject::invokeMethod(quiet, qOverload<>(&QTimer::start)); // from the render thread too
    }, Qt::DirectConnection);
    QObject::connect(quiet, &QTimer::timeout, qGuiApp, [swaps, lastMs] {
        const struct mallinfo2 heap = mallinfo2();
        std::printf("settled %.2f swaps %d rss-kb %ld heap-kb %zu\n", lastMs->load(), swaps->load(), residentKb(),
                    heap.uordblks / 1024);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

} // namespace startupbench
