#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The texts of a custom barcode's card and table row. The card: the price as the currency
// symbol followed by the selling price rounded to a whole number (ties away from zero, no
// grouping, ASCII digits) and the barcode upper-cased. The table: the price with exactly two
// decimals, and "—" for a missing or empty label.
class CustomBarcodeCardRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString priceText(double sellingPrice);
    Q_INVOKABLE static QString barcodeText(const QString &barcode) { return barcode.toUpper(); }
    // The label line is shown only for a label that is there and not empty.
    Q_INVOKABLE static bool showsLabel(const QVariant &label);
    Q_INVOKABLE static QString tablePriceText(double sellingPrice);
    Q_INVOKABLE static QString tableLabelText(const QVariant &label);
};

} // namespace tillora
