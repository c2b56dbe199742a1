/*
 * Gives default answers that complete without waiting and that subclasses can override.
 */
#include "update_service.h"

namespace tillora {

QCoro::Task<UpdateStatus> UpdateService::checkUpdateStatus()
{
    co_return UpdateStatus::UpToDate;
}

QCoro::Task<void> UpdateService::update()
{
    co_return;
}

} // namespace tillora
