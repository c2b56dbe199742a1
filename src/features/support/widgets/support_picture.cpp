/*
 * Shows one support attachment as a painted picture and keeps its status in step. Setting the
 * attachment starts a load, which clears the old picture and gives the loader either the bytes at
 * hand or a URL. The loader answers through its loaded signal, which stores the image, settles the
 * status and asks for the repaint that draws it.
 */
#include "support_picture.h"

#include "domain/support_ticket.h"
#include "platform/worker_thread.h"

#include <QNetworkAccessManager>
#include <QPainter>
#include <QPainterPath>

namespace tillora {

SupportPicture::SupportPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent), m_loader(kMaxDownloadBytes, &SupportPicture::decode)
{
    setAntialiasing(true);
    connect(&m_loader, &RemotePictureLoader::loaded, this, &SupportPicture::loaded);
}

bool SupportPicture::isFetchable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

QImage SupportPicture::decode(const QByteArray &bytes)
{
    return RemotePictureLoader::decodeByContent(bytes);
}

QNetworkAccessManager &SupportPicture::network()
{
    // Its own access, apart from the API client's: nothing of the session goes with a picture.
    static QNetworkAccessManager *manager = new QNetworkAccessManager;
    return *manager;
}

void SupportPicture::setAttachment(const QVariant &attachment)
{
    // No check for an equal value, unlike setFit: setting the same attachment again notifies and
    // loads anew.
    m_attachment = attachment;
    emit attachmentChanged();
    load();
}

void SupportPicture::setFit(Fit fit)
{
    if (m_fit == fit)
        return;
    m_fit = fit;
    emit fitChanged();
    update();
}

void SupportPicture::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

void SupportPicture::load()
{
    // The earlier load goes first, since old and new would report through the same signal.
    m_loader.cancel();
    m_image = QImage();
    update();
    if (!m_attachment.canConvert<SupportAttachment>()) {
        setStatus(Status::Null);
        return;
    }
    const SupportAttachment attachment = m_attachment.value<SupportAttachment>();
    setStatus(Status::Loading);
    // Bytes at hand win over the URL, so no request is made for them.
    if (attachment.bytes) {
        m_loader.decode(*attachment.bytes);
        return;
    }
    const QUrl url(attachment.url);
    if (!isFetchable(url)) {
        setStatus(Status::Error);
        return;
    }
    m_loader.fetch(network(), url);
}

void SupportPicture::loaded(const QImage &image)
{
    // The image is stored before the status changes, because statusChanged also announces
    // pictureSize.
    m_image = image;
    setStatus(image.isNull() ? Status::Error : Status::Ready);
    update();
}

void SupportPicture::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF box(width(), height());
    // A 400 × 200 picture in a 100 × 100 box becomes 200 × 100 under Cover, starting at x = -50
    // with both sides clipped, and 100 × 50 under Contain, starting at y = 25.
    QSizeF drawn = QSizeF(m_image.size()).scaled(box, m_fit == Fit::Cover ? Qt::KeepAspectRatioByExpanding
                                                                            : Qt::KeepAspectRatio);
    const QRectF target((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2, drawn.width(),
                        drawn.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipRect(QRectF(QPointF(0, 0), box));
    painter->drawImage(target, m_image);
}

} // namespace tillora
