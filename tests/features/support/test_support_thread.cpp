// A ticket's thread: grouping and day separators as a table over creation times, the day, time
// and opened-on labels against a set clock (English and Bengali, a device zone far from UTC),
// and the ticket page's state against the fake back-end: the header line, replying (pending,
// success, failure, a photo arriving during the send), closing after the question, and what
// leaving the page discards.
#include "api_fixture.h"
#include "await_task.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "view_rig.h"

#include "core/network/http_client.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "core/widgets/app_snack_bar.h"
#include "features/support/data/support_api_service.h"
#include "features/support/providers/support_provider.h"
#include "features/support/screens/support_thread.h"
#include "features/support/screens/support_ticket_screen_state.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <ctime>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Gives the English wording for a key. dayLabels_data() calls it while building its rows, which
// works because initTestCase() installs the translator before Qt Test asks for any data.
QString text(const char *key)
{
    return QCoreApplication::translate("tillora", key);
}

// Only author and time vary, as grouping depends on these two. Both messages of a row carry the
// same id, so the id cannot influence the result.
SupportMessage message(const QString &author, const QString &iso)
{
    return SupportMessage::fromJson(
        QJsonObject{{"id", "m"}, {"authorKind", author}, {"body", "b"}, {"createdAt", iso}, {"attachments", QJsonArray()}});
}

// The result is dereferenced unchecked, so callers must pass a time that parses.
DateTime at(const QString &iso)
{
    return *DateTime::parseIso(iso);
}

// The body is made from the id, so a test that sees only "Text of m-1" still knows which message
// it is.
QJsonObject messageJson(const QString &id, const QString &author, const QString &iso)
{
    return {{"id", id}, {"authorKind", author}, {"body", "Text of " + id}, {"createdAt", iso},
            {"attachments", QJsonArray()}};
}

// Builds a ticket as the server would answer it, with `messages` entries from oldest to newest,
// one per day and alternating between customer and staff, starting with the customer. With 2 it
// holds m-0 from USER on 1 March and m-1 from SUPPORT on 2 March.
QJsonObject detailJson(const QString &status, int messages)
{
    QJsonArray thread;
    // The day is a fixed 0 followed by i + 1, so up to nine messages get a valid date.
    for (int i = 0; i < messages; ++i)
        thread.append(messageJson(QStringLiteral("m-%1").arg(i), i % 2 ? "SUPPORT" : "USER",
                                  QStringLiteral("2026-03-0%1T09:05:00.000Z").arg(i + 1)));
    return {{"id", "tk-1"}, {"topicId", "bug.printer"}, {"category", "BUG"}, {"subject", "Printer"}, {"status", status},
            {"createdAt", "2026-03-01T08:00:00.000Z"},
            {"messages", thread}};
}

// Stands for an uploaded photo. The tests put it straight into the page's attachments, so no
// picker and no upload are involved.
SupportAttachment photo(const QString &id)
{
    return SupportAttachment::fromJson(
        QJsonObject{{"id", id}, {"url", "http://127.0.0.1/" + id}, {"contentType", "image/jpeg"}, {"byteSize", 5}});
}

// Writes down where the page wants to go instead of going there, and reports a fixed current
// location.
class RecordingNavigator final : public LocationNavigator {
public:
    QString currentLocation() const override { return QStringLiteral("/support/tk-1"); }
    void go(const QString &location) override { gone.append(location); }
    // The navigator is shared by all tests, so init() has to empty this list.
    QStringList gone;
};

} // namespace

// Each test creates a page state against the fake server, drives it through its public calls and
// then compares what it shows with the requests the server recorded. Timers and navigator are
// members, so they outlive the page states, which are locals of the tests.
class TestSupportThread : public QObject {
    Q_OBJECT

    ApiFixture m_server;
    std::unique_ptr<JsonTranslator> m_translator;
    // Only handed to the page's constructor; none of these tests drives it.
    ManualTimers m_timers;
    RecordingNavigator m_navigator;

    FakeBackend &backend() { return m_server.backend(); }
    // Sets the view before the ticket id and returns while the ticket is still on its way, so a
    // test that needs its data first waits for loaded(). The view must outlive the returned state,
    // which is why the tests declare it first.
    std::unique_ptr<SupportTicketScreenState> page(QObject *view)
    {
        auto state = std::make_unique<SupportTicketScreenState>(m_server.client(), m_timers, nullptr, &m_navigator);
        state->setView(view);
        state->setTicketId("tk-1");
        return state;
    }
    // Keeps the order of the ids within a request, so a comparison with {"p1", "p2"} also checks
    // their order. Requests are joined, so their number has to be checked separately.
    QStringList discarded() const
    {
        QStringList ids;
        for (const RecordedRequest &r : m_server.backend().requestsTo("POST", "/support/attachments/discard"))
            for (const QJsonValue &id : r.json().toObject().value("ids").toArray())
                ids.append(id.toString());
        return ids;
    }

private slots:
    void initTestCase()
    {
        // A device far east of UTC: labels must still read the messages' UTC fields.
        qputenv("TZ", "Asia/Dhaka");
        // Changing the variable is not enough: tzset() makes the C library read it again. Dhaka is
        // six hours ahead, so a label that wrongly used local time would turn 09:05 into 15:05.
        tzset();
        m_translator = installEnglish();
    }

    void init()
    {
        QVERIFY(m_server.start());
        ApiFixture::signInAs("OWNER");
        // This takes no object, so what it resets is shared by all pages; each test then starts
        // from the same state and reads the config answer set below.
        resetSupportAttachmentsEnabledForTests();
        backend().on("GET", "/support/config", FakeResponse::json(QJsonObject{{"attachments", QJsonObject{{"enabled", true}}}}));
        // The route matches whatever id is asked for, and the answer names tk-1 in each case. A
        // test that needs another ticket registers the same route again, and the later answer
        // counts.
        backend().on("GET", "/support/:id", FakeResponse::json(detailJson("OPEN", 2)));
        backend().on("POST", "/support/attachments/discard", FakeResponse::json(QJsonObject()));
        m_navigator.gone.clear();
        AppSnackBar::instance().dismiss();
    }

    void cleanup()
    {
        // The page states are gone by now, but requests they started, such as a discard, may still
        // be on their way. Turning the event loop for a moment lets them be answered before the
        // server stops.
        QTest::qWait(50);
        m_server.stop();
    }

    // A message joins the previous one when it comes from the same side, on the same day, and at
    // least zero but less than five minutes later. Each row breaks one of these conditions or sits
    // right at its edge.
    void groupingAndDays_data()
    {
        QTest::addColumn<QString>("firstAuthor");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("secondAuthor");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("startsDay");
        QTest::addColumn<bool>("grouped");
        QTest::newRow("4:59 apart") << "USER" << "2026-03-04T10:00:00.000Z" << "USER" << "2026-03-04T10:04:59.000Z" << false << true;
        QTest::newRow("5:00 apart") << "USER" << "2026-03-04T10:00:00.000Z" << "USER" << "2026-03-04T10:05:00.000Z" << false << false;
        // Rounding the gap of 4:59.999999 to milliseconds or seconds would make it 5:00 and
        // wrongly end the group.
        QTest::newRow("a microsecond under 5:00") << "SUPPORT" << "2026-03-04T10:00:00.000000Z" << "SUPPORT"
                                                  << "2026-03-04T10:04:59.999999Z" << false << true;
        QTest::newRow("other side") << "USER" << "2026-03-04T10:00:00.000Z" << "SUPPORT" << "2026-03-04T10:00:01.000Z" << false << false;
        // Only SUPPORT counts as the other side, so OWNER after USER is still the same person's
        // side.
        QTest::newRow("any non-staff kind is the customer's") << "USER" << "2026-03-04T10:00:00.000Z" << "OWNER"
                                                              << "2026-03-04T10:01:00.000Z" << false << true;
        // One minute apart, yet the new day ends the group. In Dhaka both times fall on 5 March,
        // so the row also shows that days are taken from the UTC fields.
        QTest::newRow("over midnight") << "USER" << "2026-03-04T23:59:30.000Z" << "USER" << "2026-03-05T00:00:30.000Z" << true << false;
        // The gap is minus one minute. It is below five, but a negative gap must not group.
        QTest::newRow("earlier than before") << "USER" << "2026-03-04T10:02:00.000Z" << "USER" << "2026-03-04T10:01:00.000Z" << false << false;
        QTest::newRow("same time") << "SUPPORT" << "2026-03-04T10:00:00.000Z" << "SUPPORT" << "2026-03-04T10:00:00.000Z" << false << true;
    }
    void groupingAndDays()
    {
        QFETCH(QString, firstAuthor);
        QFETCH(QString, first);
        QFETCH(QString, secondAuthor);
        QFETCH(QString, second);
        QFETCH(bool, startsDay);
        QFETCH(bool, grouped);
        const QList<ThreadItem> items = threadItems({message(firstAuthor, first), message(secondAuthor, second)});
        // Nothing comes before the first message, so it opens a day and cannot be grouped,
        // whatever the row says.
        QVERIFY(items.at(0).startsDay);
        QVERIFY(!items.at(0).grouped);
        QCOMPARE(threadGap(items.at(0)), 0);
        QCOMPARE(items.at(1).startsDay, startsDay);
        QCOMPARE(items.at(1).grouped, grouped);
        // No gap after a day separator, 2 inside a group and 10 between groups. The day is tested
        // first, as it outweighs the grouping.
        QCOMPARE(threadGap(items.at(1)), startsDay ? 0 : (grouped ? 2 : 10));
    }

    // Now is 10:00 on 4 March 2026 in Dhaka (04:00 UTC).
    void dayLabels_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label");
        // In Dhaka this is already 05:30 on 5 March; the label is still "today" because the
        // message's UTC date is used.
        QTest::newRow("today") << "2026-03-04T23:30:00.000Z" << "en" << text("support.today");
        // 27 hours before now, so the label goes by calendar days and not by whether 24 hours have
        // passed.
        QTest::newRow("yesterday") << "2026-03-03T01:00:00.000Z" << "en" << text("support.yesterday");
        QTest::newRow("this year") << "2026-02-10T09:05:00.000Z" << "en" << "Tue, 10 Feb";
        // Only 63 days back, but in another calendar year: the year is shown and the weekday is
        // dropped.
        QTest::newRow("last year") << "2025-12-31T09:05:00.000Z" << "en" << "31 Dec 2025";
        // The expected text is built with QLocale, since Bengali names and digits come from Qt's
        // locale data and may change with it.
        QTest::newRow("this year in Bengali") << "2026-02-10T09:05:00.000Z" << "bn"
                                              << QLocale(QLocale::Bengali, QLocale::Bangladesh)
                                                     .toString(QDate(2026, 2, 10), QStringLiteral("ddd, d MMM"));
    }
    void dayLabels()
    {
        QFETCH(QString, time);
        QFETCH(QString, language);
        QFETCH(QString, label);
        // The clock is an argument, so the rows stay valid on whatever day the tests run.
        const QDateTime now(QDate(2026, 3, 4), QTime(4, 0), Qt::UTC);
        QCOMPARE(supportDayLabel(at(time), now, language), label);
    }

    // 09:05 in the UTC fields reads 9:05 in the morning whatever the device's zone.
    void timesReadTheirUtcFields()
    {
        // Read in the device's zone this would be 3:05 PM.
        QCOMPARE(supportTimeLabel(at("2026-03-04T09:05:00.000Z"), "en"), QStringLiteral("9:05 AM"));
        QCOMPARE(supportDayOnly(at("2026-03-04T09:05:00.000Z"), "en"), QStringLiteral("4 Mar 2026"));
        const QLocale bangla(QLocale::Bengali, QLocale::Bangladesh);
        QCOMPARE(supportDayOnly(at("2026-03-04T09:05:00.000Z"), "bn"), bangla.toString(QDate(2026, 3, 4), "d MMM yyyy"));
        // The comparison above would also pass if both sides had fallen back to English; finding a
        // Bengali digit rules that out.
        QVERIFY(supportDayOnly(at("2026-03-04T09:05:00.000Z"), "bn").contains(QChar(0x09E8))); // Bengali digit 2
        QCOMPARE(supportTimeLabel(at("2026-03-04T09:05:00.000Z"), "bn"),
                 bangla.toString(QTime(9, 5), bangla.timeFormat(QLocale::ShortFormat)));
        QCOMPARE(supportDateLanguage("bn"), QStringLiteral("bn"));
        // A language without its own date format here, such as Hindi, gets English dates.
        QCOMPARE(supportDateLanguage("hi"), QStringLiteral("en"));
    }

    // The header's line: the count only from two messages; the bottom bar by status.
    void theHeaderFollowsTheTicket()
    {
        QObject view;
        auto p = page(&view);
        // Until the ticket arrives its subject is unknown, so the page shows the general title.
        QCOMPARE(p->title(), text("support.title"));
        QVERIFY(!p->loaded());
        QTRY_VERIFY(p->loaded());
        QCOMPARE(p->title(), QStringLiteral("Printer"));
        QCOMPARE(p->headerLine(), QStringLiteral("2 messages · Opened 1 Mar 2026"));
        QVERIFY(!p->closed());
        // Newest first for the list drawn from the bottom.
        QCOMPARE(p->entries().first().toMap().value("body").toString(), QStringLiteral("Text of m-1"));

        // Registered before the second page asks for its ticket; the first page has loaded already
        // and keeps its open one. With a single message the header line leaves the count out.
        backend().on("GET", "/support/:id", FakeResponse::json(detailJson("CLOSED", 1)));
        QObject other;
        auto closed = std::make_unique<SupportTicketScreenState>(m_server.client(), m_timers, nullptr, &m_navigator);
        closed->setView(&other);
        closed->setTicketId("tk-2");
        QTRY_VERIFY(closed->loaded());
        QCOMPARE(closed->headerLine(), QStringLiteral("Opened 1 Mar 2026"));
        QVERIFY(closed->closed());
        closed->askClose(); // no close button on a closed ticket: nothing happens
        QCOMPARE(backend().count("POST", "/support/:id/close"), 0);
        closed->newTicket();
        QCOMPARE(m_navigator.gone, QStringList{"/support"});
    }

    // A reply shows as pending, then the field empties; a failure keeps text and photos; an
    // empty reply or a second one while the first is on its way sends nothing.
    void replying()
    {
        // The delay leaves time to look at the pending reply and to try a second send before the
        // answer comes.
        FakeResponse sent = FakeResponse::json(201, messageJson("m-9", "USER", "2026-03-04T10:00:00.000Z"));
        sent.delayMs = 200;
        backend().on("POST", "/support/:id/messages", sent);
        QObject view;
        auto p = page(&view);
        QTRY_VERIFY(p->loaded());
        // Only blanks remain nothing once trimmed, so no pending entry appears and no request goes
        // out; the count of 1 further down includes this attempt.
        p->setReplyText("   ");
        p->send();
        QCOMPARE(p->pendingText(), QString());
        p->setReplyText("  The test page is blank  ");
        p->attachments()->set({photo("p1")});
        QCoro::Task<void> sending = p->runSend();
        // Compared without polling: the pending text is set before runSend() first waits, and it
        // is already trimmed.
        QCOMPARE(p->pendingText(), QStringLiteral("The test page is blank"));
        QCOMPARE(p->entries().first().toMap().value("kind").toString(), QStringLiteral("pending"));
        QTRY_VERIFY(p->sending());
        // Would post the same text twice if it were not ignored during a send; the request count
        // below checks that.
        p->sendFromKeyboard(); // while sending: nothing
        awaitTask(std::move(sending));
        QCOMPARE(backend().count("POST", "/support/:id/messages"), 1);
        const QJsonObject body = backend().requestsTo("POST", "/support/:id/messages").first().json().toObject();
        QCOMPARE(body.value("body").toString(), QStringLiteral("The test page is blank"));
        QCOMPARE(body.value("attachmentIds").toArray().first().toString(), QStringLiteral("p1"));
        QCOMPARE(p->replyText(), QString());
        QCOMPARE(p->attachments()->count(), 0);
        QCOMPARE(AppSnackBar::instance().text(), text("support.replySent"));

        // Replaces the delayed success for the second half of the test.
        backend().on("POST", "/support/:id/messages", FakeResponse::error(422, "TOO_LONG", "That reply is too long"));
        p->setReplyText("Another try");
        p->attachments()->set({photo("p2")});
        awaitTask(p->runSend());
        // After a failure the pending entry goes, while text and photos stay so the user can send
        // them again.
        QCOMPARE(p->pendingText(), QString());
        QCOMPARE(p->replyText(), QStringLiteral("Another try"));
        QCOMPARE(p->attachments()->ids(), QStringList{"p2"});
        QCOMPARE(AppSnackBar::instance().text(), QStringLiteral("That reply is too long"));
    }

    // The remaining count shows only past 3600 characters as typed; the field keeps 4000.
    void theReplyCountsDownNearItsCap_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("remaining");
        QTest::newRow("3600") << 3600 << false << 400;
        QTest::newRow("3601") << 3601 << true << 399;
        QTest::newRow("over the cap") << 4100 << true << 0;
    }
    void theReplyCountsDownNearItsCap()
    {
        QFETCH(int, typed);
        QFETCH(bool, shown);
        QFETCH(int, remaining);
        QObject view;
        auto p = page(&view);
        // Two of the typed characters are trailing blanks. With 3601 typed, the trimmed text has
        // 3599 and would stay below the threshold, so the row shows that blanks are counted.
        p->setReplyText(QString(typed - 2, 'a') + QStringLiteral("  "));
        QCOMPARE(p->remainingShown(), shown);
        QCOMPARE(p->remaining(), remaining);
        QVERIFY(p->replyText().size() <= 4000);
    }

    // A photo whose upload ends during the send stays for the next reply, which carries it.
    void aPhotoArrivingDuringTheSendStays()
    {
        FakeResponse slow = FakeResponse::json(201, messageJson("m-9", "USER", "2026-03-04T10:00:00.000Z"));
        slow.delayMs = 250;
        backend().on("POST", "/support/:id/messages", slow);
        QObject view;
        auto p = page(&view);
        QTRY_VERIFY(p->loaded());
        p->attachments()->set({photo("p1")});
        p->setReplyText("First reply");
        QCoro::Task<void> sending = p->runSend();
        // The picker hands over a photo while the reply is on its way.
        QTRY_VERIFY(p->sending());
        QList<SupportAttachment> now = p->attachments()->items();
        now.append(photo("late"));
        // The list is now p1 and late, although the reply on its way carries only p1.
        p->attachments()->set(now);
        awaitTask(std::move(sending));
        // After the send only the photos that went with it are taken out; emptying the whole list
        // would lose "late".
        QCOMPARE(p->attachments()->ids(), QStringList{"late"});
        p->setReplyText("Second reply");
        backend().on("POST", "/support/:id/messages", FakeResponse::json(201, messageJson("m-10", "USER", "2026-03-04T10:01:00.000Z")));
        awaitTask(p->runSend());
        const QJsonObject second = backend().requestsTo("POST", "/support/:id/messages").last().json().toObject();
        QCOMPARE(second.value("attachmentIds").toArray(), QJsonArray{"late"});
        // Both photos belong to a sent reply now, so neither may be discarded.
        QVERIFY(discarded().isEmpty());
    }

    // Closing asks first; only a yes closes. A failed close says why.
    void closingAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("closes");
        QTest::addColumn<QString>("said");
        QTest::newRow("cancelled") << false << 200 << 0 << "";
        QTest::newRow("closed") << true << 200 << 1 << "";
        QTest::newRow("refused") << true << 409 << 1 << "Already closed";
    }
    void closingAsksFirst()
    {
        QFETCH(bool, yes);
        QFETCH(int, status);
        QFETCH(int, closes);
        QFETCH(QString, said);
        backend().on("POST", "/support/:id/close", status == 200 ? FakeResponse::json(QJsonObject())
                                                                 : FakeResponse::error(status, "CONFLICT", said));
        QObject view;
        auto p = page(&view);
        QTRY_VERIFY(p->loaded());
        QStringList asked;
        // Takes the place of the dialog: it notes the wording and gives the row's answer. It has
        // no co_await, so it is finished before the call returns and its captures are not needed
        // later.
        p->setConfirm([&asked, yes](QObject *, ConfirmationDialogState::Options o) -> QCoro::Task<bool> {
            asked << o.title << o.message << o.confirmText << o.cancelText;
            co_return yes;
        });
        awaitTask(p->runClose());
        // Also holds for the cancelled row, so the question was really asked once. Title and
        // confirm button share one text.
        QCOMPARE(asked, (QStringList{text("support.close"), text("support.closeConfirm"), text("support.close"),
                                     text("common.cancel")}));
        QCOMPARE(backend().count("POST", "/support/:id/close"), closes);
        // init() dismissed the bar, so a message showing here comes from this close; a successful
        // one says nothing.
        QCOMPARE(AppSnackBar::instance().isShown(), !said.isEmpty());
        if (!said.isEmpty())
            QCOMPARE(AppSnackBar::instance().text(), said);
    }

    // Leaving with two held photos discards both in one request; leaving while a reply carries
    // them discards nothing.
    void leavingDiscardsHeldPhotos()
    {
        QObject view;
        auto p = page(&view);
        QTRY_VERIFY(p->loaded());
        p->attachments()->set({photo("p1"), photo("p2")});
        p.reset();
        // Polled, because the discard starts when the state is destroyed and leaves no task to
        // await.
        QTRY_COMPARE(discarded(), (QStringList{"p1", "p2"}));
        // discarded() would look the same for two requests with one id each, so the number is
        // checked here.
        QCOMPARE(backend().count("POST", "/support/attachments/discard"), 1);

        FakeResponse slow = FakeResponse::json(201, messageJson("m-9", "USER", "2026-03-04T10:00:00.000Z"));
        slow.delayMs = 200;
        backend().on("POST", "/support/:id/messages", slow);
        auto sending = page(&view);
        QTRY_VERIFY(sending->loaded());
        sending->attachments()->set({photo("p3")});
        sending->setReplyText("With a photo");
        QCoro::Task<void> reply = sending->runSend();
        // The state goes while its own reply is running. The task carries on without it, and p3
        // now belongs to that reply, so it must not be discarded.
        sending.reset();
        awaitTask(std::move(reply));
        // A wrong discard could arrive after the reply has ended; without this wait the count
        // would be read too early to notice it.
        QTest::qWait(100);
        // Still the one request from the first half of the test.
        QCOMPARE(backend().count("POST", "/support/attachments/discard"), 1);
    }

    // An id the server does not know ends in the error state; a path-breaking id never leaves
    // the support endpoint.
    void unknownIdsEndInTheErrorState_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("unknown") << "nope";
        // Put into the path unescaped, this id would make "/support/..", which resolves to the
        // root and leaves the support endpoint.
        QTest::newRow("dot dot") << "..";
    }
    void unknownIdsEndInTheErrorState()
    {
        QFETCH(QString, id);
        backend().on("GET", "/support/:id", FakeResponse::error(404, "NOT_FOUND", "Ticket not found"));
        QObject view;
        auto p = std::make_unique<SupportTicketScreenState>(m_server.client(), m_timers, nullptr, &m_navigator);
        p->setView(&view);
        p->setTicketId(id);
        // Waits for loading to end instead of loaded(), which stays false when the ticket cannot
        // be fetched.
        QTRY_VERIFY(!p->provider()->loading());
        QVERIFY(!p->loaded());
        QVERIFY(p->provider()->error().has_value());
        // Looks at the path of each request the server recorded, so one that left the endpoint is
        // caught even if no handler was set for it.
        for (const RecordedRequest &r : backend().requests())
            QVERIFY2(r.path.startsWith("/support"), qPrintable(r.path));
    }
};

// Qt Test runs initTestCase() first, so the zone and the translator are set before the other slots
// and their data tables.
QTEST_MAIN(TestSupportThread)
#include "test_support_thread.moc"
