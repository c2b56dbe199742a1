/*
 * Fetches a picture or takes its bytes, decodes it on a worker thread and hands it over through
 * loaded(). fetch() and decode() first cancel the load in flight, then both end in startDecode()
 * and deliver(). A generation number ties the steps together: cancel() raises it, and a step
 * carrying an older number ends without delivering. The number is not raised between download and
 * decoding, so one cancel() covers both phases.
 */
#include "remote_picture.h"

#include "platform/worker_thread.h"
#include "platform/detached_task.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

namespace {

// A plain function: its frame keeps what it needs; the loader may go while it runs.
QCoro::Task<void> decodePictureOffThread(QPointer<RemotePictureLoader> loader, quint64 generation, QByteArray bytes,
                                         RemotePictureLoader::Decoder decoder,
                                         std::function<void(quint64, QImage)> done)
{
    // The closure owns the bytes and a copy of the decoder, so the worker reads nothing from the
    // loader. The pixel conversion is done there too.
    std::function<QImage()> work = [bytes = std::move(bytes), decoder = std::move(decoder)] {
        return decoder(bytes).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    QCoro::Task<QImage> decoding = onWorkerThread<QImage>(std::move(work));
    QImage image = co_await std::move(decoding);
    // `done` holds a raw pointer to the loader, so it may be called only while this QPointer is
    // still set.
    if (loader)
        done(generation, std::move(image));
}

} // namespace

RemotePictureLoader::RemotePictureLoader(qint64 maxBytes, Decoder decoder, QObject *parent)
    : QObject(parent), m_maxBytes(maxBytes), m_decoder(std::move(decoder))
{
}

RemotePictureLoader::~RemotePictureLoader()
{
    cancel();
}

QImage RemotePictureLoader::decodeByContent(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader.read();
}

void RemotePictureLoader::cancel()
{
    // A decode cannot be stopped once started; if it began as generation 4, this makes the current
    // one 5 and deliver() ignores its picture.
    ++m_generation;
    m_loading = false;
    if (m_reply) {
        QNetworkReply *old = m_reply;
        m_reply = nullptr;
        // Comes before abort(), which emits finished() at once and would otherwise run the handler
        // of the dropped reply. With that handler cut off, the reply has to be deleted here.
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
}

void RemotePictureLoader::fetch(QNetworkAccessManager &network, const QUrl &url)
{
    cancel();
    m_loading = true;
    // Read after cancel(), so it is this load's own number.
    const quint64 generation = m_generation;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = network.get(request);
    m_reply = reply;
    const qint64 cap = m_maxBytes;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply, cap](qint64 received, qint64 total) {
        // An unknown total arrives as -1 and passes the second test. With a cap of 1000, an
        // announced 5000 aborts at the first progress signal, an unannounced size once more than
        // 1000 bytes came in. The abort then ends in finished() with an error, which delivers a
        // null image.
        if (received > cap || total > cap)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation] {
        reply->deleteLater();
        // Tested before m_reply is cleared, because m_reply may by now belong to a newer load.
        if (generation != m_generation)
            return;
        m_reply = nullptr;
        if (reply->error() != QNetworkReply::NoError) {
            deliver(generation, QImage());
            return;
        }
        QByteArray bytes = reply->readAll();
        // Tests the bytes really held, whatever the progress signals said; exactly m_maxBytes is
        // still accepted.
        if (bytes.size() > m_maxBytes) {
            deliver(generation, QImage());
            return;
        }
        startDecode(std::move(bytes));
    });
}

void RemotePictureLoader::decode(QByteArray bytes)
{
    cancel();
    startDecode(std::move(bytes));
}

void RemotePictureLoader::startDecode(QByteArray bytes)
{
    m_loading = true;
    runDetached(decodePictureOffThread(QPointer<RemotePictureLoader>(this), m_generation, std::move(bytes), m_decoder,
                                       [this](quint64 generation, QImage image) { deliver(generation, std::move(image)); }),
                QStringLiteral("RemotePictureLoader.decode"));
}

void RemotePictureLoader::deliver(quint64 generation, QImage image)
{
    if (generation != m_generation)
        return;
    // Cleared before the signal, so a slot sees isLoading() as false and may start the next load.
    m_loading = false;
    emit loaded(image);
}

} // namespace tillora
