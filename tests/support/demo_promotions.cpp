/*
 * Builds extra catalogue entries as product JSON, each with a promo price and a window counted
 * from a given day. seedDemoPromotions supplies the current day, demoPromotedProducts turns it
 * into bounds through dayStart and dayEnd, and the finished array goes to seedDemoProducts. The
 * bounds are plain text once built, so a back-end left running past midnight keeps the windows of
 * the day it was seeded.
 */
#include "demo_promotions.h"

#include "demo_products.h"

#include <QJsonObject>
#include <QJsonValue>

namespace tillora::testing {

namespace {

// A window's days as the shop writes them: wall-clock values with a "Z".
QString dayStart(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000Z");
}

// The bound is the last millisecond of the day, so the end day itself still lies inside the
// window.
QString dayEnd(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T23:59:59.999Z");
}

// Cost, price and promo are three doubles in a row, so swapped arguments would compile without a
// warning.
QJsonObject promoted(const QString &id, const QString &name, const QString &sku, const QString &barcode,
                     double cost, double price, double promo, const QString &startsAt, const QString &endsAt,
                     double stock)
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("storeId"), QStringLiteral("st-demo-main")},
        {QStringLiteral("name"), name},
        {QStringLiteral("sku"), sku},
        {QStringLiteral("barcode"), barcode},
        {QStringLiteral("category"), QStringLiteral("Snacks")},
        {QStringLiteral("brand"), QJsonValue()},
        {QStringLiteral("costPrice"), cost},
        {QStringLiteral("sellingPrice"), price},
        {QStringLiteral("promoPrice"), promo},
        {QStringLiteral("promoStartsAt"), startsAt},
        {QStringLiteral("promoEndsAt"), endsAt},
        {QStringLiteral("stock"), stock},
        {QStringLiteral("lowStockThreshold"), 5},
        {QStringLiteral("unit"), QStringLiteral("pcs")},
        {QStringLiteral("isActive"), true},
        {QStringLiteral("createdAt"), QStringLiteral("2026-11-01T08:00:00.000Z")},
        {QStringLiteral("updatedAt"), QStringLiteral("2026-12-01T08:00:00.000Z")},
        {QStringLiteral("isCustomBarcode"), false},
        {QStringLiteral("isLooseGood"), false},
        {QStringLiteral("taxRate"), QJsonValue()},
        {QStringLiteral("imageUrl"), QJsonValue()},
    };
}

} // namespace

// With `today` 2026-12-16 the biscuits run from 2026-12-13T00:00:00.000Z to
// 2026-12-26T23:59:59.999Z, the juice starts on 2026-12-21 and the noodles ended on 2026-12-14.
QJsonArray demoPromotedProducts(const QDate &today)
{
    return QJsonArray{
        promoted(QStringLiteral("p-biscuits"), QStringLiteral("Butter biscuits"), QStringLiteral("BIS-300"),
                 QStringLiteral("8941100500012"), 22, 35, 29, dayStart(today.addDays(-3)), dayEnd(today.addDays(10)),
                 48),
        promoted(QStringLiteral("p-juice-1l"), QStringLiteral("Mango juice 1 L"), QStringLiteral("JUICE-1L"),
                 QStringLiteral("8941100500029"), 90, 130, 110, dayStart(today.addDays(5)), dayEnd(today.addDays(19)),
                 20),
        promoted(QStringLiteral("p-noodles"), QStringLiteral("Instant noodles"), QStringLiteral("NOOD-75"),
                 QStringLiteral("8941100500036"), 14, 20, 17, dayStart(today.addDays(-30)), dayEnd(today.addDays(-2)),
                 60),
    };
}

void seedDemoPromotions(FakeBackend &backend)
{
    seedDemoProducts(backend, demoPromotedProducts(QDate::currentDate()));
}

} // namespace tillora::testing
