#pragma once

#include "core/widgets/remote_picture.h"

#include <QByteArray>
#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QNetworkAccessManager;

namespace tillora {

// One support photo, drawn from the bytes the user just picked or else fetched from its URL.
// The fetch is a plain GET outside the API client (no sign-in token, store or PIN header, also
// after a redirect), only for http and https addresses, and of at most kMaxDownloadBytes; any
// other address, a failed fetch or a picture that does not decode ends in Error so the view
// shows its fallback icon. Nothing is drawn while it loads. Decoding runs off the UI thread.
class SupportPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // A SupportAttachment.
    Q_PROPERTY(QVariant attachment READ attachment WRITE setAttachment NOTIFY attachmentChanged)
    Q_PROPERTY(Fit fit READ fit WRITE setFit NOTIFY fitChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // The decoded picture's size (0 × 0 until it is there), for a viewer that fits it whole.
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY statusChanged)

public:
    enum class Fit { Cover, Contain };
    Q_ENUM(Fit)
    enum class Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    static constexpr qint64 kMaxDownloadBytes = 20 * 1024 * 1024;

    explicit SupportPicture(QQuickItem *parent = nullptr);

    QVariant attachment() const { return m_attachment; }
    void setAttachment(const QVariant &attachment);
    Fit fit() const { return m_fit; }
    void setFit(Fit fit);
    Status status() const { return m_status; }
    QSize pictureSize() const { return m_image.size(); }

    void paint(QPainter *painter) override;

    // Whether a server-given address may be fetched: http or https with a host.
    static bool isFetchable(const QUrl &url);
    // The picture in the bytes (by content), or a null image.
    static QImage decode(const QByteArray &bytes);

signals:
    void attachmentChanged();
    void fitChanged();
    void statusChanged();

private:
    void load();
    void loaded(const QImage &image);
    void setStatus(Status status);
    static QNetworkAccessManager &network();

    QVariant m_attachment;
    Fit m_fit = Fit::Cover;
    Status m_status = Status::Null;
    QImage m_image;
    RemotePictureLoader m_loader;
};

} // namespace tillora
