#include "printable_receipt.h"

#include "barcode_drawing.h"
#include "one_image_pdf.h"
#include "print_fonts.h"
#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/rtl_language.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QPageSize>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace tillora {

namespace {

struct Style {
    QFont font;
    qreal size;
    bool struck = false;
};

struct Span {
    QString text;
    bool struck = false;
};

// The narrowest receipt paper a profile prints on (58 mm).
constexpr qreal kNarrowestReceiptDots = 384;

class Composer {
public:
    Composer(const QString &language, Qt::LayoutDirection direction)
        : m_language(language), m_body{printFont(12, false), 12}, m_heading{printFont(14, true), 14}
    {
        m_layout.direction = direction;
        m_translator.loadLanguage(language, Translations::kDefaultDirectory);
        const QFontMetricsF metrics(m_body.font, printMeasuringDevice());
        m_layout.width = kReceiptColumns * metrics.horizontalAdvance(QLatin1Char('0'));
    }

    QString tr(const char *key) const
    {
        const QString text = m_translator.text(QString::fromLatin1(key));
        return text.isEmpty() ? QString::fromLatin1(key) : text;
    }

    const Style &body() const { return m_body; }
    const Style &heading() const { return m_heading; }
    const QString &language() const { return m_language; }
    qreal width() const { return m_layout.width; }

    void centered(const QString &text, const Style &style) { paragraph(text, style, Qt::AlignHCenter); }
    void left(const QString &text, const Style &style) { paragraph(text, style, startAlignment()); }
    void gap(qreal units) { m_layout.height += units; }

    // A label on the start side and a value on the end side; the label ends in "…" when it
    // would run into the value.
    void row(const QList<Span> &label, const QString &value, const Style &style)
    {
        auto valueLayout = makeLayout(value, style, {});
        const qreal valueWidth = layOutOneLine(*valueLayout, -1, style);
        QString labelText;
        for (const Span &span : label)
            labelText += span.text;
        const qreal maxLabel = std::max<qreal>(0, m_layout.width - valueWidth - 4);
        const QFontMetricsF metrics(style.font, printMeasuringDevice());
        QString shown = labelText;
        if (metrics.horizontalAdvance(labelText) > maxLabel)
            shown = metrics.elidedText(labelText, Qt::ElideRight, maxLabel);
        QList<QTextLayout::FormatRange> formats;
        qsizetype at = 0;
        for (const Span &span : label) {
            const qsizetype end = std::min<qsizetype>(at + span.text.size(), shown.size());
            if (span.struck && end > at) {
                QTextCharFormat format;
                format.setFontStrikeOut(true);
                formats.append({int(at), int(end - at), format});
            }
            at += span.text.size();
        }
        auto labelLayout = makeLayout(shown, style, formats);
        const qreal labelWidth = layOutOneLine(*labelLayout, maxLabel, style);
        const qreal lineHeight = style.size * kReceiptLineHeight;
        const bool rtl = m_layout.direction == Qt::RightToLeft;
        // A Nastaliq label's strokes reach past its start; it moves in by as much, so the paper keeps them.
        qreal overhang = 0;
        if (drawnInNastaliq(shown)) {
            const QRectF ink = inkOf(*labelLayout);
            overhang = std::max<qreal>(0, ink.right() - (labelWidth - kInkMargin));
            m_layout.height += headroom(ink, style);
        }
        const QPointF labelAt(rtl ? m_layout.width - labelWidth - overhang : 0, m_layout.height);
        const QPointF valueAt(rtl ? 0 : m_layout.width - valueWidth, m_layout.height);
        m_layout.addStep([labelLayout, valueLayout, labelAt, valueAt](QPainter &painter) {
            painter.setPen(Qt::black);
            labelLayout->draw(&painter, labelAt);
            valueLayout->draw(&painter, valueAt);
        });
        m_layout.rows.push_back({shown + QStringLiteral(" | ") + value,
                                 QRectF(labelAt.x(), m_layout.height, labelWidth, lineHeight), 1, labelLayout,
                                 valueLayout});
        m_layout.height += lineHeight;
    }

    void barcode(const QString &raw)
    {
        const QString text = raw.trimmed();
        if (text.isEmpty())
            return;
        // Laid out again for each picture, at that picture's dots, so every module is whole
        // dots of it; here only whether it prints at all, checked at the narrowest paper.
        const QFont font = m_body.font;
        const qreal width = m_layout.width;
        try {
            layOutBarcode(BarcodeSymbology::code128, text, width, 46, font, 2,
                          {kNarrowestReceiptDots / width, 1});
        } catch (const BarcodeEncodeError &) {
            return; // a number the symbology cannot carry (or too long for the paper) prints without a barcode
        }
        const QPointF at(0, m_layout.height);
        m_layout.addStep([text, font, width, at](QPainter &painter) {
            const qreal perUnit = std::abs(painter.deviceTransform().m11());
            try {
                layOutBarcode(BarcodeSymbology::code128, text, width, 46, font, 2, {perUnit, 1}).paint(painter, at);
            } catch (const BarcodeEncodeError &) {
                // too narrow a picture: nothing a reader could read
            }
        });
        m_layout.hasBarcode = true;
        m_layout.height += 46;
    }

    ReceiptLayout take() { return std::move(m_layout); }

private:
    // Nastaliq draws strokes past a word's advance and above the line's usual height, where the edges of
    // the paper would cut them off.
    bool drawnInNastaliq(const QString &text) const
    {
        for (const QTextLayout::FormatRange &range : printScriptFormats(text, m_language))
            if (range.format.fontFamilies().toStringList().contains(kPrintUrduFamily))
                return true;
        return false;
    }

    // What such strokes keep clear of the paper's edges: about two printer dots.
    static constexpr qreal kInkMargin = 1;

    // Room above a row for the strokes that rise past its height (and past the face's own ascent), so they
    // neither leave the paper nor run into the row above; below the paper's top they may take the row
    // above's empty foot.
    qreal headroom(const QRectF &ink, const Style &style) const
    {
        const QFontMetricsF metrics(style.font, printMeasuringDevice());
        const qreal foot = (style.size * kReceiptLineHeight - metrics.ascent() - metrics.descent()) / 2;
        const qreal free = m_layout.height == 0 ? -kInkMargin : foot;
        return std::ceil(std::max<qreal>(0, -ink.top() - free));
    }

    // Where a laid-out text puts ink, in its own coordinates.
    static QRectF inkOf(const QTextLayout &layout)
    {
        // From the outlines: a run's own box is built from advances, not ink.
        QRectF ink;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
                ink = ink.united(font.pathForGlyph(glyphs.at(i)).boundingRect().translated(positions.at(i)));
        }
        return ink;
    }

    Qt::Alignment startAlignment() const
    {
        return (m_layout.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    }

    std::shared_ptr<QTextLayout> makeLayout(const QString &text, const Style &style,
                                            const QList<QTextLayout::FormatRange> &formats) const
    {
        // In a right-to-left receipt every left-to-right run keeps its own order.
        const bool rtl = m_layout.direction == Qt::RightToLeft;
        QList<qsizetype> positions;
        const QString shown = rtl ? isolateLeftToRightRuns(text, &positions) : text;
        auto layout = std::make_shared<QTextLayout>(shown, style.font, printMeasuringDevice());
        QTextOption option;
        option.setTextDirection(m_layout.direction);
        option.setUseDesignMetrics(true);
        layout->setTextOption(option);
        // Script fonts first, so a struck list price keeps its strike over them.
        QList<QTextLayout::FormatRange> all = printScriptFormats(shown, m_language);
        for (QTextLayout::FormatRange range : formats) {
            if (rtl && range.length > 0) {
                const qsizetype start = positions.value(range.start, shown.size());
                const qsizetype end = positions.value(range.start + range.length - 1, shown.size() - 1) + 1;
                range.start = int(start);
                range.length = int(end - start);
            }
            all.append(range);
        }
        layout->setFormats(all);
        return layout;
    }

    // Where a line goes so its baseline is the style font's own within the row: a run in a
    // script font with a taller ascent (a taka sign, Bengali) then sits on the same baseline as
    // the monospaced text beside it instead of being centred on its own height.
    static qreal baselineTop(const QTextLine &line, const Style &style, qreal rowTop)
    {
        const QFontMetricsF metrics(style.font, printMeasuringDevice());
        const qreal lineHeight = style.size * kReceiptLineHeight;
        const qreal baseline = rowTop + (lineHeight - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
        return baseline - line.ascent();
    }

    // One line, no wrapping; answers its natural width.
    qreal layOutOneLine(QTextLayout &layout, qreal maxWidth, const Style &style) const
    {
        QTextOption option = layout.textOption();
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        qreal width = 0;
        if (line.isValid()) {
            line.setLineWidth(maxWidth >= 0 ? maxWidth : 1e6);
            width = line.naturalTextWidth();
            line.setLineWidth(width);
            line.setPosition(QPointF(0, baselineTop(line, style, 0)));
        }
        layout.endLayout();
        return width;
    }

    void paragraph(const QString &text, const Style &style, Qt::Alignment alignment)
    {
        auto layout = makeLayout(text, style, {});
        QTextOption option = layout->textOption();
        option.setAlignment(alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        const qreal lineHeight = style.size * kReceiptLineHeight;
        // A hair of slack, so a full row of 32 columns is not wrapped by rounding.
        const qreal lineWidth = m_layout.width + 0.01;
        layout->beginLayout();
        qreal y = 0;
        int lines = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, baselineTop(line, style, y)));
            y += lineHeight;
            ++lines;
        }
        layout->endLayout();
        qreal shift = 0;
        if (drawnInNastaliq(text)) {
            const QRectF ink = inkOf(*layout);
            m_layout.height += headroom(ink, style);
            // In from whichever edge the strokes reach, as far as the other edge allows.
            if (ink.right() > m_layout.width - kInkMargin)
                shift = -std::min(ink.right() - (m_layout.width - kInkMargin), std::max<qreal>(0, ink.left()));
            else if (ink.left() < kInkMargin)
                shift = std::min(kInkMargin - ink.left(), std::max<qreal>(0, m_layout.width - ink.right()));
        }
        const QPointF at(shift, m_layout.height);
        m_layout.addStep([layout, at](QPainter &painter) {
            painter.setPen(Qt::black);
            layout->draw(&painter, at);
        });
        m_layout.rows.push_back({text, QRectF(0, m_layout.height, m_layout.width, y), lines, layout, nullptr});
        m_layout.height += y;
    }

    QString m_language;
    JsonTranslator m_translator;
    Style m_body;
    Style m_heading;
    ReceiptLayout m_layout;
};

QString taxRowLabel(const Composer &composer, const char *key, const ReceiptData &receipt, const TaxBreakdownRow &row)
{
    return fillTrParams(composer.tr(key), {{QStringLiteral("label"), receipt.taxLabel.value_or(QString())},
                                           {QStringLiteral("rate"), formatNumber(row.rate, composer.language())}});
}

bool present(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

void ReceiptLayout::draw(QPainter &painter, qreal scale) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(scale, scale);
    for (const auto &step : m_steps)
        step(painter);
    painter.restore();
}

ReceiptLayout composeReceipt(const ReceiptData &receipt, const QString &language)
{
    Composer c(language, isRtlLanguage(language) ? Qt::RightToLeft : Qt::LeftToRight);
    const QString equals(kReceiptColumns, QLatin1Char('='));
    const QString dashes(kReceiptColumns, QLatin1Char('-'));
    const auto &body = c.body();

    c.centered(receipt.shopName, c.heading());
    if (present(receipt.address))
        c.centered(*receipt.address, body);
    if (present(receipt.phone))
        c.centered(c.tr("common.tel") + QStringLiteral(": ") + *receipt.phone, body);
    if (receipt.taxMode != TaxMode::none && present(receipt.taxId))
        c.centered(receipt.taxIdLabel.value_or(QString()) + QStringLiteral(": ") + *receipt.taxId, body);
    c.centered(equals, body);
    c.gap(6);
    c.left(c.tr("sales.receipt") + QStringLiteral(": ") + receipt.receiptNumber, body);
    c.left(c.tr("sales.date") + QStringLiteral(": ") + receipt.dateText, body);
    c.left(dashes, body);
    c.gap(4);
    for (const ReceiptItem &item : receipt.items) {
        c.left(item.name, body);
        QList<Span> label{{QStringLiteral("  ") + formatNumber(item.quantity, language) + QStringLiteral(" x ")}};
        if (item.originalUnitPrice && *item.originalUnitPrice > item.unitPrice) {
            label.append({formatMoney(*item.originalUnitPrice, language), true});
            label.append({QStringLiteral(" ") + formatMoney(item.unitPrice, language)});
        } else {
            label.append({formatMoney(item.unitPrice, language)});
        }
        c.row(label, formatMoney(item.quantity * item.unitPrice, language), body);
    }
    c.gap(4);
    c.left(dashes, body);
    c.row({{c.tr("receipt.subtotal")}}, formatTotal(receipt.subtotal, language), body);
    if (receipt.discount > 0)
        c.row({{c.tr("receipt.discount")}}, QStringLiteral("-") + formatMoney(receipt.discount, language), body);
    if (receipt.taxMode == TaxMode::exclusive) {
        for (const auto &row : receipt.taxBreakdown)
            c.row({{taxRowLabel(c, "receipt.tax", receipt, row)}}, formatMoney(row.tax, language), body);
    }
    c.left(equals, body);
    c.row({{c.tr("receipt.total")}}, formatTotal(receipt.total, language), c.heading());
    c.left(equals, body);
    if (receipt.taxMode == TaxMode::inclusive) {
        for (const auto &row : receipt.taxBreakdown)
            c.row({{taxRowLabel(c, "receipt.taxIncluded", receipt, row)}}, formatMoney(row.tax, language), body);
    }
    c.gap(4);
    c.row({{c.tr("receipt.payment")}}, receipt.paymentMethod, body);
    if (receipt.cashReceived) {
        c.row({{c.tr("receipt.received")}}, formatMoney(*receipt.cashReceived, language), body);
        c.row({{c.tr("receipt.change")}}, formatMoney(receipt.change.value_or(0), language), body);
    }
    c.gap(10);
    c.centered(dashes, body);
    c.centered(c.tr("receipt.footer"), body);
    c.gap(8);
    c.barcode(receipt.receiptNumber);
    return c.take();
}

namespace {

QImage drawLayout(const ReceiptLayout &layout, int width, int height, qreal scale, QImage::Format format)
{
    QImage image = printCanvas(width, height, format);
    QPainter painter(&image);
    layout.draw(painter, scale);
    painter.end();
    return image;
}

} // namespace

ReceiptRaster renderReceiptRaster(const ReceiptData &receipt, const QString &language, int targetDots)
{
    const ReceiptLayout layout = composeReceipt(receipt, language);
    const qreal scale = targetDots / layout.width;
    const int height = int(std::ceil(layout.height * scale));
    ReceiptRaster raster;
    raster.width = targetDots;
    raster.height = height;
    // Drawn into the raster's own bytes: copying 4 MB out of a separate image cost as much as
    // a third of the painting (fresh pages for both).
    QImage image = printCanvasOver(raster.rgba, targetDots, height);
    QPainter painter(&image);
    layout.draw(painter, scale);
    painter.end();
    return raster;
}

QImage renderReceiptImage(const ReceiptData &receipt, const QString &language)
{
    const ReceiptLayout layout = composeReceipt(receipt, language);
    return drawLayout(layout, int(std::ceil(layout.width * 4)), int(std::ceil(layout.height * 4)), 4,
                      QImage::Format_RGB32);
}

ReceiptPdfLayout::ReceiptPdfLayout(QImage image) : m_image(std::move(image))
{
}

qreal ReceiptPdfLayout::imageWidth(qreal pageWidthPt)
{
    return std::max<qreal>(1, std::min(kImageWidthPt, pageWidthPt - 2 * kImagePadPt));
}

qreal ReceiptPdfLayout::rollHeight() const
{
    return rollHeight(kMaxContentPt);
}

qreal ReceiptPdfLayout::rollHeight(qreal pageWidthPt) const
{
    const qreal imageHeight = m_image.height() * imageWidth(pageWidthPt) / std::max(1, m_image.width());
    return kTopBandPt + kImagePadPt + imageHeight + kImagePadPt + kBottomBandPt;
}

QByteArray ReceiptPdfLayout::pdf(qreal pageWidthPt, std::optional<qreal> pageHeightPt) const
{
    const bool roll = !pageHeightPt || !std::isfinite(*pageHeightPt);
    const qreal contentWidth = roll ? pageWidthPt : std::min(pageWidthPt, kMaxContentPt);
    // The picture keeps 2 mm from the sides of a page narrower than the usual 2.4 in.
    const qreal pictureWidth = imageWidth(contentWidth);
    const qreal columnHeight = rollHeight(contentWidth);
    // A roll's page is the column itself, so its height is known before the page is made.
    const qreal pageHeight = roll ? columnHeight : *pageHeightPt;

    qreal scale = 1;
    if (!roll && columnHeight > pageHeight)
        scale = pageHeight / columnHeight; // shrink to fit, never enlarge
    const qreal left = (pageWidthPt - contentWidth * scale) / 2;
    const auto place = [&](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(left + x * scale, y * scale, w * scale, h * scale);
    };
    const QColor band(0xE5, 0xE7, 0xEB);
    const qreal imageHeight = m_image.height() * pictureWidth / std::max(1, m_image.width());
    const qreal imageTop = kTopBandPt + kImagePadPt;
    OneImagePdf document;
    document.pageWidth = pageWidthPt;
    document.pageHeight = pageHeight;
    document.fills = {{place(0, 0, contentWidth, kTopBandPt), band},
                      {place(0, imageTop + imageHeight + kImagePadPt, contentWidth, kBottomBandPt), band}};
    document.image = m_image;
    document.imageRect = place((contentWidth - pictureWidth) / 2, imageTop, pictureWidth, imageHeight);
    return document.write();
}

QByteArray ReceiptPdfLayout::pdfFor(const QPageLayout &format) const
{
    const QSizeF size = format.fullRect(QPageLayout::Point).size();
    return pdf(size.width(), size.height());
}

ReceiptPdfLayout buildReceiptPdfLayout(const ReceiptData &receipt, const QString &language)
{
    return ReceiptPdfLayout(renderReceiptImage(receipt, language));
}

QString receiptJobName(const ReceiptData &receipt)
{
    return receipt.receiptNumber.isEmpty() ? QStringLiteral("receipt") : receipt.receiptNumber;
}

} // namespace tillora
