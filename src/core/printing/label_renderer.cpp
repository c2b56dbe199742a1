#include "label_renderer.h"

#include "barcode_drawing.h"
#include "core/utils/barcode_rules.h"
#include "print_fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <memory>

namespace tillora {

LabelMetrics labelMetrics(int widthMm, int heightMm)
{
    LabelMetrics m;
    m.width = widthMm * 8;
    m.height = heightMm * 8;
    m.contentWidth = m.width - 32;
    m.largeSize = std::clamp(m.height / 8.0, 16.0, 40.0);
    m.smallSize = std::clamp(m.height / 11.0, 12.0, 28.0);
    m.barcodeTextSize = std::clamp(m.height / 9.0, 14.0, 32.0);
    return m;
}

QString labelNameText(const QString &name)
{
    const QString upper = name.toUpper();
    return upper.size() > 25 ? upper.left(22) + QStringLiteral("...") : upper;
}

namespace {

constexpr int kMargin = 16;
constexpr int kPriceGap = 12;
constexpr int kMinModuleDots = 2;

// One line, in the direction its own text starts in, ending in "…" when wider than maxWidth (none: no
// limit). Runs of Bengali, Devanagari and Arabic script are shaped in their shipped faces, as on receipts.
struct OneLine {
    std::shared_ptr<QTextLayout> layout;
    qreal width = 0;
    qreal height = 0;
    qreal ascent = 0;
    bool rightToLeft = false;
};

OneLine layOut(const QString &text, const QFont &font, const QString &language)
{
    OneLine result;
    result.rightToLeft = text.isRightToLeft();
    result.layout = std::make_shared<QTextLayout>(text, font, printMeasuringDevice());
    QTextOption option;
    option.setTextDirection(result.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    result.layout->setTextOption(option);
    result.layout->setFormats(printScriptFormats(text, language));
    result.layout->beginLayout();
    QTextLine line = result.layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(1e6);
        result.width = line.naturalTextWidth();
        result.height = line.height();
        result.ascent = line.ascent();
        line.setPosition(QPointF(0, 0));
    }
    result.layout->endLayout();
    return result;
}

OneLine oneLine(const QString &text, const QFont &font, std::optional<qreal> maxWidth, const QString &language)
{
    OneLine whole = layOut(text, font, language);
    if (!maxWidth || whole.width <= *maxWidth)
        return whole;
    // Cut at a character boundary a reader would see (never inside a conjunct or between a letter and its
    // marks), measured in the faces the line is drawn in: the monospaced face's widths say nothing of them.
    const QString ellipsis(QChar(0x2026));
    QList<qsizetype> cuts;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = graphemes.toNextBoundary(); at > 0 && at < text.size(); at = graphemes.toNextBoundary())
        cuts.append(at);
    qsizetype low = 0;
    qsizetype high = cuts.size() - 1;
    std::optional<OneLine> best;
    while (low <= high) {
        const qsizetype middle = (low + high) / 2;
        OneLine candidate = layOut(text.left(cuts.at(middle)).trimmed() + ellipsis, font, language);
        if (candidate.width <= *maxWidth) {
            best = std::move(candidate);
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return best ? *best : layOut(ellipsis, font, language);
}

bool isValidEan13(const QString &code)
{
    if (code.size() != 13)
        return false;
    for (QChar c : code) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return gtinCheckDigit(code.left(12)) == code.at(12).digitValue();
}

} // namespace

MonoBitmap renderLabelBitmap(const QString &barcode, int heightMm, const QString &name,
                             const std::optional<QString> &priceText, const std::optional<QString> &shopName,
                             int widthMm, const QString &language)
{
    const LabelMetrics m = labelMetrics(widthMm, heightMm);
    const qreal content = m.contentWidth;
    QImage image = printCanvas(m.width, m.height, QImage::Format_RGBA8888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::black);

    qreal shopBlock = 0;
    const QString shop = shopName ? shopName->trimmed().toUpper() : QString();
    if (!shop.isEmpty()) {
        const OneLine line = oneLine(shop, printFont(m.smallSize, true), content, language);
        line.layout->draw(&painter, QPointF((content - line.width) / 2 + kMargin, kMargin));
        shopBlock = line.height + 2;
    }

    const QFont large = printFont(m.largeSize, true);
    std::optional<OneLine> price;
    if (priceText)
        price = oneLine(*priceText, large, std::nullopt, language);
    const qreal nameLimit =
        price ? std::clamp(content - price->width - kPriceGap, 40.0, std::max(40.0, content)) : content;
    const OneLine nameLine = oneLine(labelNameText(name), large, nameLimit, language);
    const qreal rowWidth = nameLine.width + (price ? kPriceGap + price->width : 0);
    const qreal rowX = (content - rowWidth) / 2 + kMargin;
    const qreal rowY = shopBlock + kMargin;
    // The name and the price share one baseline, whatever the faces' heights; a name read from the right
    // starts the row there, with the price on its left.
    const qreal ascent = std::max(nameLine.ascent, price ? price->ascent : 0.0);
    const qreal priceX = nameLine.rightToLeft ? rowX : rowX + nameLine.width + kPriceGap;
    const qreal nameX = nameLine.rightToLeft && price ? rowX + price->width + kPriceGap : rowX;
    nameLine.layout->draw(&painter, QPointF(nameX, rowY + ascent - nameLine.ascent));
    if (price)
        price->layout->draw(&painter, QPointF(priceX, rowY + ascent - price->ascent));
    qreal rowHeight = ascent - nameLine.ascent + nameLine.height;
    if (price)
        rowHeight = std::max(rowHeight, ascent - price->ascent + price->height);

    const qreal barcodeTop = rowY + rowHeight + 4;
    const BarcodeSymbology symbology = isValidEan13(barcode) ? BarcodeSymbology::ean13 : BarcodeSymbology::code128;
    // One dot a module is lost to the print head's spread; the bars keep at least two.
    const BarcodeDrawing drawing = layOutBarcode(symbology, barcode, content, m.height - kMargin - barcodeTop,
                                                 printFont(m.barcodeTextSize, false), 2, {1, kMinModuleDots});
    drawing.paint(painter, QPointF(kMargin, barcodeTop));
    painter.end();

    const QByteArrayView rgba(reinterpret_cast<const char *>(image.constBits()), qsizetype(m.width) * m.height * 4);
    return MonoBitmap::fromRgba(rgba, m.width, m.height);
}

} // namespace tillora
