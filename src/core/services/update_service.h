#pragma once

#include <QCoroTask>

namespace tillora {

enum class UpdateStatus { UpToDate, UpdateRequired };

// Asks whether this build may still be used. There is no version gate on the back-end, so
// the answer is always "up to date"; a store or server check would override this.
class UpdateService {
public:
    virtual ~UpdateService() = default;
    virtual QCoro::Task<UpdateStatus> checkUpdateStatus();
};

} // namespace tillora
