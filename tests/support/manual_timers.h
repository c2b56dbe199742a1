#pragma once

#include "platform/timers.h"

#include <QList>

#include <chrono>
#include <memory>

namespace tillora::testing {

// Timers on a clock the test moves: nothing fires until advance(), which runs every timer
// that falls due in order, at its due time. Repeating timers fire once per interval passed.
class ManualTimers final : public TimerFactory {
public:
    ManualTimers();
    ~ManualTimers() override;

    std::unique_ptr<AppTimer> create(Mode mode) override;

    // Moves the timers' clock on, firing what falls due on the way.
    void advance(std::chrono::milliseconds by);
    std::chrono::milliseconds elapsed() const;

    // Timers that are running now, and their intervals.
    int activeCount() const;
    QList<std::chrono::milliseconds> activeIntervals() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace tillora::testing
