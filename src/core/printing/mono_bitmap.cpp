/*
 * Packs RGBA pixels into 1-bit rows and collects the bytes of a print job. A MonoBitmap is a
 * window (offset and size) on an implicitly shared buffer, so slicing copies no rows. ByteBuilder
 * holds such windows as pieces and copies them into one array in build().
 */
#include "mono_bitmap.h"

#include <stdexcept>
#include <vector>

namespace tillora {

// Nothing is checked here: `bytes` must hold at least bytesPerRow() × height bytes, since bytes()
// cuts out that many.
MonoBitmap::MonoBitmap(int width, int height, QByteArray bytes)
    : m_width(width), m_height(height), m_buffer(std::move(bytes))
{
}

MonoBitmap MonoBitmap::fromRgba(QByteArrayView rgba, int width, int height)
{
    if (width < 0 || height < 0)
        throw std::invalid_argument("bitmap size must not be negative");
    // Widened before multiplying, as the product can exceed an int.
    const qint64 needed = qint64(width) * height * 4;
    if (rgba.size() < needed) {
        throw std::invalid_argument(("rgba buffer is " + std::to_string(rgba.size()) + " bytes, need "
                                     + std::to_string(needed))
                                        .c_str());
    }
    const int rowBytes = (width + 7) / 8;
    const qsizetype pixels = qsizetype(width) * height;

    // Pass 1: the grey of every pixel over white, one float each.
    std::vector<float> grey(static_cast<size_t>(pixels));
    const auto *p = reinterpret_cast<const unsigned char *>(rgba.data());
    for (qsizetype i = 0; i < pixels; ++i, p += 4) {
        const double luminance = (299.0 * p[0] + 587.0 * p[1] + 114.0 * p[2]) / 1000.0;
        const double coverage = p[3] / 255.0;
        // Transparency fades to white: a fully transparent pixel gives 255 whatever its colour,
        // while black at alpha 128 gives about 127 and prints black.
        grey[size_t(i)] = float(luminance * coverage + (1.0 - coverage) * 255.0);
    }

    // Pass 2: pack the black dots.
    QByteArray bytes(qsizetype(rowBytes) * height, '\0');
    auto *out = reinterpret_cast<unsigned char *>(bytes.data());
    for (int y = 0; y < height; ++y) {
        const float *row = grey.data() + qsizetype(y) * width;
        unsigned char *outRow = out + qsizetype(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            // Dot x = 10 sets bit 0x20 of byte 1. The buffer starts zeroed, so white dots and the
            // padding need no write.
            if (row[x] < kBlackBelow)
                outRow[x >> 3] |= static_cast<unsigned char>(0x80u >> (x & 7));
        }
    }
    return MonoBitmap(width, height, std::move(bytes));
}

// The view owns nothing; use it only while the buffer is alive and unchanged.
QByteArrayView MonoBitmap::bytes() const
{
    return QByteArrayView(m_buffer).sliced(m_offset, qsizetype(bytesPerRow()) * m_height);
}

MonoBitmap MonoBitmap::slice(int startRow) const
{
    MonoBitmap part;
    part.m_width = m_width;
    part.m_height = std::max(0, std::min(kSliceRows, m_height - startRow));
    part.m_buffer = m_buffer; // shared, not copied
    // Added to the current offset, so a slice of a slice still finds its rows.
    part.m_offset = m_offset + qsizetype(startRow) * bytesPerRow();
    return part;
}

QByteArray MonoBitmap::invertedBytes() const
{
    const QByteArrayView rows = bytes();
    QByteArray inverted(rows.size(), Qt::Uninitialized);
    // Padding bits are flipped too and become 1, which is white in this form.
    for (qsizetype i = 0; i < rows.size(); ++i)
        inverted[i] = char(~static_cast<unsigned char>(rows[i]));
    return inverted;
}

bool MonoBitmap::isBlack(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    const auto byte = static_cast<unsigned char>(bytes()[qsizetype(y) * bytesPerRow() + x / 8]);
    return byte & (0x80u >> (x % 8));
}

void ByteBuilder::append(QByteArrayView literal)
{
    if (literal.isEmpty())
        return;
    // Copied because the view may point at a caller's local array that is gone before build().
    m_pieces.append({literal.toByteArray(), 0, literal.size()});
    m_size += literal.size();
}

void ByteBuilder::appendOwned(QByteArray bytes)
{
    const qsizetype length = bytes.size();
    appendShared(std::move(bytes), 0, length);
}

void ByteBuilder::appendShared(const QByteArray &buffer, qsizetype offset, qsizetype length)
{
    if (length <= 0)
        return;
    // Holding the QByteArray keeps the rows alive after the bitmap is destroyed.
    m_pieces.append({buffer, offset, length});
    m_size += length;
}

QByteArray ByteBuilder::build() const
{
    QByteArray out;
    // m_size is the sum of all piece lengths, so the output is allocated once. The pieces stay,
    // and a second call gives the same bytes.
    out.reserve(m_size);
    for (const auto &piece : m_pieces)
        out.append(QByteArrayView(piece.buffer).sliced(piece.offset, piece.length));
    return out;
}

} // namespace tillora
