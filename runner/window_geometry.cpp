/*
 * Sizes and centres a window's opening rectangle within its screen's available area.
 */
#include "window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace tillora {

QRect initialWindowGeometry(const QRect &available)
{
    QSize size = kWindowStartSize;
    // The floor is capped too, so 1024 x 500 available gives exactly that, not 560 high.
    if (available.isValid())
        size = size.boundedTo(available.size()).expandedTo(kWindowMinimumSize.boundedTo(available.size()));
    QRect frame(QPoint(0, 0), size);
    if (available.isValid())
        frame.moveCenter(available.center());
    return frame;
}

void placeWindow(QWindow &window)
{
    window.setMinimumSize(kWindowMinimumSize);
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // Without a screen, the null rectangle yields the start size at (0, 0).
    window.setGeometry(initialWindowGeometry(screen ? screen->availableGeometry() : QRect()));
}

} // namespace tillora
