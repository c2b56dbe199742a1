/*
 * Paints the camera picture and, as a separate item, the dimmed surround with its aiming window
 * and scan line. The preview repaints on the scanner's frame signal and fetches the latest frame
 * only while painting. The aiming item takes its geometry from the static functions of
 * BarcodeScannerOverlayState, so its window property and the painted hole agree. One signal stands
 * for all its inputs, both updating bindings and asking for a repaint.
 */
#include "scanner_painters.h"

#include "core/scanning/barcode_scanner_overlay_state.h"
#include "platform/camera_scanner.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tillora {

CameraPreview::CameraPreview(QQuickItem *parent) : QQuickPaintedItem(parent) {}

QObject *CameraPreview::scanner() const
{
    return m_scanner.data();
}

void CameraPreview::setScanner(QObject *scanner)
{
    // An object of another type becomes null here and is treated like no scanner.
    auto *camera = qobject_cast<CameraScanner *>(scanner);
    if (m_scanner == camera)
        return;
    // Without this the old scanner's frames would go on repainting the item.
    if (m_scanner)
        m_scanner->disconnect(this);
    m_scanner = camera;
    if (m_scanner)
        connect(m_scanner.data(), &CameraScanner::frameChanged, this, [this] { update(); });
    emit scannerChanged();
    update();
}

void CameraPreview::paint(QPainter *painter)
{
    const QRectF box(0, 0, width(), height());
    // Filled first, so the box has a background even without a scanner or a frame.
    painter->fillRect(box, QColor(0x0B, 0x11, 0x20));
    if (!m_scanner)
        return;
    const QImage frame = m_scanner->latestFrame();
    if (frame.isNull() || box.isEmpty())
        return;
    // A 640 x 480 frame in a 300 x 400 box becomes about 533 x 400; centred, it sticks out some
    // 117 on each side, which the clip below cuts off.
    const QSizeF covered = QSizeF(frame.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center().x() - covered.width() / 2, box.center().y() - covered.height() / 2, covered.width(),
                        covered.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipRect(box);
    painter->drawImage(target, frame);
}

AimingWindow::AimingWindow(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    // The inset and pulse properties are bound straight to members without setters, so their
    // notify signal is the place to hook the repaint.
    connect(this, &AimingWindow::geometryInputsChanged, this, [this] { update(); });
}

QRectF AimingWindow::window() const
{
    const QRectF area(m_insetLeft, m_insetTop, width() - m_insetLeft - m_insetRight,
                      height() - m_insetTop - m_insetBottom);
    return BarcodeScannerOverlayState::aimingWindow(area);
}

void AimingWindow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Painting uses the item's own coordinates, so a mere move changes nothing.
    if (newGeometry.size() != oldGeometry.size())
        emit geometryInputsChanged();
}

void AimingWindow::paint(QPainter *painter)
{
    const QRectF box(0, 0, width(), height());
    const QRectF win = window();
    constexpr double kRadius = 16;
    painter->setRenderHint(QPainter::Antialiasing);

    QPainterPath outside;
    outside.addRect(box);
    QPainterPath hole;
    hole.addRoundedRect(win, kRadius, kRadius);
    painter->fillPath(outside.subtracted(hole), QColor(0, 0, 0, 140));
    // An empty window leaves the whole box dimmed, without corners or line.
    if (win.isEmpty())
        return;

    // Only the corners of the outline: the rounded outline clipped to 64 x 64 squares
    // centred on the window's corners.
    QPainterPath corners;
    for (const QPointF &corner : {win.topLeft(), win.topRight(), win.bottomLeft(), win.bottomRight()})
        corners.addRect(QRectF(corner.x() - 32, corner.y() - 32, 64, 64));
    // The corner clip must end with this block, or it would also cut the scan line.
    painter->save();
    painter->setClipPath(corners);
    QPen pen(Qt::white, 4);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(win, kRadius, kRadius);
    painter->restore();

    // The scan line: transparent, blue, transparent across; a softer band around it stands
    // in for the slight blur.
    const double top = BarcodeScannerOverlayState::scanLineTop(win, m_pulse);
    // Inset by 16 at both ends, so a window 32 wide or less has no line.
    const QRectF line(win.left() + 16, top, win.width() - 32, 2);
    if (line.width() <= 0)
        return;
    QLinearGradient across(line.topLeft(), line.topRight());
    across.setColorAt(0, QColor(59, 130, 246, 0));
    across.setColorAt(0.5, QColor(59, 130, 246, 255));
    across.setColorAt(1, QColor(59, 130, 246, 0));
    QLinearGradient glow(line.topLeft(), line.topRight());
    glow.setColorAt(0, QColor(59, 130, 246, 0));
    glow.setColorAt(0.5, QColor(59, 130, 246, 70));
    glow.setColorAt(1, QColor(59, 130, 246, 0));
    // The glow is 5 high, 1.5 beyond the line above and below, and goes first so the sharp line
    // lies on top.
    painter->fillRect(line.adjusted(0, -1.5, 0, 1.5), glow);
    painter->fillRect(line, across);
}

} // namespace tillora
