#include "support_picture.h"

#include "domain/support_ticket.h"
#include "platform/worker_thread.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>

namespace tillora {

SupportPicture::SupportPicture(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

SupportPicture::~SupportPicture()
{
    if (m_reply)
        m_reply->abort();
}

bool SupportPicture::isFetchable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

QImage SupportPicture::decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader.read();
}

QNetworkAccessManager &SupportPicture::network()
{
    // Its own access, apart from the API client's: nothing of the session goes with a picture.
    static QNetworkAccessManager *manager = new QNetworkAccessManager;
    return *manager;
}

void SupportPicture::setAttachment(const QVariant &attachment)
{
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
    ++m_generation;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply = nullptr;
    }
    m_image = QImage();
    update();
    if (!m_attachment.canConvert<SupportAttachment>()) {
        setStatus(Status::Null);
        return;
    }
    const SupportAttachment attachment = m_attachment.value<SupportAttachment>();
    setStatus(Status::Loading);
    if (attachment.bytes) {
        decodeLater(*attachment.bytes);
        return;
    }
    const QUrl url(attachment.url);
    if (!isFetchable(url)) {
        setStatus(Status::Error);
        return;
    }
    QNetworkRequest request(url);
    // Qt's default policy: a redirect goes to http(s) only, never from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = network().get(request);
    m_reply = reply;
    const quint64 generation = m_generation;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (received > kMaxDownloadBytes || total > kMaxDownloadBytes)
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
        QByteArray bytes = reply->readAll();
        if (bytes.size() > kMaxDownloadBytes) {
            setStatus(Status::Error);
            return;
        }
        decodeLater(std::move(bytes));
    });
}

void SupportPicture::decodeLater(QByteArray bytes)
{
    const quint64 generation = m_generation;
    QPointer<SupportPicture> self(this);
    auto run = [](QPointer<SupportPicture> self, quint64 generation, QByteArray bytes) -> QCoro::Task<void> {
        std::function<QImage()> work = [bytes] { return decode(bytes); };
        QCoro::Task<QImage> decoding = onWorkerThread<QImage>(std::move(work));
        QImage image = co_await std::move(decoding);
        if (!self || self->m_generation != generation)
            co_return;
        self->m_image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        self->setStatus(image.isNull() ? Status::Error : Status::Ready);
        self->update();
    };
    QCoro::Task<void> task = run(std::move(self), generation, std::move(bytes));
    Q_UNUSED(task)
}

void SupportPicture::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF box(width(), height());
    QSizeF drawn = QSizeF(m_image.size()).scaled(box, m_fit == Fit::Cover ? Qt::KeepAspectRatioByExpanding
                                                                            : Qt::KeepAspectRatio);
    const QRectF target((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2, drawn.width(),
                        drawn.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipRect(QRectF(QPointF(0, 0), box));
    painter->drawImage(target, m_image);
}

} // namespace tillora
