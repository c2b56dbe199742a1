#pragma once

#include "domain/activity.h"
#include "domain/sale.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// What one feed card draws, worked out from its record; the card views only lay it out.
// Keys: badgeIcon, badgeColor, dotColor, label, value, valueColor, valueOpacity, struck, title,
// monoTitle, time, user ("" when none), chips (a list of { label, color }, color "" for a neutral
// chip), link, linkColor, background, border (colours, transparent for the default frame), voided.
QVariantMap saleCardFace(const Sale &sale, const QString &language);
QVariantMap adjustmentCardFace(const StockAdjustment &adjustment, const QString &language);
QVariantMap customerCardFace(const activity::CustomerTransaction &transaction, const QString &language);

// The same for views, in the interface's language:
//   ActivityCards.sale(record), ActivityCards.adjustment(record), ActivityCards.customer(record)
class ActivityCards : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ActivityCards(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QVariantMap sale(const tillora::Sale &sale) const;
    Q_INVOKABLE QVariantMap adjustment(const tillora::StockAdjustment &adjustment) const;
    Q_INVOKABLE QVariantMap customer(const tillora::activity::CustomerTransaction &transaction) const;
    Q_INVOKABLE QVariantList saturationMatrix() const;
    Q_INVOKABLE QString paymentMethodLabel(const QString &method) const;
};

} // namespace tillora
