#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tillora {

class CameraScanner;

// The camera picture, scaled to cover its box (cut at the sides rather than letterboxed).
class CameraPreview : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *scanner READ scanner WRITE setScanner NOTIFY scannerChanged)
public:
    explicit CameraPreview(QQuickItem *parent = nullptr);
    QObject *scanner() const;
    void setScanner(QObject *scanner);
    void paint(QPainter *painter) override;

signals:
    void scannerChanged();

private:
    QPointer<CameraScanner> m_scanner;
};

// The bare look's aiming window: everything outside the rounded window dimmed, its four
// corners outlined, and the scan line at the pulse's height. Never takes taps.
class AimingWindow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double insetLeft MEMBER m_insetLeft NOTIFY geometryInputsChanged)
    Q_PROPERTY(double insetTop MEMBER m_insetTop NOTIFY geometryInputsChanged)
    Q_PROPERTY(double insetRight MEMBER m_insetRight NOTIFY geometryInputsChanged)
    Q_PROPERTY(double insetBottom MEMBER m_insetBottom NOTIFY geometryInputsChanged)
    Q_PROPERTY(double pulse MEMBER m_pulse NOTIFY geometryInputsChanged)
    Q_PROPERTY(QRectF window READ window NOTIFY geometryInputsChanged)
public:
    explicit AimingWindow(QQuickItem *parent = nullptr);
    QRectF window() const;
    void paint(QPainter *painter) override;

signals:
    void geometryInputsChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    double m_insetLeft = 0;
    double m_insetTop = 0;
    double m_insetRight = 0;
    double m_insetBottom = 0;
    double m_pulse = 0;
};

} // namespace tillora
