#include "home_navigation.h"

#include "app/router/app_router.h"

namespace tillora {

HomeNavigation HomeNavigation::app()
{
    return {[](const QString &location) {
                if (AppRouter *router = AppRouter::shared())
                    router->go(location);
            },
            [](const QString &target) {
                if (AppRouter *router = AppRouter::shared())
                    router->goWithReturn(target);
            }};
}

} // namespace tillora
