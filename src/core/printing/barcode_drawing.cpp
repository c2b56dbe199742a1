/*
 * Turns a barcode text into black rectangles and text boxes measured in layout units, and paints
 * them. layOutBarcode() checks the text, has ZXing encode it, picks a module size in whole printer
 * dots and places everything from that. The finished BarcodeDrawing holds all that paint() needs,
 * so it can be painted more than once and at different offsets.
 */
#include "barcode_drawing.h"

#include "print_fonts.h"
#include "core/utils/barcode_rules.h"

#include <QFontMetricsF>
#include <QPainter>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <cmath>
#include <string>
#include <vector>

namespace tillora {

namespace {

// The bar pattern, one entry per module (true = black), without quiet zones.
std::vector<bool> modulesOf(BarcodeSymbology symbology, const QString &text)
{
    // Throws BarcodeEncodeError for whatever the library refuses, so callers need not know ZXing's
    // exceptions.
    const ZXing::BarcodeFormat format =
        symbology == BarcodeSymbology::ean13 ? ZXing::BarcodeFormat::EAN13 : ZXing::BarcodeFormat::Code128;
    ZXing::BitMatrix matrix;
    try {
        // Width 0 asks for the smallest size, which is one pixel per module. One row is enough,
        // since all rows of a linear code are alike.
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
    // Both symbologies begin with a bar, so the first black module is the true start.
    // layOutBarcode() adds its own quiet zones and counts the EAN-13 text positions from here.
    size_t first = 0;
    while (first < modules.size() && !modules[first])
        ++first;
    modules.erase(modules.begin(), modules.begin() + qsizetype(first));
    if (modules.empty())
        throw BarcodeEncodeError("cannot encode barcode: empty pattern");
    return modules;
}

} // namespace

int quietZoneModules(BarcodeSymbology symbology, bool left)
{
    if (symbology == BarcodeSymbology::ean13)
        return left ? 11 : 7;
    return 10;
}

BarcodeDrawing layOutBarcode(BarcodeSymbology symbology, const QString &text, qreal width, qreal height,
                             const QFont &font, qreal gap, BarcodeDots dots)
{
    QString readable = text;
    if (symbology == BarcodeSymbology::code128) {
        for (QChar c : text) {
            // Code 128 covers ASCII only; the writer would otherwise pass some characters on.
            if (c.unicode() > 127)
                throw BarcodeEncodeError("cannot encode barcode: a character outside Code 128");
        }
    } else {
        if (text.size() != 12 && text.size() != 13)
            throw BarcodeEncodeError("cannot encode barcode: EAN-13 takes 12 or 13 digits");
        // The first 12 digits decide the check digit: 123456789012 gives 8, so the code becomes
        // 1234567890128, and a 13-digit text ending in anything else is refused.
        const int check = gtinCheckDigit(text.left(12));
        if (check < 0 || (text.size() == 13 && text.at(12).digitValue() != check))
            throw BarcodeEncodeError("cannot encode barcode: not an EAN-13");
        if (text.size() == 12)
            readable += QChar(u'0' + check);
    }
    const std::vector<bool> modules = modulesOf(symbology, readable);
    const QFontMetricsF metrics(font, printMeasuringDevice());
    const qreal textHeight = metrics.height();
    // The bars get the height that gap and text leave over, but at least 1 unit.
    const qreal barHeight = std::max<qreal>(1, height - gap - textHeight);

    const int quietLeft = quietZoneModules(symbology, true);
    const int quietRight = quietZoneModules(symbology, false);
    // For EAN-13 this is 11 + 95 + 7 = 113 modules.
    const int total = quietLeft + int(modules.size()) + quietRight;
    const qreal perUnit = dots.perUnit > 0 ? dots.perUnit : 1;
    // The small addition keeps a dot that rounding would lose: 0.29 units at 100 dots each come
    // out just under 29.
    const int widthDots = int(std::floor(width * perUnit + 1e-6));
    // Whole division, so a module is never a fraction of a dot: 384 dots over 113 modules give 3
    // dots each, 339 in all.
    const int moduleDots = widthDots / total;
    // The lower limit of 1 also catches a module size of 0, whatever minPerModule says.
    if (moduleDots < std::max(1, dots.minPerModule)) {
        throw BarcodeFitError("cannot fit barcode: " + std::to_string(total) + " modules in " +
                              std::to_string(widthDots) + " dots");
    }
    const qreal module = moduleDots / perUnit;
    // Halved in whole dots before converting, so that the bars start on a dot: 384 - 339 leaves
    // 45, and the left margin is 22.
    const qreal symbolLeft = ((widthDots - total * moduleDots) / 2) / perUnit;

    BarcodeDrawing drawing;
    drawing.font = font;
    drawing.module = module;
    drawing.humanReadable = readable;
    drawing.symbolBox = QRectF(symbolLeft, 0, total * module, height);
    const qreal left = symbolLeft + quietLeft * module;
    for (size_t x = 0; x < modules.size();) {
        if (!modules[x]) {
            ++x;
            continue;
        }
        // Neighbouring black modules become one rectangle, which leaves no seam between them when
        // painted.
        size_t end = x;
        while (end < modules.size() && modules[end])
            ++end;
        drawing.bars.append(QRectF(left + qreal(x) * module, 0, qreal(end - x) * module, barHeight));
        x = end;
    }
    const qreal textTop = barHeight + gap;
    if (symbology == BarcodeSymbology::ean13) {
        // 1 digit in the left quiet zone, 6 under the left half, 6 under the right half.
        drawing.texts.append({readable.left(1), QRectF(symbolLeft, textTop, (quietLeft - 1) * module, textHeight)});
        // Counted in modules from the first bar: 3 for the guard, 42 for six digits of 7, 5 for
        // the middle guard; so the right half starts at 50.
        drawing.texts.append({readable.mid(1, 6), QRectF(left + 3 * module, textTop, 42 * module, textHeight)});
        drawing.texts.append({readable.mid(7, 6), QRectF(left + 50 * module, textTop, 42 * module, textHeight)});
    } else {
        // Centred in the full width, not just under the symbol, so a long text has more room.
        drawing.texts.append({readable, QRectF(0, textTop, width, textHeight)});
    }
    return drawing;
}

void BarcodeDrawing::paint(QPainter &painter, QPointF offset) const
{
    for (const QRectF &bar : bars)
        painter.fillRect(bar.translated(offset), Qt::black);
    // Font, pen and direction stay set on the painter afterwards; a caller that needs the old ones
    // has to save them.
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setLayoutDirection(Qt::LeftToRight);
    for (const Text &text : texts) {
        painter.drawText(text.box.translated(offset), int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine),
                         text.text);
    }
}

} // namespace tillora
