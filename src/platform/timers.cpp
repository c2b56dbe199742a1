#include "timers.h"

#include <QTimer>

namespace tillora {

namespace {

class EventLoopTimer final : public AppTimer {
public:
    explicit EventLoopTimer(bool singleShot)
    {
        m_timer.setSingleShot(singleShot);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // A copy: the action may stop or restart this timer, or destroy its owner.
            const std::function<void()> action = m_action;
            if (action)
                action();
        });
    }

    void start(std::chrono::milliseconds interval, std::function<void()> onTimeout) override
    {
        m_action = std::move(onTimeout);
        // A coarse timer may fire up to 5 % late: 5 ms on the wedge's 100 ms settle, which the
        // cashier waits for after every scan. Short intervals are precise, as Qt's own one-shot
        // timers choose them; long ones may be coarse.
        m_timer.setTimerType(interval < std::chrono::seconds(2) ? Qt::PreciseTimer : Qt::CoarseTimer);
        m_timer.start(interval);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_action;
};

class EventLoopTimers final : public TimerFactory {
public:
    std::unique_ptr<AppTimer> create(Mode mode) override
    {
        return std::make_unique<EventLoopTimer>(mode == Mode::SingleShot);
    }
};

} // namespace

TimerFactory &TimerFactory::system()
{
    static EventLoopTimers timers;
    return timers;
}

} // namespace tillora
