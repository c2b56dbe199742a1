#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextLayout>

class QPaintDevice;

namespace tillora {

// The family receipts and labels are printed in (shipped under assets/fonts).
inline const QString kPrintFontFamily = QStringLiteral("DejaVu Sans Mono");

// The monospaced print font at a size in logical units of a print picture.
QFont printFont(qreal size, bool bold);

// Families of the shipped fonts that draw the scripts the monospaced family lacks or draws poorly.
inline const QString kPrintArabicFamily = QStringLiteral("Noto Naskh Arabic");
// Urdu readers read their script in Nastaliq, as the screens show it; Arabic stays in Naskh.
inline const QString kPrintUrduFamily = QStringLiteral("Noto Nastaliq Urdu");
inline const QString kPrintBengaliFamily = QStringLiteral("Noto Sans Bengali");
inline const QString kPrintDevanagariFamily = QStringLiteral("Noto Sans Devanagari");
inline const QString kPrintRiyalFamily = QStringLiteral("saudi_riyal");

// The shipped family for a character of Arabic, Bengali or Devanagari script (and the riyal
// sign), or an empty text when the print font itself draws it. Arabic script on a document in
// `language` "ur" takes the Nastaliq face.
QString printScriptFamily(char32_t codePoint, const QString &language = {});

// Format ranges that give every run of such characters in text its shipped family, so receipts
// and labels are shaped with the same fonts on every machine rather than whatever fallback the
// system happens to have. Digits, Latin letters and rules keep the monospaced columns.
QList<QTextLayout::FormatRange> printScriptFormats(const QString &text, const QString &language = {});

// Print pictures are laid out and drawn at 72 dpi, so a point of a font is one logical unit
// whatever the screen's resolution.
QPaintDevice *printMeasuringDevice();
QImage printCanvas(int width, int height, QImage::Format format);
// The same canvas drawn straight into `pixels` (width × height × 4 bytes, RGBA), so a raster that
// leaves as bytes is not copied out of an image of its own.
QImage printCanvasOver(QByteArray &pixels, int width, int height);

} // namespace tillora
