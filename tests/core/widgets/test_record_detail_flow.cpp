// The flow every record page shares: only the newest load stores its answer, nothing lands once
// the page is gone (or hidden, where it says so), a confirmed write toasts its failure only on a
// page still shown, and a payment keeps one offlineSyncId until the server recorded it.
#include "platform/completer.h"
#include "platform/detached_task.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/record_detail_flow.h"
#include "fixtures.h"

#include <QMetaProperty>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;

// Both enums are used as QTest column types, which are stored and fetched through Qt's meta-type
// system.
Q_DECLARE_METATYPE(tillora::RecordDetailFlow::DropAnswers)
Q_DECLARE_METATYPE(tillora::RecordDetailFlow::Written)

namespace {

// A request the test answers: a value of 0 or more is the answer, a negative one a failure.
QCoro::Task<int> answerWhen(Completer<int> gate)
{
    // Suspends until the test completes the gate. The gate is passed by value, yet completing the
    // test's own copy resumes this one, so copies share one state. A gate completed beforehand
    // works too.
    const int value = co_await gate;
    if (value < 0)
        throw std::runtime_error("request failed");
    co_return value;
}

// The same gate for requests without a result: 0 or more finishes normally, while a negative value
// makes answerWhen() throw, and the exception passes on through the co_await.
QCoro::Task<void> writeWhen(Completer<int> gate)
{
    QCoro::Task<int> answer = answerWhen(gate);
    co_await std::move(answer);
}

// What a detached task left behind. The done flag is separate because value starts as T's default,
// and a false in it could be either a result or no result yet.
template <typename T> struct Finished {
    bool done = false;
    T value{};
};

// Takes the task as a parameter so that it lives in this coroutine's frame while suspended. done
// is set after value, so a test that sees done can read value. If the task throws, done stays
// false and the waiting QTRY_VERIFY times out.
template <typename T> QCoro::Task<void> track(QCoro::Task<T> task, std::shared_ptr<Finished<T>> out)
{
    out->value = co_await std::move(task);
    out->done = true;
}

// Starts a task without waiting for it, so the test can act while the request is on its way. The
// result is shared between the test and the coroutine: should a failed check end the test early, a
// late answer still writes to live memory.
template <typename T> std::shared_ptr<Finished<T>> start(QCoro::Task<T> task)
{
    auto out = std::make_shared<Finished<T>>();
    runDetached(track(std::move(task), out), QStringLiteral("test"));
    return out;
}

// Reads the messages out of the toast model in row order; an empty list means the user was told
// nothing.
QStringList toasts()
{
    QStringList out;
    const AppToast &toast = AppToast::instance();
    for (int row = 0; row < toast.rowCount(); ++row)
        out.append(toast.data(toast.index(row), AppToast::MessageRole).toString());
    return out;
}

// A page holder as the detail screens are: the record it shows and how often it was told.
struct Page {
    // The callback captures this, so a Page has to stay where it was built for as long as its flow
    // can notify.
    explicit Page(RecordDetailFlow::DropAnswers drop)
        : flow(std::make_unique<RecordDetailFlow>([this] { ++notified; }, drop))
    {
    }
    // Hands the flow its request, what to do with an answer and what to do on a failure. The last
    // two write to this Page and not to the flow, so the Page must outlive the load even where a
    // test frees the flow. The task's result tells whether the answer was stored.
    std::shared_ptr<Finished<bool>> load(Completer<int> gate, RecordDetailFlow::LoadOptions options = {})
    {
        return start(flow->load<int>(
            options, [gate] { return answerWhen(gate); }, [this](int answer) { shown = answer; },
            [this] { shown.reset(); }, QStringLiteral("Page.load")));
    }
    // Held by pointer so that a test can free the flow with reset() while a request is still out.
    std::unique_ptr<RecordDetailFlow> flow;
    std::optional<int> shown;
    int notified = 0;
};

// A record page on the shared base, as the sale, purchase and customer pages are.
class RecordPage : public RecordDetailState {
    Q_OBJECT

public:
    RecordPage() : RecordDetailState(nullptr) {}
    // Like Page::load(), but through the flow inherited from the base, and with nothing to clear
    // on a failure.
    std::shared_ptr<Finished<bool>> load(Completer<int> gate)
    {
        return start(m_flow.load<int>(
            {}, [gate] { return answerWhen(gate); }, [this](int answer) { shown = answer; }, [] {},
            QStringLiteral("RecordPage.load")));
    }
    // Finishes without loading anything; the test drives load() directly.
    QCoro::Task<void> refresh() override { co_return; }
    std::optional<int> shown;
};

} // namespace

// Drives the record flow and the payment helper with requests the tests answer by hand. A typical
// test starts a task, changes the page while it is suspended (gone, freed, hidden or superseded),
// completes the gate, and then checks what landed, what was reported and what was toasted. The
// gate makes the order of events certain, so no test depends on timing to produce a late answer.
class TestRecordDetailFlow : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The toast list is a single instance shared by the whole run. QTest calls init() before
        // each data row too, so toasts() sees just what the current row produced.
        AppToast::instance().resetForTests();
        // Toasts are kept only while a stack shows them.
        AppToast::instance().attachStack(this);
    }

    // setId() answers true for the first id, the caller's cue to start loading, and does so
    // without notifying. Repeating "a" and moving on to "b" both answer false, and the two calls
    // together notify once.
    void firstIdStartsTheLoad()
    {
        Page page(RecordDetailFlow::DropAnswers::onceGone);
        QVERIFY(page.flow->setId("a"));
        QCOMPARE(page.notified, 0);
        QVERIFY(!page.flow->setId("a"));
        QVERIFY(!page.flow->setId("b"));
        QCOMPARE(page.flow->id(), QStringLiteral("b"));
        QCOMPARE(page.notified, 1);
    }

    // What lands of one answer, by what happened while it was on its way.
    void answerLands_data()
    {
        QTest::addColumn<RecordDetailFlow::DropAnswers>("drop");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("answer");
        // stored and errorShown are never both true. Both false means the answer was dropped,
        // whether it was a value or a failure.
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("errorShown");
        using D = RecordDetailFlow::DropAnswers;
        QTest::newRow("an answer") << D::onceGone << "nothing" << 7 << true << false;
        QTest::newRow("a failure") << D::onceGone << "nothing" << -1 << false << true;
        QTest::newRow("gone: the answer is dropped") << D::onceGone << "gone" << 7 << false << false;
        QTest::newRow("gone: the failure is dropped") << D::onceGone << "gone" << -1 << false << false;
        QTest::newRow("holder freed") << D::onceGone << "freed" << 7 << false << false;
        QTest::newRow("holder freed, failure") << D::onceGone << "freed" << -1 << false << false;
        // This row and the next differ only in the DropAnswers value: hiding the view matters
        // under whileHidden and not under onceGone.
        QTest::newRow("hidden, kept while not gone") << D::onceGone << "hidden" << 7 << true << false;
        QTest::newRow("hidden, dropped while hidden") << D::whileHidden << "hidden" << 7 << false << false;
        QTest::newRow("hidden, failure dropped") << D::whileHidden << "hidden" << -1 << false << false;
    }
    void answerLands()
    {
        QFETCH(RecordDetailFlow::DropAnswers, drop);
        QFETCH(QString, meanwhile);
        QFETCH(int, answer);
        QFETCH(bool, stored);
        QFETCH(bool, errorShown);
        ReportedErrors reported;
        // Declared before the page, so the view the flow was given outlives that flow.
        QQuickItem view;
        Page page(drop);
        // Starting from 1 keeps the three outcomes apart: 7 means stored, empty means a failure
        // landed, and 1 means nothing touched the page.
        page.shown = 1;
        page.flow->setView(&view);
        Completer<int> gate;
        auto loaded = page.load(gate);
        QVERIFY(page.flow->loading());
        // Taken after the load has begun, so notifications from the start do not count and the
        // last check sees just those caused by the answer.
        const int told = page.notified;
        if (meanwhile == "gone")
            page.flow->markGone();
        else if (meanwhile == "freed")
            page.flow.reset();
        else if (meanwhile == "hidden")
            view.setVisible(false);
        // In the "freed" rows the flow is already destroyed while its load is suspended. Resuming
        // it must still run to the end, without reaching into the flow.
        gate.complete(answer);
        QTRY_VERIFY(loaded->done);
        QCOMPARE(loaded->value, stored);
        // A failure is reported whether or not it lands.
        QCOMPARE(reported.anyContext("Page.load"), answer < 0);
        if (stored)
            QCOMPARE(page.shown, std::optional<int>(answer));
        else if (errorShown)
            QVERIFY(!page.shown);
        else
            QCOMPARE(page.shown, std::optional<int>(1));
        // With the flow freed there is no error or loading state left to ask for.
        if (!page.flow)
            return;
        QCOMPARE(!page.flow->error().isEmpty(), errorShown);
        // A dropped answer leaves loading on, since nothing may change any more. For "gone" with
        // answer 7, stored and errorShown are both false, so loading must still be true and no
        // notification may have come.
        QCOMPARE(page.flow->loading(), !(stored || errorShown));
        QCOMPARE(page.notified > told, stored || errorShown);
    }

    // Two loads in flight: only the newer one stores or fails, whichever answers first.
    void onlyTheNewestLands_data()
    {
        QTest::addColumn<bool>("olderFirst");
        QTest::addColumn<int>("older");
        QTest::addColumn<int>("newer");
        // -1: no record shown.
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("errorShown");
        QTest::newRow("older answers first") << true << 1 << 2 << 2 << false;
        QTest::newRow("older answers last") << false << 1 << 2 << 2 << false;
        QTest::newRow("older fails late") << false << -1 << 2 << 2 << false;
        // The newer load fails first, which empties the record and sets the error. The 1 that
        // arrives afterwards must neither fill the record nor take the error away.
        QTest::newRow("older answers after the newer failed") << false << 1 << -1 << -1 << true;
    }
    void onlyTheNewestLands()
    {
        QFETCH(bool, olderFirst);
        QFETCH(int, older);
        QFETCH(int, newer);
        QFETCH(int, shown);
        QFETCH(bool, errorShown);
        Page page(RecordDetailFlow::DropAnswers::onceGone);
        Completer<int> first;
        Completer<int> second;
        // Both loads start before either is answered, so the second has already replaced the first
        // when the answers come.
        auto a = page.load(first);
        auto b = page.load(second);
        // Waits for the load answered first to finish before completing the other gate; otherwise
        // the order the row asks for would not be certain.
        if (olderFirst) {
            first.complete(older);
            QTRY_VERIFY(a->done);
            second.complete(newer);
        } else {
            second.complete(newer);
            QTRY_VERIFY(b->done);
            first.complete(older);
        }
        QTRY_VERIFY(a->done && b->done);
        // The older load answers false even when its request succeeded and came first, as in the
        // first row, where its 1 is thrown away.
        QVERIFY(!a->value);
        QCOMPARE(b->value, newer >= 0);
        QCOMPARE(page.shown.value_or(-1), shown);
        QCOMPARE(!page.flow->error().isEmpty(), errorShown);
        // The newer load ends the loading state by itself; the dropped one neither holds it on nor
        // turns it back on.
        QVERIFY(!page.flow->loading());
    }

    // A quiet reload keeps the page (and its error) as it is; a full one shows the loader, and
    // takes the error away at once where it says so.
    void loadStart_data()
    {
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<bool>("clearErrorFirst");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("errorKept");
        QTest::newRow("full") << false << false << true << true;
        QTest::newRow("full, error cleared first") << false << true << true << false;
        // Both options are set here: quiet wins, and the error stays although clearErrorFirst is
        // true.
        QTest::newRow("quiet") << true << true << false << true;
    }
    void loadStart()
    {
        QFETCH(bool, quiet);
        QFETCH(bool, clearErrorFirst);
        QFETCH(bool, loading);
        QFETCH(bool, errorKept);
        Page page(RecordDetailFlow::DropAnswers::onceGone);
        Completer<int> failing;
        // Completed before the load begins, so this load fails without further help and leaves the
        // error that the second load starts from.
        failing.complete(-1);
        auto failed = page.load(failing);
        QTRY_VERIFY(failed->done);
        QVERIFY(!page.flow->error().isEmpty());
        Completer<int> gate;
        auto again = page.load(gate, {quiet, clearErrorFirst});
        // Checked while the second request is still open. In the quiet row loading is false
        // because the failed load turned it off and a quiet one does not turn it on.
        QCOMPARE(page.flow->loading(), loading);
        QCOMPARE(!page.flow->error().isEmpty(), errorKept);
        gate.complete(3);
        QTRY_VERIFY(again->done);
        QCOMPARE(page.shown, std::optional<int>(3));
        // A stored answer clears the error in every row, including those that kept it while the
        // request was running.
        QVERIFY(page.flow->error().isEmpty());
        QVERIFY(!page.flow->loading());
    }

    // A confirmed write: what it answers, and what the user is told.
    void write_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("answer");
        QTest::addColumn<RecordDetailFlow::Written>("written");
        QTest::addColumn<QStringList>("toasted");
        using W = RecordDetailFlow::Written;
        QTest::newRow("done") << "nothing" << 0 << W::done << QStringList();
        QTest::newRow("failed on a shown page") << "nothing" << -1 << W::failed << QStringList{"Could not delete"};
        // The flow is built with onceGone, which lets a load's answer through while hidden, yet a
        // write's outcome is dropped as soon as the page is hidden.
        QTest::newRow("failed once hidden") << "hidden" << -1 << W::dropped << QStringList();
        // dropped says nothing about whether the write itself succeeded: it covers this success as
        // well as the failures around it.
        QTest::newRow("done once hidden") << "hidden" << 0 << W::dropped << QStringList();
        QTest::newRow("failed once gone") << "gone" << -1 << W::dropped << QStringList();
        QTest::newRow("failed once freed") << "freed" << -1 << W::dropped << QStringList();
    }
    void write()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, answer);
        QFETCH(RecordDetailFlow::Written, written);
        QFETCH(QStringList, toasted);
        ReportedErrors reported;
        QQuickItem view;
        Page page(RecordDetailFlow::DropAnswers::onceGone);
        page.flow->setView(&view);
        Completer<int> gate;
        // The write starts at once and waits at the gate, so whatever happens to the page below
        // happens while the write is under way.
        auto result = start(page.flow->write([gate] { return writeWhen(gate); }, QStringLiteral("Page.delete"),
                                             QStringLiteral("Could not delete")));
        if (meanwhile == "gone")
            page.flow->markGone();
        else if (meanwhile == "freed")
            page.flow.reset();
        else if (meanwhile == "hidden")
            view.setVisible(false);
        gate.complete(answer);
        QTRY_VERIFY(result->done);
        QCOMPARE(result->value, written);
        QCOMPARE(toasts(), toasted);
        // The report does not depend on the page: a failure nobody is shown is still reported
        // under its context.
        QCOMPARE(reported.anyContext("Page.delete"), answer < 0);
    }

    void destructiveQuestion_data()
    {
        QTest::addColumn<QString>("meanwhile");
        // How often the write may run once the user confirms.
        QTest::addColumn<int>("writes");
        QTest::newRow("page still there") << "nothing" << 1;
        QTest::newRow("page gone") << "gone" << 0;
        QTest::newRow("holder freed") << "freed" << 0;
    }
    // Builds the dialog's options, lets the page go away as if the question were still open, and
    // only then confirms. The options are a separate object that outlives the flow, so onConfirm
    // must itself notice that the page is gone.
    void destructiveQuestion()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, writes);
        Page page(RecordDetailFlow::DropAnswers::onceGone);
        // Shared with the callback, so the counter stays valid for as long as either side holds
        // it.
        auto written = std::make_shared<int>(0);
        const ConfirmationDialogState::Options options = page.flow->destructiveQuestion(
            QStringLiteral("Delete?"), QStringLiteral("It goes for good."), QStringLiteral("Delete"),
            [written]() -> QCoro::Task<void> {
                ++*written;
                co_return;
            });
        QCOMPARE(options.title, QStringLiteral("Delete?"));
        QCOMPARE(options.message, QStringLiteral("It goes for good."));
        QCOMPARE(options.confirmText, QStringLiteral("Delete"));
        QVERIFY(options.cancelText.isEmpty());
        QCOMPARE(options.variant, ConfirmationDialogState::Variant::Destructive);
        if (meanwhile == "gone")
            page.flow->markGone();
        else if (meanwhile == "freed")
            page.flow.reset();
        // start() needs a task with a value, so this wraps the void confirmation in one that
        // returns true. The callback comes in as a parameter and not as a capture: parameters are
        // kept in the coroutine's frame, whereas captures would vanish with the temporary lambda
        // at the end of this statement.
        auto confirmed = start(
            [](std::function<QCoro::Task<void>()> confirm) -> QCoro::Task<bool> {
                QCoro::Task<void> run = confirm();
                co_await std::move(run);
                co_return true;
            }(options.onConfirm));
        QTRY_VERIFY(confirmed->done);
        // The confirmation finishes normally in each row; with the page gone or freed it simply
        // skips the write.
        QCOMPARE(*written, writes);
    }

    // One payment across its attempts: the ids each attempt sent, and the id after them.
    // What the views bind to and what pull-to-refresh looks for come from the base: the
    // properties with their change signal, the Refreshable interface, and viewGone().
    void aRecordPageShowsTheFlow()
    {
        RecordPage page;
        // A qobject_cast to an interface succeeds only if the class declares that interface to Qt,
        // so this checks the declaration and not just the C++ base.
        QVERIFY(qobject_cast<Refreshable *>(&page));
        for (const char *name : {"view", "loading", "error"}) {
            // An unknown name gives index -1 and an invalid property, so the check below fails
            // with the missing name in its message.
            const QMetaProperty property = page.metaObject()->property(page.metaObject()->indexOfProperty(name));
            QVERIFY2(property.isValid(), name);
            QCOMPARE(property.notifySignal().name(), QByteArray("changed"));
        }
        QSignalSpy changed(&page, &RecordDetailState::changed);
        // A page counts as loading before its first load has begun, so a view bound to it starts
        // with the loader and not with an empty record.
        QCOMPARE(page.property("loading").toBool(), true);
        QVERIFY(page.property("error").isNull());

        Completer<int> failing;
        auto failed = page.load(failing);
        failing.complete(-1);
        QTRY_VERIFY(failed->done);
        QCOMPARE(page.property("loading").toBool(), false);
        QVERIFY(!page.property("error").toString().isEmpty());
        QVERIFY(changed.count() > 0);

        Completer<int> late;
        auto dropped = page.load(late);
        // Taken after the second load has started, so its own change signals are already counted.
        const int told = int(changed.count());
        // Called by name, as QML would reach it, which also proves that viewGone is known to the
        // meta-object.
        QVERIFY(QMetaObject::invokeMethod(&page, "viewGone"));
        late.complete(7);
        QTRY_VERIFY(dropped->done);
        QVERIFY(!dropped->value);
        QVERIFY(!page.shown);
        // Once the view is gone, a late answer may not even emit the change signal.
        QCOMPARE(changed.count(), told);
    }

    void paymentKeepsItsId_data()
    {
        // Entry i of sent is the id that attempt i passed to its request. The first id already
        // exists by then, so a single recorded payment ends on id-2.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("idAfter");
        // An answer below 0 is a failure (the server's answer lost, or nothing recorded).
        QTest::newRow("recorded at once") << QList<int>{0} << QStringList{"id-1"} << "id-2";
        QTest::newRow("failed, then recorded") << QList<int>{-1, 0} << QStringList{"id-1", "id-1"} << "id-2";
        QTest::newRow("two failures") << QList<int>{-1, -1} << QStringList{"id-1", "id-1"} << "id-1";
        // The first attempt sends id-1, and its success renews the id to id-2; the second sends
        // id-2 and renews it to id-3.
        QTest::newRow("recorded twice: two payments") << QList<int>{0, 0} << QStringList{"id-1", "id-2"} << "id-3";
    }
    void paymentKeepsItsId()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, sent);
        QFETCH(QString, idAfter);
        int ids = 0;
        int notified = 0;
        // The maker numbers its ids from 1, so the number in an id shows how many have been drawn
        // so far.
        RecordedPayment payment([&ids] { return QStringLiteral("id-%1").arg(++ids); }, [&notified] { ++notified; });
        QStringList seen;
        for (qsizetype i = 0; i < answers.size(); ++i) {
            Completer<int> gate;
            auto result = start(payment.submit(
                [&seen, gate](QString id) {
                    seen.append(id);
                    return writeWhen(gate);
                },
                [] { return true; }, QStringLiteral("Page.pay"), QStringLiteral("Payment failed")));
            // Busy must be on as soon as submit() has started, before the server answers.
            QVERIFY(payment.busy());
            gate.complete(answers.at(i));
            QTRY_VERIFY(result->done);
            const bool recorded = answers.at(i) >= 0;
            QCOMPARE(result->value, recorded ? RecordedPayment::Outcome::recorded : RecordedPayment::Outcome::failed);
            // Busy stays on after a recorded payment, for the holder to finish; off after a failure.
            QCOMPARE(payment.busy(), recorded);
            // The holder clears busy itself when its form stays after a recorded payment.
            payment.setBusy(false);
        }
        QCOMPARE(seen, sent);
        QCOMPARE(payment.offlineSyncId(), idAfter);
        QVERIFY(notified > 0);
    }

    // The answer of an attempt that comes once the page is gone: nothing is shown, yet a
    // recorded payment still renews the id; a freed holder is not touched at all.
    void paymentAnswerAfterThePage_data()
    {
        // In the two freed rows idAfter and busy are fillers: the test returns before it would
        // compare them.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("freed");
        QTest::addColumn<QString>("idAfter");
        QTest::addColumn<bool>("busy");
        QTest::newRow("recorded, page gone") << 0 << false << "id-2" << true;
        // Busy stays on after this failure, unlike on a page still there, while the id is kept
        // because nothing was recorded.
        QTest::newRow("failed, page gone") << -1 << false << "id-1" << true;
        QTest::newRow("recorded, holder freed") << 0 << true << "" << false;
        QTest::newRow("failed, holder freed") << -1 << true << "" << false;
    }
    void paymentAnswerAfterThePage()
    {
        QFETCH(int, answer);
        QFETCH(bool, freed);
        QFETCH(QString, idAfter);
        QFETCH(bool, busy);
        ReportedErrors reported;
        int ids = 0;
        bool here = true;
        // An empty notify function is allowed and must not be called blindly when the state
        // changes.
        auto payment = std::make_unique<RecordedPayment>([&ids] { return QStringLiteral("id-%1").arg(++ids); },
                                                         std::function<void()>());
        Completer<int> gate;
        // The second function tells whether the page is still there. It has to be asked after the
        // answer, since here turns false only once the request is under way.
        auto result = start(payment->submit([gate](QString) { return writeWhen(gate); }, [&here] { return here; },
                                            QStringLiteral("Page.pay"), QStringLiteral("Payment failed")));
        here = false;
        if (freed)
            payment.reset();
        gate.complete(answer);
        QTRY_VERIFY(result->done);
        // The outcome is dropped for success and failure alike; the difference shows in the report
        // and in the id.
        QCOMPARE(result->value, RecordedPayment::Outcome::dropped);
        QVERIFY(toasts().isEmpty());
        QCOMPARE(reported.anyContext("Page.pay"), answer < 0);
        if (freed) {
            // The one id drawn is the first. A recorded payment would normally draw a second, but
            // a freed holder has no id left to renew.
            QCOMPARE(ids, 1);
            return;
        }
        QCOMPARE(payment->offlineSyncId(), idAfter);
        QCOMPARE(payment->busy(), busy);
    }

    // The counterpart of the dropped cases: the page is there, so the failure shows the text given
    // to submit(), not the exception's own, and busy goes off so that the user can try again.
    void paymentFailureIsToasted()
    {
        RecordedPayment payment([] { return QStringLiteral("id"); }, {});
        Completer<int> gate;
        gate.complete(-1);
        auto result = start(payment.submit([gate](QString) { return writeWhen(gate); }, [] { return true; },
                                           QStringLiteral("Page.pay"), QStringLiteral("Payment failed")));
        QTRY_VERIFY(result->done);
        QCOMPARE(result->value, RecordedPayment::Outcome::failed);
        QCOMPARE(toasts(), QStringList{"Payment failed"});
        QVERIFY(!payment.busy());
    }
};

// Provides main(). The .moc include below it covers RecordPage as well as the test class, as both
// are Q_OBJECT classes defined in this .cpp.
QTEST_MAIN(TestRecordDetailFlow)
#include "test_record_detail_flow.moc"
