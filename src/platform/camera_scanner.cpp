#include "camera_scanner.h"

#include "platform/qt_camera_scanner.h"

#include <ZXing/ReadBarcode.h>

#include <optional>

namespace tillora {

namespace {

CameraScanner::Factory &factorySlot()
{
    static CameraScanner::Factory factory;
    return factory;
}

ScannedBarcodeFormat formatOf(ZXing::BarcodeFormat format)
{
    switch (format) {
    case ZXing::BarcodeFormat::EAN13: return ScannedBarcodeFormat::Ean13;
    case ZXing::BarcodeFormat::EAN8: return ScannedBarcodeFormat::Ean8;
    case ZXing::BarcodeFormat::UPCA: return ScannedBarcodeFormat::UpcA;
    case ZXing::BarcodeFormat::UPCE: return ScannedBarcodeFormat::UpcE;
    case ZXing::BarcodeFormat::Code128: return ScannedBarcodeFormat::Code128;
    case ZXing::BarcodeFormat::Code39: return ScannedBarcodeFormat::Code39;
    case ZXing::BarcodeFormat::Code93: return ScannedBarcodeFormat::Code93;
    case ZXing::BarcodeFormat::QRCode: return ScannedBarcodeFormat::QrCode;
    case ZXing::BarcodeFormat::DataMatrix: return ScannedBarcodeFormat::DataMatrix;
    default: return ScannedBarcodeFormat::Other;
    }
}

// How the reader takes the image's pixels as they are, when it can.
std::optional<ZXing::ImageFormat> readableLayout(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        return ZXing::ImageFormat::Lum;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        // 0xAARRGGBB in native byte order.
        return Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ZXing::ImageFormat::BGRX : ZXing::ImageFormat::XRGB;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return ZXing::ImageFormat::RGBX; // bytes R, G, B, A in any byte order
    case QImage::Format_RGB888:
        return ZXing::ImageFormat::RGB;
    case QImage::Format_BGR888:
        return ZXing::ImageFormat::BGR;
    default:
        return std::nullopt;
    }
}

} // namespace

void CameraScanner::setFactory(Factory factory)
{
    factorySlot() = std::move(factory);
}

std::unique_ptr<CameraScanner> CameraScanner::create()
{
    if (const Factory &factory = factorySlot())
        return factory();
    return std::make_unique<QtCameraScanner>();
}

QList<ScannedBarcode> decodeBarcodes(const QImage &image)
{
    QList<ScannedBarcode> found;
    if (image.isNull())
        return found;
    // The frame is read in the layout it arrives in: a camera frame is 32-bit, which the reader
    // takes as it is (a conversion to grey first cost more than the decode itself). Only an
    // unusual layout is converted, to the 32-bit one.
    const QImage frame = readableLayout(image) ? image : image.convertToFormat(QImage::Format_RGB32);
    const ZXing::ImageView view(frame.constBits(), frame.width(), frame.height(), *readableLayout(frame),
                                int(frame.bytesPerLine()));
    // Only what a screen may take is looked for: the retail codes and the stock-label codes.
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::UPCA |
                     ZXing::BarcodeFormat::UPCE | ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::Code39 |
                     ZXing::BarcodeFormat::Code93);
    // One symbol a frame: asking this ZXing for several trips an assertion inside it when one
    // linear code is read on several scan lines.
    hints.setMaxNumberOfSymbols(1);
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        found.append({formatOf(result.format()), QString::fromStdWString(result.text())});
    }
    return found;
}

} // namespace tillora
