#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace tillora {

// A packed 1-bit picture: rows top to bottom, (width + 7) / 8 bytes each, the most significant
// bit the leftmost dot, a set bit black, the bits after a row's last dot 0. Slices share the
// buffer of the picture they come from.
class MonoBitmap {
public:
    // Rows per raster command of the receipt printers.
    static constexpr int kSliceRows = 256;
    // Grey below this is black (the pixel composed over white; no dithering).
    static constexpr float kBlackBelow = 160.0f;

    MonoBitmap() = default;
    MonoBitmap(int width, int height, QByteArray bytes);

    // From 8-bit RGBA pixels, 4 bytes a pixel, row by row. Throws std::invalid_argument when
    // the buffer is shorter than width × height × 4; extra bytes are ignored.
    static MonoBitmap fromRgba(QByteArrayView rgba, int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int bytesPerRow() const { return (m_width + 7) / 8; }
    // The rows of this picture (a view of the shared buffer).
    QByteArrayView bytes() const;
    // The buffer the rows live in, and where they start in it.
    const QByteArray &buffer() const { return m_buffer; }
    qsizetype offset() const { return m_offset; }

    // Rows from startRow, at most kSliceRows of them, sharing this picture's buffer.
    MonoBitmap slice(int startRow) const;
    // A new buffer with every byte complemented (a set bit is then a white dot).
    QByteArray invertedBytes() const;

    bool isBlack(int x, int y) const;

private:
    int m_width = 0;
    int m_height = 0;
    QByteArray m_buffer;
    qsizetype m_offset = 0;
};

// An append-only job buffer that keeps the pieces it is given (bitmap rows are not copied)
// until build() joins them once.
class ByteBuilder {
public:
    void append(QByteArrayView literal);
    // A buffer made for the job, kept as it is.
    void appendOwned(QByteArray bytes);
    // A piece of a shared buffer, kept by reference to that buffer.
    void appendShared(const QByteArray &buffer, qsizetype offset, qsizetype length);
    qsizetype size() const { return m_size; }
    QByteArray build() const;

private:
    struct Piece {
        QByteArray buffer;
        qsizetype offset;
        qsizetype length;
    };
    QList<Piece> m_pieces;
    qsizetype m_size = 0;
};

} // namespace tillora
