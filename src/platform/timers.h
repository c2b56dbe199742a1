#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace tillora {

// A timer owned by the object that started it. Destroying it stops it.
class AppTimer {
public:
    virtual ~AppTimer() = default;

    // (Re)starts the timer: onTimeout runs after interval, and again every interval for a
    // repeating timer. A running timer is restarted from now.
    virtual void start(std::chrono::milliseconds interval, std::function<void()> onTimeout) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Where timers come from, so that tests drive time instead of waiting for it.
class TimerFactory {
public:
    enum class Mode { SingleShot, Repeating };

    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<AppTimer> create(Mode mode) = 0;

    // Timers of the event loop (QTimer).
    static TimerFactory &system();
};

} // namespace tillora
