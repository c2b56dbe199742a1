#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// How a product's stock is shown in the products list. "Out" is any stock not above 0 here
// (the list filter's "out" is exactly 0); a stock that is not a number is neither.
struct ProductStockStatus {
    bool out = false;
    bool low = false;

    static ProductStockStatus of(double stock, qint64 lowStockThreshold);

    // Red when out, amber when low, else green (blue for the placeholder icon).
    QColor color() const;
    QColor iconColor() const;
    // "product.out_of_stock", "product.low_stock" or "product.in_stock".
    const char *labelKey() const;
};

// The texts and colours of the product rows and cards. QML reaches them as "ProductRowRules".
class ProductRowRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ProductRowRules(QObject *parent = nullptr);

    // { out, low, color, iconColor, label } of a stock against its threshold.
    Q_INVOKABLE static QVariantMap status(double stock, double lowStockThreshold);
    // formatMoney in the interface language.
    Q_INVOKABLE static QString money(double amount);
    // formatNumber(stock) + " " + the unit's name.
    Q_INVOKABLE static QString stockText(double stock, const QString &unit);
    // The key figures: formatTotal and formatNumber.
    Q_INVOKABLE static QString total(double amount);
    Q_INVOKABLE static QString count(double value);
    // The card's pill: the stock text, and the out-of-stock note only when out.
    Q_INVOKABLE static QString pillText(double stock, double lowStockThreshold, const QString &unit);
};

} // namespace tillora
