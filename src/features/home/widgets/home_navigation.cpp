/*
 * Builds the app's default pair of navigation callbacks. Both fetch the shared Navigator when they
 * run, so the pair can be made before a router exists.
 */
#include "home_navigation.h"

#include "core/router/navigator.h"

namespace tillora {

HomeNavigation HomeNavigation::app()
{
    return {[](const QString &location) {
                if (Navigator *router = Navigator::shared())
                    router->go(location);
            },
            [](const QString &target) {
                if (Navigator *router = Navigator::shared())
                    router->goWithReturn(target);
            }};
}

} // namespace tillora
