#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace tillora {

// The takings cards' rounded background: a dark blue-to-violet gradient from the top-left
// corner to the bottom-right one (a Rectangle's own gradient runs only across or down).
// Paints only: it takes no pointer events.
class HeroCardPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit HeroCardPainter(QQuickItem *parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    void paint(QPainter *painter) override;
    static void paintCard(QPainter &painter, const QSizeF &size, qreal radius);

signals:
    void radiusChanged();

private:
    qreal m_radius = 28;
};

} // namespace tillora
