#include "update_service.h"

namespace tillora {

QCoro::Task<UpdateStatus> UpdateService::checkUpdateStatus()
{
    co_return UpdateStatus::UpToDate;
}

} // namespace tillora
