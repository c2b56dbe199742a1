#include "purchase_undo.h"

#include "day_summary.h"
#include "shop_time.h"

#include <QRegularExpression>

namespace tillora {

namespace {

// "…+06:00", "…-0130", "…+05": an instant written with its own offset, not the shop's wall clock.
bool hasExplicitOffset(const QString &text)
{
    static const QRegularExpression offset(QStringLiteral("T.*[+-]\\d\\d(:?\\d\\d)?$"));
    return offset.match(text.trimmed()).hasMatch();
}

} // namespace

bool canUndoPayment(const QString &createdAt, const DateTime &shopNow, const QString &zoneId)
{
    if (createdAt.isEmpty())
        return false;
    const std::optional<DateTime> recorded = parseShopTimestamp(createdAt);
    if (!recorded)
        return false;
    // Both days in shop time: a payment at 02:00 in a UTC+6 shop is on that shop day, though
    // its UTC date is the day before.
    const DateTime recordedInShopTime = hasExplicitOffset(createdAt) ? shopWallClock(*recorded, zoneId) : *recorded;
    return shopDateKey(recordedInShopTime) == shopDateKey(shopNow);
}

} // namespace tillora
