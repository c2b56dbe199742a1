#include "sticker_pdf.h"

#include "core/printing/print_fonts.h"
#include "core/utils/barcode_rules.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QPdfWriter>
#include <QTextLayout>

#include <memory>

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

// One line of sticker text. Runs of Bengali, Devanagari and Arabic script are laid out in their own shipped face
// first: handed to the font's fallback instead, Urdu came out in a Naskh face and Arabic words took the Latin
// face's spaces.
struct TextLine {
    std::shared_ptr<QTextLayout> layout;
    qreal width = 0;
    qreal ascent = 0;
    bool rightToLeft = false;
};

TextLine textLine(const QString &text, const QFont &font, const StickerContent &content, QPaintDevice *device)
{
    TextLine result;
    result.rightToLeft = text.isRightToLeft();
    result.layout = std::make_shared<QTextLayout>(text, font, device);
    QTextOption option;
    option.setTextDirection(result.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    result.layout->setTextOption(option);
    QList<QTextLayout::FormatRange> formats = printScriptFormats(text, content.language);
    for (QTextLayout::FormatRange &range : formats) {
        const QStringList families = range.format.fontFamilies().toStringList();
        range.format.setFontFamilies(QStringList{families.value(0)} + font.families());
    }
    result.layout->setFormats(formats);
    result.layout->beginLayout();
    QTextLine line = result.layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(1e6);
        result.width = line.naturalTextWidth();
        result.ascent = line.ascent();
        line.setPosition(QPointF(0, 0));
    }
    result.layout->endLayout();
    return result;
}

// In a PDF the shaped glyphs make a poor text layer: a reader takes their order (a Bengali vowel
// sign drawn before its consonant comes out first) and finds no letters behind Nastaliq's
// joined forms (the Urdu name vanished). So the PDF gets the shapes as outlines, and under
// them, invisible, each character's own glyph in logical order where the character stands, for
// search and copy.
void drawForPdf(QPainter &painter, const TextLine &line, QPointF origin)
{
    const QTextLayout &layout = *line.layout;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QPainterPath outlines;
    outlines.setFillRule(Qt::WindingFill);
    for (const QGlyphRun &run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            outlines.addPath(font.pathForGlyph(glyphs.at(i)).translated(positions.at(i)));
    }
    painter.fillPath(outlines.translated(origin), painter.pen().color());

    const QTextLine textLine = layout.lineAt(0);
    if (!textLine.isValid())
        return;
    const QString text = layout.text();
    const qreal baseline = origin.y() + textLine.y() + textLine.ascent();
    // Each cluster's span is shared by its characters in reading order, and each invisible glyph is
    // squeezed or stretched to its share: a reader orders the characters by place and splits words
    // where glyphs overlap, and a character's own glyph (Nastaliq's isolated forms above all) is
    // often much wider than the joined form drawn.
    constexpr qreal kMinimumShare = 0.01;
    painter.save();
    painter.setPen(QColor(0, 0, 0, 0));
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start + 1;
        while (end < text.size() && !layout.isValidCursorPosition(int(end)))
            ++end;
        const qreal leading = textLine.cursorToX(int(start), QTextLine::Leading);
        const qreal trailing = textLine.cursorToX(int(start), QTextLine::Trailing);
        const qreal left = std::min(leading, trailing);
        const qreal right = std::max(leading, trailing);
        struct Character {
            QString text;
            char32_t code;
        };
        QList<Character> characters;
        for (qsizetype i = start; i < end;) {
            char32_t c = text.at(i).unicode();
            qsizetype units = 1;
            if (text.at(i).isHighSurrogate() && i + 1 < end && text.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                units = 2;
            }
            characters.append({text.mid(i, units), c});
            i += units;
        }
        start = end;
        const QChar::Direction direction = QChar::direction(characters.first().code);
        const bool rightToLeft =
            leading > trailing || (leading == trailing && (direction == QChar::DirR || direction == QChar::DirAL));
        const qreal share = std::max(kMinimumShare, (right - left) / qreal(characters.size()));
        for (qsizetype k = 0; k < characters.size(); ++k) {
            const char32_t c = characters.at(k).code;
            if (QChar::isSpace(c))
                continue;
            std::optional<QRawFont> font;
            for (const QGlyphRun &run : runs) {
                if (run.rawFont().supportsCharacter(c)) {
                    font = run.rawFont();
                    break;
                }
            }
            if (!font)
                continue;
            const QList<quint32> glyphs = font->glyphIndexesForString(characters.at(k).text);
            if (glyphs.isEmpty() || glyphs.first() == 0)
                continue;
            const qreal advance = font->advancesForGlyphIndexes({glyphs.first()}).value(0).x();
            const qreal x = rightToLeft ? right - (k + 1) * share : left + k * share;
            QGlyphRun glyph;
            glyph.setRawFont(*font);
            glyph.setGlyphIndexes({glyphs.first()});
            glyph.setPositions({QPointF(0, 0)});
            painter.save();
            painter.translate(origin.x() + x, baseline);
            if (advance > 0)
                painter.scale(share / advance, 1);
            painter.drawGlyphRun(QPointF(0, 0), glyph);
            painter.restore();
        }
    }
    painter.restore();
}

// Draws a line on the baseline of `box`'s own font (`ascent` below its top), so a taller face sits on the same
// line as the Latin text beside it; a line too wide keeps its start (the right end of right-to-left text) and
// is clipped at the other end. The clip is only across: Nastaliq strokes rise and fall past the row.
void drawLine(QPainter &painter, const TextLine &line, const QRectF &box, qreal ascent, Qt::Alignment horizontal)
{
    qreal x = box.left();
    if (horizontal & Qt::AlignHCenter)
        x = box.left() + (box.width() - line.width) / 2;
    else if (line.rightToLeft)
        x = box.right() - line.width;
    painter.save();
    painter.setClipRect(QRectF(box.left(), box.top() - kStickerSize.height(), box.width(), 3 * kStickerSize.height()));
    const QPointF origin(x, box.top() + ascent - line.ascent);
    if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf)
        drawForPdf(painter, line, origin);
    else
        line.layout->draw(&painter, origin);
    painter.restore();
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
                                                 kStickerBarcodeHeight, codeFont, 0, kStickerBarcodeDots);

    const qreal shopHeight = shop.isEmpty() ? 0 : shopMetrics.height() + 1;
    const qreal rowHeight = nameMetrics.height();
    const qreal total = shopHeight + rowHeight + 3 + kStickerBarcodeHeight;
    qreal y = kStickerPadding + std::max<qreal>(0, (kStickerSize.height() - 2 * kStickerPadding - total) / 2);

    painter.save();
    if (!shop.isEmpty()) {
        painter.setPen(QColor(66, 66, 66));
        const QRectF box(kStickerPadding, y, inner, shopMetrics.height());
        drawLine(painter, textLine(shop, shopFont, content, painter.device()), box, shopMetrics.ascent(),
                 Qt::AlignHCenter);
        y += shopHeight;
    }
    // The name and the price side by side, 6 apart, centred; the name is clipped, never the price. A name read
    // from the right starts the row there, with the price on its left.
    painter.setPen(Qt::black);
    const TextLine nameLine = textLine(name, nameFont, content, painter.device());
    const TextLine priceLine = textLine(content.priceText, nameFont, content, painter.device());
    const qreal priceWidth = std::min(inner, priceLine.width);
    const qreal nameRoom = std::max<qreal>(0, inner - priceWidth - 6);
    const qreal nameWidth = std::min(nameRoom, nameLine.width);
    const qreal rowWidth = nameWidth + (name.isEmpty() ? 0 : 6) + priceWidth;
    const qreal rowX = kStickerPadding + (inner - rowWidth) / 2;
    const bool mirrored = nameLine.rightToLeft;
    const qreal nameX = mirrored ? rowX + rowWidth - nameWidth : rowX;
    const qreal priceX = mirrored ? rowX : rowX + rowWidth - priceWidth;
    if (!name.isEmpty())
        drawLine(painter, nameLine, QRectF(nameX, y, nameWidth, rowHeight), nameMetrics.ascent(), Qt::AlignLeft);
    drawLine(painter, priceLine, QRectF(priceX, y, priceWidth, rowHeight), nameMetrics.ascent(), Qt::AlignLeft);
    y += rowHeight + 3;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    barcode.paint(painter, QPointF(kStickerPadding, y));
    painter.restore();
}

namespace {

// Paints the face; the painter is ended either way, also when painting threw.
void paintAndEnd(QPainter &painter, const StickerContent &content)
{
    try {
        paintStickerFace(painter, content);
    } catch (...) {
        painter.end();
        throw;
    }
    painter.end();
}

} // namespace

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
    paintAndEnd(painter, content);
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
    paintAndEnd(painter, content);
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
