#include "print_fonts.h"

namespace tillora {

namespace {
constexpr int kDotsPerMeterAt72Dpi = 2835;
} // namespace

QFont printFont(qreal size, bool bold)
{
    QFont font(kPrintFontFamily);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(size);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

QPaintDevice *printMeasuringDevice()
{
    static QImage device = printCanvas(1, 1, QImage::Format_RGBA8888);
    return &device;
}

QImage printCanvas(int width, int height, QImage::Format format)
{
    QImage image(std::max(width, 1), std::max(height, 1), format);
    image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
    image.fill(Qt::white);
    return image;
}

} // namespace tillora
