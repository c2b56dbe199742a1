/*
 * Keeps the process-wide clock behind one pointer; while it is null, systemClock answers.
 */
#include "clock.h"

namespace tillora {

namespace {
SystemClock systemClock;
Clock *sharedClock = nullptr;
} // namespace

Clock &Clock::shared() { return sharedClock ? *sharedClock : systemClock; }

void Clock::setShared(Clock *clock) { sharedClock = clock; }

} // namespace tillora
