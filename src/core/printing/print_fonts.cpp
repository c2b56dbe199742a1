/*
 * Chooses fonts and makes the canvases for print pictures. Text is set in the monospaced font, and
 * printScriptFormats walks it by code point, asks printScriptFamily about each one and joins
 * neighbours of the same family into format ranges. The measuring device and both canvases share
 * one resolution, so sizes measured on the one hold when drawn on the others.
 */
#include "print_fonts.h"

namespace tillora {

namespace {
// 72 dots per inch over 0.0254 m is 2834.6, rounded to the whole number QImage takes.
constexpr int kDotsPerMeterAt72Dpi = 2835;
} // namespace

QFont printFont(qreal size, bool bold)
{
    QFont font(kPrintFontFamily);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(size);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    // Hinting would fit glyphs to the pixel grid and kerning would shift pairs; both are off so
    // that columns keep their width at any scale.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

QString printScriptFamily(char32_t c, const QString &language)
{
    // Arabic, Arabic Supplement, Arabic Extended-A, and the two presentation-form blocks.
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
        (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
        return language.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).compare(
                   QLatin1String("ur"), Qt::CaseInsensitive) == 0
                   ? kPrintUrduFamily
                   : kPrintArabicFamily;
    if (c >= 0x0980 && c <= 0x09FF) // the taka sign is in this block
        return kPrintBengaliFamily;
    if ((c >= 0x0900 && c <= 0x097F) || (c >= 0xA8E0 && c <= 0xA8FF))
        return kPrintDevanagariFamily;
    if (c == 0x20C1)
        return kPrintRiyalFamily;
    return {};
}

QList<QTextLayout::FormatRange> printScriptFormats(const QString &text, const QString &language)
{
    QList<QTextLayout::FormatRange> ranges;
    const auto close = [&](qsizetype start, qsizetype end, const QString &family) {
        // Runs without a family need no range, as the layout's own font draws them; this also
        // drops the empty run at the start.
        if (family.isEmpty() || end <= start)
            return;
        QTextCharFormat format;
        format.setFontFamilies({family, kPrintFontFamily});
        ranges.append({int(start), int(end - start), format});
    };
    const auto codePointAt = [&text](qsizetype at, qsizetype *width) {
        *width = 1;
        // A surrogate pair is read as one character of width 2. A lone surrogate is passed on as
        // it is with width 1, so the walk still moves forward.
        if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
            *width = 2;
            return QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
        }
        return char32_t(text.at(at).unicode());
    };
    QString current;
    qsizetype runStart = 0;
    qsizetype i = 0;
    // A range is closed when the family changes. For "ab", two Bengali letters and " 5", the run
    // opens at 2 and closes at 4, giving one range with start 2 and length 2; the space stays out
    // because a digit follows it.
    while (i < text.size()) {
        qsizetype width = 1;
        const char32_t c = codePointAt(i, &width);
        QString family = printScriptFamily(c, language);
        // Marks and joiners inside a run stay with it, so a word is shaped in one font.
        const QChar::Category category = QChar::category(c);
        const bool neutral = c == 0x200C || c == 0x200D || category == QChar::Mark_NonSpacing ||
                             category == QChar::Mark_SpacingCombining;
        if (neutral && !current.isEmpty())
            family = current;
        // So do the spaces between two words of the run's script: the face's own space keeps the words at the
        // distance its readers expect, where the monospaced one leaves a gap.
        if (category == QChar::Separator_Space && !current.isEmpty()) {
            // Looks past the whole stretch of spaces without moving i. Spaces at the end of the
            // text, or before another script, fall back to the monospaced font.
            qsizetype next = i;
            qsizetype step = 1;
            while (next < text.size() && QChar::category(codePointAt(next, &step)) == QChar::Separator_Space)
                next += step;
            if (next < text.size() && printScriptFamily(codePointAt(next, &step), language) == current)
                family = current;
        }
        if (family != current) {
            close(runStart, i, current);
            current = family;
            runStart = i;
        }
        i += width;
    }
    // The loop closes a run only when the next one begins, so the last is closed here.
    close(runStart, text.size(), current);
    return ranges;
}

QPaintDevice *printMeasuringDevice()
{
    // Made once and shared by all callers, who must not delete it.
    static QImage device = printCanvas(1, 1, QImage::Format_RGBA8888);
    return &device;
}

QImage printCanvas(int width, int height, QImage::Format format)
{
    // QImage is null when a side is 0, and a painter cannot start on it, so each side is at least
    // 1.
    QImage image(std::max(width, 1), std::max(height, 1), format);
    image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
    image.fill(Qt::white);
    return image;
}

QImage printCanvasOver(QByteArray &pixels, int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Must come before data() is taken, since resizing may move the bytes. The image only borrows
    // them: pixels has to outlive it and keep its size meanwhile.
    pixels.resize(qsizetype(width) * height * 4);
    QImage image(reinterpret_cast<uchar *>(pixels.data()), width, height, width * 4, QImage::Format_RGBA8888);
    image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
    image.fill(Qt::white);
    return image;
}

} // namespace tillora
