#pragma once

#include <QCoroTask>

namespace tillora {

// The sale screen's haptic hook. Desktops have no haptic engine: it completes at once.
class AppHaptics {
public:
    static QCoro::Task<void> addedToCart();
};

} // namespace tillora
