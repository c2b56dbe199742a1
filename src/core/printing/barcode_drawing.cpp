#include "barcode_drawing.h"

#include "print_fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <vector>

namespace tillora {

namespace {

// The bar pattern, one entry per module (true = black), without quiet zones.
std::vector<bool> modulesOf(BarcodeSymbology symbology, const QString &text)
{
    const ZXing::BarcodeFormat format =
        symbology == BarcodeSymbology::ean13 ? ZXing::BarcodeFormat::EAN13 : ZXing::BarcodeFormat::Code128;
    ZXing::BitMatrix matrix;
    try {
        matrix = ZXing::MultiFormatWriter(format).setMargin(0).encode(text.toStdWString(), 0, 1);
    } catch (const std::exception &error) {
        throw BarcodeEncodeError(std::string("cannot encode barcode: ") + error.what());
    }
    std::vector<bool> modules(size_t(matrix.width()));
    for (int x = 0; x < matrix.width(); ++x)
        modules[size_t(x)] = matrix.get(x, 0);
    // Drop any quiet zone the writer added anyway.
    while (!modules.empty() && !modules.back())
        modules.pop_back();
    size_t first = 0;
    while (first < modules.size() && !modules[first])
        ++first;
    modules.erase(modules.begin(), modules.begin() + qsizetype(first));
    if (modules.empty())
        throw BarcodeEncodeError("cannot encode barcode: empty pattern");
    return modules;
}

} // namespace

BarcodeDrawing layOutBarcode(BarcodeSymbology symbology, const QString &text, qreal width, qreal height,
                             const QFont &font, qreal gap)
{
    if (symbology == BarcodeSymbology::code128) {
        for (QChar c : text) {
            // Code 128 covers ASCII only; the writer would otherwise pass some characters on.
            if (c.unicode() > 127)
                throw BarcodeEncodeError("cannot encode barcode: a character outside Code 128");
        }
    }
    const std::vector<bool> modules = modulesOf(symbology, text);
    const QFontMetricsF metrics(font, printMeasuringDevice());
    const qreal textHeight = metrics.height();
    const qreal barHeight = std::max<qreal>(1, height - gap - textHeight);

    BarcodeDrawing drawing;
    drawing.font = font;
    // EAN-13 keeps room on the left for its first digit, seven modules wide.
    const int lead = symbology == BarcodeSymbology::ean13 ? 7 : 0;
    const qreal module = width / qreal(modules.size() + size_t(lead));
    const qreal left = lead * module;
    for (size_t x = 0; x < modules.size();) {
        if (!modules[x]) {
            ++x;
            continue;
        }
        size_t end = x;
        while (end < modules.size() && modules[end])
            ++end;
        drawing.bars.append(QRectF(left + qreal(x) * module, 0, qreal(end - x) * module, barHeight));
        x = end;
    }
    const qreal textTop = barHeight + gap;
    if (symbology == BarcodeSymbology::ean13 && text.size() == 13) {
        // 1 digit before the start guard, 6 under the left half, 6 under the right half.
        drawing.texts.append({text.left(1), QRectF(0, textTop, left, textHeight)});
        drawing.texts.append({text.mid(1, 6), QRectF(left + 3 * module, textTop, 42 * module, textHeight)});
        drawing.texts.append({text.mid(7, 6), QRectF(left + 50 * module, textTop, 42 * module, textHeight)});
    } else {
        drawing.texts.append({text, QRectF(0, textTop, width, textHeight)});
    }
    return drawing;
}

void BarcodeDrawing::paint(QPainter &painter, QPointF offset) const
{
    for (const QRectF &bar : bars)
        painter.fillRect(bar.translated(offset), Qt::black);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setLayoutDirection(Qt::LeftToRight);
    for (const Text &text : texts) {
        painter.drawText(text.box.translated(offset), int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine),
                         text.text);
    }
}

} // namespace tillora
