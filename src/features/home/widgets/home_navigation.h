#pragma once

#include <QString>

#include <functional>

namespace tillora {

// How the dashboard's cards leave the page: plain navigation for selling and the pending chip,
// navigation with a way back home for every other link. The app's goes through the shared
// router, looked up at each call (nothing happens without one); tests record the paths.
struct HomeNavigation {
    std::function<void(const QString &)> go;
    std::function<void(const QString &)> goWithReturn;

    static HomeNavigation app();
};

} // namespace tillora
