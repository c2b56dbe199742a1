#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace tillora {

// The dashed outline of a pill (corner radius half the height): 1 px dashes 4 long, one
// starting every 7 along the outline, counted from the start of its top edge.
void paintDashedPill(QPainter &painter, const QSizeF &size, const QColor &color);

class DashedPill : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit DashedPill(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void colorChanged();

private:
    QColor m_color{0xCBD5E1};
};

} // namespace tillora
