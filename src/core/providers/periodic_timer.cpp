#include "periodic_timer.h"

namespace tillora {

QtPeriodicTimer::QtPeriodicTimer()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // A copy: the tick may stop or restart this timer, which replaces m_onTick.
        if (const auto tick = m_onTick)
            tick();
    });
}

void QtPeriodicTimer::start(std::chrono::milliseconds interval, std::function<void()> onTick)
{
    m_onTick = std::move(onTick);
    m_timer.start(interval);
}

void QtPeriodicTimer::stop()
{
    m_timer.stop();
    m_onTick = nullptr;
}

} // namespace tillora
