#include "ring_gate.h"

namespace tillora {

RingGate::RingGate(std::function<void()> onPass, TimerFactory &timers, std::chrono::milliseconds window)
    : m_onPass(std::move(onPass)), m_timer(timers.create(TimerFactory::Mode::SingleShot)), m_window(window)
{
}

RingGate::~RingGate() = default;

void RingGate::ring()
{
    if (m_timer->isActive()) {
        m_held = true;
        return;
    }
    passNow();
}

void RingGate::passNow()
{
    m_held = false;
    // Opened before the pass runs: a ring raised by the pass itself is held, not nested.
    openWindow();
    if (m_onPass)
        m_onPass();
}

void RingGate::reset()
{
    m_held = false;
    m_timer->stop();
}

void RingGate::openWindow()
{
    m_timer->start(m_window, [this] { windowEnded(); });
}

void RingGate::windowEnded()
{
    if (m_held)
        passNow();
}

} // namespace tillora
