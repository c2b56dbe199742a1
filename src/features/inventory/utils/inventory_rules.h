#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The inventory rules as the views read them (QML singleton "InventoryRules"): the views only
// draw what these return; the rules themselves are inventory_utils.
class InventoryRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit InventoryRules(QObject *parent = nullptr) : QObject(parent) {}

    // "ok", "low" or "out".
    Q_INVOKABLE static QString statusOf(double stock, double lowStockThreshold);
    Q_INVOKABLE static QString statusLabelKey(const QString &status);
    // { background, dot, text } of a status name.
    Q_INVOKABLE static QVariantMap statusStyle(const QString &status);
    Q_INVOKABLE static QString formatStock(const QString &unit, double value);
    Q_INVOKABLE static int marginOf(double cost, double selling);
    Q_INVOKABLE static int shareOfTotal(int value, int total);
    // { fill, marker }, both 0..1.
    Q_INVOKABLE static QVariantMap gauge(double stock, double lowStockThreshold);
    // { light, mid, dark } of the placeholder tile of a SKU.
    Q_INVOKABLE static QVariantMap thumbPalette(const QString &sku);
    Q_INVOKABLE static int gridColumns(double availableWidth);
    Q_INVOKABLE static QString sortLabelKey(const QString &key);
    // Money texts of these views: Bengali digits only for the Bengali interface.
    Q_INVOKABLE static QString money(double amount);
    Q_INVOKABLE static QString total(double amount);
    // A query value encoded completely, for locations built in the views.
    Q_INVOKABLE static QString encode(const QString &value);
};

} // namespace tillora
