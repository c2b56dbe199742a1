/*
 * Writes a barcode's price and label as display text; a price that is not finite counts as zero in
 * both the card and the table.
 */
#include "custom_barcode_card.h"

#include "core/utils/money.h"

#include <QVariant>

#include <cmath>

namespace tillora {

QString CustomBarcodeCardRules::priceText(double sellingPrice)
{
    // Through the text writer, never an int cast: 49.5 shows as 50.
    const double whole = std::isfinite(sellingPrice) ? std::round(sellingPrice) : 0;
    return currencySymbol() + QString::number(whole, 'f', 0);
}

bool CustomBarcodeCardRules::showsLabel(const QVariant &label)
{
    return label.isValid() && !label.isNull() && !label.toString().isEmpty();
}

QString CustomBarcodeCardRules::tablePriceText(double sellingPrice)
{
    // The cents stay visible here: 49.5 gives the symbol and 49.50, where the card rounds to 50.
    return currencySymbol() + QString::number(std::isfinite(sellingPrice) ? sellingPrice : 0, 'f', 2);
}

QString CustomBarcodeCardRules::tableLabelText(const QVariant &label)
{
    return showsLabel(label) ? label.toString() : QStringLiteral("\u2014");
}

} // namespace tillora
