#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tillora {

class ImagePicker;

// A photo ready to upload: bytes as picked, or re-encoded, with their type ("image/jpeg" or
// "image/webp").
struct PickedImage {
    QByteArray bytes;
    QString mimeType;
};

struct PickedImages {
    QList<PickedImage> images; // in the order picked
    int rejected = 0;          // files that were not usable pictures
};

struct ImageSize {
    int width = 0;
    int height = 0;
    bool operator==(const ImageSize &) const = default;
};

// Brings picked photos to the form the support desk accepts: JPEG or WebP, at most 2,000,000
// bytes, the longer side at most 1600 pixels. Photos that already fit go byte for byte (with
// all their metadata); every other one is decoded, turned upright, scaled with cubic
// interpolation and written as a baseline JPEG at quality 82 on a worker thread, one photo
// after another.
class SupportImagePicker {
public:
    static constexpr int kMaxSide = 1600;
    static constexpr qsizetype kMaxBytes = 2'000'000;
    static constexpr int kJpegQuality = 82;

    explicit SupportImagePicker(ImagePicker &picker);

    // At most `room` photos (the first ones chosen); a cancel gives nothing and 0 rejected. A
    // failing picker, an unreadable file or an encoder error fails the whole pick.
    QCoro::Task<PickedImages> pick(int room);
    // The bytes as they are, re-encoded, or nothing when no decoder reads them.
    QCoro::Task<std::optional<PickedImage>> prepare(QByteArray bytes);

private:
    ImagePicker &m_picker;
};

// "image/jpeg", "image/webp", "image/png" or nothing, from the first bytes alone.
std::optional<QString> sniffImageMime(const QByteArray &bytes);
// The size a JPEG or lossy WebP header states; nothing for other types or an unreadable header.
std::optional<ImageSize> readImageSize(const QByteArray &bytes, const QString &mimeType);

namespace support_image {
std::optional<ImageSize> jpegSize(const QByteArray &bytes);
std::optional<ImageSize> webpSize(const QByteArray &bytes);
// Four bytes from the offset as character codes; "" when fewer than offset + 4 bytes exist.
QString ascii(const QByteArray &bytes, int offset);
// The worker's step: decode by content, apply the orientation tag, bound the longer side,
// write a JPEG. Nothing when no decoder accepts the bytes; throws when the encoder fails.
std::optional<PickedImage> reencode(const QByteArray &bytes);
// Cubic (Keys, a = -0.5) resampling to exactly `size`, its kernel widened when shrinking so
// that every source pixel counts.
QImage resizeCubic(const QImage &image, QSize size);
// The size the longer side is bounded to (landscape and square by width, portrait by height).
QSize boundedSize(QSize size, int maxSide);
} // namespace support_image

} // namespace tillora
