#include "debouncer.h"

namespace tillora {

Debouncer::Debouncer(std::chrono::milliseconds delay, TimerFactory &timers)
    : m_delay(delay), m_timer(timers.create(TimerFactory::Mode::SingleShot))
{
}

void Debouncer::run(std::function<void()> action)
{
    // Starting a running timer restarts it with the new action: the earlier one never runs.
    m_timer->start(m_delay, std::move(action));
}

void Debouncer::cancel()
{
    m_timer->stop();
}

} // namespace tillora
