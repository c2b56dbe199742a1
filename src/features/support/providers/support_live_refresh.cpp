#include "support_live_refresh.h"

namespace tillora {

SupportLiveRefresh::SupportLiveRefresh(std::chrono::milliseconds period, Load load, std::function<void()> notify,
                                       TimerFactory &timers, AppLifecycle *lifecycle, QObject *parent)
    : QObject(parent), m_period(period), m_load(std::move(load)), m_notify(std::move(notify)), m_timers(timers),
      m_lifecycle(lifecycle)
{
}

void SupportLiveRefresh::startLive()
{
    if (m_live)
        return;
    m_live = true;
    if (m_lifecycle)
        m_lifecycleConnection = connect(m_lifecycle, &AppLifecycle::stateChanged, this,
                                        [this](AppLifecycle::State state) { onLifecycle(state); });
    schedule();
}

void SupportLiveRefresh::stopLive()
{
    if (!m_live)
        return;
    m_live = false;
    cancelTimer();
    disconnect(m_lifecycleConnection);
}

void SupportLiveRefresh::schedule()
{
    cancelTimer();
    m_timer = m_timers.create(TimerFactory::Mode::Repeating);
    // Each tick starts its own load, also while the previous one still runs.
    m_timer->start(m_period, [this] { QCoro::Task<void> load = m_load(true); Q_UNUSED(load) });
}

void SupportLiveRefresh::cancelTimer()
{
    if (m_timer)
        m_timer->stop();
    m_timer.reset();
}

void SupportLiveRefresh::onLifecycle(AppLifecycle::State state)
{
    if (!m_live)
        return;
    if (state != AppLifecycle::State::Resumed) {
        cancelTimer();
        return;
    }
    QCoro::Task<void> load = m_load(true);
    Q_UNUSED(load)
    schedule(); // the next tick one whole period after the return
}

QCoro::Task<void> SupportLiveRefresh::refreshNow()
{
    if (m_refreshing)
        co_return;
    QPointer<SupportLiveRefresh> self(this);
    m_refreshing = true;
    m_notify();
    try {
        QCoro::Task<void> load = m_load(true);
        co_await std::move(load);
    } catch (...) {
        // The holders' loads handle their own failures; the flag comes down in every case.
    }
    if (!self)
        co_return;
    m_refreshing = false;
    m_notify();
}

} // namespace tillora
