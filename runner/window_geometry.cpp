#include "window_geometry.h"

namespace tillora {

QRect initialWindowGeometry(const QRect &available)
{
    QSize size = kWindowStartSize;
    if (available.isValid())
        size = size.boundedTo(available.size()).expandedTo(kWindowMinimumSize.boundedTo(available.size()));
    QRect frame(QPoint(0, 0), size);
    if (available.isValid())
        frame.moveCenter(available.center());
    return frame;
}

} // namespace tillora
