#pragma once

#include "domain/date_time.h"

#include <QString>

namespace tillora {

// A payment towards a stock purchase can be undone on the shop day it was recorded and no
// later: its timestamp's day key equals that of the shop's now. An empty or unreadable
// timestamp cannot be undone.
bool canUndoPayment(const QString &createdAt, const DateTime &shopNow);

} // namespace tillora
