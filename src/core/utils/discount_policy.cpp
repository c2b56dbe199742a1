#include "core/utils/discount_policy.h"

#include <cmath>

namespace tillora {

bool exceedsDiscountLimit(double subtotal, double discount, double limitPercent)
{
    if (limitPercent >= 100)
        return false;
    if (!std::isfinite(discount) || discount <= 0)
        return false;
    // The limit on 33.33 at 10 % is 3.333 + 0.005 = 3.338, so 3.33 passes and 3.34 exceeds.
    const double allowed = (std::isfinite(subtotal) && subtotal > 0 ? subtotal * limitPercent / 100 : 0) + 0.005;
    return discount > allowed;
}

} // namespace tillora
