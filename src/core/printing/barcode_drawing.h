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

// The code with its quiet zones is wider than the room for it at the smallest module the
// printer reads back: a label too narrow for the code.
class BarcodeFitError : public BarcodeEncodeError {
public:
    using BarcodeEncodeError::BarcodeEncodeError;
};

enum class BarcodeSymbology { code128, ean13 };

// The blank modules a reader needs beside the bars: EAN-13 11 on the left, 7 on the right;
// Code 128 10 on each side.
int quietZoneModules(BarcodeSymbology symbology, bool left);

// How the bars meet the printer's dots: the dots in one layout unit, and the fewest dots a
// module may take. Every module is a whole number of dots, so no bar comes out a dot wider
// than its neighbour; the box's left edge is taken to fall on a dot.
struct BarcodeDots {
    qreal perUnit = 1;
    int minPerModule = 1;
};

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
    // The symbol with its quiet zones, within the box; bars and texts stay inside it.
    QRectF symbolBox;
    qreal module = 0;
    // The digits or characters printed under the bars (a 12-digit code gets its check digit).
    QString humanReadable;

    // Bars and texts at an offset.
    void paint(QPainter &painter, QPointF offset) const;
};

// Lays a barcode out in a box width wide and height high, the text in font under the bars
// with gap between them: the widest whole-dot module at which the bars and their quiet zones
// fit the width, centred. EAN-13 (of 12 digits, or 13 with their check digit) prints its 13
// digits in groups of 1 + 6 + 6, the first in the left quiet zone. Throws BarcodeEncodeError,
// and BarcodeFitError when not even dots.minPerModule fits.
BarcodeDrawing layOutBarcode(BarcodeSymbology symbology, const QString &text, qreal width, qreal height,
                             const QFont &font, qreal gap, BarcodeDots dots);

} // namespace tillora
