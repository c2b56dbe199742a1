#include "purchase_undo.h"

#include "day_summary.h"
#include "shop_time.h"

namespace tillora {

bool canUndoPayment(const QString &createdAt, const DateTime &shopNow)
{
    if (createdAt.isEmpty())
        return false;
    const std::optional<DateTime> recorded = parseShopTimestamp(createdAt);
    return recorded && shopDateKey(*recorded) == shopDateKey(shopNow);
}

} // namespace tillora
