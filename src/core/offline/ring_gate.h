#pragma once

#include "platform/timers.h"

#include <chrono>
#include <functional>
#include <memory>

namespace tillora {

// Gathers the catalogue's change rings so that a busy stream (a bulk re-pricing in the back
// office sends hundreds of changes a second) costs a few delta syncs a second instead of one
// per change. The first ring passes at once and opens a window; rings inside the window are
// held and pass as one when it ends (which opens the next window), so the last change is
// always fetched, at most one window after it was announced.
class RingGate {
public:
    static constexpr std::chrono::milliseconds kWindow{250};

    // onPass: runs for each ring that passes. The timers must outlive the gate.
    RingGate(std::function<void()> onPass, TimerFactory &timers, std::chrono::milliseconds window = kWindow);
    ~RingGate();

    RingGate(const RingGate &) = delete;
    RingGate &operator=(const RingGate &) = delete;

    // A change was announced.
    void ring();
    // Passes now, whatever the window (a new connection or another store must not wait), and
    // opens a fresh window; a held ring is covered by this pass.
    void passNow();
    // Forgets a held ring and closes the window (the stream was stopped).
    void reset();

    bool isHolding() const { return m_held; }

private:
    void openWindow();
    void windowEnded();

    std::function<void()> m_onPass;
    std::unique_ptr<AppTimer> m_timer;
    std::chrono::milliseconds m_window;
    bool m_held = false;
};

} // namespace tillora
