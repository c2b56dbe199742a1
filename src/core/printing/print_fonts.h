#pragma once

#include <QFont>
#include <QImage>
#include <QString>

class QPaintDevice;

namespace tillora {

// The family receipts and labels are printed in (shipped under assets/fonts).
inline const QString kPrintFontFamily = QStringLiteral("DejaVu Sans Mono");

// The monospaced print font at a size in logical units of a print picture.
QFont printFont(qreal size, bool bold);

// Print pictures are laid out and drawn at 72 dpi, so a point of a font is one logical unit
// whatever the screen's resolution.
QPaintDevice *printMeasuringDevice();
QImage printCanvas(int width, int height, QImage::Format format);

} // namespace tillora
