#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include <stdexcept>

class QPainter;

namespace tillora {

// The text cannot be drawn in the chosen symbology (a character Code 128 lacks, a bad EAN-13).
class BarcodeEncodeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

enum class BarcodeSymbology { code128, ean13 };

// A barcode as shapes: black bars and the human-readable text under them, in a box whose top
// left is (0, 0). Printers get it as part of a picture, never as a printer barcode.
struct BarcodeDrawing {
    struct Text {
        QString text;
        QRectF box; // the text is centred in it, left to right
    };
    QList<QRectF> bars;
    QList<Text> texts;
    QFont font;

    // Bars and texts at an offset.
    void paint(QPainter &painter, QPointF offset) const;
};

// Lays a barcode out width wide and height high in total, the text in font under the bars
// with gap between them. EAN-13 text stands in groups of 1 + 6 + 6 digits, the first left of
// the bars. Throws BarcodeEncodeError.
BarcodeDrawing layOutBarcode(BarcodeSymbology symbology, const QString &text, qreal width, qreal height,
                             const QFont &font, qreal gap);

} // namespace tillora
