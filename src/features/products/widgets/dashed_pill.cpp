#include "dashed_pill.h"

#include <QPainter>
#include <QPainterPath>

namespace tillora {

void paintDashedPill(QPainter &painter, const QSizeF &size, const QColor &color)
{
    // The stroke is centred on a path half a pixel inside the box, so the 1 px line stays whole.
    const double w = size.width() - 1;
    const double h = size.height() - 1;
    if (w <= 0 || h <= 0)
        return;
    const double r = h / 2;
    QPainterPath path;
    path.moveTo(0.5 + r, 0.5);
    path.lineTo(0.5 + w - r, 0.5);
    path.arcTo(QRectF(0.5 + w - 2 * r, 0.5, 2 * r, h), 90, -180);
    path.lineTo(0.5 + r, 0.5 + h);
    path.arcTo(QRectF(0.5, 0.5, 2 * r, h), 270, -180);

    QPen pen(color, 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({4, 3}); // in pen widths: 4 on, 3 off
    pen.setDashOffset(0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

DashedPill::DashedPill(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void DashedPill::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void DashedPill::paint(QPainter *painter)
{
    paintDashedPill(*painter, size(), m_color);
}

} // namespace tillora
