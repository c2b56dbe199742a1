#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace tillora {

// One picture at a time for a view item: fetched with a plain GET (redirects only to http(s),
// never from https to http), refused past a byte cap (announced or received), decoded off the UI
// thread. A new load, or the loader going away, drops the one in flight: its answer is never
// delivered. Every load ends in one loaded(): the picture (premultiplied ARGB32), or a null image
// when the fetch failed, was refused or did not decode.
class RemotePictureLoader : public QObject {
    Q_OBJECT

public:
    // bytes → picture (a null image when they are none); runs on a worker thread.
    using Decoder = std::function<QImage(const QByteArray &bytes)>;

    RemotePictureLoader(qint64 maxBytes, Decoder decoder, QObject *parent = nullptr);
    ~RemotePictureLoader() override;

    // The picture at url, through network.
    void fetch(QNetworkAccessManager &network, const QUrl &url);
    // The picture in bytes the caller already holds.
    void decode(QByteArray bytes);
    // Drops the load in flight, if any.
    void cancel();
    bool isLoading() const { return m_loading; }

    // Decodes by content, applying the picture's own orientation.
    static QImage decodeByContent(const QByteArray &bytes);

signals:
    void loaded(const QImage &image);

private:
    void startDecode(QByteArray bytes);
    void deliver(quint64 generation, QImage image);

    qint64 m_maxBytes;
    Decoder m_decoder;
    QPointer<QNetworkReply> m_reply;
    quint64 m_generation = 0;
    bool m_loading = false;
};

} // namespace tillora
