#pragma once

#include <QDateTime>

namespace tillora {

// The one source of "now". Production code asks Clock::shared(); tests install a clock they
// can set, so shop-time rules, timers of the day and expiry checks are tested at chosen times.
class Clock {
public:
    virtual ~Clock() = default;

    // The current instant (UTC-based QDateTime).
    virtual QDateTime now() const = 0;

    static Clock &shared();
    // Installs the process-wide clock; nullptr restores the system clock. Not owned.
    static void setShared(Clock *clock);
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};

} // namespace tillora
