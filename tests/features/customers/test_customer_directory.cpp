// The customer directory's state against the fake back-end (paging, search debounce, failures,
// ordering of overlapping fetches, disposal), the customer form's rules and saves, and the
// activity feed's style functions.
#include "api_fixture.h"
#include "await_task.h"
#include "customer_json.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "view_rig.h"

#include "core/layout/back_chain.h"
#include "core/network/api_cache_manager.h"
#include "core/network/http_client.h"
#include "core/services/translations.h"
#include "core/theme/app_icons.h"
#include "core/utils/activity_styles.h"
#include "core/widgets/app_toast.h"
#include "features/customers/providers/customers_provider.h"
#include "features/customers/widgets/customer_form_dialog.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

// Row count, total and page count are separate arguments, so an answer can claim 40 customers over
// 4 pages while carrying 10 rows. Row i gets the id "c-i" and the name "c i"; another prefix lets
// a test tell which of two answers was shown. "page" stays 1 even when page 4 is asked for, and
// pagingAndClamping() still expects page 4, so the directory's page comes from setPage() and not
// from the answer.
QJsonObject pageJson(int rows, qint64 total, qint64 totalPages, const QString &prefix = QStringLiteral("c"))
{
    QJsonArray data;
    for (int i = 0; i < rows; ++i)
        data.append(customerJson(QStringLiteral("%1-%2").arg(prefix).arg(i), QStringLiteral("%1 %2").arg(prefix).arg(i), i));
    return QJsonObject{{"data", data}, {"total", total}, {"page", 1}, {"limit", 10}, {"totalPages", totalPages}};
}

// The 12 differs from the 3 rows and total of 3 in constructionFetchesPageAndFigures(), so a check
// on it can only be met by the figures answer.
const QJsonObject kStats{{"totalCustomers", 12}, {"customersWithDue", 3}, {"totalDue", 1590.5}};

} // namespace

// Two kinds of time run side by side here: the search debounce moves only when a test advances the
// manual timers, while answers from the fake back-end need the real event loop to turn. Tests
// therefore mix advance() with settle() or qWait(). Server, timers and toasts are renewed for each
// test; the translator and the confirmation presenter are set once for the whole run.
class TestCustomerDirectory : public QObject {
    Q_OBJECT

    ApiFixture m_server;
    // Passed by dereference to each provider, so it is created in init() before a provider can
    // exist and reset in cleanup(), after the test's local provider has gone out of scope.
    std::unique_ptr<ManualTimers> m_timers;
    // Held for the whole run, because expected toasts such as "Customer added" are the English
    // texts.
    std::unique_ptr<JsonTranslator> m_translator;
    // Answers to coming confirmations, used from the front. An empty queue answers false, which
    // for the discard question means "keep editing".
    QList<bool> m_discardAnswers;
    // Counts discard questions only; another kind of confirmation would take an answer from the
    // queue without being counted here.
    int m_discardAsked = 0;

    FakeBackend &backend() { return m_server.backend(); }

    // The constructor already sends requests, so a test has to register its answers before calling
    // this.
    std::unique_ptr<CustomersProvider> provider()
    {
        return std::make_unique<CustomersProvider>(m_server.client(), *m_timers);
    }
    // Query texts in the order the server recorded them. Comparing whole strings also proves what
    // is absent, such as a "search" key on the unfiltered page.
    QStringList pageQueries() const
    {
        QStringList out;
        for (const RecordedRequest &r : m_server.backend().requestsTo("GET", "/customers"))
            out.append(queryText(r));
        return out;
    }
    QStringList toasts() const { return toastMessages(); }
    // Waits for the page load to end, then turns the event loop another 20 ms so that a follow-up
    // request or a second answer can show up before the caller counts requests.
    void settle(CustomersProvider &p)
    {
        QTRY_VERIFY(!p.loading());
        QTest::qWait(20);
    }

private slots:
    // The presenter captures this object and stays installed for every test, so it reads its
    // answers from members that init() clears.
    void initTestCase()
    {
        m_translator = installEnglish();
        AppToast::instance().attachStack(this);
        // Stands in for the real question. The body never suspends, so the answer is ready as soon
        // as the task is created and no dialog has to be operated.
        setConfirmationPresenter([this](QPointer<QObject>, ConfirmationRequest request) -> QCoro::Task<bool> {
            if (request == discardChangesRequest())
                ++m_discardAsked;
            const bool answer = m_discardAnswers.isEmpty() ? false : m_discardAnswers.takeFirst();
            co_return answer;
        });
    }

    // The stack is attached after the toast reset, so each test begins with no messages and a
    // stack in place. If the server does not start, QVERIFY fails here and Qt Test skips the test
    // function.
    void init()
    {
        QVERIFY(m_server.start());
        m_timers = std::make_unique<ManualTimers>();
        m_discardAnswers.clear();
        m_discardAsked = 0;
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(this);
        // A standing figures answer, since each provider asks for figures as it is built. Tests
        // that need a failure or a delay register their own answer over it.
        backend().on("GET", "/customers/stats", FakeResponse::json(kStats));
    }

    void cleanup()
    {
        m_timers.reset();
        m_server.stop();
    }

    // ---- the directory

    // Construction: loading, one page request and one figures request; then rows and figures.
    void constructionFetchesPageAndFigures()
    {
        // The answer must be in place before provider() below, whose construction sends the
        // request.
        backend().on("GET", "/customers", FakeResponse::json(pageJson(3, 3, 1)));
        auto p = provider();
        // No event loop has run since construction, so no answer can have arrived: page 1 of 1
        // without figures is the starting state, not something the server said.
        QVERIFY(p->loading());
        QCOMPARE(p->page(), 1);
        QCOMPARE(p->totalPages(), 1);
        QVERIFY(!p->stats());
        settle(*p);
        // Exactly one list request, with no "search" key while nothing has been typed.
        QCOMPARE(pageQueries(), QStringList{"page=1&limit=10"});
        QCOMPARE(backend().count("GET", "/customers/stats"), 1);
        QCOMPARE(p->customers().size(), 3);
        QCOMPARE(p->stats()->totalCustomers, 12);
        QCOMPARE(p->total(), 3);
        QVERIFY(!p->error());
        QVERIFY(!p->isSearching());
    }

    // The debounced search: what reaches the server after a burst of typing.
    void searchDebounce_data()
    {
        // Each typed entry is one state of the search field, and "|" marks a pause long enough for
        // the debounce to run out. Every row's queries begin with the unfiltered page that
        // construction asks for.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("queries");
        QTest::newRow("two letters in one burst: one request")
            << QStringList{"r", "ra"} << QStringList{"page=1&limit=10", "page=1&limit=10&search=ra"};
        // One letter is too short to filter by. The unfiltered page is already shown, so the
        // effective search does not change and no request follows.
        QTest::newRow("one letter: nothing") << QStringList{"r"} << QStringList{"page=1&limit=10"};
        // The text goes out as typed: the trailing space is still there in the query.
        QTest::newRow("typed untrimmed") << QStringList{"ra "} << QStringList{"page=1&limit=10", "page=1&limit=10&search=ra "};
        // Here one letter does cause a request, because "ra" was in effect before it: dropping
        // under two letters removes the filter, and the unfiltered page has to be loaded again.
        QTest::newRow("back to one letter: the unfiltered page once")
            << QStringList{"ra", "|", "r"}
            << QStringList{"page=1&limit=10", "page=1&limit=10&search=ra", "page=1&limit=10"};
    }
    // Replays the entries on the manual clock. After the last one the loop adds 100 ms and the end
    // 399 ms, so the final text has 499 ms of quiet before the requests are compared.
    void searchDebounce()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, queries);
        backend().on("GET", "/customers", FakeResponse::json(pageJson(2, 2, 1)));
        auto p = provider();
        settle(*p);
        for (const QString &text : typed) {
            if (text == QLatin1String("|")) {
                m_timers->advance(400ms);
                settle(*p);
                // The shared response cache would answer a repeated page itself: these rows count
                // what the directory asks for.
                ApiCacheManager::instance().clear();
                continue;
            }
            // A fresh spy per entry shows that setSearch() notifies once and at once, so the field
            // can show the typed text long before a request is due.
            QSignalSpy notified(p.get(), &CustomersProvider::changed);
            p->setSearch(text);
            QCOMPARE(notified.count(), 1);
            QCOMPARE(p->typedText(), text);
            m_timers->advance(100ms);
        }
        m_timers->advance(399ms);
        settle(*p);
        QCOMPARE(pageQueries(), queries);
    }

    // Four list requests are expected in all: page 1 on construction, page 4, page 4 again on
    // refresh, and page 2 once the refresh reports fewer pages.
    void pagingAndClamping()
    {
        backend().on("GET", "/customers", FakeResponse::json(pageJson(10, 40, 4)));
        auto p = provider();
        settle(*p);
        // The same page fetches nothing.
        p->setPage(1);
        // Time for an unwanted request to reach the server; without it the count would be read too
        // early to notice one.
        QTest::qWait(30);
        QCOMPARE(pageQueries().size(), 1);
        p->setPage(4);
        settle(*p);
        QCOMPARE(p->page(), 4);
        // A refresh on page 4 answers 2 pages: page 2 is fetched and shown. The screen's refresh
        // marks cached answers stale first, as here.
        backend().on("GET", "/customers", FakeResponse::json(pageJson(10, 20, 2)));
        ApiCacheManager::instance().markAllStale();
        p->refresh();
        // Waits for the count first, because the refresh leads to two requests: page 4 is asked
        // for again, its answer says 2 pages, and min(4, 2) = 2 is then fetched.
        QTRY_COMPARE(pageQueries().size(), 4);
        settle(*p);
        QCOMPARE(pageQueries().last(), QStringLiteral("page=2&limit=10"));
        QCOMPARE(p->page(), 2);
        QCOMPARE(p->totalPages(), 2);
    }

    // "totalPages" 0 reads as 1 page; no second request.
    void zeroPagesReadsAsOne()
    {
        // With a page count of 0 taken literally, page 1 would lie past the end and the clamping
        // in pagingAndClamping() would start a second fetch. Read as 1, the current page stays in
        // range.
        backend().on("GET", "/customers", FakeResponse::json(pageJson(0, 0, 0)));
        auto p = provider();
        settle(*p);
        QCOMPARE(p->totalPages(), 1);
        QCOMPARE(pageQueries().size(), 1);
    }

    // A failed first load shows the error; a failed refresh with rows keeps rows and figures,
    // shows nothing, and a later success clears the error.
    void failures()
    {
        // Only the list fails here; the figures still succeed through init()'s answer.
        backend().on("GET", "/customers", FakeResponse::error(500, "BOOM", "Server is down"));
        auto p = provider();
        settle(*p);
        // The error is the server's message, not its code "BOOM" or the status 500.
        QCOMPARE(p->error(), std::optional<QString>("Server is down"));

        // 12 customers over 2 pages keep the later setPage(2) within range.
        backend().on("GET", "/customers", FakeResponse::json(pageJson(10, 12, 2)));
        p->refresh();
        settle(*p);
        QVERIFY(!p->error());
        QCOMPARE(p->customers().size(), 10);

        // From here the figures fail while the list goes on answering. The 12 checked below comes
        // from the earlier success, so a figures failure must neither clear it nor set error().
        backend().on("GET", "/customers/stats", FakeResponse::error(500, "BOOM", "Stats down"));
        p->setPage(2);
        settle(*p);
        QVERIFY(!p->error());
        QCOMPARE(p->customers().size(), 10);
        QCOMPARE(p->stats()->totalCustomers, 12);
        QCOMPARE(p->page(), 2);
    }

    // Overlapping fetches: a slow search answer arriving after a later page answer changes nothing.
    void staleAnswerIsDropped()
    {
        backend().on("GET", "/customers", FakeResponse::json(pageJson(10, 30, 3)));
        auto p = provider();
        settle(*p);
        // Queued answers are used once each, in the order requests arrive: the search gets the
        // "slow" one, held for 300 ms, and the page change gets "page2" at once.
        backend().enqueue("GET", "/customers", FakeResponse::json(pageJson(1, 1, 1, "slow")).after(300));
        backend().enqueue("GET", "/customers", FakeResponse::json(pageJson(10, 30, 3, "page2")));
        p->setSearch("sl");
        m_timers->advance(400ms);
        // The search must have reached the server before the page changes; otherwise the page
        // request could take the slow answer and the overlap would be reversed.
        QTRY_COMPARE(pageQueries().size(), 2);
        p->setPage(2);
        QTRY_VERIFY(!p->loading());
        QCOMPARE(p->customers().first().name, QStringLiteral("page2 0"));
        // The spy starts once page 2 is shown, so it can only record the late answer. The 400 ms
        // wait outlasts that answer's 300 ms delay.
        QSignalSpy notified(p.get(), &CustomersProvider::changed);
        QTest::qWait(400);
        QCOMPARE(p->customers().first().name, QStringLiteral("page2 0"));
        QCOMPARE(notified.count(), 0);
    }

    // Disposed with a page and a figures answer held: nothing written or notified when they land,
    // and a pending search never runs.
    void disposeDropsLateAnswers()
    {
        // Both answers are held for 200 ms, so dispose() below happens while they are still under
        // way.
        backend().on("GET", "/customers", FakeResponse::json(pageJson(2, 2, 1)).after(200));
        backend().on("GET", "/customers/stats", FakeResponse::json(kStats).after(200));
        auto p = provider();
        p->setSearch("abc");
        // Created after setSearch(), which itself notifies once; every signal counted here would
        // come from dispose() or later.
        QSignalSpy notified(p.get(), &CustomersProvider::changed);
        p->dispose();
        // Lets the debounce of "abc" run out on a disposed directory. The single recorded request
        // is the one from construction.
        m_timers->advance(400ms);
        QTest::qWait(400);
        QCOMPARE(notified.count(), 0);
        QVERIFY(p->customers().isEmpty());
        QVERIFY(!p->stats());
        QCOMPARE(pageQueries().size(), 1);
        // Released outright while answers are on their way: nothing touches it.
        auto q = provider();
        q.reset();
        QTest::qWait(400);
    }

    // The switch must drop rows, figures, typed text and filter straight away, before the new
    // store answers, so nothing of the old store stays on screen during the load.
    void storeSwitchResets()
    {
        backend().on("GET", "/customers", FakeResponse::json(pageJson(3, 3, 1)));
        auto p = provider();
        settle(*p);
        p->setSearch("ra");
        m_timers->advance(400ms);
        settle(*p);
        // A search still pending at the switch finds both texts empty and fetches nothing.
        p->setSearch("rah");
        // Another store's answers are not in the response cache.
        ApiCacheManager::instance().clear();
        p->resetForStoreSwitch();
        QVERIFY(p->loading());
        QVERIFY(p->customers().isEmpty());
        QVERIFY(!p->stats());
        QCOMPARE(p->typedText(), QString());
        QVERIFY(!p->isSearching());
        m_timers->advance(400ms);
        settle(*p);
        // The three requests are construction, the search for "ra" and the reload by the switch.
        // "rah" never appears, although its debounce ran out after the switch.
        QCOMPARE(pageQueries(), (QStringList{"page=1&limit=10", "page=1&limit=10&search=ra", "page=1&limit=10"}));
        QCOMPARE(p->customers().size(), 3);
    }

    // ---- the form

    void formRules_data()
    {
        // Saving and being dirty are separate rules: Save needs only a name that is not blank,
        // while dirty means that the trimmed texts differ from the starting ones. An unchanged
        // edit can therefore be saved without being dirty, and a lone phone number is dirty but
        // cannot be saved.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QStringList>("typed"); // name, phone, address
        QTest::addColumn<bool>("canSave");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("create, blanks only") << false << QStringList{"   ", "", ""} << false << false;
        QTest::newRow("create, phone only") << false << QStringList{"", "017", ""} << false << true;
        QTest::newRow("create, a name") << false << QStringList{"Rahim", "", ""} << true << true;
        QTest::newRow("edit, unchanged") << true << QStringList{"Rahim Traders", "+880171", ""} << true << false;
        QTest::newRow("edit, blanks around the name") << true << QStringList{"  Rahim Traders ", "+880171", ""} << true << false;
        QTest::newRow("edit, phone changed") << true << QStringList{"Rahim Traders", "+880172", ""} << true << true;
        QTest::newRow("edit, address added") << true << QStringList{"Rahim Traders", "+880171", "Dhaka"} << true << true;
    }
    void formRules()
    {
        QFETCH(bool, edit);
        QFETCH(QStringList, typed);
        QFETCH(bool, canSave);
        QFETCH(bool, dirty);
        // Without a customer the form creates; with one it edits, and the customer's texts become
        // the starting point for the dirty check.
        std::optional<Customer> customer;
        if (edit) {
            QJsonObject json = customerJson("c-1", "Rahim Traders", 10);
            json.insert("phone", "+880171");
            customer = Customer::fromJson(json);
        }
        CustomerFormState form(customer, m_server.client());
        form.setName(typed[0]);
        form.setPhone(typed[1]);
        form.setAddress(typed[2]);
        QCOMPARE(form.canSave(), canSave);
        QCOMPARE(form.isDirty(), dirty);
    }

    // Create with a name and empty phone and address: the trimmed name and two empty texts.
    void createSendsTrimmedTexts()
    {
        backend().on("POST", "/customers", FakeResponse::json(201, customerJson("c-9", "Rahim", 0)));
        CustomerFormState form(std::nullopt, m_server.client());
        form.setName("  Rahim ");
        form.submit();
        // submit() sets saving before the event loop turns, which is what makes the second press
        // below a no-op.
        QVERIFY(form.saving());
        form.submit(); // a second press while saving does nothing
        QTRY_VERIFY(form.isFinished());
        // Two optionals are nested: true inside means saved, whereas closing without saving gives
        // an outer value whose inner one is empty, as closing() checks.
        QCOMPARE(form.result().value(), std::optional<std::optional<bool>>(true));
        QCOMPARE(backend().count("POST", "/customers"), 1);
        // value(0) yields a default request when none was recorded, so the comparison below fails
        // with a message instead of reading past the list.
        const QJsonObject body = backend().requestsTo("POST", "/customers").value(0).json().toObject();
        QCOMPARE(body, (QJsonObject{{"name", "Rahim"}, {"phone", ""}, {"address", ""}}));
        QCOMPARE(toasts(), QStringList{"Customer added"});
        // Still saving after success, so Save cannot be used again while the finished dialog goes
        // away.
        QVERIFY(form.saving());
    }

    // A failure must hand the form back: saving ends, the dialog stays unfinished and the typed
    // phone is kept, so the next submit() can send it again.
    void failedUpdateKeepsTheForm()
    {
        // The answer is registered for the pattern with ":id", while the recorded request is
        // looked up below by its concrete path "/customers/c-1".
        backend().on("PUT", "/customers/:id", FakeResponse::error(400, "BAD", "Phone taken"));
        CustomerFormState form(Customer::fromJson(customerJson("c-1", "Rahim", 10)), m_server.client());
        form.setPhone("017");
        form.submit();
        QTRY_VERIFY(!form.saving());
        QCOMPARE(toasts(), QStringList{"Phone taken"});
        QVERIFY(!form.isFinished());
        QCOMPARE(form.phone(), QStringLiteral("017"));
        QCOMPARE(backend().requestsTo("PUT", "/customers/c-1").value(0).json().toObject().value("phone").toString(),
                 QStringLiteral("017"));
        // A second save tries again.
        backend().on("PUT", "/customers/:id", FakeResponse::json(customerJson("c-1", "Rahim", 10)));
        form.submit();
        QTRY_VERIFY(form.isFinished());
        QCOMPARE(form.result().value(), std::optional<std::optional<bool>>(true));
        // The newest toast is on top.
        QCOMPARE(toasts(), (QStringList{"Saved", "Phone taken"}));
    }

    // Closing: clean closes at once; dirty asks, and only "discard" closes (without a result).
    void closing_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("discard");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("clean") << false << false << 0 << true;
        QTest::newRow("dirty, keep editing") << true << false << 1 << false;
        QTest::newRow("dirty, discard") << true << true << 1 << true;
    }
    void closing()
    {
        QFETCH(bool, dirty);
        QFETCH(bool, discard);
        QFETCH(int, asked);
        QFETCH(bool, closed);
        // Both ways of closing must follow the same rule. The answers are set afresh each round,
        // since a clean form asks nothing and leaves its answer unused.
        for (bool byDismiss : {false, true}) {
            m_discardAsked = 0;
            m_discardAnswers = {discard};
            CustomerFormState form(std::nullopt, m_server.client());
            if (dirty)
                form.setAddress("Dhaka");
            QSignalSpy finished(&form, &CustomerFormState::finished);
            byDismiss ? form.dismiss() : form.requestClose();
            // The question is asked through a coroutine task, so the event loop gets a moment to
            // finish the close.
            QTest::qWait(30);
            QCOMPARE(m_discardAsked, asked);
            QCOMPARE(form.isFinished(), closed);
            if (closed)
                QCOMPARE(form.result().value(), std::optional<std::optional<bool>>(std::optional<bool>()));
        }
    }

    // A save that ends after the dialog was closed shows nothing.
    void saveAfterCloseShowsNothing()
    {
        // The answer is held for 150 ms, so requestClose() comes while the save is running. The
        // 300 ms wait below then covers the answer's arrival.
        backend().on("POST", "/customers", FakeResponse::json(201, customerJson("c-9", "Rahim", 0)).after(150));
        m_discardAnswers = {true};
        CustomerFormState form(std::nullopt, m_server.client());
        form.setName("Rahim");
        form.submit();
        form.requestClose();
        QTRY_VERIFY(form.isFinished());
        QTest::qWait(300);
        QCOMPARE(toasts(), QStringList());
        // The save succeeds on the server, yet the result stays the empty one set by closing; a
        // late answer must not overwrite it.
        QCOMPARE(form.result().value(), std::optional<std::optional<bool>>(std::optional<bool>()));
    }

    // ---- activity styles

    void paymentLabels_data()
    {
        // Labels are looked up by the code in lower case without underscores, so "BML_PAY" becomes
        // "payment.bmlpay". A code with no translation comes back exactly as given.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::newRow("cash") << "CASH" << "Cash";
        QTest::newRow("tender key of its own") << "BML_PAY" << QCoreApplication::translate("tillora", "payment.bmlpay");
        QTest::newRow("lower-cased lookup") << "bkash" << QCoreApplication::translate("tillora", "payment.bkash");
        QTest::newRow("unknown keeps its case") << "Gift_Card" << "Gift_Card";
    }
    void paymentLabels()
    {
        QFETCH(QString, code);
        QFETCH(QString, label);
        QCOMPARE(paymentMethodLabel(code), label);
        // translate() returns the key itself when no text exists, and then both sides above would
        // agree on a raw key. This check rules that out for BML_PAY.
        QVERIFY(label != QLatin1String("payment.bmlpay"));
    }

    void quantityText_data()
    {
        // Positive amounts get a "+", negative ones keep their "-", and both zeros print a bare
        // "0". Digits are the shortest that identify the value, never an exponent: the default 'g'
        // format would turn 1234567.25 into 1.23457e+06.
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole positive") << 5.0 << "+5";
        QTest::newRow("whole negative") << -3.0 << "-3";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("minus zero") << -0.0 << "0";
        QTest::newRow("fraction") << 2.5 << "+2.5";
        QTest::newRow("small negative") << -0.125 << "-0.125";
        QTest::newRow("shortest, not 'g'") << 1234567.25 << "+1234567.25";
        QTest::newRow("large whole") << 10000000.0 << "+10000000";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "nan";
    }
    void quantityText()
    {
        QFETCH(double, quantity);
        QFETCH(QString, text);
        QCOMPARE(adjQuantityText(quantity), text);
    }

    void movementTones_data()
    {
        // The type is matched in its exact letter case: "purchase" misses the green of "PURCHASE"
        // and gets the same amber and arrows as a sale. Icons travel as int so that they fit a
        // plain data column.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("ink");
        QTest::addColumn<int>("icon");
        QTest::newRow("manual add") << "MANUAL_ADD" << "#10b981" << "#059669" << int(icons::kTrendingUp);
        QTest::newRow("purchase") << "PURCHASE" << "#10b981" << "#059669" << int(icons::kTrendingUp);
        QTest::newRow("manual remove") << "MANUAL_REMOVE" << "#f43f5e" << "#e11d48" << int(icons::kTrendingDown);
        QTest::newRow("damage") << "DAMAGE" << "#f43f5e" << "#e11d48" << int(icons::kTrendingDown);
        QTest::newRow("return") << "RETURN" << "#3b82f6" << "#2563eb" << int(icons::kUndo);
        QTest::newRow("sale") << "SALE" << "#f59e0b" << "#d97706" << int(icons::kArrowLeftRight);
        QTest::newRow("other letter case") << "purchase" << "#f59e0b" << "#d97706" << int(icons::kArrowLeftRight);
    }
    void movementTones()
    {
        QFETCH(QString, type);
        QFETCH(QString, base);
        QFETCH(QString, ink);
        QFETCH(int, icon);
        QCOMPARE(adjTypeColors(type).base.name(), base);
        QCOMPARE(adjTypeColors(type).ink.name(), ink);
        QCOMPARE(int(adjTypeIcon(type)), icon);
    }

    void saturationMatrixValues()
    {
        // Four rows of five, for red, green, blue and alpha. The numbers fit a saturation of 0.2
        // with the usual luminance weights: 0.2126 × 0.8 = 0.17008, and the diagonal adds 0.2 to
        // give 0.37008. Each colour row sums to 1, so greys are unchanged, and the last row leaves
        // alpha alone.
        const QList<double> expected{0.37008, 0.57216, 0.05776, 0, 0, 0.17008, 0.77216, 0.05776, 0, 0,
                                     0.17008, 0.57216, 0.25776, 0, 0, 0,       0,       0,       1, 0};
        QList<double> m = saturationMatrix();
        QCOMPARE(m.size(), 20);
        for (int i = 0; i < 20; ++i)
            QVERIFY2(std::abs(m[i] - expected[i]) < 1e-9, qPrintable(QString::number(i)));
        // A new list each time: changing one leaves the next untouched.
        m[0] = 9;
        QCOMPARE(saturationMatrix().first(), m.first() == 9 ? 0.37008 : 0.0);
    }
};

// The test class is declared in this .cpp, so its generated meta-object code has to be included
// after it, as the next line does.
QTEST_MAIN(TestCustomerDirectory)
#include "test_customer_directory.moc"
