/*
 * Loads a picture over the network and paints it as a rounded thumbnail. setSource() runs load(),
 * which blanks the item and starts the loader; loaded() then receives the image, or a null one on
 * failure. m_image keeps the full colours and m_shown the version to paint, so each new saturation
 * is computed from the original and not from an already dimmed copy.
 */
#include "product_picture.h"

#include "list_presentation.h"
#include "platform/detached_task.h"
#include "platform/worker_thread.h"

#include <QNetworkAccessManager>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>

#include <algorithm>

namespace tillora {

namespace {

QImage decodeProductPicture(const QByteArray &bytes)
{
    return QImage::fromData(bytes);
}

} // namespace

ProductPicture::ProductPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent), m_loader(kMaxPictureBytes, decodeProductPicture)
{
    setAntialiasing(true);
    connect(&m_loader, &RemotePictureLoader::loaded, this, &ProductPicture::loaded);
}

void ProductPicture::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    load();
}

void ProductPicture::setRadius(double radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void ProductPicture::setSaturation(double saturation)
{
    // Clamped before the comparison, so 1.5 on an item already at 1 changes nothing.
    saturation = qBound(0.0, saturation, 1.0);
    if (qFuzzyCompare(saturation, m_saturation))
        return;
    m_saturation = saturation;
    emit saturationChanged();
    rebuildShown();
}

void ProductPicture::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void ProductPicture::load()
{
    // The former fetch and picture go first, so the item turns blank even when the new source is
    // empty.
    m_loader.cancel();
    m_image = QImage();
    rebuildShown();
    if (m_source.isEmpty()) {
        setStatus(Status::Null);
        return;
    }
    setStatus(Status::Loading);
    // The view's own network access: its cache and its proxy.
    QQmlEngine *engine = qmlEngine(this);
    QNetworkAccessManager *network = engine ? engine->networkAccessManager() : nullptr;
    if (!network) {
        setStatus(Status::Error);
        return;
    }
    m_loader.fetch(*network, m_source);
}

void ProductPicture::loaded(const QImage &image)
{
    if (image.isNull()) {
        setStatus(Status::Error);
        return;
    }
    m_image = image;
    rebuildShown();
    setStatus(Status::Ready);
}

void ProductPicture::rebuildShown()
{
    // At full saturation both images share the same pixel data, as QImage is implicitly shared.
    m_shown = m_saturation < 1 ? saturated(m_image, m_saturation) : m_image;
    update();
}

QImage ProductPicture::saturated(const QImage &image, double saturation)
{
    if (image.isNull())
        return image;
    // This format stores each pixel as one QRgb, which the cast below needs. scanLine() detaches,
    // so the caller's image stays unchanged.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = ListPresentation::saturate(line[x], saturation);
    }
    return out;
}

void ProductPicture::paint(QPainter *painter)
{
    if (m_shown.isNull())
        return;
    const QRectF box = boundingRect();
    QPainterPath shape;
    shape.addRoundedRect(box, m_radius, m_radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(shape);
    // Cover: the picture fills the box, its middle kept.
    const QSizeF picture = m_shown.size();
    // A 200 by 100 picture in a 50 by 50 box has ratios 0.25 and 0.5; the larger draws it 100 by
    // 50, and the clip cuts 25 from each side.
    const double scale = std::max(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF drawn = picture * scale;
    const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2, drawn.width(),
                        drawn.height());
    painter->drawImage(target, m_shown);
}

} // namespace tillora
