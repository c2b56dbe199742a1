#include "sticker_pdf.h"

#include "core/printing/print_fonts.h"
#include "core/utils/barcode_rules.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace tillora {

namespace {

QFont textFont(qreal points, const QStringList &fallbacks)
{
    QFont font(QStringLiteral("Open Sans"));
    font.setFamilies(QStringList{QStringLiteral("Open Sans")} + fallbacks);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

bool allDigits(const QString &code)
{
    if (code.isEmpty())
        return false;
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QString stickerNameLine(const QString &name)
{
    const QString upper = name.toUpper();
    return upper.size() > 18 ? upper.left(15) + QStringLiteral("...") : upper;
}

QString stickerShopLine(const QString &shopName)
{
    return shopName.trimmed().toUpper();
}

BarcodeSymbology stickerSymbology(const QString &code)
{
    if (allDigits(code)) {
        if (code.size() == 12)
            return BarcodeSymbology::ean13;
        if (code.size() == 13 && gtinCheckDigit(code.left(12)) == code.at(12).digitValue())
            return BarcodeSymbology::ean13;
    }
    return BarcodeSymbology::code128;
}

bool isStickerCutSheet(const std::optional<QPageLayout> &format)
{
    if (!format)
        return false;
    const QSizeF size = format->fullRect(QPageLayout::Point).size();
    return std::isfinite(size.height()) && size.height() > 0 && size.width() >= 259.2 && size.height() >= 180;
}

void paintStickerFace(QPainter &painter, const StickerContent &content)
{
    const qreal inner = kStickerSize.width() - 2 * kStickerPadding;
    const QString shop = stickerShopLine(content.shopName);
    const QString name = stickerNameLine(content.name);
    const QFont shopFont = textFont(6.5, content.fallbackFamilies);
    const QFont nameFont = textFont(8, content.fallbackFamilies);
    const QFontMetricsF shopMetrics(shopFont, painter.device());
    const QFontMetricsF nameMetrics(nameFont, painter.device());

    // The human-readable code directly under the bars, in the monospaced face.
    QFont codeFont = printFont(8, false);
    codeFont.setPointSizeF(8);
    const BarcodeDrawing barcode = layOutBarcode(stickerSymbology(content.barcode), content.barcode, inner,
                                                 kStickerBarcodeHeight, codeFont, 0);

    const qreal shopHeight = shop.isEmpty() ? 0 : shopMetrics.height() + 1;
    const qreal rowHeight = nameMetrics.height();
    const qreal total = shopHeight + rowHeight + 3 + kStickerBarcodeHeight;
    qreal y = kStickerPadding + std::max<qreal>(0, (kStickerSize.height() - 2 * kStickerPadding - total) / 2);

    painter.save();
    if (!shop.isEmpty()) {
        painter.setFont(shopFont);
        painter.setPen(QColor(66, 66, 66));
        const QRectF box(kStickerPadding, y, inner, shopMetrics.height());
        painter.save();
        painter.setClipRect(box);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, shop);
        painter.restore();
        y += shopHeight;
    }
    // The name and the price side by side, 6 apart, centred; the name is clipped, never the price.
    painter.setFont(nameFont);
    painter.setPen(Qt::black);
    const qreal priceWidth = std::min(inner, nameMetrics.horizontalAdvance(content.priceText));
    const qreal nameRoom = std::max<qreal>(0, inner - priceWidth - 6);
    const qreal nameWidth = std::min(nameRoom, nameMetrics.horizontalAdvance(name));
    const qreal rowWidth = nameWidth + (name.isEmpty() ? 0 : 6) + priceWidth;
    qreal x = kStickerPadding + (inner - rowWidth) / 2;
    if (!name.isEmpty()) {
        const QRectF nameBox(x, y, nameWidth, rowHeight);
        painter.save();
        painter.setClipRect(nameBox);
        painter.drawText(QRectF(x, y, nameRoom, rowHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         name);
        painter.restore();
        x += nameWidth + 6;
    }
    painter.drawText(QRectF(x, y, priceWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     content.priceText);
    y += rowHeight + 3;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    barcode.paint(painter, QPointF(kStickerPadding, y));
    painter.restore();
}

QByteArray buildStickerPdf(const StickerContent &content, const std::optional<QPageLayout> &format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72); // one unit is one point
    writer.setCreator(QStringLiteral("Tillora"));
    const bool sheet = isStickerCutSheet(format);
    if (sheet) {
        writer.setPageLayout(*format);
    } else {
        writer.setPageLayout(QPageLayout(QPageSize(kStickerSize, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    }
    QPainter painter(&writer);
    if (sheet) {
        // The painter starts at the printable area's top left.
        const QSizeF area = format->paintRect(QPageLayout::Point).size();
        const QPointF origin((area.width() - kStickerSize.width()) / 2, (area.height() - kStickerSize.height()) / 2);
        painter.translate(origin);
        painter.setPen(QPen(QColor(158, 158, 158), 0.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(QPointF(0, 0), kStickerSize));
    }
    try {
        paintStickerFace(painter, content);
    } catch (...) {
        painter.end();
        throw;
    }
    painter.end();
    buffer.close();
    return bytes;
}

QImage renderStickerImage(const StickerContent &content, int dotsPerInch)
{
    const qreal scale = dotsPerInch / 72.0;
    QImage image(QSize(qRound(kStickerSize.width() * scale), qRound(kStickerSize.height() * scale)),
                 QImage::Format_RGB32);
    // Fonts are sized for 72 units per inch, as in the PDF; the painter scales the rest.
    image.setDotsPerMeterX(qRound(72 / 0.0254));
    image.setDotsPerMeterY(qRound(72 / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    try {
        paintStickerFace(painter, content);
    } catch (...) {
        painter.end();
        throw;
    }
    painter.end();
    return image;
}

QString stickerFileName(const QString &code)
{
    QString safe;
    safe.reserve(code.size());
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        const ushort u = c.unicode();
        const bool printableAscii = u >= 0x20 && u < 0x7F;
        bool bad = c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control ||
                   (!printableAscii && !c.isLetter());
        if (i == 0 && c == QLatin1Char('.'))
            bad = true;
        safe.append(bad ? QLatin1Char('_') : c);
    }
    return QStringLiteral("barcode-") + safe + QStringLiteral(".pdf");
}

QString stickerJobName(const QString &code)
{
    QString clean;
    for (const QChar c : code)
        if (c.category() != QChar::Other_Control)
            clean.append(c);
    return QStringLiteral("barcode-") + clean;
}

} // namespace tillora
