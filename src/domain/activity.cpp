/*
 * Reads the activity feed's records and its summary figures from JSON objects by way of
 * JsonReader. For a feed row the kind is read first, and the same flat object then goes to the
 * reader of that one record, which picks out its own fields. Some fields are read without being
 * stored, so that they are still checked. An unknown kind or a percentage too large for its
 * integer type throws instead of giving a partly filled record.
 */
#include "activity.h"

#include "json_reader.h"
#include "malformed_response.h"

#include <cmath>

namespace tillora {

SaleEvent SaleEvent::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    SaleEvent e;
    e.id = r.str(QStringLiteral("id"));
    e.receiptNumber = r.str(QStringLiteral("receiptNumber"), QString());
    e.userName = r.strOrNull(QStringLiteral("userName"));
    // A missing type counts as a discount, so isVoid() is then false.
    e.type = r.str(QStringLiteral("type"), QStringLiteral("DISCOUNT"));
    e.discount = r.dbl(QStringLiteral("discount"), 0);
    // std::round takes halves away from zero (12.5 -> 13, -12.5 -> -13).
    const double percent = std::round(r.dbl(QStringLiteral("discountPercent"), 0));
    // The cast below is undefined for a double outside qint64, which ends near 9.22e18. The
    // negated comparison also refuses NaN, which a plain `>=` test would let through.
    if (!(std::abs(percent) < 9.0e18))
        throw MalformedResponseException(QStringLiteral("\"discountPercent\" is out of range, want integer"));
    e.discountPercent = static_cast<qint64>(percent);
    e.createdAt = r.str(QStringLiteral("createdAt"), QString());
    return e;
}

namespace activity {

CustomerTransaction CustomerTransaction::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    CustomerTransaction t;
    // Checked, not kept. It has no fallback, unlike the customer and user ids below.
    r.str(QStringLiteral("id"));
    r.str(QStringLiteral("customerId"), QString());
    t.customerName = r.str(QStringLiteral("customerName"), QString());
    r.str(QStringLiteral("userId"), QString());
    t.userName = r.strOrNull(QStringLiteral("userName"));
    t.type = r.str(QStringLiteral("type"), QStringLiteral("CREDIT"));
    t.amount = r.dbl(QStringLiteral("amount"), 0);
    r.str(QStringLiteral("paymentMethod"), QString());
    t.notes = r.strOrNull(QStringLiteral("notes"));
    t.createdAt = r.str(QStringLiteral("createdAt"), QString());
    return t;
}

} // namespace activity

StockAdjustment StockAdjustment::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    StockAdjustment a;
    r.str(QStringLiteral("id"));
    r.str(QStringLiteral("productId"), QString());
    a.productName = r.str(QStringLiteral("productName"), QString());
    r.str(QStringLiteral("userId"), QString());
    a.userName = r.strOrNull(QStringLiteral("userName"));
    a.type = r.str(QStringLiteral("type"), QStringLiteral("SALE"));
    a.quantity = r.dbl(QStringLiteral("quantity"), 0);
    a.reason = r.strOrNull(QStringLiteral("reason"));
    a.createdAt = r.str(QStringLiteral("createdAt"), QString());
    return a;
}

ActivityFeedItem ActivityFeedItem::fromJson(const QJsonObject &json)
{
    const QString feedType = JsonReader(json).str(QStringLiteral("feedType"));
    ActivityFeedItem item;
    // The item stores no kind of its own: which one of the three members is set tells the rows
    // apart, so a branch must fill its own member and no other.
    if (feedType == QLatin1String("sale"))
        item.sale = Sale::fromJson(json);
    else if (feedType == QLatin1String("adjustment"))
        item.adjustment = StockAdjustment::fromJson(json);
    else if (feedType == QLatin1String("customer"))
        item.customer = activity::CustomerTransaction::fromJson(json);
    else
        throw MalformedResponseException(QStringLiteral("activity feed row: unknown feedType \"%1\"").arg(feedType));
    return item;
}

ActivityInsightsData ActivityInsightsData::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    ActivityInsightsData d;
    // Each figure falls back to 0, so an empty object gives zeros and not an error.
    d.totalSalesToday = r.dbl(QStringLiteral("totalSalesToday"), 0);
    d.movementsToday = r.integer(QStringLiteral("movementsToday"), 0);
    d.alertsToday = r.integer(QStringLiteral("alertsToday"), 0);
    return d;
}

} // namespace tillora
