/*
 * Decides for each picked photo whether its bytes can be uploaded untouched or must be made into a
 * new JPEG. The decision reads only header bytes: the type is sniffed, then the size is parsed
 * from the JPEG or WebP header, and a size that cannot be read leads to re-encoding, so the
 * parsers may give up early. Re-encoding runs on a worker thread: decode, possibly at a reduced
 * size, bound the longer side, resample with a cubic filter and write. A photo that cannot be
 * decoded is counted as rejected, while a file or encoder error ends the whole pick.
 */
#include "support_image_picker.h"

#include "core/utils/support_attachments.h"
#include "platform/image_picker.h"
#include "platform/worker_thread.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

namespace {

// QByteArray holds char, which may be signed: without the cast 0xFF could read as -1, and the
// comparisons and shifts built on this would fail.
int byteAt(const QByteArray &bytes, qsizetype offset)
{
    return static_cast<unsigned char>(bytes.at(offset));
}

int bigEndian16(const QByteArray &bytes, qsizetype offset)
{
    return (byteAt(bytes, offset) << 8) | byteAt(bytes, offset + 1);
}

int littleEndian16(const QByteArray &bytes, qsizetype offset)
{
    return byteAt(bytes, offset) | (byteAt(bytes, offset + 1) << 8);
}

bool startsWith(const QByteArray &bytes, std::initializer_list<int> prefix)
{
    if (bytes.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (const int expected : prefix) {
        if (byteAt(bytes, i++) != expected)
            return false;
    }
    return true;
}

// Keys' cubic convolution kernel with a = -0.5 (Catmull-Rom).
double cubic(double x)
{
    constexpr double a = -0.5;
    // The kernel is 1 at 0, 0 at 1 and from 2 on, and negative between 1 and 2. Halfway between
    // two pixels the four weights are -0.0625, 0.5625, 0.5625 and -0.0625, which add up to 1.
    x = std::abs(x);
    if (x < 1)
        return ((a + 2) * x - (a + 3)) * x * x + 1;
    if (x < 2)
        return (((x - 5) * x + 8) * x - 4) * a;
    return 0;
}

// The weights belong to the source pixels first, first + 1 and so on, without gaps.
struct Taps {
    int first = 0;
    std::vector<double> weights;
};

// For each output position, the source pixels it draws on and their normalised weights.
std::vector<Taps> tapsFor(int from, int to)
{
    const double scale = double(from) / to;
    // Shrinking stretches the kernel by the scale, while enlarging keeps its natural reach of 2
    // pixels to each side. From 2000 to 1600 the scale is 1.25 and the reach 2.5; output pixel 0
    // has its centre at 0.625 and takes source pixels 0 to 4, cut off at the left edge.
    const double widen = std::max(scale, 1.0);
    const double support = 2.0 * widen;
    std::vector<Taps> out(to);
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) * scale;
        const int first = std::max(0, int(std::floor(centre - support)));
        const int last = std::min(from - 1, int(std::ceil(centre + support)));
        Taps &taps = out[i];
        taps.first = first;
        double sum = 0;
        for (int j = first; j <= last; ++j) {
            const double w = cubic((j + 0.5 - centre) / widen);
            taps.weights.push_back(w);
            sum += w;
        }
        // Weights cut off at the picture's edge leave a sum other than 1, which would darken or
        // brighten the border; the division corrects that.
        if (sum != 0) {
            for (double &w : taps.weights)
                w /= sum;
        }
    }
    return out;
}

// The kernel's negative weights can push a value below 0 or above 255 beside a hard edge. qRgb
// keeps only the low 8 bits, so an unclamped 260 would come out as 4.
int clampChannel(double value)
{
    return std::clamp(int(std::lround(value)), 0, 255);
}

} // namespace

std::optional<QString> sniffImageMime(const QByteArray &bytes)
{
    if (startsWith(bytes, {0xFF, 0xD8, 0xFF}))
        return QStringLiteral("image/jpeg");
    // WebP is a RIFF container: bytes 4 to 7 hold a length and are not compared.
    if (bytes.size() >= 12 && support_image::ascii(bytes, 0) == QLatin1String("RIFF")
        && support_image::ascii(bytes, 8) == QLatin1String("WEBP"))
        return QStringLiteral("image/webp");
    if (bytes.size() >= 8 && startsWith(bytes, {0x89, 0x50, 0x4E, 0x47}))
        return QStringLiteral("image/png");
    return std::nullopt;
}

std::optional<ImageSize> readImageSize(const QByteArray &bytes, const QString &mimeType)
{
    if (mimeType == QLatin1String("image/jpeg"))
        return support_image::jpegSize(bytes);
    if (mimeType == QLatin1String("image/webp"))
        return support_image::webpSize(bytes);
    return std::nullopt;
}

namespace support_image {

QString ascii(const QByteArray &bytes, int offset)
{
    if (offset < 0 || bytes.size() < qsizetype(offset) + 4)
        return QString();
    QString text;
    for (int i = 0; i < 4; ++i)
        text.append(QChar(byteAt(bytes, offset + i)));
    return text;
}

std::optional<ImageSize> jpegSize(const QByteArray &bytes)
{
    // Every read below lies at most 8 bytes past the offset, inside the buffer by the loop's
    // bound.
    const qsizetype length = bytes.size();
    qsizetype offset = 2;
    while (offset + 9 < length) {
        if (byteAt(bytes, offset) != 0xFF) {
            ++offset;
            continue;
        }
        const int marker = byteAt(bytes, offset + 1);
        // These markers are frame headers, except C4, C8 and CC, which lie in the same range but
        // state no size. Two length bytes and one precision byte follow the marker, then height
        // before width, hence offsets 5 and 7.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return ImageSize{bigEndian16(bytes, offset + 7), bigEndian16(bytes, offset + 5)};
        if (marker == 0xDA)
            return std::nullopt;
        const int segment = bigEndian16(bytes, offset + 2);
        if (segment < 2)
            return std::nullopt;
        // The stated length counts its own two bytes but not the two marker bytes: a segment of 16
        // moves the offset by 18.
        offset += segment + 2;
    }
    return std::nullopt;
}

std::optional<ImageSize> webpSize(const QByteArray &bytes)
{
    // "VP8 " with the blank is the lossy form; other WebP chunks give nothing here, so such files
    // are re-encoded.
    if (bytes.size() < 30 || ascii(bytes, 12) != QLatin1String("VP8 "))
        return std::nullopt;
    if (byteAt(bytes, 23) != 0x9D || byteAt(bytes, 24) != 0x01 || byteAt(bytes, 25) != 0x2A)
        return std::nullopt;
    // The lower 14 bits are the size, the upper two a scaling hint. Bytes 0x40 0x06 give 0x0640,
    // which is 1600.
    return ImageSize{littleEndian16(bytes, 26) & 0x3FFF, littleEndian16(bytes, 28) & 0x3FFF};
}

// Never enlarges: a size within the bound, or an empty one, comes back as it is. With a bound of
// 1600, 4000 x 3000 becomes 1600 x 1200, and 10000 x 2 becomes 1600 x 1, where rounding alone
// would give a height of 0.
QSize boundedSize(QSize size, int maxSide)
{
    const int w = size.width();
    const int h = size.height();
    if (std::max(w, h) <= maxSide || w <= 0 || h <= 0)
        return size;
    if (w >= h)
        return QSize(maxSide, std::max(1, int(std::lround(double(h) * maxSide / w))));
    return QSize(std::max(1, int(std::lround(double(w) * maxSide / h))), maxSide);
}

QImage resizeCubic(const QImage &image, QSize size)
{
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    const int sw = source.width();
    const int sh = source.height();
    const int dw = size.width();
    const int dh = size.height();
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return QImage();
    // Two passes cost the sum of both tap counts per pixel instead of their product. The buffer
    // between them holds floats, so values outside 0 to 255 survive the first pass and are rounded
    // and clamped once, at the end.
    const std::vector<Taps> across = tapsFor(sw, dw);
    const std::vector<Taps> down = tapsFor(sh, dh);

    // Rows first, into a buffer of three channels per pixel, then columns.
    std::vector<float> rows(size_t(sh) * dw * 3);
    for (int y = 0; y < sh; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        float *out = &rows[size_t(y) * dw * 3];
        for (int x = 0; x < dw; ++x) {
            const Taps &taps = across[x];
            double r = 0, g = 0, b = 0;
            for (size_t k = 0; k < taps.weights.size(); ++k) {
                const QRgb pixel = line[taps.first + int(k)];
                const double w = taps.weights[k];
                r += w * qRed(pixel);
                g += w * qGreen(pixel);
                b += w * qBlue(pixel);
            }
            out[x * 3] = float(r);
            out[x * 3 + 1] = float(g);
            out[x * 3 + 2] = float(b);
        }
    }
    QImage result(dw, dh, QImage::Format_RGB32);
    for (int y = 0; y < dh; ++y) {
        const Taps &taps = down[y];
        QRgb *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < dw; ++x) {
            double r = 0, g = 0, b = 0;
            for (size_t k = 0; k < taps.weights.size(); ++k) {
                const float *in = &rows[(size_t(taps.first) + k) * dw * 3 + size_t(x) * 3];
                const double w = taps.weights[k];
                r += w * in[0];
                g += w * in[1];
                b += w * in[2];
            }
            line[x] = qRgb(clampChannel(r), clampChannel(g), clampChannel(b));
        }
    }
    return result;
}

std::optional<PickedImage> reencode(const QByteArray &bytes)
{
    QBuffer input;
    input.setData(bytes);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true); // upright by the orientation tag, applied after any scaling
    // Read from the header before any decoding and before the orientation is applied; a quarter
    // turn swaps the sides but leaves the longer one the same.
    const QSize stored = reader.size();
    if (reader.format() == "jpeg" && stored.isValid()) {
        // A large JPEG is decoded at 1/2, 1/4 or 1/8 by the decoder itself (the strongest that
        // keeps the long side at 1600 or more), so a 48 MP photo never needs a full buffer;
        // the exact size of the reduction leaves the step to 1600 to the cubic resampler.
        const int longSide = std::max(stored.width(), stored.height());
        for (const int factor : {8, 4, 2}) {
            // For 8000 x 6000, 1/8 gives 1000 and is too small, 1/4 gives 2000 and is taken; the
            // 2000 x 1500 picture is then resampled to 1600 x 1200. Adding factor - 1 rounds up.
            if ((longSide + factor - 1) / factor >= SupportImagePicker::kMaxSide) {
                reader.setScaledSize(QSize((stored.width() + factor - 1) / factor,
                                           (stored.height() + factor - 1) / factor));
                break;
            }
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    const QSize target = boundedSize(image.size(), SupportImagePicker::kMaxSide);
    if (target != image.size())
        image = resizeCubic(image, target);
    else
        image = image.convertToFormat(QImage::Format_RGB32);

    QBuffer output;
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, "jpeg");
    writer.setQuality(SupportImagePicker::kJpegQuality);
    writer.setProgressiveScanWrite(false); // baseline
    if (!writer.write(image))
        throw std::runtime_error("the photo could not be written as JPEG: " + writer.errorString().toStdString());
    return PickedImage{output.data(), QStringLiteral("image/jpeg")};
}

} // namespace support_image

SupportImagePicker::SupportImagePicker(ImagePicker &picker) : m_picker(picker) {}

QCoro::Task<PickedImages> SupportImagePicker::pick(int room)
{
    QCoro::Task<std::optional<QList<QUrl>>> asking = m_picker.pickImages(room, kMaxSide, kMaxSide);
    const std::optional<QList<QUrl>> files = co_await std::move(asking);
    PickedImages picked;
    if (!files)
        co_return picked;
    // The picker was told the limit, but its list is cut to it again here; a negative room counts
    // as 0.
    const qsizetype taken = std::min<qsizetype>(std::max(room, 0), files->size());
    for (qsizetype i = 0; i < taken; ++i) {
        const QUrl &url = files->at(i);
        // A URL that is no local file goes to QFile as its whole text, the form in which Qt opens
        // Android content URIs.
        QFile file(url.isLocalFile() ? url.toLocalFile() : url.toString());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("a picked photo could not be read: " + file.errorString().toStdString());
        QByteArray bytes = file.readAll();
        file.close();
        QCoro::Task<std::optional<PickedImage>> preparing = prepare(std::move(bytes));
        std::optional<PickedImage> image = co_await std::move(preparing);
        if (image)
            picked.images.append(std::move(*image));
        else
            ++picked.rejected;
    }
    co_return picked;
}

QCoro::Task<std::optional<PickedImage>> SupportImagePicker::prepare(QByteArray bytes)
{
    const std::optional<QString> type = sniffImageMime(bytes);
    // Without a known size no photo passes unchanged, however small: a PNG or an unrecognised type
    // goes to the decoder, which judges the content itself. Both limits are inclusive, so a JPEG
    // of 1600 x 1200 with exactly 2,000,000 bytes can still go as it is.
    const std::optional<ImageSize> size = type ? readImageSize(bytes, *type) : std::nullopt;
    if (type && isSupportImageMime(*type) && bytes.size() <= kMaxBytes && size
        && std::max(size->width, size->height) <= kMaxSide)
        co_return PickedImage{bytes, *type};
    // The worker holds its own copy of the bytes (shared data, safe across threads).
    std::function<std::optional<PickedImage>()> work = [bytes] { return support_image::reencode(bytes); };
    QCoro::Task<std::optional<PickedImage>> encoding = onWorkerThread<std::optional<PickedImage>>(std::move(work));
    std::optional<PickedImage> image = co_await std::move(encoding);
    co_return image;
}

} // namespace tillora
