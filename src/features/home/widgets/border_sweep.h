#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace tillora {

// The moving light around a highlighted quick-action tile: a 2 px ring of the tile's rounded
// outline (inset 1, corner radius 21) stroked with a sweep of the accent colour, transparent
// for the first 62 % of the turn, full at 82 %, transparent again at the end, turned by
// lap × one full turn (clockwise on screen). HomeBorderSweep.qml runs the lap and leaves it
// out under reduced motion.
class HomeBorderSweepPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // 0 .. 1: how far round the current lap is.
    Q_PROPERTY(qreal lap READ lap WRITE setLap NOTIFY lapChanged)

public:
    static constexpr int kLapMs = 3200;
    static constexpr qreal kStroke = 2;
    static constexpr qreal kInset = 1;
    static constexpr qreal kRadius = 21;

    explicit HomeBorderSweepPainter(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal lap() const { return m_lap; }
    void setLap(qreal lap);

    void paint(QPainter *painter) override;
    // The ring for a tile of that size (tests paint it into an image).
    static void paintSweep(QPainter &painter, const QSizeF &size, const QColor &color, qreal lap);

signals:
    void colorChanged();
    void lapChanged();

private:
    QColor m_color = QColor(0x25, 0x63, 0xEB);
    qreal m_lap = 0;
};

} // namespace tillora
