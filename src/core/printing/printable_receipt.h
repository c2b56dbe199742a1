#pragma once

#include "receipt_data.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextLayout;

namespace tillora {

class JsonTranslator;

// The receipt is 32 columns of the body style's "0".
inline constexpr int kReceiptColumns = 32;
inline constexpr qreal kReceiptLineHeight = 1.45;

// A receipt laid out once: its width in logical units, its height, and the drawing steps.
class ReceiptLayout {
public:
    qreal width = 0;
    qreal height = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // Where each row of text starts, for checks of the layout (y, x, width, text, lines).
    struct Row {
        QString text;
        QRectF box;
        int lines = 1;
        // As laid out (a label-and-value row's label, then its value), for checks of the
        // order a line's characters stand in.
        std::shared_ptr<const QTextLayout> layout;
        std::shared_ptr<const QTextLayout> valueLayout;
    };
    std::vector<Row> rows;
    bool hasBarcode = false;

    // Draws, scaled, onto a canvas that is already white (printCanvas): filling it again here
    // cost a whole second pass over the raster.
    void draw(QPainter &painter, qreal scale) const;
    void addStep(std::function<void(QPainter &)> step) { m_steps.push_back(std::move(step)); }

private:
    std::vector<std::function<void(QPainter &)>> m_steps;
};

// Lays the receipt out in the receipt's language: its texts, number formats and direction.
ReceiptLayout composeReceipt(const ReceiptData &receipt, const QString &language);

// The receipt as RGBA pixels exactly targetDots wide, for a thermal printer.
struct ReceiptRaster {
    QByteArray rgba; // 4 bytes a pixel, rows top to bottom
    int width = 0;
    int height = 0;
};
ReceiptRaster renderReceiptRaster(const ReceiptData &receipt, const QString &language, int targetDots);

// The receipt drawn at four times its size (for the PDF page).
QImage renderReceiptImage(const ReceiptData &receipt, const QString &language);

// Builds the one-page PDF of a receipt for a page format; the receipt is drawn once, when the
// layout is made, and every format the print dialog asks for reuses that picture.
class ReceiptPdfLayout {
public:
    // Light grey bands above and below the receipt, as on the roll the shop hands out.
    static constexpr qreal kTopBandPt = 28.35;    // 10 mm
    static constexpr qreal kBottomBandPt = 42.52; // 15 mm
    static constexpr qreal kImageWidthPt = 172.8; // 2.4 in
    static constexpr qreal kImagePadPt = 5.67;    // 2 mm
    static constexpr qreal kMaxContentPt = 226.77; // 80 mm

    explicit ReceiptPdfLayout(QImage image);

    // The picture's width on a page (or roll) of the given width: 2.4 in, or the width less
    // 2 mm each side when that is narrower, so the picture never runs off a 58 mm page.
    static qreal imageWidth(qreal pageWidthPt);
    // The page's height for a roll of the given width (80 mm when not given): the whole column.
    qreal rollHeight() const;
    qreal rollHeight(qreal pageWidthPt) const;
    // A PDF with one page of the given size in points; a roll when height is nothing. Margins
    // are 0 whatever the format says.
    QByteArray pdf(qreal pageWidthPt, std::optional<qreal> pageHeightPt) const;
    // For a page format handed over by the print dialog (its own margins ignored).
    QByteArray pdfFor(const QPageLayout &format) const;

    const QImage &image() const { return m_image; }

private:
    QImage m_image;
};

ReceiptPdfLayout buildReceiptPdfLayout(const ReceiptData &receipt, const QString &language);

// The job name the print dialog shows: the receipt number, or "receipt".
QString receiptJobName(const ReceiptData &receipt);

} // namespace tillora
