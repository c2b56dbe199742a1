// The support desk's REST client and its two state holders: bodies in their order, the raw
// photo upload, readers of every answer, the attachments switch kept per process, ids as one
// path segment, quiet live reloads on the timer and the lifecycle, refresh, replies and
// closing with their error texts, and a holder disposed while answers are still on the way.
#include "api_fixture.h"
#include "await_task.h"
#include "demo_support.h"
#include "fixtures.h"
#include "manual_timers.h"

#include "core/network/api_cache_manager.h"
#include "core/network/http_client.h"
#include "core/network/url_encoding.h"
#include "domain/malformed_response.h"
#include "features/support/data/support_api_service.h"
#include "features/support/providers/support_provider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <functional>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

using Call = std::function<void(SupportApiService &)>;
// What the last call of a table row answered, as text.
QString g_answer;

// Gives a ticket complete enough for the strict reader; a ticket holding nothing but an id makes
// the whole list throw. The null storeName shows that this field may be empty.
QJsonObject ticketJson(const QString &id)
{
    return {{"id", id},          {"topicId", "bugPrinter"}, {"category", "bug"},
            {"subject", "Printer"}, {"status", "OPEN"},        {"storeName", QJsonValue::Null},
            {"lastMessageAt", "2026-01-15T09:00:00.000Z"},    {"createdAt", "2026-01-15T08:00:00.000Z"},
            {"messageCount", 2},  {"hasUnreadReply", true}};
}

// Serves both as the answer to a posted reply and as an entry in a ticket's thread.
QJsonObject messageJson(const QString &id)
{
    return {{"id", id}, {"authorKind", "USER"}, {"body", "Hello"}, {"createdAt", "2026-01-15T08:00:00.000Z"},
            {"attachments", QJsonArray()}};
}

// The subject is the marker by which a test tells one load from the next, as with "Before" and
// "After". The id is fixed at tk-1 whatever ticket was asked for.
QJsonObject detailJson(const QString &subject)
{
    return {{"id", "tk-1"},        {"topicId", "bugPrinter"}, {"category", "bug"},
            {"subject", subject},  {"status", "OPEN"},        {"createdAt", "2026-01-15T08:00:00.000Z"},
            {"messages", QJsonArray{messageJson("m-1")}}};
}

// Starts from a normal JSON answer to keep its status and headers, then swaps in bytes that
// QJsonObject could not produce, such as an empty body or a bare array.
FakeResponse rawBody(const QByteArray &body)
{
    FakeResponse response = FakeResponse::json(QJsonObject());
    response.body = body;
    return response;
}

} // namespace

// Needed for the Call columns of both tables below; without it addColumn and QFETCH would not
// compile for this type.
Q_DECLARE_METATYPE(Call)

class TestSupport : public QObject {
    Q_OBJECT

    ApiFixture m_server;
    // Sets the age of cached copies. It is separate from the timers: advancing one does not move
    // the other, and the live reload test relies on that.
    std::unique_ptr<ManualClock> m_clock;
    // Holders take the timers by reference and the lifecycle as a raw pointer, so both must
    // outlive them. Holders are locals of the test functions and are therefore gone before
    // cleanup() runs.
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<AppLifecycle> m_lifecycle;

    FakeBackend &backend() { return m_server.backend(); }
    // Each call builds a new service on the shared client, so anything remembered between two
    // services lives outside them.
    SupportApiService service() { return SupportApiService(m_server.client()); }

    // The holder starts its first load by itself, so a test must register the route before calling
    // this and then wait for loading() to turn false.
    std::unique_ptr<SupportProvider> listHolder()
    {
        return std::make_unique<SupportProvider>(m_server.client(), *m_timers, m_lifecycle.get());
    }
    // Loads on construction like the list holder. The default id is the one detailJson() answers
    // with.
    std::unique_ptr<SupportTicketProvider> ticketHolder(const QString &id = QStringLiteral("tk-1"))
    {
        return std::make_unique<SupportTicketProvider>(id, m_server.client(), *m_timers, m_lifecycle.get());
    }

private slots:
    // The attachments switch is kept for the whole process, so it is reset here and again in
    // cleanup(); otherwise a test could see the value an earlier one left behind.
    void init()
    {
        QVERIFY(m_server.start());
        ApiFixture::signInAs(QStringLiteral("OWNER"));
        m_clock = std::make_unique<ManualClock>();
        m_timers = std::make_unique<ManualTimers>();
        m_lifecycle = std::make_unique<AppLifecycle>();
        resetSupportAttachmentsEnabledForTests();
    }

    void cleanup()
    {
        m_lifecycle.reset();
        m_timers.reset();
        m_clock.reset();
        m_server.stop();
        resetSupportAttachmentsEnabledForTests();
    }

    void bodiesKeepTheirOrder_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // The keys are not in alphabetical order, and the expected body repeats them exactly as
        // listed. Passing the context through a QJsonObject would sort locale before platform and
        // fail the row.
        const SupportContext context{{"appVersion", "1.0.0"}, {"platform", "linux"}, {"locale", "en"}, {"route", "/pos"}};
        QTest::newRow("create without photos") << Call([context](SupportApiService &api) {
            awaitTask(api.createTicket("bugPrinter", "Printer", "It stopped", context, {}));
        }) << "/support"
                                               << QByteArray(R"({"topicId":"bugPrinter","subject":"Printer","body":"It stopped",)"
                                                             R"("context":{"appVersion":"1.0.0","platform":"linux","locale":"en","route":"/pos"}})");
        // The two empty cases differ: an empty context is still sent as {}, while an empty photo
        // list, as in the row above, leaves out attachmentIds altogether.
        QTest::newRow("create with photos") << Call([](SupportApiService &api) {
            awaitTask(api.createTicket("t", "s", "b", {}, {"a1", "a2"}));
        }) << "/support"
                                            << QByteArray(R"({"topicId":"t","subject":"s","body":"b","context":{},"attachmentIds":["a1","a2"]})");
        QTest::newRow("reply without photos")
            << Call([](SupportApiService &api) { awaitTask(api.addMessage("tk-1", "Thanks", {})); })
            << "/support/tk-1/messages" << QByteArray(R"({"body":"Thanks"})");
        QTest::newRow("reply with a photo")
            << Call([](SupportApiService &api) { awaitTask(api.addMessage("tk-1", "See", {"a1"})); })
            << "/support/tk-1/messages" << QByteArray(R"({"body":"See","attachmentIds":["a1"]})");
        QTest::newRow("discard") << Call([](SupportApiService &api) { awaitTask(api.discardAttachments({"a1", "a2"})); })
                                 << "/support/attachments/discard" << QByteArray(R"({"ids":["a1","a2"]})");
    }

    // The three routes are registered for every row, and the row's call decides which one is hit.
    // Routes use the :id pattern, but recorded requests are looked up by the concrete path, such
    // as /support/tk-1/messages.
    void bodiesKeepTheirOrder()
    {
        QFETCH(Call, call);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        backend().on("POST", "/support", FakeResponse::json(QJsonObject{{"id", "tk-9"}}));
        backend().on("POST", "/support/:id/messages", FakeResponse::json(messageJson("m-9")));
        backend().on("POST", "/support/attachments/discard", FakeResponse::json(QJsonObject()));
        SupportApiService api = service();
        call(api);
        const QList<RecordedRequest> sent = backend().requestsTo("POST", path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body, body);
    }

    // Each call writes what it read into g_answer, so answers of different types can share one
    // text column.
    void answersAreReadStrictly_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("expected"); // "throws" or the answer as text

        const Call tickets = [](SupportApiService &api) {
            const QList<SupportTicket> list = awaitTask(api.getTickets());
            QStringList ids;
            for (const SupportTicket &t : list)
                ids << t.id;
            g_answer = ids.join(',');
        };
        // The prefix tells an empty id from a call that never wrote its answer: the first gives
        // "id=", the second an empty string.
        const Call created = [](SupportApiService &api) {
            g_answer = QString("id=") + awaitTask(api.createTicket("t", "s", "b", {}, {}));
        };
        const Call enabled = [](SupportApiService &api) {
            g_answer = awaitTask(api.attachmentsEnabled()) ? "true" : "false";
        };
        // The text is set after the await, so it appears only if closing finished without
        // throwing.
        const Call closing = [](SupportApiService &api) {
            awaitTask(api.closeTicket("tk-1"));
            g_answer = "closed";
        };
        const QByteArray one = QJsonDocument(ticketJson("tk-1")).toJson(QJsonDocument::Compact);
        // The 3 and the null are dropped and tk-1 remains. Leniency ends there: an object that is
        // present but incomplete throws, as the broken ticket row shows.
        QTest::newRow("list skips non-objects") << "GET" << "/support" << ("[" + one + ",3,null]") << tickets << "tk-1";
        // No body at all counts as an empty list, while {} in the next row is the wrong shape and
        // throws.
        QTest::newRow("list absent") << "GET" << "/support" << QByteArray() << tickets << "";
        QTest::newRow("list as object") << "GET" << "/support" << QByteArray("{}") << tickets << "throws";
        QTest::newRow("list with a broken ticket") << "GET" << "/support" << QByteArray(R"([{"id":"x"}])") << tickets << "throws";
        QTest::newRow("create id") << "POST" << "/support" << QByteArray(R"({"id":"tk-5"})") << created << "id=tk-5";
        // A missing id, a null id and an absent body all read as an empty id; a numeric id is
        // rejected instead of being turned into text.
        QTest::newRow("create without id") << "POST" << "/support" << QByteArray("{}") << created << "id=";
        QTest::newRow("create null id") << "POST" << "/support" << QByteArray(R"({"id":null})") << created << "id=";
        QTest::newRow("create absent body") << "POST" << "/support" << QByteArray() << created << "id=";
        QTest::newRow("create numeric id") << "POST" << "/support" << QByteArray(R"({"id":5})") << created << "throws";
        // Closing returns nothing to its caller, yet the answer's shape is still checked: an array
        // throws, an empty body passes.
        QTest::newRow("close with an array") << "POST" << "/support/:id/close" << QByteArray("[]") << closing << "throws";
        QTest::newRow("close absent body") << "POST" << "/support/:id/close" << QByteArray() << closing << "closed";
        // The switch is on only for a JSON true inside the attachments object. The near misses
        // below, a bare true, the text "true" and the number 1, read as off without throwing.
        QTest::newRow("switch on") << "GET" << "/support/config" << QByteArray(R"({"attachments":{"enabled":true}})") << enabled << "true";
        QTest::newRow("switch as true") << "GET" << "/support/config" << QByteArray(R"({"attachments":true})") << enabled << "false";
        QTest::newRow("switch as text") << "GET" << "/support/config" << QByteArray(R"({"attachments":{"enabled":"true"}})") << enabled << "false";
        QTest::newRow("switch as number") << "GET" << "/support/config" << QByteArray(R"({"attachments":{"enabled":1}})") << enabled << "false";
        QTest::newRow("switch absent") << "GET" << "/support/config" << QByteArray() << enabled << "false";
    }

    void answersAreReadStrictly()
    {
        QFETCH(QString, method);
        QFETCH(QString, route);
        QFETCH(QByteArray, answer);
        QFETCH(Call, call);
        QFETCH(QString, expected);
        backend().on(method, route, rawBody(answer));
        SupportApiService api = service();
        // The variable is shared by all rows, so it is cleared first; a leftover answer could
        // otherwise make a row pass.
        g_answer = QString();
        bool threw = false;
        // Just the malformed answer exception counts as "throws". A different exception, such as
        // one for an HTTP error, is not caught here and fails the test.
        try {
            call(api);
        } catch (const MalformedResponseException &) {
            threw = true;
        }
        QCOMPARE(threw ? QString("throws") : g_answer, expected);
    }

    void theUploadSendsTheBytesAsTheyAre()
    {
        // Longer than the client's own receive limit, shorter than the upload's 60 s.
        m_server.client().setReceiveTimeout(200ms);
        // The answer takes 600 ms against a client limit of 200 ms, so the upload succeeds only if
        // it brings its own longer limit.
        backend().on("POST", "/support/attachments",
                     FakeResponse::json(QJsonObject{{"id", "att-1"}, {"url", "https://f/att-1"},
                                                    {"contentType", "image/jpeg"}, {"byteSize", 4}})
                         .after(600));
        // The length is given because the data holds a zero byte: without it the array would end
        // after two bytes. The first byte is not valid UTF-8, so a detour through text would
        // change the data too.
        const QByteArray photo("\xFF\xD8\x00\x01", 4);
        SupportApiService api = service();
        const SupportAttachment stored = awaitTask(api.uploadAttachment(photo, "image/jpeg"));
        QCOMPARE(stored.id, QString("att-1"));
        const RecordedRequest sent = backend().requestsTo("POST", "/support/attachments").first();
        // Bytes, type and length are each checked, which rules out a multipart or JSON wrapper
        // around the photo.
        QCOMPARE(sent.body, photo);
        QCOMPARE(sent.header("content-type"), QByteArray("image/jpeg"));
        QCOMPARE(sent.header("content-length"), QByteArray("4"));
    }

    // An empty list is settled without a request, and a 500 from the server is swallowed, so
    // callers need no error handling around a discard.
    void discardingNeverFails()
    {
        SupportApiService api = service();
        awaitTask(api.discardAttachments({}));
        QCOMPARE(backend().count("POST", "/support/attachments/discard"), 0);
        backend().on("POST", "/support/attachments/discard", FakeResponse::error(500, "OOPS", "down"));
        awaitTask(api.discardAttachments({"a1"})); // completes without throwing
        QCOMPARE(backend().count("POST", "/support/attachments/discard"), 1);
    }

    void theSwitchIsAskedUntilItIsKnown()
    {
        // The queued answer is used once, before the standing one: the first request gets the 500
        // and later ones get false.
        backend().enqueue("GET", "/support/config", FakeResponse::error(500, "OOPS", "down"));
        backend().on("GET", "/support/config", FakeResponse::json(QJsonObject{{"attachments", QJsonObject{{"enabled", false}}}}));
        QCOMPARE(awaitTask(supportAttachmentsEnabled(m_server.client())), false); // failed: kept nothing
        // With the response cache emptied, a call that makes no request must have been answered
        // from the switch's own memory.
        ApiCacheManager::instance().clear();
        QCOMPARE(awaitTask(supportAttachmentsEnabled(m_server.client())), false); // the server's false: kept
        ApiCacheManager::instance().clear();
        QCOMPARE(awaitTask(supportAttachmentsEnabled(m_server.client())), false);
        // Three calls make two requests: the failed one, the one that learned false, and none for
        // the third. The answers alone are false each time and could not show this.
        QCOMPARE(backend().count("GET", "/support/config"), 2);
    }

    void theSwitchReachesOnlyAnOwnerStillThere()
    {
        backend().on("GET", "/support/config", FakeResponse::json(QJsonObject{{"attachments", QJsonObject{{"enabled", true}}}}));
        QList<bool> answers;
        QObject owner;
        followSupportAttachmentsEnabled(&owner, m_server.client(), [&answers](bool enabled) { answers.append(enabled); },
                                        QStringLiteral("test"));
        QTRY_COMPARE(answers, QList<bool>{true});
        // An owner gone before the answer hears nothing.
        resetSupportAttachmentsEnabledForTests();
        ApiCacheManager::instance().clear();
        auto gone = std::make_unique<QObject>();
        followSupportAttachmentsEnabled(gone.get(), m_server.client(), [&answers](bool enabled) { answers.append(enabled); },
                                        QStringLiteral("test"));
        // The owner is destroyed before the event loop gets a chance to deliver the answer, so the
        // callback has to be tied to the owner's lifetime.
        gone.reset();
        // Waiting for the second request proves that the question was really asked. The short wait
        // after it gives the answer time to arrive, and the list must still hold one entry.
        QTRY_COMPARE(backend().count("GET", "/support/config"), 2);
        QTest::qWait(50);
        QCOMPARE(answers, QList<bool>{true});
    }

    void idsStayOneSegment()
    {
        backend().on("GET", "/support/:id", FakeResponse::json(detailJson("S")));
        SupportApiService api = service();
        // Unescaped, the slash would start a new segment and the question mark a query. The raw
        // path is compared because a decoded one would not show the difference.
        awaitTask(api.getTicket("a/b?c"));
        QCOMPARE(backend().requests().last().rawPath, QString("/api/support/a%2Fb%3Fc"));
        // An id that would name another resource fails in the holder's error state, unsent.
        backend().clearRequests();
        // Percent encoding leaves dots unchanged, so ".." would still climb out of /support. It
        // has to be refused before sending, which the request count of 0 confirms.
        auto holder = ticketHolder("..");
        QTRY_VERIFY(!holder->loading());
        QVERIFY(holder->error().has_value());
        QCOMPARE(backend().requests().size(), 0);
    }

    void theListReloadsQuietlyWhileInFront()
    {
        backend().on("GET", "/support", FakeResponse::json(QJsonArray{ticketJson("tk-1")}));
        auto holder = listHolder();
        QTRY_VERIFY(!holder->loading());
        holder->startLive();
        // The second start must not add a timer; the list of active intervals holds a single 60 s
        // entry.
        holder->startLive(); // once
        QCOMPARE(m_timers->activeIntervals(), QList<std::chrono::milliseconds>{60s});

        // A tick inside the cache's freshness is answered from the stored copy.
        QSignalSpy changes(holder.get(), &SupportProvider::changed);
        // Only the timers move here, not the clock, so the stored copy has not aged and the
        // request count stays at 1.
        m_timers->advance(60s);
        QTRY_COMPARE(changes.size(), 1); // silent: one notification, at the end
        QVERIFY(!holder->loading());
        QCOMPARE(backend().count("GET", "/support"), 1);
        // Once the copy has aged past 120 s the tick reaches the server.
        m_clock->advance(121'000);
        m_timers->advance(60s);
        QTRY_COMPARE(backend().count("GET", "/support"), 2);
        QTRY_COMPARE(changes.size(), 2); // stored, so the clock below ages this copy

        // Leaving the front stops the timer; coming back reloads at once and starts a new one.
        emit m_lifecycle->stateChanged(AppLifecycle::State::Inactive);
        QCOMPARE(m_timers->activeCount(), 0);
        QVERIFY(holder->live().isLive());
        // The copy is aged past 120 s again; otherwise the reload on resume would be served from
        // the cache and the count would not reach 3.
        m_clock->advance(121'000);
        emit m_lifecycle->stateChanged(AppLifecycle::State::Resumed);
        QTRY_COMPARE(backend().count("GET", "/support"), 3);
        QCOMPARE(m_timers->activeCount(), 1);

        // Unlike going inactive, this ends live mode, so the resume that follows neither reloads
        // nor starts a timer.
        holder->stopLive();
        QCOMPARE(m_timers->activeCount(), 0);
        emit m_lifecycle->stateChanged(AppLifecycle::State::Resumed); // no longer listening
        QTest::qWait(50);
        QCOMPARE(backend().count("GET", "/support"), 3);
    }

    void failedLoadsKeepWhatIsShown()
    {
        // One queued failure hits the load made on construction, and the refresh then meets the
        // good standing answer.
        backend().enqueue("GET", "/support", FakeResponse::error(500, "OOPS", "down"));
        backend().on("GET", "/support", FakeResponse::json(QJsonArray{ticketJson("tk-1")}));
        auto holder = listHolder();
        QTRY_VERIFY(!holder->loading());
        QVERIFY(holder->error().has_value()); // nothing shown yet: the error state
        awaitTask(holder->refresh());
        QCOMPARE(holder->tickets().size(), 1);
        QVERIFY(!holder->error().has_value()); // cleared by the good load

        // Without emptying the cache the refresh could be answered by the stored list and never
        // meet the failure.
        ApiCacheManager::instance().clear();
        backend().on("GET", "/support", FakeResponse::error(500, "OOPS", "down"));
        awaitTask(holder->refresh());
        QCOMPARE(holder->tickets().size(), 1); // still shown, no error
        QVERIFY(!holder->error().has_value());
    }

    void aSecondRefreshDoesNotWait()
    {
        backend().on("GET", "/support", FakeResponse::json(QJsonArray()));
        auto holder = listHolder();
        QTRY_VERIFY(!holder->loading());
        ApiCacheManager::instance().clear();
        backend().on("GET", "/support", FakeResponse::json(QJsonArray()).after(300));
        // The coroutine runs up to its first suspension as soon as it is called, so refreshing()
        // is already true before anything is awaited.
        QCoro::Task<void> first = holder->refresh();
        QVERIFY(holder->refreshing());
        // The answer needs 300 ms but this wait allows 100, so joining the first refresh would
        // time out. The flag must stay on, because the first refresh still owns it.
        awaitTask(holder->refresh(), 100); // returns at once
        QVERIFY(holder->refreshing());
        awaitTask(std::move(first));
        QVERIFY(!holder->refreshing());
        // One request for the initial load and one for the first refresh; the second refresh sent
        // nothing.
        QCOMPARE(backend().count("GET", "/support"), 2);
    }

    void repliesAndClosing()
    {
        backend().on("GET", "/support/:id", FakeResponse::json(detailJson("Before")));
        auto holder = ticketHolder();
        QTRY_VERIFY(holder->detail().has_value());

        // A reply that fails clears the flag and answers the server's text.
        backend().on("POST", "/support/:id/messages", FakeResponse::error(422, "BAD", "The ticket is closed"));
        QSignalSpy changes(holder.get(), &SupportTicketProvider::changed);
        // The result is an error text, so an empty optional means success and a value is the
        // message to show.
        const std::optional<QString> failed = awaitTask(holder->sendReply("Hi", {}));
        QCOMPARE(failed, std::optional<QString>("The ticket is closed"));
        QVERIFY(!holder->sending());
        QCOMPARE(changes.size(), 2); // sending on, sending off

        // A reply that goes through reloads from the server, past the cached copy.
        backend().on("POST", "/support/:id/messages", FakeResponse::json(messageJson("m-2")));
        backend().on("GET", "/support/:id", FakeResponse::json(detailJson("After")));
        // The cache is not cleared here, so the subject "After" shows that the reload did not
        // settle for the stored "Before".
        QCOMPARE(awaitTask(holder->sendReply("Hi", {})), std::nullopt);
        QCOMPARE(holder->detail()->subject, QString("After"));

        // A dropped connection brings no text from the server, so the holder has to supply one;
        // the test asks just that it is not empty.
        backend().on("POST", "/support/:id/close", FakeResponse::dropped());
        const std::optional<QString> notClosed = awaitTask(holder->close());
        QVERIFY(notClosed.has_value() && !notClosed->isEmpty());
        QCOMPARE(holder->detail()->subject, QString("After")); // the thread stays shown
    }

    void createTicketAnswersTheIdOrNothing()
    {
        backend().on("GET", "/support", FakeResponse::json(QJsonArray()));
        backend().on("POST", "/support", FakeResponse::json(QJsonObject{{"id", "tk-7"}}));
        auto holder = listHolder();
        QTRY_VERIFY(!holder->loading());
        // The convention is the reverse of sendReply(): here a value is the new ticket's id and an
        // empty optional means failure.
        QCOMPARE(awaitTask(holder->createTicket("t", "s", "b", {}, {})), std::optional<QString>("tk-7"));
        // The first load and the reload after creating make two, although the first answer was
        // cached moments earlier.
        QCOMPARE(backend().count("GET", "/support"), 2); // the list came again from the server
        backend().on("POST", "/support", FakeResponse::error(500, "OOPS", "down"));
        QCOMPARE(awaitTask(holder->createTicket("t", "s", "b", {}, {})), std::nullopt);
    }

    void nothingIsToldAfterDispose()
    {
        // The 200 ms delay makes sure that dispose() comes while the load is still under way.
        backend().on("GET", "/support/:id", FakeResponse::json(detailJson("S")).after(200));
        auto holder = ticketHolder();
        holder->startLive();
        QSignalSpy changes(holder.get(), &SupportTicketProvider::changed);
        // Disposing stops the timer and silences changed(), but it does not cancel the load, whose
        // result is still stored.
        holder->dispose();
        QCOMPARE(m_timers->activeCount(), 0);
        QTRY_VERIFY(holder->detail().has_value()); // the answer still lands in the field
        QCOMPARE(changes.size(), 0);
        // A holder deleted with its load in flight: the late answer touches nothing.
        auto gone = ticketHolder();
        gone.reset();
        // Waits longer than the answer's 200 ms, so the late answer arrives while the test is
        // still running and a use of the deleted holder can show itself.
        QTest::qWait(300);
    }

    void theDemoDeskAnswersEveryCall()
    {
        // The seeded desk must answer alone, so other routes are removed first.
        backend().clearRoutes();
        seedDemoSupport(backend());
        SupportApiService api = service();
        const QList<SupportTicket> before = awaitTask(api.getTickets());
        QCOMPARE(before.size(), 2);
        const SupportAttachment photo = awaitTask(api.uploadAttachment(QByteArray("jpeg"), "image/jpeg"));
        // The photo is uploaded beforehand and then tied to the ticket by its id, so it ends up on
        // the ticket's first message.
        const QString id = awaitTask(api.createTicket("bugScanner", "Scanner", "It beeps twice", {}, {photo.id}));
        QVERIFY(!id.isEmpty());
        awaitTask(api.addMessage(id, "Still beeping", {}));
        awaitTask(api.closeTicket(id));
        const SupportTicketDetail detail = awaitTask(api.getTicket(id));
        // The text given on creation is the first message and the reply is the second.
        QCOMPARE(detail.messages.size(), 2);
        QCOMPARE(detail.messages.first().attachments.size(), 1);
        QCOMPARE(detail.status.value(), TicketStatus::Value::Closed);
        QVERIFY(awaitTask(api.attachmentsEnabled()));
        // The photo is served back at its url.
        const QUrl url(detail.messages.first().attachments.first().url);
        QVERIFY(url.toString().startsWith(backend().baseUrl()));
        awaitTask(api.discardAttachments({photo.id}));
    }
};

// Timers and lifecycle are driven by hand and the network needs just an event loop, so no GUI
// application is created.
QTEST_GUILESS_MAIN(TestSupport)
#include "test_support.moc"
