#pragma once

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace tillora {

// A single-shot timer behind an interface, so that waits (reconnect delays, debounces) can be
// fired by hand in tests instead of waited for.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    // Starts the wait (a running one starts over); onExpiry runs once when it ends.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> onExpiry) = 0;
    // Drops the pending wait, if any; its callback never runs.
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

using OneShotTimerFactory = std::function<std::unique_ptr<OneShotTimer>()>;

// The real one, on the event loop of the thread that made it.
class QtOneShotTimer final : public OneShotTimer {
public:
    QtOneShotTimer();
    void start(std::chrono::milliseconds delay, std::function<void()> onExpiry) override;
    void stop() override;
    bool isActive() const override { return m_timer.isActive(); }

    static std::unique_ptr<OneShotTimer> create() { return std::make_unique<QtOneShotTimer>(); }

private:
    QTimer m_timer;
    std::function<void()> m_onExpiry;
};

} // namespace tillora
