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
    // "Update Now" of the update-required screen. Application updates are offered by the
    // runner's own updater, so this completes at once and does nothing; a store hand-off
    // would override it.
    virtual QCoro::Task<void> update();
};

} // namespace tillora
