/*
 * Builds a complete PDF in memory and returns its bytes. The picture becomes tightly packed grey
 * pixels and is deflated, the fills and the picture's placement become a content stream, and both
 * are wrapped in numbered objects whose byte offsets feed the cross-reference table. Objects refer
 * to each other by literal numbers, so the order of the object() calls must match them.
 */
#include "one_image_pdf.h"

#include <QList>

namespace tillora {

namespace {

QByteArray num(qreal value)
{
    // PDF has no exponent form for numbers, hence the fixed notation. Zeros go only while a point
    // is left: 226.7700 becomes 226.77, and 10.0000 becomes 10, not 1.
    QByteArray text = QByteArray::number(value, 'f', 4);
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.')))
        text.chop(1);
    return text == "-0" ? QByteArray("0") : text;
}

} // namespace

QByteArray OneImagePdf::write() const
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    pixels.reserve(qsizetype(grey.width()) * grey.height());
    // QImage pads scan lines to four bytes, so only the first width bytes of each row belong to
    // the picture.
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    // qCompress puts a 4-byte length before the zlib stream, which FlateDecode does not want.
    const QByteArray compressed = qCompress(pixels, 9).mid(4);

    QByteArray content;
    for (const Fill &fill : fills) {
        const QRectF r = fill.rect;
        // PDF measures y upwards from the bottom: on a page 100 high, a rectangle at y 10 with
        // height 20 starts at 70.
        content += "q " + num(fill.color.redF()) + ' ' + num(fill.color.greenF()) + ' ' + num(fill.color.blueF())
                   + " rg " + num(r.x()) + ' ' + num(pageHeight - r.y() - r.height()) + ' ' + num(r.width()) + ' '
                   + num(r.height()) + " re f Q\n";
    }
    content += "q " + num(imageRect.width()) + " 0 0 " + num(imageRect.height()) + ' ' + num(imageRect.x()) + ' '
               + num(pageHeight - imageRect.y() - imageRect.height()) + " cm /Im0 Do Q\n";

    QByteArray out("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    QList<qsizetype> offsets;
    const auto object = [&](const QByteArray &body) {
        // Noted before the text is added, so it points at the object's first byte; the list's new
        // size is the object's number, from 1.
        offsets.append(out.size());
        out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + num(pageWidth) + ' ' + num(pageHeight)
           + "] /Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>");
    object("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
    object("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(grey.width()) + " /Height "
           + QByteArray::number(grey.height())
           + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode /Length "
           + QByteArray::number(compressed.size()) + " >>\nstream\n" + compressed + "\nendstream");
    const qsizetype xref = out.size();
    // Entry 0 heads the free list, hence the extra one. Each entry must be exactly 20 bytes, which
    // the space before the newline makes up.
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace tillora
