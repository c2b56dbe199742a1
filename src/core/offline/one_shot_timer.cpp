#include "one_shot_timer.h"

namespace tillora {

QtOneShotTimer::QtOneShotTimer()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // Taken out first: the callback may start this timer again, which sets a new one.
        const std::function<void()> expiry = std::move(m_onExpiry);
        m_onExpiry = nullptr;
        if (expiry)
            expiry();
    });
}

void QtOneShotTimer::start(std::chrono::milliseconds delay, std::function<void()> onExpiry)
{
    m_onExpiry = std::move(onExpiry);
    m_timer.start(delay);
}

void QtOneShotTimer::stop()
{
    m_timer.stop();
    m_onExpiry = nullptr;
}

} // namespace tillora
