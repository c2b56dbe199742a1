#include "purchase_status_badge.h"

namespace tillora {

namespace {

// The statuses a purchase can have; listed so the translation check sees the composed keys.
[[maybe_unused]] const char *const kStatusKeys[] = {QT_TR_NOOP("purchases.status.PAID"),
                                                    QT_TR_NOOP("purchases.status.PARTIAL"),
                                                    QT_TR_NOOP("purchases.status.UNPAID")};

} // namespace

PurchaseStatusStyle purchaseStatusStyle(const QString &status)
{
    if (status == QLatin1String("PAID"))
        return {QColor(0x10, 0xB9, 0x81), QColor(0x04, 0x78, 0x57)}; // emerald 500 / 700
    if (status == QLatin1String("PARTIAL"))
        return {QColor(0xF5, 0x9E, 0x0B), QColor(0xB4, 0x53, 0x09)}; // amber 500 / 700
    return {QColor(0xF4, 0x3F, 0x5E), QColor(0xBE, 0x12, 0x3C)}; // rose 500 / 700
}

QString purchaseStatusLabelKey(const QString &status)
{
    return QStringLiteral("purchases.status.") + status;
}

PurchaseStatusRules::PurchaseStatusRules(QObject *parent) : QObject(parent) {}

} // namespace tillora
