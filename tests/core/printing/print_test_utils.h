/*
 * Decodes barcodes out of rendered pictures, so the printing tests can check what was drawn and
 * not just the code handed in, and saves pictures to disk on request.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>

// Must stay above the ZXing include: it makes text() return a UTF-8 std::string, which
// QString::fromStdString needs.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <vector>

// Reads the first barcode of a picture back, as a shop's scanner would.
inline QString readBarcode(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    // The view borrows the pixels of grey, so grey must outlive this call. Qt pads rows to 4
    // bytes, 50 pixels taking 52, hence the explicit row length.
    const ZXing::Result result =
        ZXing::ReadBarcode(ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                            int(grey.bytesPerLine())),
                           hints);
    if (!result.isValid())
        return {};
    return QString::fromStdString(result.text());
}

inline QString readBarcodeFormat(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    const ZXing::Result result =
        ZXing::ReadBarcode(ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                            int(grey.bytesPerLine())),
                           hints);
    return result.isValid() ? QString::fromLatin1(ZXing::ToString(result.format())) : QString();
}

// Pictures for a person to look at, when TILLORA_PRINT_PNG_DIR names a folder.
inline void keepPicture(const QImage &picture, const QString &name)
{
    const QString dir = qEnvironmentVariable("TILLORA_PRINT_PNG_DIR");
    if (!dir.isEmpty())
        picture.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
