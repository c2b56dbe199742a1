#include "demo_shop.h"
#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace tillora::testing;

class TestFakeBackend : public QObject {
    Q_OBJECT

    QNetworkAccessManager m_network;

    QNetworkReply *send(FakeBackend &backend, const QByteArray &method, const QString &pathAndQuery,
                        const QByteArray &body = {}, const QByteArray &token = {})
    {
        QNetworkRequest request(QUrl(backend.baseUrl() + pathAndQuery));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token);
        request.setRawHeader("x-store-id", "st-1");
        return m_network.sendCustomRequest(request, method, body);
    }

    static bool finish(QNetworkReply *reply)
    {
        if (!reply->isFinished()) {
            QSignalSpy done(reply, &QNetworkReply::finished);
            if (!done.wait(5000))
                return false;
        }
        return true;
    }

private slots:
    void scriptedRepliesAndRecordedRequests()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on(QStringLiteral("POST"), QStringLiteral("/sync"),
                   FakeResponse::json(201, QJsonObject{{QStringLiteral("receiptNumber"), QStringLiteral("R-1")}}));
        backend.enqueue(QStringLiteral("POST"), QStringLiteral("/sync"),
                        FakeResponse::error(503, QStringLiteral("MAINTENANCE_MODE"), QStringLiteral("Back soon")));

        std::unique_ptr<QNetworkReply> first(send(backend, "POST", QStringLiteral("/sync?x=C%2B%2B"), "{\"a\":1}"));
        QVERIFY(finish(first.get()));
        QCOMPARE(first->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 503);
        std::unique_ptr<QNetworkReply> second(send(backend, "POST", QStringLiteral("/sync"), "{\"a\":2}"));
        QVERIFY(finish(second.get()));
        QCOMPARE(second->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
        QCOMPARE(QJsonDocument::fromJson(second->readAll()).object().value(QStringLiteral("receiptNumber")).toString(),
                 QStringLiteral("R-1"));

        const auto recorded = backend.requestsTo(QStringLiteral("POST"), QStringLiteral("/sync"));
        QCOMPARE(recorded.size(), 2);
        QCOMPARE(recorded[0].query.queryItemValue(QStringLiteral("x"), QUrl::FullyDecoded), QStringLiteral("C++"));
        QCOMPARE(recorded[0].header("X-Store-Id"), QByteArray("st-1"));
        QCOMPARE(recorded[1].json().toObject().value(QStringLiteral("a")).toInt(), 2);
    }

    void routesWithSegmentsDelaysAndDrops()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on(QStringLiteral("GET"), QStringLiteral("/products/by-barcode/:code"),
                   [](const RecordedRequest &r) {
                       return FakeResponse::json(QJsonObject{{QStringLiteral("code"), r.params.value("code")}});
                   });
        backend.on(QStringLiteral("GET"), QStringLiteral("/slow"), FakeResponse::json(QJsonObject{}).after(150));
        backend.on(QStringLiteral("GET"), QStringLiteral("/gone"), FakeResponse::dropped());

        // An encoded "/" stays inside one segment.
        std::unique_ptr<QNetworkReply> code(send(backend, "GET", QStringLiteral("/products/by-barcode/a%2Fb")));
        QVERIFY(finish(code.get()));
        QCOMPARE(QJsonDocument::fromJson(code->readAll()).object().value(QStringLiteral("code")).toString(),
                 QStringLiteral("a/b"));

        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QNetworkReply> slow(send(backend, "GET", QStringLiteral("/slow")));
        QVERIFY(finish(slow.get()));
        QVERIFY(timer.elapsed() >= 140);

        std::unique_ptr<QNetworkReply> gone(send(backend, "GET", QStringLiteral("/gone")));
        QVERIFY(finish(gone.get()));
        QVERIFY(gone->error() != QNetworkReply::NoError);
        QVERIFY(!gone->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());

        std::unique_ptr<QNetworkReply> missing(send(backend, "GET", QStringLiteral("/nothing")));
        QVERIFY(finish(missing.get()));
        QCOMPARE(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    }

    void eventStreamsStayOpenAndCarryPushedChunks()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on(QStringLiteral("GET"), QStringLiteral("/products/events"),
                   FakeResponse::eventStream({QByteArray("data: hello\n\n")}));
        std::unique_ptr<QNetworkReply> reply(send(backend, "GET", QStringLiteral("/products/events")));
        QByteArray received;
        connect(reply.get(), &QNetworkReply::readyRead, this, [&] { received += reply->readAll(); });
        QTRY_VERIFY(received.contains("data: hello"));
        QCOMPARE(backend.openStreams(QStringLiteral("/products/events")), 1);

        backend.pushToStreams(QStringLiteral("/products/events"), "data: {\"changed\":1}\n\n");
        QTRY_VERIFY(received.contains("changed"));
        backend.closeStreams();
        QVERIFY(finish(reply.get()));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
    }

    void theDemoShopNeedsItsToken()
    {
        FakeBackend backend;
        seedDemoShop(backend);
        QVERIFY(backend.start());
        std::unique_ptr<QNetworkReply> anonymous(send(backend, "GET", QStringLiteral("/products")));
        QVERIFY(finish(anonymous.get()));
        QCOMPARE(anonymous->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);

        const QByteArray credentials = QJsonDocument(QJsonObject{{QStringLiteral("email"), DemoShop::email()},
                                                                 {QStringLiteral("password"), DemoShop::password()}})
                                           .toJson();
        std::unique_ptr<QNetworkReply> login(send(backend, "POST", QStringLiteral("/auth/login"), credentials));
        QVERIFY(finish(login.get()));
        const QByteArray token =
            QJsonDocument::fromJson(login->readAll()).object().value(QStringLiteral("token")).toString().toUtf8();
        QVERIFY(!token.isEmpty());
        std::unique_ptr<QNetworkReply> products(send(backend, "GET", QStringLiteral("/products"), {}, token));
        QVERIFY(finish(products.get()));
        QCOMPARE(QJsonDocument::fromJson(products->readAll()).object().value(QStringLiteral("data")).toArray().size(),
                 DemoShop::products().size());
    }
};

QTEST_GUILESS_MAIN(TestFakeBackend)
#include "test_fake_backend.moc"
