/*
 * Turns print steps into printer command bytes, ESC/POS for receipts and TSPL for labels. Each
 * call appends to the encoder's own ByteBuilder, so the order of calls is the order in the job,
 * and build() joins the pieces. Fixed commands are copied in; receipt picture rows stay in the
 * bitmap's buffer until then.
 */
#include "escpos_encoder.h"

#include <algorithm>

namespace tillora {

namespace {
// Fills the caller's array and returns a view of it, so `out` needs room for every value and must
// outlive the view.
QByteArrayView bytesOf(std::initializer_list<unsigned char> values, char *out)
{
    qsizetype n = 0;
    for (unsigned char v : values)
        out[n++] = char(v);
    return QByteArrayView(out, n);
}
} // namespace

void EscPosEncoder::init()
{
    char b[2];
    m_bytes.append(bytesOf({0x1B, 0x40}, b));
}

void EscPosEncoder::alignLeft()
{
    char b[3];
    m_bytes.append(bytesOf({0x1B, 0x61, 0x00}, b));
}

void EscPosEncoder::drawerPulse()
{
    char b[5];
    m_bytes.append(bytesOf({0x1B, 0x70, 0x00, 0x19, 0xFA}, b));
}

void EscPosEncoder::raster(const MonoBitmap &bitmap)
{
    if (bitmap.width() <= 0 || bitmap.height() <= 0)
        return;
    const int rowBytes = bitmap.bytesPerRow();
    // 600 rows go out as slices of 256, 256 and 88, each with its own header.
    for (int start = 0; start < bitmap.height(); start += MonoBitmap::kSliceRows) {
        const MonoBitmap part = bitmap.slice(start);
        const int rows = part.height();
        char b[8];
        // Sizes go low byte first: 256 rows are sent as 0x00 0x01.
        m_bytes.append(bytesOf({0x1D, 0x76, 0x30, 0x00, static_cast<unsigned char>(rowBytes & 0xFF),
                                static_cast<unsigned char>((rowBytes >> 8) & 0xFF),
                                static_cast<unsigned char>(rows & 0xFF), static_cast<unsigned char>((rows >> 8) & 0xFF)},
                               b));
        m_bytes.appendShared(part.buffer(), part.offset(), qsizetype(rowBytes) * rows);
    }
}

void EscPosEncoder::feed(int lines)
{
    if (lines <= 0)
        return;
    char b[3];
    // Clamped before the cast, which would otherwise wrap 300 to 44.
    m_bytes.append(bytesOf({0x1B, 0x64, static_cast<unsigned char>(std::clamp(lines, 1, 255))}, b));
}

void EscPosEncoder::cutPartial()
{
    char b[4];
    m_bytes.append(bytesOf({0x1D, 0x56, 0x42, 0x00}, b));
}

void TsplEncoder::line(const QByteArray &text)
{
    m_bytes.appendOwned(text + "\r\n");
}

void TsplEncoder::setup(int heightMm, int widthMm)
{
    line("SIZE " + QByteArray::number(widthMm) + " mm," + QByteArray::number(heightMm) + " mm");
    line("GAP 2 mm,0 mm");
    line("DENSITY 8");
    line("DIRECTION 1");
}

void TsplEncoder::cls()
{
    line("CLS");
}

void TsplEncoder::bitmap(const MonoBitmap &bitmap)
{
    // Not sent through line(): its CR LF would land between the header and the rows.
    m_bytes.appendOwned("BITMAP 0,0," + QByteArray::number(bitmap.bytesPerRow()) + ","
                        + QByteArray::number(bitmap.height()) + ",0,");
    m_bytes.appendOwned(bitmap.invertedBytes());
    m_bytes.append("\r\n");
}

void TsplEncoder::print()
{
    line("PRINT 1,1");
}

} // namespace tillora
