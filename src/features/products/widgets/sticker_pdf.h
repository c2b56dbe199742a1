#pragma once

#include "core/printing/barcode_drawing.h"

#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

namespace tillora {

// What a 2 × 1 inch barcode sticker shows.
struct StickerContent {
    QString barcode;
    QString name;      // as stored; shown upper-cased and shortened
    QString priceText; // already formatted
    QString shopName;  // "" for no shop line
    // Families that draw what the shipped Latin face cannot (Bengali, Devanagari, Arabic).
    QStringList fallbackFamilies;
    // The interface language: Arabic script is drawn in Nastaliq for "ur".
    QString language;
};

// The sticker itself, in points.
inline constexpr QSizeF kStickerSize{144, 72};
inline constexpr qreal kStickerPadding = 5.669; // 2 mm
inline constexpr qreal kStickerBarcodeHeight = 36;
// Sticker printers print 8 dots a millimetre: the bars fall on whole dots of those, two or
// more a module, which other printers' finer dots draw as well.
inline constexpr BarcodeDots kStickerBarcodeDots{8 * 25.4 / 72, 2};

// The name line: upper-cased, and longer than 18 UTF-16 units cut to 15 + "...".
QString stickerNameLine(const QString &name);
// The shop line: trimmed and upper-cased.
QString stickerShopLine(const QString &shopName);
// EAN-13 for 12 digits or for 13 digits with their check digit; anything else Code 128.
BarcodeSymbology stickerSymbology(const QString &code);
// A sheet the sticker is centred on (with a border) instead of filling the page: a finite
// page at least 259.2 wide and 180 high.
bool isStickerCutSheet(const std::optional<QPageLayout> &format);

// The sticker face at (0, 0), 144 × 72 in the painter's units. Throws BarcodeEncodeError, and
// BarcodeFitError for a code too long for the sticker.
void paintStickerFace(QPainter &painter, const StickerContent &content);
// The PDF: the plain 144 × 72 page, or for a cut sheet that sheet with the bordered face
// centred in its printable area. Throws BarcodeEncodeError.
QByteArray buildStickerPdf(const StickerContent &content, const std::optional<QPageLayout> &format = std::nullopt);
// The plain sticker as a picture at the given resolution, for the preview.
QImage renderStickerImage(const StickerContent &content, int dotsPerInch);

// "barcode-" + the code + ".pdf", with what a file name cannot hold replaced by "_" (path
// separators, control characters, a leading "." and anything that is neither printable ASCII
// nor a letter).
QString stickerFileName(const QString &code);
// "barcode-" + the code without control characters.
QString stickerJobName(const QString &code);

} // namespace tillora
