#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

namespace tillora {

// A repeating timer behind an interface, so that a holder's rhythm can be driven by hand in
// tests instead of waited for.
class PeriodicTimer {
public:
    virtual ~PeriodicTimer() = default;
    // Starts ticking every interval (restarting when it ran); each tick calls onTick.
    virtual void start(std::chrono::milliseconds interval, std::function<void()> onTick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// The real one, on the event loop of the thread that made it.
class QtPeriodicTimer final : public PeriodicTimer {
public:
    QtPeriodicTimer();
    void start(std::chrono::milliseconds interval, std::function<void()> onTick) override;
    void stop() override;
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_onTick;
};

} // namespace tillora
