#pragma once

#include "platform/timers.h"

#include <chrono>
#include <functional>
#include <memory>

namespace tillora {

// A restartable delay: of a burst of run() calls closer together than the delay, only the
// last action runs, one delay after that call. Owned by the object whose actions it runs;
// destroying it drops the pending action.
class Debouncer {
public:
    explicit Debouncer(std::chrono::milliseconds delay, TimerFactory &timers = TimerFactory::system());

    void run(std::function<void()> action);
    // Drops the pending action, if any.
    void cancel();
    bool isPending() const { return m_timer->isActive(); }

    std::chrono::milliseconds delay() const { return m_delay; }

private:
    std::chrono::milliseconds m_delay;
    std::unique_ptr<AppTimer> m_timer;
};

} // namespace tillora
