#pragma once

#include "domain/date_time.h"

#include <QString>

namespace tillora {

// A payment towards a stock purchase can be undone on the shop day it was recorded and no
// later: its timestamp's day key, in the shop's time, equals that of the shop's now. A
// timestamp with "Z" or without a zone already carries the shop's wall clock; one written with
// an explicit offset is an instant, read on the clock of the shop's zone `zoneId`. An empty or
// unreadable timestamp cannot be undone.
bool canUndoPayment(const QString &createdAt, const DateTime &shopNow, const QString &zoneId);

} // namespace tillora
