// Composing a ticket: the sheet's steps, order, template, back links and send rule as tables;
// the discard of unsent photos; the diagnostics; and the support screen's creation against the
// fake back-end: success opens the thread, a refused creation keeps its draft for the composer
// opened again, an answer without an id holds nothing, and leaving discards a held draft once.
#include "api_fixture.h"
#include "await_task.h"
#include "fake_backend.h"
#include "manual_timers.h"
#include "view_rig.h"

#include "core/network/http_client.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "core/widgets/app_snack_bar.h"
#include "features/support/data/support_api_service.h"
#include "features/support/providers/support_provider.h"
#include "features/support/screens/support_screen_state.h"
#include "features/support/widgets/new_ticket_sheet.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Looks the key up in the catalogue that initTestCase installs. Expected texts pass through here
// rather than being written out, so a reworded translation breaks no test, while the use of a
// wrong key does.
QString text(const char *key)
{
    return QCoreApplication::translate("tillora", key);
}

// Builds an uploaded photo as the server would describe it. The tests tell photos apart by id
// alone; the url is derived from it and the five bytes are never fetched.
SupportAttachment photo(const QString &id)
{
    return SupportAttachment::fromJson(
        QJsonObject{{"id", id}, {"url", "http://127.0.0.1/" + id}, {"contentType", "image/jpeg"}, {"byteSize", 5}});
}

// Keeps each location it is sent to, in order, so a test can compare the whole list and notice a
// second navigation as well as a wrong one. Before the first move it reports the support list as
// the current place.
class RecordingNavigator final : public LocationNavigator {
public:
    QString currentLocation() const override { return gone.isEmpty() ? QStringLiteral("/support") : gone.last(); }
    void go(const QString &location) override { gone.append(location); }
    QStringList gone;
};

} // namespace

// One server fixture serves the whole class but is started and stopped around each test, and
// around each row of a data-driven one, so request counts start from a fresh run.
class TestSupportCompose : public QObject {
    Q_OBJECT

    ApiFixture m_server;
    // Owned here for the life of the class because text() needs the installed catalogue in tests
    // from first to last.
    std::unique_ptr<JsonTranslator> m_translator;
    ManualTimers m_timers;

    FakeBackend &backend() { return m_server.backend(); }
    std::unique_ptr<NewTicketSheetState> sheet(std::optional<NewTicketDraft> initial = std::nullopt)
    {
        return std::make_unique<NewTicketSheetState>(m_server.client(), std::move(initial));
    }
    // Flattens the ids of the recorded discard requests into one list, in arrival order. One
    // request with two ids and two requests with one id each look the same here, so tests that
    // care also count the requests.
    QStringList discarded() const
    {
        QStringList ids;
        for (const RecordedRequest &r : m_server.backend().requestsTo("POST", "/support/attachments/discard"))
            for (const QJsonValue &id : r.json().toObject().value("ids").toArray())
                ids.append(id.toString());
        return ids;
    }
    // Finds a topic by id in the real table. An unknown id gives an empty topic, which shows up
    // later as a failed comparison of the subject or id.
    static SupportTopic topic(const QString &id)
    {
        for (const SupportTopic &t : kSupportTopics())
            if (t.id == id)
                return t;
        return {};
    }

private slots:
    void initTestCase()
    {
        m_translator = installEnglish();
    }

    void init()
    {
        // A failed check in init makes Qt Test skip the test body, so no test runs against a
        // server that did not start.
        QVERIFY(m_server.start());
        ApiFixture::signInAs("OWNER");
        // The photo switch lives outside the sheets, so an answer from one test would still count
        // in the next. It is reset here and again in cleanup.
        resetSupportAttachmentsEnabledForTests();
        // Default answers for the calls that sheets and screens make by themselves. A test that
        // needs another answer registers the same route again, and the later registration wins.
        backend().on("GET", "/support", FakeResponse::json(QJsonArray()));
        backend().on("GET", "/support/config", FakeResponse::json(QJsonObject{{"attachments", QJsonObject{{"enabled", true}}}}));
        backend().on("POST", "/support/attachments/discard", FakeResponse::json(QJsonObject()));
        // The snack bar is a single shared object; a message left from the previous test could
        // otherwise be taken for this one's.
        AppSnackBar::instance().dismiss();
    }

    void cleanup()
    {
        QTest::qWait(50); // discards left to run on their own reach the server
        m_server.stop();
        resetSupportAttachmentsEnabledForTests();
    }

    // Category, topic, message and back again; the tiles' order and texts; the template.
    void stepsFollowTheChoices()
    {
        auto s = sheet();
        QCOMPARE(s->step(), QStringLiteral("category"));
        QStringList wires;
        for (const QVariant &c : s->categories())
            wires.append(c.toMap().value("wire").toString());
        // Compared as a whole list, so a category that is added, dropped or moved fails here.
        QCOMPARE(wires, (QStringList{"BUG", "ISSUE", "HOWTO", "FEATURE", "OTHER"}));
        QCOMPARE(s->categories().first().toMap().value("label").toString(), text("support.category.BUG"));
        s->chooseCategory("ISSUE");
        QCOMPARE(s->step(), QStringLiteral("topic"));
        const QVariantList topics = s->topics();
        // The count and the two ends stand for the list; the nine topics between them may change
        // places without failing this test.
        QCOMPARE(topics.size(), 11);
        QCOMPARE(topics.first().toMap().value("id").toString(), QStringLiteral("issue.login"));
        QCOMPARE(topics.last().toMap().value("id").toString(), QStringLiteral("issue.account-delete"));
        QCOMPARE(topics.first().toMap().value("label").toString(), text("support.subject.issueLogin"));
        s->back();
        QCOMPARE(s->step(), QStringLiteral("category"));
        s->chooseCategory("BUG");
        // Choosing a topic moves to the message step and fills the field with that topic's
        // template, which is why both texts below depend on the topic id.
        s->chooseTopic("bug.printer");
        QCOMPARE(s->step(), QStringLiteral("message"));
        QCOMPARE(s->messageText(), text("support.template.bugPrinter"));
        QCOMPARE(s->subject(), text("support.subject.bugPrinter"));
        // The template is long enough to send unchanged.
        QVERIFY(s->canSend());
        // Puts a photo in directly, past the picker, to see what going back does with it.
        s->attachments()->set({photo("p1")});
        s->back();
        QCOMPARE(s->step(), QStringLiteral("topic"));
        // The text belongs to the topic and goes with it, while the photos belong to the ticket
        // and stay. The second topic then writes its own template beside the same photo.
        QVERIFY(s->messageText().isEmpty());
        QCOMPARE(s->attachments()->count(), 1);
        s->chooseTopic("bug.scanner");
        QCOMPARE(s->messageText(), text("support.template.bugScanner"));
        QCOMPARE(s->attachments()->ids(), QStringList{"p1"});
        // Closing without sending gives up the photo. The discard request runs on its own after
        // dismiss() returns, so its arrival is polled for.
        s->dismiss();
        QTRY_COMPARE(discarded(), QStringList{"p1"});
    }

    void sendNeedsTenTrimmedCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sendable");
        // 16 characters as typed, 9 after trimming: the spaces around the text must not help it
        // over the limit.
        QTest::newRow("nine, spaces around") << "   123456789    " << false;
        QTest::newRow("ten") << "1234567890" << true;
        // Trimming leaves "12 34 5678", which is 10 characters because the two inner spaces count.
        QTest::newRow("ten with inner spaces") << "  12 34 5678 " << true;
        QTest::newRow("only spaces") << QString(40, ' ') << false;
        QTest::newRow("empty") << "" << false;
    }
    void sendNeedsTenTrimmedCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(bool, sendable);
        auto s = sheet();
        s->chooseCategory("OTHER");
        s->chooseTopic("other.general");
        // Typed after the topic is chosen, since choosing one would overwrite the field with its
        // template.
        s->setMessageText(typed);
        QCOMPARE(s->canSend(), sendable);
        QCOMPARE(s->tooShort(), !sendable);
        // Called even when the text is too short: send() must then leave the sheet open, so
        // isFinished() stays false and the sheet still has to be dismissed.
        s->send();
        QCOMPARE(s->isFinished(), sendable);
        if (!sendable)
            s->dismiss();
    }

    // Send answers the trimmed text and the photo ids in order and discards nothing; the field
    // keeps at most 4000 characters.
    void sendAnswersTheDraft()
    {
        auto s = sheet();
        s->chooseCategory("FEATURE");
        s->chooseTopic("feature.request");
        // 4100 characters go in and 4000 remain: the excess is cut, the text is not refused.
        s->setMessageText(QString(4100, 'x'));
        QCOMPARE(s->length(), 4000);
        s->setMessageText("  Please add a dark mode  ");
        s->attachments()->set({photo("p1"), photo("p2")});
        s->send();
        QVERIFY(s->isFinished());
        // awaitTask wants a task, so a small coroutine wraps the completer. It is passed as a
        // parameter because parameters are kept in the coroutine's frame, whereas a capture would
        // live in the lambda object.
        const std::optional<NewTicketDraft> draft = awaitTask([](Completer<std::optional<NewTicketDraft>> c)
                                                                  -> QCoro::Task<std::optional<NewTicketDraft>> {
            co_return co_await c;
        }(s->result()));
        QVERIFY(draft);
        QCOMPARE(draft->topic.id, QStringLiteral("feature.request"));
        QCOMPARE(draft->body, QStringLiteral("Please add a dark mode"));
        QCOMPARE(draft->attachmentIds, (QStringList{"p1", "p2"}));
        // Destroying the sent sheet must not discard its photos, which now belong to the draft.
        // Absence cannot be polled for, so the wait gives a wrong request time to arrive.
        s.reset();
        QTest::qWait(100);
        QVERIFY(discarded().isEmpty());
        // Dismissed with nothing attached: nothing is sent.
        auto empty = sheet();
        empty->dismiss();
        QTest::qWait(100);
        // Counts requests instead of ids, because a request with an empty id list would leave
        // discarded() empty too.
        QCOMPARE(backend().count("POST", "/support/attachments/discard"), 0);
    }

    // The picker shows only once the server said photos are on.
    void thePickerWaitsForTheSwitch_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("shown");
        QTest::newRow("on") << QByteArray(R"({"attachments":{"enabled":true}})") << 200 << true;
        QTest::newRow("off") << QByteArray(R"({"attachments":{"enabled":false}})") << 200 << false;
        // A failed answer is treated like "off": the picker stays hidden instead of offering
        // uploads that may not work.
        QTest::newRow("failing") << QByteArray(R"({"message":"down"})") << 503 << false;
    }
    void thePickerWaitsForTheSwitch()
    {
        QFETCH(QByteArray, config);
        QFETCH(int, status);
        QFETCH(bool, shown);
        FakeResponse answer = FakeResponse::json(status, QJsonDocument::fromJson(config).object());
        // The delay keeps the answer away long enough to check that the picker starts hidden.
        answer.delayMs = 100;
        // Registered before the sheet is made, because the sheet asks for the switch by itself.
        backend().on("GET", "/support/config", answer);
        auto s = sheet();
        QVERIFY(!s->pickerShown());
        QTRY_COMPARE(backend().count("GET", "/support/config"), 1);
        // The count above shows only that the request arrived. 250 ms outlasts the 100 ms delay,
        // and polling would not do, since in the "off" and "failing" rows the value never changes.
        QTest::qWait(250);
        QCOMPARE(s->pickerShown(), shown);
        s->dismiss();
    }

    void diagnosticsInTheirOrder()
    {
        // The context is a list of pairs, so this comparison checks the order as well as the
        // values. Version "1.4.2" and build "37" join to "1.4.2+37".
        const SupportContext full = supportDiagnostics({QStringLiteral("1.4.2"), QStringLiteral("37"), "pt"});
        QCOMPARE(full, (SupportContext{{"appVersion", "1.4.2+37"}, {"platform", "macOS"}, {"locale", "pt"},
                                       {"route", "/support"}}));
        const SupportContext noBuild = supportDiagnostics({QStringLiteral("1.4.2"), std::nullopt, "en"});
        // Without a build number the version is not sent alone: the whole entry becomes "unknown".
        QCOMPARE(noBuild.first().second, QStringLiteral("unknown"));
        // The expected code is taken from the machine's own locale, so the check holds in any
        // system language.
        QCOMPARE(deviceDiagnosticsSource().deviceLanguage, QLocale::languageToCode(QLocale::system().language()));
    }

    // A created ticket: "sent" and the thread replaces the list.
    void aCreatedTicketOpensItsThread()
    {
        backend().on("POST", "/support", FakeResponse::json(201, QJsonObject{{"id", "tk-9"}}));
        // Navigator and view are declared before the screen, which keeps pointers to them, so they
        // are destroyed after it.
        RecordingNavigator navigator;
        QObject view;
        SupportScreenState screen(m_server.client(), m_timers, nullptr, &navigator);
        screen.setView(&view);
        screen.setDiagnosticsSource([] { return DiagnosticsSource{QStringLiteral("0.1.0"), QStringLiteral("5"), "en"}; });
        // Answers a finished draft without suspending, so compose() goes straight on to the
        // request.
        screen.setSheet([this](QObject *, std::optional<NewTicketDraft>) -> QCoro::Task<std::optional<NewTicketDraft>> {
            co_return NewTicketDraft{topic("bug.printer"), QStringLiteral("It prints blank pages"), {"p1"}, {photo("p1")}};
        });
        awaitTask(screen.compose());
        // Passing this check also proves that the POST was made, as the id in the path comes from
        // its answer; first() below therefore has an element.
        QCOMPARE(navigator.gone, QStringList{"/support/tk-9"});
        QCOMPARE(AppSnackBar::instance().text(), text("support.sent"));
        const QJsonObject body = backend().requestsTo("POST", "/support").first().json().toObject();
        // The subject travels as translated text, while topicId names the topic in the same way in
        // every language.
        QCOMPARE(body.value("subject").toString(), text("support.subject.bugPrinter"));
        QCOMPARE(body.value("topicId").toString(), QStringLiteral("bug.printer"));
        QCOMPARE(body.value("context").toObject().value("appVersion").toString(), QStringLiteral("0.1.0+5"));
        QCOMPARE(body.value("attachmentIds").toArray().first().toString(), QStringLiteral("p1"));
        // Once the ticket exists its photos belong to it, so nothing may be held that leaving the
        // screen would discard.
        QVERIFY(!screen.holdsDraft());
    }

    // A creation refused with 500 keeps topic, text and photos; the composer opened again starts
    // from them, and sending from it opens the new thread.
    void aRefusedCreationKeepsItsDraft()
    {
        backend().on("POST", "/support", FakeResponse::error(500, "INTERNAL", "Try later"));
        RecordingNavigator navigator;
        QObject view;
        SupportScreenState screen(m_server.client(), m_timers, nullptr, &navigator);
        screen.setView(&view);
        // Records what each opening of the sheet started from: nothing the first time, the held
        // draft the second.
        QList<std::optional<NewTicketDraft>> opened;
        screen.setSheet([&opened, this](QObject *, std::optional<NewTicketDraft> initial)
                            -> QCoro::Task<std::optional<NewTicketDraft>> {
            opened.append(initial);
            // Given a draft, the sheet sends it back unchanged, as a user would who presses send
            // again at once.
            if (initial)
                co_return initial;
            co_return NewTicketDraft{topic("issue.tax"), QStringLiteral("Tax is 5 % too high"), {"p1", "p2"},
                                     {photo("p1"), photo("p2")}};
        });
        // The screen loads its list by itself. Waiting for that load keeps its read out of the
        // comparison after compose().
        QTRY_VERIFY(!screen.provider()->loading());
        const int listReads = backend().count("GET", "/support");
        awaitTask(screen.compose());
        QCOMPARE(AppSnackBar::instance().text(), text("support.sendFailed"));
        QVERIFY(screen.holdsDraft());
        QCOMPARE(backend().count("GET", "/support"), listReads); // not reloaded after an error
        QVERIFY(navigator.gone.isEmpty());

        // Only the server's answer changes; the same screen is used again because it is the screen
        // that holds the draft.
        backend().on("POST", "/support", FakeResponse::json(201, QJsonObject{{"id", "tk-10"}}));
        awaitTask(screen.compose());
        QCOMPARE(opened.size(), 2);
        // Guards the dereferences below: an empty optional here means the composer was opened
        // blank.
        QVERIFY(opened.at(1));
        QCOMPARE(opened.at(1)->topic.id, QStringLiteral("issue.tax"));
        QCOMPARE(opened.at(1)->body, QStringLiteral("Tax is 5 % too high"));
        QCOMPARE(opened.at(1)->attachments.size(), 2);
        QCOMPARE(navigator.gone, QStringList{"/support/tk-10"});
        QVERIFY(!screen.holdsDraft());
        // The photos were needed for the second attempt, so neither the refusal nor the later
        // success may discard them.
        QVERIFY(discarded().isEmpty());
    }

    // A success status without an id: "sendFailed", the list reloaded, no draft, no discard.
    void anAnswerWithoutAnIdHoldsNothing()
    {
        // Status 201 says the ticket was created, only its thread cannot be opened. A held draft
        // would invite a duplicate, and a discard could take photos the ticket uses.
        backend().on("POST", "/support", FakeResponse::json(201, QJsonObject{}));
        RecordingNavigator navigator;
        QObject view;
        // Held by pointer so that the test can destroy the screen before it looks for discards.
        auto screen = std::make_unique<SupportScreenState>(m_server.client(), m_timers, nullptr, &navigator);
        screen->setView(&view);
        screen->setSheet([this](QObject *, std::optional<NewTicketDraft>) -> QCoro::Task<std::optional<NewTicketDraft>> {
            co_return NewTicketDraft{topic("howto.setup"), QStringLiteral("How do I add a store?"), {"p1"}, {photo("p1")}};
        });
        QTRY_VERIFY(!screen->provider()->loading());
        const int listReads = backend().count("GET", "/support");
        awaitTask(screen->compose());
        QCOMPARE(AppSnackBar::instance().text(), text("support.sendFailed"));
        QVERIFY(!screen->holdsDraft());
        // Exactly one more read, unlike the refused creation, which reads nothing: the reload can
        // show the ticket whose id did not come back.
        QCOMPARE(backend().count("GET", "/support"), listReads + 1);
        screen.reset();
        QTest::qWait(100);
        QVERIFY(discarded().isEmpty());
    }

    // Leaving the page with a held draft discards its photos, once.
    void leavingWithAHeldDraftDiscardsItsPhotos()
    {
        backend().on("POST", "/support", FakeResponse::error(503, "DOWN", "Down"));
        QObject view;
        auto screen = std::make_unique<SupportScreenState>(m_server.client(), m_timers, nullptr, nullptr);
        screen->setView(&view);
        screen->setSheet([this](QObject *, std::optional<NewTicketDraft>) -> QCoro::Task<std::optional<NewTicketDraft>> {
            co_return NewTicketDraft{topic("bug.sync"), QStringLiteral("Sales are not syncing"), {"p1", "p2"},
                                     {photo("p1"), photo("p2")}};
        });
        awaitTask(screen->compose());
        QVERIFY(screen->holdsDraft());
        // dispose() and the destructor both run here, as when a page closes, and the discard must
        // still happen only once.
        screen->dispose();
        screen.reset();
        QTRY_COMPARE(discarded(), (QStringList{"p1", "p2"}));
        // Leaves time for a second discard to arrive before the requests are counted.
        QTest::qWait(100);
        QCOMPARE(backend().count("POST", "/support/attachments/discard"), 1);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included below it;
// otherwise the program does not link.
QTEST_MAIN(TestSupportCompose)
#include "test_support_compose.moc"
