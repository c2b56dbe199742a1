#include "product_picture.h"

#include "list_presentation.h"
#include "platform/detached_task.h"
#include "platform/worker_thread.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>

#include <algorithm>

namespace tillora {

namespace {

// A product picture larger than this is not a thumbnail: it is refused instead of decoded.
constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

QCoro::Task<void> decodeLater(QPointer<ProductPicture> picture, quint64 generation, QByteArray bytes,
                              std::function<void(quint64, QImage)> done)
{
    std::function<QImage()> work = [bytes = std::move(bytes)] {
        return QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    QCoro::Task<QImage> decoding = onWorkerThread<QImage>(std::move(work));
    QImage image = co_await decoding;
    if (picture)
        done(generation, std::move(image));
}

} // namespace

ProductPicture::ProductPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

ProductPicture::~ProductPicture()
{
    if (m_reply)
        m_reply->abort();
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
    const quint64 generation = ++m_generation;
    if (m_reply) {
        QNetworkReply *old = m_reply;
        m_reply = nullptr;
        old->abort();
    }
    m_image = QImage();
    rebuildShown();
    if (m_source.isEmpty()) {
        setStatus(Status::Null);
        return;
    }
    setStatus(Status::Loading);
    QQmlEngine *engine = qmlEngine(this);
    QNetworkAccessManager *network = engine ? engine->networkAccessManager() : nullptr;
    if (!network) {
        setStatus(Status::Error);
        return;
    }
    QNetworkRequest request(m_source);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > kMaxPictureBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation] {
        reply->deleteLater();
        if (generation != m_generation)
            return;
        m_reply = nullptr;
        if (reply->error() != QNetworkReply::NoError) {
            setStatus(Status::Error);
            return;
        }
        runDetached(decodeLater(QPointer<ProductPicture>(this), generation, reply->readAll(),
                                [this](quint64 g, QImage image) { decoded(g, std::move(image)); }),
                    QStringLiteral("product picture"));
    });
}

void ProductPicture::decoded(quint64 generation, QImage image)
{
    if (generation != m_generation)
        return;
    if (image.isNull()) {
        setStatus(Status::Error);
        return;
    }
    m_image = std::move(image);
    rebuildShown();
    setStatus(Status::Ready);
}

void ProductPicture::rebuildShown()
{
    m_shown = m_saturation < 1 ? saturated(m_image, m_saturation) : m_image;
    update();
}

QImage ProductPicture::saturated(const QImage &image, double saturation)
{
    if (image.isNull())
        return image;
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
    const double scale = std::max(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF drawn = picture * scale;
    const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2, drawn.width(),
                        drawn.height());
    painter->drawImage(target, m_shown);
}

} // namespace tillora
