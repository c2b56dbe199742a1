#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>

namespace tillora {

// A one-page PDF holding filled rectangles and one picture, nothing else (no text, no fonts).
// Written by hand because the toolkit's PDF writer rounds page sizes to whole points, and a
// receipt roll is 226.77 points wide. Coordinates are in points from the page's top left.
struct OneImagePdf {
    struct Fill {
        QRectF rect;
        QColor color;
    };
    qreal pageWidth = 0;
    qreal pageHeight = 0;
    QList<Fill> fills; // drawn first, in order
    QImage image;      // stored as 8-bit grey, compressed
    QRectF imageRect;

    QByteArray write() const;
};

} // namespace tillora
