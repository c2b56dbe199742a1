#include "day_close.h"

namespace tillora {

double expectedCash(const CashParts &parts)
{
    return toMoney(parts.openingFloat + parts.cashSales + parts.cashOnCredit + parts.cashCollections -
                   parts.cashExpenses - parts.cashPurchases);
}

DifferenceKind differenceKind(double difference)
{
    // NaN compares false both ways and so counts as exact.
    const double cents = toMoney(difference);
    if (cents > 0)
        return DifferenceKind::Over;
    if (cents < 0)
        return DifferenceKind::Short;
    return DifferenceKind::Exact;
}

} // namespace tillora
