// The remote-picture loader against the fake back-end: every load ends in one answer (a picture,
// or none for a failed fetch, an answer past the byte cap, bytes that are no picture), bytes on
// hand decode without a fetch, and a new load drops the one in flight.
#include "fake_backend.h"

#include "core/widgets/remote_picture.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Builds a real PNG in memory, so tests need no picture files and can tell answers apart by their
// size alone.
QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // QImage leaves new pixels uninitialised, so they are filled before encoding.
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The header says PNG whatever the body holds. "/pic/text" therefore arrives as status 200 with an
// image type, and only the decoding can turn it down.
FakeResponse picture(const QByteArray &bytes, int status = 200)
{
    FakeResponse response;
    response.status = status;
    response.body = bytes;
    response.withHeader("Content-Type", "image/png");
    return response;
}

} // namespace

class TestRemotePicture : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeBackend> m_backend;
    // Reset before the back-end in `cleanup()`, so the client side is gone before the server it
    // talks to.
    std::unique_ptr<QNetworkAccessManager> m_network;

private slots:
    // Qt Test calls this before each test function and each data row, so routes and recorded
    // requests start empty every time.
    void init()
    {
        m_backend = std::make_unique<FakeBackend>();
        m_backend->start();
        m_network = std::make_unique<QNetworkAccessManager>();
    }
    void cleanup()
    {
        m_network.reset();
        m_backend.reset();
    }

    void everyLoadEndsInOneAnswer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<QSize>("size"); // empty: no picture
        QTest::newRow("a picture") << "/pic/ok" << qint64(1 << 20) << QSize(40, 30);
        QTest::newRow("not a picture") << "/pic/text" << qint64(1 << 20) << QSize();
        QTest::newRow("a failed fetch") << "/pic/missing" << qint64(1 << 20) << QSize();
        // The same picture as the first row, so only the cap differs. A PNG's signature and header
        // chunk alone take 8 + 25 = 33 bytes, which is already more than 16.
        QTest::newRow("past the byte cap") << "/pic/ok" << qint64(16) << QSize();
    }
    // All three routes are registered for each row; `path` and `cap` choose the case. A load
    // without a picture still emits `loaded` once, with a null image.
    void everyLoadEndsInOneAnswer()
    {
        QFETCH(QString, path);
        QFETCH(qint64, cap);
        QFETCH(QSize, size);
        m_backend->on("GET", "/pic/ok", picture(pngOf(QSize(40, 30))));
        m_backend->on("GET", "/pic/text", picture("no picture here"));
        m_backend->on("GET", "/pic/missing", picture("gone", 404));

        RemotePictureLoader loader(cap, RemotePictureLoader::decodeByContent);
        QSignalSpy loaded(&loader, &RemotePictureLoader::loaded);
        loader.fetch(*m_network, QUrl(m_backend->baseUrl() + path));
        QVERIFY(loader.isLoading());
        QTRY_COMPARE(loaded.size(), 1);
        QVERIFY(!loader.isLoading());
        const QImage image = loaded.first().first().value<QImage>();
        // A default QSize is -1 by -1 and counts as empty, so the rows without a size expect a
        // null image.
        QCOMPARE(image.isNull(), size.isEmpty());
        if (!size.isEmpty())
            QCOMPARE(image.size(), size);
        // The PNG was made from an image without alpha, so this pins the format the loader hands
        // out, not the one it was given.
        if (!image.isNull())
            QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        // Leaves time for a wrong second answer, which the wait for one signal above would not
        // notice.
        QTest::qWait(20);
        QCOMPARE(loaded.size(), 1);
    }

    void bytesOnHandNeedNoFetch()
    {
        RemotePictureLoader loader(1 << 20, RemotePictureLoader::decodeByContent);
        QSignalSpy loaded(&loader, &RemotePictureLoader::loaded);
        loader.decode(pngOf(QSize(8, 6)));
        // The answer is waited for, as with a fetch; the request count below shows that the
        // network had no part in it.
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().first().value<QImage>().size(), QSize(8, 6));
        QCOMPARE(m_backend->requests().size(), 0);
    }

    void aNewLoadDropsTheOneInFlight()
    {
        FakeResponse slow = picture(pngOf(QSize(40, 30)));
        // Held back so that the fetch of "/pic/fast" starts while this one is still open.
        slow.after(200);
        m_backend->on("GET", "/pic/slow", slow);
        m_backend->on("GET", "/pic/fast", picture(pngOf(QSize(10, 10))));
        RemotePictureLoader loader(1 << 20, RemotePictureLoader::decodeByContent);
        QSignalSpy loaded(&loader, &RemotePictureLoader::loaded);
        loader.fetch(*m_network, QUrl(m_backend->baseUrl() + "/pic/slow"));
        loader.fetch(*m_network, QUrl(m_backend->baseUrl() + "/pic/fast"));
        QTRY_COMPARE(loaded.size(), 1);
        // The size names the winner: 10 by 10 is the fast picture, 40 by 30 would be the dropped
        // one.
        QCOMPARE(loaded.first().first().value<QImage>().size(), QSize(10, 10));
        // A decode of bytes on hand drops a fetch too; cancel() drops everything.
        loader.fetch(*m_network, QUrl(m_backend->baseUrl() + "/pic/slow"));
        // Starts while the slow fetch is open, so the second answer has to be the 3 by 3 picture
        // and not the 40 by 30 one.
        loader.decode(pngOf(QSize(3, 3)));
        QTRY_COMPARE(loaded.size(), 2);
        QCOMPARE(loaded.last().first().value<QImage>().size(), QSize(3, 3));
        loader.fetch(*m_network, QUrl(m_backend->baseUrl() + "/pic/fast"));
        loader.cancel();
        // Longer than the delay of 200 on the slow answer, so a dropped fetch or the cancelled one
        // would have shown up as a third signal by now.
        QTest::qWait(400);
        QCOMPARE(loaded.size(), 2);
    }
};

QTEST_MAIN(TestRemotePicture)
#include "test_remote_picture.moc"
