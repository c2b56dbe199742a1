#pragma once

#include <QRect>
#include <QSize>

class QWindow;

namespace tillora {

inline constexpr QSize kWindowStartSize{1280, 800};
// The phone layouts need 360 wide, so the floor is lower than a desktop app's usual one.
inline constexpr QSize kWindowMinimumSize{360, 560};

// Where the window opens: 1280 x 800, or the screen's available size where that is smaller,
// centred on the available area.
QRect initialWindowGeometry(const QRect &available);

// Gives a new window its floor and its opening place on its screen (the primary one when it has
// none yet).
void placeWindow(QWindow &window);

} // namespace tillora
