#pragma once

#include "domain/date_time.h"

#include <optional>

namespace tillora {

enum class PromoStatus { None, Scheduled, Active, Expired };

// The state of a promotion price at `now` (all times in the same shop-time convention). No
// promotion unless the promotion price is finite, above 0 and below a finite selling price;
// then scheduled before the start, expired after the end, else active. A missing start or end
// leaves that side open; the start is tested first.
PromoStatus promoStatus(const DateTime &now, const std::optional<DateTime> &endsAt,
                        const std::optional<double> &promoPrice, const std::optional<DateTime> &startsAt,
                        double sellingPrice);

} // namespace tillora
