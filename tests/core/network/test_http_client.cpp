// The HTTP client against the fake back-end: what goes on the wire, how answers are decoded,
// how every kind of failure is told apart, and streamed answers.
#include "fake_backend.h"
#include "manual_timers.h"
#include "network_test_util.h"

#include "core/network/http_client.h"
#include "core/network/item_read.h"
#include "core/network/url_encoding.h"
#include "core/offline/catalog_events.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

// Runs HttpClient against real local sockets and checks both ends of each exchange. A typical slot
// scripts a route on a fake back-end, awaits a call, then compares the decoded answer or the
// failure with what the back-end recorded. Failures are checked by kind, status and attached
// answer, because callers choose their reaction from these. Timing tests keep their delays well
// apart, so that only the intended limit can fire first. Back-end, client and options are locals
// of each slot, so no row depends on an earlier one.
Q_DECLARE_METATYPE(tillora::HttpErrorKind)
Q_DECLARE_METATYPE(tillora::testing::FakeResponse)

// A record as readItem hands it out. Not file-local: it lies in the frame of a coroutine that a
// header defines, and GCC warns about such a frame's linkage.
struct NamedItem {
    QString name;
    // A missing name reads as an empty string, which is how an empty answer becomes an item with
    // no name instead of a failure.
    static NamedItem fromJson(const QJsonObject &json) { return {json.value("name").toString()}; }
};

namespace {

const QString kGet = QStringLiteral("GET");

// Sends the bytes exactly as given, so a test can also answer with blanks, broken JSON or
// compressed data.
FakeResponse raw(int status, const QByteArray &body)
{
    FakeResponse response;
    response.status = status;
    response.body = body;
    return response;
}

// The network layer sends a GET again by itself when its connection drops at some moments,
// and the new answer arrives on the same reply: a second head, then its body. That moment
// cannot be timed from the server's side, so the test gives the open reply the second head.
void sendAgainOnTheSameReply(HttpClient &client)
{
    // The search goes down the whole object tree below the client. Exactly one reply may be open,
    // or the second head could land on the wrong call.
    const QList<QNetworkReply *> open = client.findChildren<QNetworkReply *>();
    QCOMPARE(open.size(), 1);
    // Invoking a signal by name emits it, so the client's handler runs as it would for a real
    // second head.
    QVERIFY(QMetaObject::invokeMethod(open.first(), "metaDataChanged"));
}

// Reads a streamed body until it ends; rethrows its failure.
QCoro::Task<QByteArray> readAll(std::shared_ptr<ResponseStream> stream)
{
    QByteArray all;
    // Only an empty optional ends the loop; a chunk without bytes would not. The shared pointer is
    // taken by value, so the stream lives in the coroutine's frame for as long as the reading is
    // suspended.
    while (std::optional<QByteArray> chunk = co_await stream->next())
        all += *chunk;
    co_return all;
}

// Calls the short form of a verb (nothing but the path) from a coroutine of its own, as callers
// do, and answers its failure.
QCoro::Task<std::optional<HttpClientError>> shortFormFailure(HttpClient &client, QByteArray verb)
{
    // The verb is a copy in the coroutine's frame, but the client is a reference and has to
    // outlive the task. Any verb not named here ends up as a DELETE.
    try {
        if (verb == "GET")
            co_await client.get("/thing");
        else if (verb == "POST")
            co_await client.post("/thing");
        else if (verb == "PUT")
            co_await client.put("/thing");
        else if (verb == "PATCH")
            co_await client.patch("/thing");
        else
            co_await client.del("/thing");
    } catch (const HttpClientError &error) {
        co_return error;
    }
    // Reached only when the call succeeded; the caller then finds no error and its check fails.
    co_return std::nullopt;
}

} // namespace

class TestHttpClient : public QObject {
    Q_OBJECT

private slots:
    void decodesAnswerBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QJsonValue>("expected");
        QTest::addColumn<bool>("text");
        // The page is 27 + 100000 + 14 = 100041 bytes long. The last row expects the first 4096 of
        // them: the 27 bytes of opening markup and 4069 times x.
        const QByteArray page = "<!doctype html><html><body>" + QByteArray(100000, 'x') + "</body></html>";
        // No bytes and nothing but blanks both mean null, and neither is flagged as text: an
        // endpoint may answer without a body.
        QTest::newRow("empty is null") << QByteArray() << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("blank is null") << QByteArray(" \r\n") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("object") << QByteArray(R"({"id":"p1","n":2})")
                                << QJsonValue(QJsonObject{{"id", "p1"}, {"n", 2}}) << false;
        QTest::newRow("array") << QByteArray("[1,2]") << QJsonValue(QJsonArray{1, 2}) << false;
        // A JSON text need not be an object or an array: numbers, literals and strings on their
        // own decode too, and blanks around them do not matter.
        QTest::newRow("bare number") << QByteArray("42") << QJsonValue(42) << false;
        QTest::newRow("bare literal") << QByteArray(" true\n") << QJsonValue(true) << false;
        QTest::newRow("bare text") << QByteArray(R"("ok")") << QJsonValue("ok") << false;
        QTest::newRow("not JSON stays text") << QByteArray("<html>busy</html>") << QJsonValue("<html>busy</html>")
                                             << true;
        // Reading only the leading number would turn this error page into the valid answer 404.
        // The whole body has to be JSON.
        QTest::newRow("text that starts like a number") << QByteArray("404 page not found")
                                                        << QJsonValue("404 page not found") << true;
        // Nothing is salvaged from broken JSON: the body is kept as text, with the flag set, even
        // though its start looks like an object.
        QTest::newRow("object cut short") << QByteArray(R"({"id":"p1")") << QJsonValue(R"({"id":"p1")") << true;
        QTest::newRow("a long page keeps only its start")
            << page << QJsonValue(QString::fromLatin1(page.left(4096))) << true;
    }

    // A body that is not JSON is told apart from a JSON text: an endpoint that answers JSON did
    // not answer.
    void decodesAnswerBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QJsonValue, expected);
        QFETCH(bool, text);
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on(kGet, "/thing", raw(200, body));
        HttpClient client(QUrl(backend.baseUrl()));
        const ApiResponse response = awaitTask(client.get("/thing"));
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(response.data, expected);
        // The data alone cannot tell the two cases apart: the JSON text "ok" and a page of plain
        // text both arrive as a string value. Only this flag separates them.
        QCOMPARE(response.bodyIsText, text);
    }

    void sendsEncodedSegmentsQueryDefaultsAndBody()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on(kGet, "/products/:id", FakeResponse::json(QJsonObject{}));
        backend.on("POST", "/sales", FakeResponse::json(201, QJsonObject{{"id", "s1"}}));
        backend.on("POST", "/support/attachments", FakeResponse::json(201, QJsonObject{}));
        HttpClient client(QUrl(backend.baseUrl()));

        // Unencoded, the slash would split the id into two segments and the question mark would
        // start a query. Encoded, it stays one segment and the back-end reads back the original
        // id.
        awaitTask(client.get("/products/" + pathSegment("a/b c?"),
                             {{"search", "C++ & co"}, {"price=", "1+1"}, {"tag", "ü"}}));
        const RecordedRequest get = backend.requests().last();
        QCOMPARE(get.rawPath, QStringLiteral("/api/products/a%2Fb%20c%3F"));
        QCOMPARE(get.params.value("id"), QStringLiteral("a/b c?"));
        // Keys are encoded like values, so "price=" becomes price%3D. A plus sign is sent as %2B,
        // since many servers read a bare one as a space, and ü goes out as its two UTF-8 bytes.
        QCOMPARE(get.query.toString(QUrl::FullyEncoded),
                 QStringLiteral("search=C%2B%2B%20%26%20co&price%3D=1%2B1&tag=%C3%BC"));
        // The default content type is sent even on a GET, which has no body.
        QCOMPARE(get.header("content-type"), QByteArray("application/json"));

        // Keys keep the order they were written in.
        const OrderedJson body = OrderedJson::object({{"total", 12.5}, {"items", OrderedJson::array({1})}, {"a", 1}});
        // QJsonObject would sort these keys and put "a" first, hence the ordered type.
        const ApiResponse created = awaitTask(client.post("/sales", body));
        QCOMPARE(created.statusCode, 201);
        QCOMPARE(backend.requests().last().body, QByteArray(R"({"total":12.5,"items":[1],"a":1})"));

        // A caller's own content type wins over the default; the bytes go as they are.
        RequestOptions upload;
        upload.method = "POST";
        upload.path = "/support/attachments";
        upload.headers.set("content-type", "image/jpeg");
        // The explicit length is needed because the fourth byte is zero: without it the array
        // would end after three bytes.
        upload.body = QByteArray("\xff\xd8\xff\x00jpeg", 8);
        awaitTask(client.request(upload));
        const RecordedRequest sent = backend.requests().last();
        QCOMPARE(sent.header("content-type"), QByteArray("image/jpeg"));
        QCOMPARE(sent.body, QByteArray("\xff\xd8\xff\x00jpeg", 8));
    }

    void refusesUnsafeRequestsBeforeSending_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("headerValue");
        // A path has to start with a single slash and hold nothing but plain segments. Host and
        // query come from elsewhere: the base address and the query parameters.
        QTest::newRow("absolute address") << "http://evil.example/api/x" << QByteArray();
        // Resolved as a URL reference, two leading slashes would name another host.
        QTest::newRow("network path") << "//evil.example/api/x" << QByteArray();
        QTest::newRow("no leading slash") << "products" << QByteArray();
        QTest::newRow("query in path") << "/products?search=x" << QByteArray();
        QTest::newRow("dot dot") << "/products/../users" << QByteArray();
        // Percent-encoded dots, in either letter case, mean the same as plain ones, so comparing
        // the raw segment with ".." is not enough.
        QTest::newRow("encoded dot dot") << "/products/%2E%2e/users" << QByteArray();
        QTest::newRow("dot") << "/products/./x" << QByteArray();
        QTest::newRow("empty segment") << "/products//x" << QByteArray();
        QTest::newRow("backslash") << "/products\\x" << QByteArray();
        // A line break inside a value would start a second header on the wire.
        QTest::newRow("header line break") << "/products" << QByteArray("st-1\r\nx-evil: 1");
    }

    void refusesUnsafeRequestsBeforeSending()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, headerValue);
        FakeBackend backend;
        QVERIFY(backend.start());
        HttpClient client(QUrl(backend.baseUrl()));
        RequestOptions options;
        options.path = path;
        // An empty value marks the rows that test the path, so they carry no extra header and can
        // only be refused for their path.
        if (!headerValue.isEmpty())
            options.headers.set("x-store-id", headerValue);
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, awaitTask(client.request(options)));
        // Gives a request that went out in spite of the exception time to arrive; without the
        // wait, a count of zero would prove little.
        QTest::qWait(50);
        QCOMPARE(backend.requests().size(), 0);
    }

    void refusesBadSegmentsAndBases()
    {
        // Percent-encoding leaves dots as they are, so these ids cannot be made harmless and have
        // to be refused. Three dots have no special meaning in a path and pass.
        for (const QString &bad : {QString(), QStringLiteral("."), QStringLiteral("..")})
            QVERIFY_THROWS_EXCEPTION(InvalidRequest, pathSegment(bad));
        QCOMPARE(pathSegment("..."), QStringLiteral("..."));

        HttpClient client(QUrl("https://shop.example/api"));
        // Here a plain http address is refused, and on the next line a different path. After both
        // refusals the old base must still be in place.
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, client.setBaseUrl(QUrl("http://shop.example/api")));
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, client.setBaseUrl(QUrl("https://shop.example/v1")));
        QCOMPARE(client.baseUrl(), QUrl("https://shop.example/api"));

        // A base that slipped past the build check still sends nothing.
        HttpClient plain(QUrl("http://shop.example/api"));
        // Building the client with this base does not throw, unlike setBaseUrl; the refusal comes
        // with the first call.
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, awaitTask(plain.get("/products")));
    }

    void readsOneItemOfACollection_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("sentPath"); // "": nothing is sent
        QTest::addColumn<bool>("fails");

        QTest::newRow("an item") << "p1" << QByteArray(R"({"name":"Tea"})") << "/api/products/p1" << false;
        QTest::newRow("the id as one segment")
            << "a/b c?" << QByteArray(R"({"name":"Tea"})") << "/api/products/a%2Fb%20c%3F" << false;
        // The empty body decodes to null and is read as an object without fields, so the item
        // exists but its name is empty.
        QTest::newRow("an empty answer is an empty item") << "p1" << QByteArray() << "/api/products/p1" << false;
        // The request succeeds and the body is valid JSON, but a list cannot stand for one item,
        // so the read fails after sending.
        QTest::newRow("a list is no item") << "p1" << QByteArray("[]") << "/api/products/p1" << true;
        QTest::newRow("a dot id names no item") << ".." << QByteArray(R"({"name":"Tea"})") << "" << true;
    }

    void readsOneItemOfACollection()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, answer);
        QFETCH(QString, sentPath);
        QFETCH(bool, fails);
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on(kGet, "/products/:id", raw(200, answer));
        HttpClient client(QUrl(backend.baseUrl()));

        // The task is made first: a refused id fails it, never the call that makes it.
        QCoro::Task<NamedItem> read = readItem<NamedItem>(client, "/products", id, RequestOptions(), "products/:id");
        bool failed = false;
        NamedItem item;
        try {
            // Awaiting takes the task over, hence the move. The kinds of failure differ between
            // the rows, so the handler accepts any exception and only notes that one came.
            item = awaitTask(std::move(read));
        } catch (...) {
            failed = true;
        }
        QCOMPARE(failed, fails);
        if (!fails)
            QCOMPARE(item.name, answer.isEmpty() ? QString() : QStringLiteral("Tea"));
        // An empty path in the table means that nothing may reach the back-end, so a refused id is
        // told apart from an answer that failed to decode.
        QCOMPARE(backend.requests().isEmpty(), sentPath.isEmpty());
        if (!sentPath.isEmpty())
            QCOMPARE(backend.requests().last().rawPath, sentPath);
    }

    void listQueriesLeaveOutWhatIsUnset_data()
    {
        using Range = std::optional<QString>;
        QTest::addColumn<Range>("from");
        QTest::addColumn<Range>("to");
        QTest::addColumn<Range>("status");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("query");

        // Page and limit are present even when no filter is set, and they come first.
        QTest::newRow("nothing set") << Range() << Range() << Range() << QString() << "page=2&limit=20";
        QTest::newRow("a whole range") << Range("2026-01-01") << Range("2026-01-31") << Range() << QString()
                                       << "page=2&limit=20&from=2026-01-01&to=2026-01-31";
        // Each end of the range stands alone: a missing start neither drops the end nor sends an
        // empty value.
        QTest::newRow("only the end of a range") << Range() << Range("2026-01-31") << Range() << QString()
                                                 << "page=2&limit=20&to=2026-01-31";
        // A given but empty filter is still sent; an empty search is not.
        QTest::newRow("an empty filter, an empty search") << Range() << Range() << Range("") << QString()
                                                          << "page=2&limit=20&status=";
        QTest::newRow("a search, encoded") << Range() << Range() << Range("PAID") << "C++ tea"
                                           << "page=2&limit=20&status=PAID&search=C%2B%2B%20tea";
    }

    void listQueriesLeaveOutWhatIsUnset()
    {
        QFETCH(std::optional<QString>, from);
        QFETCH(std::optional<QString>, to);
        QFETCH(std::optional<QString>, status);
        QFETCH(QString, search);
        QFETCH(QString, query);
        // The parameters appear in the order they are added, so the order of these four calls is
        // part of the expected text.
        QueryParams params = pageQuery(2, 20);
        addDateRange(params, from, to);
        // The two helpers differ on purpose: this one asks whether the optional holds a value, the
        // next whether the text has any characters. An empty status is therefore sent as
        // "status=", while an empty search disappears.
        addIfGiven(params, QStringLiteral("status"), status);
        addIfNotEmpty(params, QStringLiteral("search"), search);
        QCOMPARE(encodeQuery(params), query);
    }

    void tellsFailureKindsApart_data()
    {
        // The scenario name steers the test below: which port is called, what the back-end answers
        // and when the call is cancelled.
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<HttpErrorKind>("kind");
        QTest::addColumn<int>("status"); // 0: no answer
        QTest::newRow("404 answer") << "404" << HttpErrorKind::BadResponse << 404;
        QTest::newRow("500 answer") << "500" << HttpErrorKind::BadResponse << 500;
        QTest::newRow("refused port") << "refused" << HttpErrorKind::ConnectionError << 0;
        QTest::newRow("dropped connection") << "dropped" << HttpErrorKind::ConnectionError << 0;
        QTest::newRow("answer too slow") << "slow" << HttpErrorKind::ReceiveTimeout << 0;
        // The small body leaves at once, so the time is lost waiting for the answer and the
        // failure must not be reported as a send time-out.
        QTest::newRow("answer to a write too slow") << "slowPost" << HttpErrorKind::ReceiveTimeout << 0;
        QTest::newRow("connection never made") << "unanswered" << HttpErrorKind::ConnectionTimeout << 0;
        QTest::newRow("cancelled in flight") << "cancel" << HttpErrorKind::Cancelled << 0;
        QTest::newRow("cancelled before") << "cancelled" << HttpErrorKind::Cancelled << 0;
    }

    void tellsFailureKindsApart()
    {
        QFETCH(QString, scenario);
        QFETCH(HttpErrorKind, kind);
        QFETCH(int, status);

        FakeBackend backend;
        QVERIFY(backend.start());
        UnansweredPort unanswered;
        QUrl base(backend.baseUrl());
        // Only the port changes; host and path stay those of the fake back-end, so the base still
        // passes the client's checks.
        if (scenario == "refused")
            base.setPort(refusedPort());
        if (scenario == "unanswered") {
            QVERIFY(unanswered.isValid());
            base.setPort(unanswered.port());
        }
        // One handler serves both methods. Scenarios without a branch of their own get an answer
        // after 3000 ms, ten times the client's time-outs, so those calls end on the client's
        // side.
        const auto answer = [&](const RecordedRequest &) {
            if (scenario == "404")
                return FakeResponse::error(404, "NOT_FOUND", "No such thing");
            if (scenario == "500")
                return FakeResponse::error(500, QString(), QString());
            if (scenario == "dropped")
                return FakeResponse::dropped();
            return FakeResponse::json(QJsonObject{}).after(3000);
        };
        backend.on(kGet, "/thing", answer);
        backend.on("POST", "/thing", answer);

        HttpClient client(base);
        client.setConnectTimeout(300ms);
        client.setReceiveTimeout(300ms);
        RequestOptions options;
        options.path = "/thing";
        if (scenario == "slowPost") {
            options.method = "POST";
            options.body = QByteArray(R"({"note":"a small body"})");
        }
        // The handle is shared because the options and the timer below both refer to it while the
        // call is running.
        options.cancelHandle = std::make_shared<CancelHandle>();
        // Cancelled before the call starts: the failure has the same kind as in flight, but the
        // back-end must see no request.
        if (scenario == "cancelled")
            options.cancelHandle->cancel();
        // 100 ms falls after sending but before the 300 ms time-out and the 3000 ms answer, so the
        // cancellation is what ends the call.
        if (scenario == "cancel")
            QTimer::singleShot(100, options.cancelHandle.get(), &CancelHandle::cancel);

        const std::optional<HttpClientError> error = failureOf(client.request(options));
        QVERIFY(error);
        QCOMPARE(error->kind(), kind);
        // An attached answer and a status other than 0 go together: kinds that never got an answer
        // report status 0.
        QCOMPARE(error->hasResponse(), status != 0);
        QCOMPARE(error->statusCode(), status);
        QCOMPARE(error->requestOptions().path, QStringLiteral("/thing"));
        // The error keeps the decoded body, which is where a screen finds the back-end's own
        // message.
        if (status == 404)
            QCOMPARE(error->response()->data.toObject().value("message").toString(), QStringLiteral("No such thing"));
        if (scenario == "cancelled")
            QCOMPARE(backend.requests().size(), 0);
        // The message names the call, never its headers.
        QVERIFY(QByteArray(error->what()).contains(options.method + " /thing"));
    }

    void answerCutShortIsALostConnection_data()
    {
        const QByteArray body = R"({"data":[{"id":"p1","name":"Tea"},{"id":"p2","name":"Cake"}]})";
        // qCompress puts four length bytes in front of the zlib data, and mid(4) removes them. The
        // single byte "7" grows when compressed, so the announced length is larger than the
        // decoded body. Comparing the two would report a whole answer as cut.
        FakeResponse compressed = raw(200, qCompress(QByteArray("7")).mid(4)); // zlib data, longer than "7"
        compressed.withHeader("Content-Encoding", "deflate");
        // The event stream serves as a chunked answer here, with its content type replaced. The
        // two pieces join to {"a":1}, and no length is announced that could be checked.
        FakeResponse chunked = FakeResponse::eventStream({R"({"a":)", "1}"});
        chunked.headers = {{"Content-Type", "application/json"}};

        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QJsonValue>("data");
        // The counterpart to the cut rows: the same kind of answer with all of its bytes must
        // succeed, so it is the missing bytes that make the others fail.
        QTest::newRow("every byte") << FakeResponse::truncated(body, body.size()) << false << true
                                    << QJsonValue(QJsonDocument::fromJson(body).object());
        QTest::newRow("cut mid-body") << FakeResponse::truncated(body, 20) << false << false << QJsonValue();
        QTest::newRow("head only") << FakeResponse::truncated(body, 0) << false << false << QJsonValue();
        QTest::newRow("streamed, cut mid-body") << FakeResponse::truncated(body, 20) << true << false << QJsonValue();
        QTest::newRow("compressed, shorter once decoded") << compressed << false << true << QJsonValue(7);
        QTest::newRow("chunked, no length") << chunked << false << true << QJsonValue(QJsonObject{{"a", 1}});
    }

    void answerCutShortIsALostConnection()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, streamed);
        QFETCH(bool, whole);
        QFETCH(QJsonValue, data);
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on(kGet, "/products", answer);
        // A streamed answer stays open until the back-end closes it. Closing it as soon as it
        // opens lets the chunked row finish as a whole answer.
        if (answer.stream)
            connect(&backend, &FakeBackend::streamOpened, &backend, [&] { backend.closeStreams(); });
        HttpClient client(QUrl(backend.baseUrl()));
        RequestOptions options;
        options.path = "/products";

        // The network layer ends only some cut answers as whole ones, depending on when the
        // reset reaches it: every one of several attempts must fail.
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::optional<ApiResponse> response;
            std::optional<HttpClientError> error;
            try {
                // The head arrives intact, so the call itself succeeds and the cut only shows
                // while the body is read.
                if (streamed) {
                    response = awaitTask(client.stream(options));
                    awaitTask(readAll(response->stream));
                } else {
                    response = awaitTask(client.request(options));
                }
            } catch (const HttpClientError &e) {
                error = e;
            }
            QCOMPARE(!error, whole);
            if (whole && !streamed)
                QCOMPARE(response->data, data);
            if (error) {
                QCOMPARE(error->kind(), HttpErrorKind::ConnectionError); // like any lost connection
                // The status line had arrived before the cut, so it is kept, even though the kind
                // says the connection was lost.
                QCOMPARE(error->statusCode(), 200);
            }
        }
    }

    // A write whose connection closes before its answer went out once: the network layer sends
    // it again by itself only for GET and HEAD (for any method it did, on a new connection, and
    // the server recorded a stock correction or a bulk payment twice). The caller gets a lost
    // connection, and the client goes on working.
    void writesAreNeverSentTwiceByTheNetworkLayer_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body"); // empty: none
        QTest::newRow("stock correction")
            << QByteArray("POST") << "/products/p-1/stock-adjustment" << QByteArray(R"({"quantity":2,"reason":"COUNT"})");
        QTest::newRow("bulk payment") << QByteArray("POST") << "/stock-purchases/payments/bulk"
                                      << QByteArray(R"({"paymentMethod":"CASH","purchaseIds":["sp-1","sp-2"]})");
        QTest::newRow("post without a body") << QByteArray("POST") << "/invitations/i-1/resend" << QByteArray();
        QTest::newRow("put") << QByteArray("PUT") << "/suppliers/s-1" << QByteArray(R"({"name":"Karim"})");
        QTest::newRow("patch") << QByteArray("PATCH") << "/stores/st-1" << QByteArray(R"({"name":"Main"})");
        QTest::newRow("delete") << QByteArray("DELETE") << "/expenses/e-1" << QByteArray();
    }

    void writesAreNeverSentTwiceByTheNetworkLayer()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        FakeBackend backend;
        QVERIFY(backend.start());
        // The back-end records the request and then closes without answering, so the client cannot
        // know whether the write took effect.
        backend.on(QString::fromLatin1(method), path, FakeResponse::dropped());
        backend.on(kGet, "/ping", FakeResponse::json(QJsonObject{{"ok", true}}));
        HttpClient client(QUrl(backend.baseUrl()));
        RequestOptions options;
        options.method = method;
        options.path = path;
        // A request without a body leaves the optional unset instead of carrying an empty array.
        if (!body.isEmpty())
            options.body = body;

        const std::optional<HttpClientError> error = failureOf(client.request(options));
        QVERIFY(error);
        QCOMPARE(error->kind(), HttpErrorKind::ConnectionError);
        QVERIFY(!error->hasResponse());
        QCOMPARE(backend.count(QString::fromLatin1(method), path), 1);
        QCOMPARE(backend.requestsTo(QString::fromLatin1(method), path).first().body, body);
        // The extra call shows that the client still works, and it gives a late repeat time to
        // arrive before the second count.
        QCOMPARE(awaitTask(client.get("/ping")).data.toObject().value("ok"), QJsonValue(true));
        QCOMPARE(backend.count(QString::fromLatin1(method), path), 1);
    }

    // An answer past the limit is refused with its own kind, and no more of it is read: at its
    // head when it announces its length, else as soon as the count passes the limit (the
    // back-end, which writes only as fast as the client reads, had then sent little more than
    // the limit). A large page under the limit arrives whole.
    void answersAreBounded_data()
    {
        constexpr qint64 MB = 1024 * 1024;
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<qint64>("mostSent"); // body bytes the back-end may have sent
        // The rows lie on both sides of the limit: 24 MB has to pass and 64 MB has to be refused,
        // each with and without an announced length.
        QTest::newRow("24 MB page, announced") << 24 * MB << false << false << 24 * MB;
        QTest::newRow("24 MB page, chunked") << 24 * MB << true << false << 24 * MB;
        // What the socket buffers on both ends held when the client let go comes on top.
        QTest::newRow("64 MB, announced") << 64 * MB << false << true << 16 * MB;
        // Without an announced length the client has to read up to the limit before it can refuse,
        // so the back-end may have sent that much plus what the buffers hold.
        QTest::newRow("64 MB, chunked") << 64 * MB << true << true << HttpClient::kMaxBodyBytes + 16 * MB;
    }

    void answersAreBounded()
    {
        QFETCH(qint64, size);
        QFETCH(bool, chunked);
        QFETCH(bool, refused);
        QFETCH(qint64, mostSent);
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on(kGet, "/products/sync", FakeResponse::generated(size, chunked));
        backend.on(kGet, "/ping", FakeResponse::json(QJsonObject{{"ok", true}}));
        HttpClient client(QUrl(backend.baseUrl()));

        std::optional<ApiResponse> response;
        std::optional<HttpClientError> error;
        try {
            response = awaitTask(client.get("/products/sync"), 60000);
        } catch (const HttpClientError &e) {
            error = e;
        }
        QCOMPARE(bool(error), refused);
        if (refused) {
            QCOMPARE(error->kind(), HttpErrorKind::TooLarge);
            QCOMPARE(error->cause(), QStringLiteral("the answer is too large"));
            // A head did arrive, but a refused answer is not handed out in part: the error has no
            // answer attached.
            QVERIFY(!error->hasResponse());
        } else {
            QCOMPARE(response->data, QJsonValue(QJsonArray{})); // "[", blanks, "]"
            QVERIFY(!response->bodyIsText);
        }
        // Whatever the back-end could still write meanwhile is not asked for.
        QCOMPARE(awaitTask(client.get("/ping")).data.toObject().value("ok"), QJsonValue(true));
        // Checked after the ping, so the back-end has had time to write on if the connection was
        // still taking data. On failure the message shows the number of bytes sent.
        QVERIFY2(backend.generatedBytesSent() <= mostSent, qPrintable(QString::number(backend.generatedBytesSent())));
    }

    // The receive time-out starts again with every read, so an answer that keeps trickling ends
    // at the deadline of the whole answer. A streamed answer is free of that deadline once its
    // head arrived.
    void tricklingAnswerMeetsTheDeadline()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        // The body opens an array and then only receives blanks, so it stays a possible start of
        // JSON and never completes.
        FakeResponse trickle = FakeResponse::eventStream({"["});
        trickle.headers = {{"Content-Type", "application/json"}};
        backend.on(kGet, "/products", trickle);
        backend.on(kGet, "/products/events", FakeResponse::eventStream({"data: one\n\n"}));
        QTimer drip;
        connect(&drip, &QTimer::timeout, &backend, [&] { backend.pushToStreams("/products", " "); });
        // A byte every 20 ms keeps the 5 s receive time-out from firing, so only the 300 ms
        // deadline can end this call.
        drip.start(20);
        HttpClient client(QUrl(backend.baseUrl()));
        client.setReceiveTimeout(5s);
        client.setAnswerDeadline(300ms);

        const std::optional<HttpClientError> error = failureOf(client.get("/products"));
        QVERIFY(error);
        // The deadline has no kind of its own: callers see it as a receive time-out.
        QCOMPARE(error->kind(), HttpErrorKind::ReceiveTimeout);
        QVERIFY(!error->hasResponse());
        drip.stop();

        RequestOptions events;
        events.path = "/products/events";
        const ApiResponse response = awaitTask(client.stream(events));
        // The second event comes after 600 ms, twice the deadline but well under the receive
        // time-out, so the stream only survives if the deadline stopped counting at the head.
        QTimer::singleShot(600, &backend, [&] {
            backend.pushToStreams("/products/events", "data: two\n\n");
            backend.closeStreams();
        });
        QCOMPARE(awaitTask(readAll(response.stream)), QByteArray("data: one\n\ndata: two\n\n"));
    }

    void sendTimeoutWhenTheBodyDoesNotGoOut()
    {
        // A server that accepts and never reads: the body stalls once the socket buffers fill.
        QTcpServer sink;
        QVERIFY(sink.listen(QHostAddress::LocalHost));
        QList<QTcpSocket *> held;
        connect(&sink, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket *s = sink.nextPendingConnection()) {
                // Qt reads into a buffer without limit by default and would swallow the whole
                // upload. With one byte here and a small system buffer below, the data has nowhere
                // to go.
                s->setReadBufferSize(1);
                s->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
                held.append(s);
            }
        });
        HttpClient client(QUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(sink.serverPort())));
        RequestOptions upload;
        upload.method = "POST";
        upload.path = "/support/attachments";
        // 64 MB is meant to be far more than the socket buffers on both ends can take, so part of
        // the body stays unsent.
        upload.body = QByteArray(64 * 1024 * 1024, 'x');
        upload.sendTimeout = 300ms;
        const std::optional<HttpClientError> error = failureOf(client.request(upload));
        QVERIFY(error);
        QCOMPARE(error->kind(), HttpErrorKind::SendTimeout);
        QVERIFY(!error->hasResponse());
    }

    void perRequestReceiveTimeoutReplacesTheDefault()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        // The 600 ms delay lies between the client's 200 ms and the request's 5 s: the first call
        // passes only if its own value replaces the default.
        backend.on(kGet, "/report", FakeResponse::json(QJsonObject{{"ok", true}}).after(600));
        HttpClient client(QUrl(backend.baseUrl()));
        client.setReceiveTimeout(200ms);
        RequestOptions patient;
        patient.path = "/report";
        patient.receiveTimeout = 5s;
        QCOMPARE(awaitTask(client.request(patient)).data.toObject().value("ok"), QJsonValue(true));

        // The same client without a value of its own times out, so the longer limit did not stick
        // to the client.
        const std::optional<HttpClientError> error = failureOf(client.get("/report"));
        QVERIFY(error);
        QCOMPARE(error->kind(), HttpErrorKind::ReceiveTimeout);
    }

    void badCertificateIsNeverIgnored()
    {
        QTemporaryDir dir;
        QProcess openssl;
        // Makes a self-signed certificate that no certificate authority vouches for. The option
        // -nodes leaves the key without a passphrase, so it can be read below without asking for
        // one.
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", dir.filePath("key.pem"),
                                  "-out", dir.filePath("cert.pem"), "-days", "1", "-subj", "/CN=127.0.0.1"});
        // The tool may be missing on a build machine; the test is then skipped, not failed.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            QSKIP("openssl is not available to make a test certificate");
        QFile certFile(dir.filePath("cert.pem"));
        QFile keyFile(dir.filePath("key.pem"));
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(certFile.readAll()));
        tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        QSslServer server;
        server.setSslConfiguration(tls);
        QVERIFY(server.listen(QHostAddress::LocalHost));

        HttpClient client(QUrl(QStringLiteral("https://127.0.0.1:%1/api").arg(server.serverPort())));
        const std::optional<HttpClientError> error = failureOf(client.get("/products"));
        QVERIFY(error);
        // The connection fails during the handshake, but it has to keep its own kind: as a plain
        // connection error it would read as missing internet.
        QCOMPARE(error->kind(), HttpErrorKind::BadCertificate);
        QVERIFY(!error->hasResponse());
    }

    void streamsTheBodyAsItArrives()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on(kGet, "/products/events", FakeResponse::eventStream({"data: one\n\n"}));
        HttpClient client(QUrl(backend.baseUrl()));
        // Shorter than the 300 ms pauses between the pushes, so the stream would break off if its
        // reads used this default instead of the request's own time-out.
        client.setReceiveTimeout(200ms);
        RequestOptions options;
        options.path = "/products/events";
        options.headers.set("Accept", "text/event-stream");
        options.receiveTimeout = 5s; // longer than the pauses between pushes below
        const ApiResponse response = awaitTask(client.stream(options));
        QCOMPARE(response.statusCode, 200);
        QVERIFY(response.stream);
        // The caller did not set this; streaming a request marks it as not to be cached.
        QVERIFY(response.requestOptions.extra.noCache);

        QCOMPARE(awaitTask(response.stream->next()).value_or(QByteArray()), QByteArray("data: one\n\n"));
        // Both timers start now, before the reading below: the event follows after 300 ms and the
        // regular end after 600 ms.
        QTimer::singleShot(300, &backend, [&] { backend.pushToStreams("/products/events", "data: two\n\n"); });
        QTimer::singleShot(600, &backend, [&] { backend.closeStreams(); });
        // The first event was already taken by next(), so reading on yields only the second: no
        // chunk is handed out twice.
        QCOMPARE(awaitTask(readAll(response.stream)), QByteArray("data: two\n\n"));
        QVERIFY(response.stream->isFinished());
    }

    void streamEndsWithItsFailure_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<HttpErrorKind>("kind");
        QTest::newRow("cancel handle") << "cancelHandle" << HttpErrorKind::Cancelled;
        QTest::newRow("stream cancel") << "streamCancel" << HttpErrorKind::Cancelled;
        QTest::newRow("silent too long") << "silent" << HttpErrorKind::ReceiveTimeout;
    }

    void streamEndsWithItsFailure()
    {
        QFETCH(QString, scenario);
        QFETCH(HttpErrorKind, kind);
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on(kGet, "/products/events", FakeResponse::eventStream({"data: hello\n\n"}));
        HttpClient client(QUrl(backend.baseUrl()));
        RequestOptions options;
        options.path = "/products/events";
        // The back-end sends nothing after its first event. In the silent row 300 ms of quiet end
        // the stream; the other rows wait up to 10 s, so that their cancellation at 100 ms comes
        // first.
        options.receiveTimeout = scenario == "silent" ? 300ms : 10s;
        options.cancelHandle = std::make_shared<CancelHandle>();
        const ApiResponse response = awaitTask(client.stream(options));
        QVERIFY(response.stream);

        // Cancelling through the handle given with the request has to work after the head arrived
        // too, and must end in the same kind as cancelling the stream itself.
        if (scenario == "cancelHandle")
            QTimer::singleShot(100, options.cancelHandle.get(), &CancelHandle::cancel);
        if (scenario == "streamCancel")
            QTimer::singleShot(100, response.stream.get(), [&] { response.stream->cancel(); });
        try {
            awaitTask(readAll(response.stream));
            // A normal end would make a broken stream look complete to its reader, so getting here
            // is a failure.
            QFAIL("the stream ended without its failure");
        } catch (const HttpClientError &error) {
            QCOMPARE(error.kind(), kind);
        }
    }

    void droppedStreamEnds()
    {
        // The network layer reports a cut chunked stream either as its end or as a lost
        // connection, depending on timing; either way the reader is released.
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on(kGet, "/products/events", FakeResponse::eventStream({"data: hello\n\n"}));
        HttpClient client(QUrl(backend.baseUrl()));
        RequestOptions options;
        options.path = "/products/events";
        const ApiResponse response = awaitTask(client.stream(options));
        // The delay lets the first event through before the connections are cut.
        QTimer::singleShot(100, &backend, [&] { backend.dropAllConnections(); });
        try {
            QCOMPARE(awaitTask(readAll(response.stream)), QByteArray("data: hello\n\n"));
        } catch (const HttpClientError &error) {
            QCOMPARE(error.kind(), HttpErrorKind::ConnectionError);
        }
        // This must hold on both paths; a reader left waiting on a dead stream would hang for
        // good.
        QVERIFY(response.stream->isFinished());
    }

    void streamSentAgainOnItsReplyEndsAsALostConnection()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on(kGet, "/products/events", FakeResponse::eventStream({"data: one\n\n"}));
        HttpClient client(QUrl(backend.baseUrl()));
        RequestOptions options;
        options.path = "/products/events";
        options.receiveTimeout = 1s;
        const ApiResponse response = awaitTask(client.stream(options));
        // The first event is read before the second head comes, so the stream is under way and a
        // new answer would start over in the middle of it.
        QCOMPARE(awaitTask(response.stream->next()).value_or(QByteArray()), QByteArray("data: one\n\n"));

        sendAgainOnTheSameReply(client);
        // These bytes arrive on a reply that still works. Handing them out would hide that events
        // may have been missed in between, so the reader must get the failure instead.
        backend.pushToStreams("/products/events", "data: two\n\n"); // what the new answer would bring
        try {
            const QByteArray rest = awaitTask(readAll(response.stream));
            QFAIL(qPrintable("the stream went on as if nothing was lost: " + QString::fromUtf8(rest)));
        } catch (const HttpClientError &error) {
            QCOMPARE(error.kind(), HttpErrorKind::ConnectionError);
        }
        QVERIFY(response.stream->isFinished());
        // The back-end notices the closed connection only once its events are processed, hence the
        // repeated check.
        QTRY_COMPARE(backend.openStreams(), 0); // the reply was let go
    }

    void catalogueEventsRingOnceAfterAStreamSentAgain()
    {
        // Changes made while the stream was gone are only caught by the ring on reconnect.
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on(kGet, "/products/events", FakeResponse::eventStream());
        HttpClient client(QUrl(backend.baseUrl()));
        // Time stands still unless the test advances it, so the reconnect can be observed waiting
        // instead of being slept through.
        ManualTimers timers;
        int rings = 0;
        // Declared after the client, the timers and the counter it refers to, so it is destroyed
        // before them.
        CatalogEvents events([&] { ++rings; }, client, timers);
        QSignalSpy connected(&events, &CatalogEvents::connected);
        events.start();
        QVERIFY(connected.wait(5000));

        sendAgainOnTheSameReply(client);
        QTRY_COMPARE(timers.activeCount(), 1); // a reconnect waits
        // Neither the first connection nor the loss rings; the ring belongs to the moment the
        // stream is back.
        QCOMPARE(rings, 0);
        // Advances by the delay of the waiting timer, whatever that is, so the test does not
        // depend on the length of the reconnect pause.
        timers.advance(timers.activeIntervals().value(0));
        QTRY_COMPARE(connected.count(), 2);
        QTRY_COMPARE(rings, 1);
        // One request for the start and one for the reconnect: the broken reply must not trigger a
        // second reconnect.
        QCOMPARE(backend.count(kGet, "/products/events"), 2);
    }

    // The options a short form builds for its caller are owned once: the failure's method is
    // still shared with a copy after the client, its replies and the calling coroutine are gone.
    void shortFormsOwnTheirOptionsOnce_data()
    {
        QTest::addColumn<QByteArray>("verb");
        for (const char *verb : {"GET", "POST", "PUT", "PATCH", "DELETE"})
            QTest::newRow(verb) << QByteArray(verb);
    }
    void shortFormsOwnTheirOptionsOnce()
    {
        QFETCH(QByteArray, verb);
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on(QString::fromLatin1(verb), "/thing", FakeResponse::error(500, QString(), "boom"));
        // Declared outside the block so that it outlives the client; after the block, the error's
        // options have to stand on their own.
        std::optional<HttpClientError> error;
        {
            HttpClient client(QUrl(backend.baseUrl()));
            error = awaitTask(shortFormFailure(client, verb));
        }
        QVERIFY(error);
        QCOMPARE(error->statusCode(), 500);
        const QByteArray method = error->requestOptions().method;
        QCOMPARE(method, verb);
        // The error still holds its options and this variable is a copy, so the bytes have two
        // owners. If the options had been released once too often, the count would be too low and
        // the copy would pass for the only owner.
        QVERIFY(!method.isDetached());
    }

    void streamRefusedWithAnErrorStatus()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on(kGet, "/products/events", FakeResponse::error(401, "UNAUTHORIZED", "Sign in again"));
        HttpClient client(QUrl(backend.baseUrl()));
        RequestOptions options;
        options.path = "/products/events";
        // The refusal comes from the call itself, so a caller never gets a stream that carries an
        // error page.
        const std::optional<HttpClientError> error = failureOf(client.stream(options));
        QVERIFY(error);
        QCOMPARE(error->kind(), HttpErrorKind::BadResponse);
        QCOMPARE(error->statusCode(), 401);
        // The body of a refused stream is read to its end and decoded like any other answer, so
        // the code that tells why is available.
        QCOMPARE(error->response()->data.toObject().value("code").toString(), QStringLiteral("UNAUTHORIZED"));
    }
};

// Sets up an application object without a graphical interface, which the sockets and timers need.
// The generated file is included below because the class with Q_OBJECT is defined in this source
// and not in a header.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "test_http_client.moc"
