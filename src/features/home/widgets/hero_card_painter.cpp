/*
 * Fills a rounded rectangle of the item's size with a three-colour diagonal gradient; a changed
 * radius schedules a repaint.
 */
#include "hero_card_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tillora {

HeroCardPainter::HeroCardPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

void HeroCardPainter::setRadius(qreal radius)
{
    // qFuzzyCompare does not work against 0, so both sides are shifted by 1 and a radius of 0
    // compares properly.
    if (qFuzzyCompare(radius + 1, m_radius + 1))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void HeroCardPainter::paint(QPainter *painter)
{
    paintCard(*painter, size(), m_radius);
}

void HeroCardPainter::paintCard(QPainter &painter, const QSizeF &size, qreal radius)
{
    if (size.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
    // The line ends at the far corner, so a 320 by 160 card has its middle colour at (160, 80).
    QLinearGradient fill(QPointF(0, 0), QPointF(size.width(), size.height()));
    fill.setColorAt(0.0, QColor(0x1E, 0x3A, 0x8A));
    fill.setColorAt(0.5, QColor(0x37, 0x30, 0xA3));
    fill.setColorAt(1.0, QColor(0x6D, 0x28, 0xD9));
    painter.fillPath(card, fill);
}

} // namespace tillora
