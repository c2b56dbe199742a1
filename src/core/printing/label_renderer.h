#pragma once

#include "mono_bitmap.h"

#include <QString>

#include <optional>

namespace tillora {

// Sizes of a label picture at 8 dots per millimetre.
struct LabelMetrics {
    int width = 0;  // W
    int height = 0; // H
    int contentWidth = 0; // W − 32
    qreal largeSize = 0;   // H / 8 in 16..40
    qreal smallSize = 0;   // H / 11 in 12..28
    qreal barcodeTextSize = 0; // H / 9 in 14..32
};

LabelMetrics labelMetrics(int widthMm, int heightMm);

// The name as the label prints it: upper case, at most 25 characters ("..." after 22).
QString labelNameText(const QString &name);

// One product label for a TSPL printer: the shop line, the name with the price beside it,
// the barcode under them (EAN-13 for a valid 13-digit code, else Code 128) in whole dots, two
// or more a module, with its quiet zones. Throws BarcodeEncodeError when the barcode cannot be
// drawn, BarcodeFitError when it does not fit the label's width. Texts in Bengali, Devanagari or Arabic script print in
// their shipped faces (Arabic script in Nastaliq for `language` "ur"), and a name written right to left starts
// the row on the right.
MonoBitmap renderLabelBitmap(const QString &barcode, int heightMm, const QString &name,
                             const std::optional<QString> &priceText, const std::optional<QString> &shopName,
                             int widthMm, const QString &language = {});

} // namespace tillora
