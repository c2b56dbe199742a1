/*
 * Provides a coroutine that finishes without awaiting anything.
 */
#include "review_service.h"

namespace tillora {

QCoro::Task<void> ReviewService::recordSale()
{
    co_return;
}

} // namespace tillora
