/*
 * Drives FakeBackend over real HTTP with Qt's network client, checking both what the client gets
 * back and what the back-end recorded. Each test starts its own back-end, scripts its routes or
 * seeds the demo shop, sends requests through send() or ask(), and waits with finish(). send()
 * hands over the raw reply, for status codes, errors and streams, while ask() returns just the
 * parsed body. Replies arrive through the event loop, so a status or body means something only
 * after that wait or a polling check. The network manager is the one object the tests share.
 */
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

// QtTest runs the private slots as tests, in the order written; the helpers stay outside that
// section so that they are not run as tests themselves.
class TestFakeBackend : public QObject {
    Q_OBJECT

    QNetworkAccessManager m_network;

    // Starts a request and returns without waiting; the caller owns the reply. The path is joined
    // to the base URL as it stands, so special characters must already be percent-encoded. An
    // empty token leaves the Authorization header out altogether.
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

    // A request of the demo store's till.
    QJsonValue ask(FakeBackend &backend, const QByteArray &method, const QString &pathAndQuery, const QByteArray &token,
                   const QJsonObject &body = {})
    {
        QNetworkRequest request(QUrl(backend.baseUrl() + pathAndQuery));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("Authorization", "Bearer " + token);
        request.setRawHeader("x-store-id", "st-demo-main");
        // An empty object is sent as no body at all, not as "{}".
        std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(
            request, method, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact)));
        // Undefined stands for a timeout only. An HTTP error still has its body parsed, and a body
        // that is not JSON ends up as an empty object, from which a missing number reads as 0.
        if (!finish(reply.get()))
            return QJsonValue(QJsonValue::Undefined);
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
        return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    }

    // True means the reply has ended, not that it succeeded: a 503 or a broken connection counts
    // as finished too, so callers check the status or error themselves.
    static bool finish(QNetworkReply *reply)
    {
        // The spy sees only signals emitted after it is made, so waiting on a reply that has
        // already finished would run out the 5 seconds and fail.
        if (!reply->isFinished()) {
            QSignalSpy done(reply, &QNetworkReply::finished);
            if (!done.wait(5000))
                return false;
        }
        return true;
    }

private slots:
    // The queued reply is used up by the first request, then the standing one answers: 503 first,
    // 201 second, although the standing reply was set up earlier.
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
        // Both requests count, since the path is matched without its query. A failed check leaves
        // the test here, so the indexes below stay in range.
        QCOMPARE(recorded.size(), 2);
        // The encoded %2B has to come back as a plus sign; a literal plus in a query is often read
        // as a space.
        QCOMPARE(recorded[0].query.queryItemValue(QStringLiteral("x"), QUrl::FullyDecoded), QStringLiteral("C++"));
        // Looked up in a different letter case from the one it was sent in, as HTTP header names
        // ignore case.
        QCOMPARE(recorded[0].header("X-Store-Id"), QByteArray("st-1"));
        QCOMPARE(recorded[1].json().toObject().value(QStringLiteral("a")).toInt(), 2);
    }

    void routesWithSegmentsDelaysAndDrops()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        // The handler echoes the captured segment, so the reply shows how ":code" was decoded:
        // "a%2Fb" is split as one segment and arrives as "a/b".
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
        // Started before the request is sent, so the measured time covers the whole round trip.
        timer.start();
        std::unique_ptr<QNetworkReply> slow(send(backend, "GET", QStringLiteral("/slow")));
        QVERIFY(finish(slow.get()));
        // Ten milliseconds of slack below the 150 ms delay, because timers and the clock need not
        // agree exactly.
        QVERIFY(timer.elapsed() >= 140);

        std::unique_ptr<QNetworkReply> gone(send(backend, "GET", QStringLiteral("/gone")));
        QVERIFY(finish(gone.get()));
        QVERIFY(gone->error() != QNetworkReply::NoError);
        // No status at all tells a dropped connection from an HTTP error, which would carry a
        // code.
        QVERIFY(!gone->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());

        // A path with no route is answered with 404 rather than left hanging.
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
        // readAll() drains the reply, so the pieces are gathered here; one event may arrive split
        // over several signals.
        connect(reply.get(), &QNetworkReply::readyRead, this, [&] { received += reply->readAll(); });
        // The stream does not end by itself, so finish() would time out here; the text is polled
        // for instead. Once the first chunk is in, the stream is certainly open and can be
        // counted.
        QTRY_VERIFY(received.contains("data: hello"));
        QCOMPARE(backend.openStreams(QStringLiteral("/products/events")), 1);

        backend.pushToStreams(QStringLiteral("/products/events"), "data: {\"changed\":1}\n\n");
        QTRY_VERIFY(received.contains("changed"));
        backend.closeStreams();
        QVERIFY(finish(reply.get()));
        // Closing the streams from the back-end's side ends the reply normally, unlike a dropped
        // connection.
        QCOMPARE(reply->error(), QNetworkReply::NoError);
    }

    // Walks the sign-in path: the product list is refused with 401 without a token, then the token
    // from the login reply opens it.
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
        // A failed login has no "token" field and would give an empty string, so it is caught here
        // and not as a puzzling failure of the next request.
        QVERIFY(!token.isEmpty());
        std::unique_ptr<QNetworkReply> products(send(backend, "GET", QStringLiteral("/products"), {}, token));
        QVERIFY(finish(products.get()));
        QCOMPARE(QJsonDocument::fromJson(products->readAll()).object().value(QStringLiteral("data")).toArray().size(),
                 DemoShop::products().size());
    }

    // A sale the demo back-end records takes its goods off the shelf once (a repeated delivery
    // changes nothing, a void puts them back), and is stamped on the asking shop's wall clock
    // with a "Z", as the client reads server times: the demo shop's Asia/Dhaka, the second
    // shop's Asia/Singapore.
    void demoSalesMoveStockAndCarryShopTime()
    {
        FakeBackend backend;
        seedDemoShop(backend);
        QVERIFY(backend.start());
        const QByteArray token = DemoShop::token().toUtf8();
        // Asks the back-end afresh on each call, so every check sees the stock at that moment.
        const auto stock = [&] {
            return ask(backend, "GET", QStringLiteral("/products/p-lentils"), token).toObject().value("stock").toDouble();
        };
        QCOMPARE(stock(), 40.5);
        // Only the first line names a product id, so the lentils fall by 2.25, from 40.5 to 38.25;
        // the loose item has no shelf to come off. The offlineSyncId is what makes a second
        // delivery recognisable.
        const QJsonObject sale{
            {"offlineSyncId", "00000000-0000-4000-8000-000000000001"},
            {"paymentMethod", "CARD"},
            {"items", QJsonArray{QJsonObject{{"productId", "p-lentils"}, {"productName", "Red lentils"},
                                             {"quantity", 2.25}, {"unitPrice", 110}},
                                 QJsonObject{{"productName", "Loose item"}, {"quantity", 1}, {"unitPrice", 10}}}}};
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const QJsonObject first = ask(backend, "POST", QStringLiteral("/sync"), token, sale).toObject();
        QCOMPARE(first.value("receiptNumber").toString(), QStringLiteral("S-1001"));
        QCOMPARE(stock(), 38.25);
        ask(backend, "POST", QStringLiteral("/sync"), token, sale); // the outbox's retry
        // Counting the retry as a new sale would give 36.
        QCOMPARE(stock(), 38.25);

        // Finds the sale by its receipt number in the list the given token sees. When it is not
        // there the answer is empty, which fails the check for the "Z" below.
        const auto stampOf = [&](const QByteArray &asking) {
            const QJsonArray rows = ask(backend, "GET", QStringLiteral("/sales?limit=5"), asking)
                                        .toObject().value("data").toArray();
            for (const QJsonValue &row : rows)
                if (row.toObject().value("receiptNumber").toString() == QLatin1String("S-1001"))
                    return row.toObject().value("createdAt").toString();
            return QString();
        };
        const QString dhaka = stampOf(token);
        QVERIFY2(dhaka.endsWith(QLatin1Char('Z')), qPrintable(dhaka));
        // The stamp is shop time marked as UTC, so parsing it literally puts it ahead of the real
        // instant by the shop's offset: 6 hours, or 21600 seconds, for Dhaka.
        const qint64 ahead = before.secsTo(QDateTime::fromString(dhaka, Qt::ISODateWithMs));
        // The second below allows for a stamp cut to whole seconds; the minute above leaves time
        // for the sale to be recorded after "before" was taken.
        QVERIFY2(ahead >= 6 * 3600 - 1 && ahead <= 6 * 3600 + 60, qPrintable(dhaka));

        // The second shop signs in with its own market, and reads the same instant on its own clock.
        const QJsonObject signIn = ask(backend, "POST", QStringLiteral("/auth/login"), QByteArray(),
                                       QJsonObject{{"email", DemoShop::secondEmail()},
                                                   {"password", DemoShop::secondPassword()}})
                                       .toObject();
        const QByteArray second = signIn.value("token").toString().toUtf8();
        QCOMPARE(second, DemoShop::secondToken().toUtf8());
        QCOMPARE(signIn.value("user").toObject().value("organizationCountry").toString(), QStringLiteral("SG"));
        QCOMPARE(ask(backend, "GET", QStringLiteral("/users/me"), second).toObject().value("user").toObject()
                     .value("organizationCurrency").toString(),
                 QStringLiteral("SGD"));
        const QString singapore = stampOf(second);
        // Singapore is at UTC+8 and Dhaka at UTC+6, so the same sale reads 7200 seconds later
        // there.
        QCOMPARE(QDateTime::fromString(dhaka, Qt::ISODateWithMs).secsTo(QDateTime::fromString(singapore, Qt::ISODateWithMs)),
                 2 * 3600);
        // Reading as the second shop must not change the stored time or leave its clock in use for
        // the first.
        QCOMPARE(stampOf(token), dhaka); // the demo shop's clock again

        // The sale's id in the path is "w-" followed by its offlineSyncId.
        ask(backend, "PATCH", QStringLiteral("/sales/w-00000000-0000-4000-8000-000000000001/void"), token);
        QCOMPARE(stock(), 40.5);
        // A second void must not return the goods again, which would make the stock 42.75.
        ask(backend, "PATCH", QStringLiteral("/sales/w-00000000-0000-4000-8000-000000000001/void"), token);
        QCOMPARE(stock(), 40.5);
    }
};

// Runs with a core application: the network needs an event loop but no display. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFakeBackend)
#include "test_fake_backend.moc"
