/*
 * An empty coroutine, so callers can await it like real work.
 */
#include "app_haptics.h"

namespace tillora {

QCoro::Task<void> AppHaptics::addedToCart()
{
    co_return;
}

} // namespace tillora
