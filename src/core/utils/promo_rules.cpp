/*
 * Classifies a promotion price against the selling price and an optional time window, checking
 * prices before dates.
 */
#include "promo_rules.h"

#include <cmath>

namespace tillora {

PromoStatus promoStatus(const DateTime &now, const std::optional<DateTime> &endsAt,
                        const std::optional<double> &promoPrice, const std::optional<DateTime> &startsAt,
                        double sellingPrice)
{
    if (!promoPrice || !std::isfinite(*promoPrice) || !std::isfinite(sellingPrice) || !(*promoPrice > 0) ||
        !(sellingPrice > *promoPrice))
        return PromoStatus::None;
    // Both limits are inclusive: at exactly the start or the end the promotion is active.
    if (startsAt && now < *startsAt)
        return PromoStatus::Scheduled;
    if (endsAt && now > *endsAt)
        return PromoStatus::Expired;
    return PromoStatus::Active;
}

} // namespace tillora
