#include "border_sweep.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace tillora {

HomeBorderSweepPainter::HomeBorderSweepPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void HomeBorderSweepPainter::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void HomeBorderSweepPainter::setLap(qreal lap)
{
    if (qFuzzyCompare(lap + 1, m_lap + 1))
        return;
    m_lap = lap;
    emit lapChanged();
    update();
}

void HomeBorderSweepPainter::paint(QPainter *painter)
{
    paintSweep(*painter, size(), m_color, m_lap);
}

void HomeBorderSweepPainter::paintSweep(QPainter &painter, const QSizeF &size, const QColor &color, qreal lap)
{
    if (size.width() <= 2 * kInset || size.height() <= 2 * kInset)
        return;
    const QRectF ring(kInset, kInset, size.width() - 2 * kInset, size.height() - 2 * kInset);
    // The design's sweep starts at 3 o'clock and grows clockwise on screen, turned clockwise by
    // the lap. QConicalGradient grows counter-clockwise from its start angle, so a stop at
    // clockwise share t sits at position 1 − t, and the start angle is the turn taken back.
    QConicalGradient sweep(ring.center(), -lap * 360.0);
    QColor clear = color;
    clear.setAlpha(0);
    sweep.setColorAt(0.0, clear);         // t = 1.0
    sweep.setColorAt(0.18, color);        // t = 0.82
    sweep.setColorAt(0.38, clear);        // t = 0.62
    sweep.setColorAt(1.0, clear);         // t = 0.0
    QPen pen(QBrush(sweep), kStroke);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, kRadius, kRadius);
}

} // namespace tillora
