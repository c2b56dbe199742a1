/*
 * Holds one process-wide router pointer without owning it; the destructor clears it only if it
 * still names the object being destroyed.
 */
#include "navigator.h"

namespace tillora {

namespace {
Navigator *sharedNavigator = nullptr;
}

Navigator::~Navigator()
{
    if (sharedNavigator == this)
        sharedNavigator = nullptr;
}

Navigator *Navigator::shared()
{
    return sharedNavigator;
}

void Navigator::setShared(Navigator *navigator)
{
    sharedNavigator = navigator;
}

QStringList Navigator::sharedSessionRoles()
{
    return sharedNavigator ? sharedNavigator->sessionRoles() : QStringList{QStringLiteral("CASHIER")};
}

} // namespace tillora
