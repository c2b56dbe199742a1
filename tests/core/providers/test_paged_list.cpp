/*
 * Drives a paged list through runs whose answers the test releases by hand, so that late,
 * reordered and failed answers can be checked one at a time. Each load call of the fake list
 * records what was asked in a step and then waits at that step's gate. Answering a step fills it
 * and opens the gate, and the base class decides whether the result is stored. Tests process
 * events or wait with a QTRY macro before they look for a stored answer. The last tests cover the
 * text of a date range and the filter state that sits on top of a list.
 */
#include "await_task.h"
#include "core/providers/paged_list_filter_state.h"
#include "core/providers/paged_list_provider.h"
#include "core/services/translations.h"
#include "core/utils/shop_time.h"
#include "fixtures.h"
#include "view_rig.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <QCoroSignal>

#include <memory>
#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;

namespace {

class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// One request of a run, answered when the test says so.
struct Step {
    int page = 0;
    QString preset;
    QString search;
    QString own;
    // Start of the range the run was given, nullopt when that range has no start.
    std::optional<QString> from;
    QStringList rows;
    bool fails = false;
    // A QObject cannot be copied, and so neither can a step; that is why steps are handed around
    // as shared pointers.
    Gate gate;
};

// The pointer is taken by value, so the coroutine holds its own share of the step and the gate
// lives as long as the wait. The task runs from the call up to the gate at once; a signal emitted
// before that point would be lost, since signals are not kept for later listeners.
QCoro::Task<QStringList> answerOf(std::shared_ptr<Step> step)
{
    co_await qCoro(&step->gate, &Gate::opened);
    if (step->fails)
        throw std::runtime_error("the list is resting");
    co_return step->rows;
}

// A list whose page and figure requests the test answers by hand, in any order.
class FakeList final : public PagedListProvider {
public:
    explicit FakeList(QObject *parent = nullptr)
        : PagedListProvider(QStringLiteral("Asia/Dhaka"), QStringLiteral("FakeList"), parent)
    {
        // Has to run in this constructor: from the base constructor the virtual calls would not
        // reach the loadList and loadFigures below. The first run is asked for at once, so
        // lists.at(0) and figureSteps.at(0) exist as soon as the list is made.
        start();
    }
    using PagedListProvider::Shape;
    // A list of another shape, whose first run asks for `firstPreset`.
    FakeList(Shape shape, const QString &firstPreset)
        : PagedListProvider(QStringLiteral("Asia/Dhaka"), QStringLiteral("FakeList"), std::move(shape), nullptr)
    {
        // The preset must be in place before start, because the first run copies it into its step.
        startAtPreset(firstPreset);
        start();
    }
    ~FakeList() override
    {
        // Dispose comes first, so that the failures released below meet a list that stores nothing
        // more. The store lambdas capture this and would otherwise write to members about to be
        // destroyed.
        dispose();
        // The requests a test left unanswered fail now, so that no request waits past its list.
        for (const auto &steps : {lists, figureSteps})
            for (const std::shared_ptr<Step> &step : steps)
                answer(step, {}, true);
    }

    // Page requests in the order they were asked. Answered ones stay in the list, so index 0 is
    // the constructor's run and last() is the newest.
    QList<std::shared_ptr<Step>> lists;
    // Filter changes ask for a new page but not for new figures: storeSwitch counts two entries,
    // one from start and one from the reset.
    QList<std::shared_ptr<Step>> figureSteps;
    QStringList rows;
    QStringList figures;
    QString own = QStringLiteral("ALL");

    void setOwn(const QString &value)
    {
        // Set before the restart, because loadList copies own into the new step. Nothing compares
        // old and new value here, so setting the same value also starts a run.
        own = value;
        restartAtFirstPage();
    }
    // Answers the request with `answer` (a failure when `fails`).
    static void answer(const std::shared_ptr<Step> &step, QStringList answer, bool fails = false)
    {
        // Both fields are written before the signal, as the waiting coroutine reads them once it
        // resumes.
        step->rows = std::move(answer);
        step->fails = fails;
        emit step->gate.opened();
    }

protected:
    QCoro::Task<void> loadList(std::shared_ptr<Run> run, Range range) override
    {
        auto step = std::make_shared<Step>();
        // These are copies, so a step keeps what its own run asked for while later changes move
        // the list on.
        step->page = page();
        step->preset = preset();
        step->search = search();
        step->own = own;
        step->from = range.first;
        // Appended before the request begins to wait, so a test finds the step as soon as the
        // setter has returned.
        lists.append(step);
        // The lambda runs only for an answer that is still wanted; one from an older run or for a
        // disposed list leaves rows alone. A failure is reported as "FakeList.page", the list's
        // name followed by this context.
        QCoro::Task<void> list = storeAnswer(
            answerOf(step), run,
            [this](QStringList answer) {
                rows = std::move(answer);
                // Built from rows, which must therefore be filled first: an answer of one row
                // makes total() 1.
                keepCounts(Paginated<QString>{rows, rows.size(), 1, std::nullopt});
            },
            contextOf("page"), true);
        co_await std::move(list);
    }
    QCoro::Task<void> loadFigures(std::shared_ptr<Run> run) override
    {
        auto step = std::make_shared<Step>();
        figureSteps.append(step);
        QCoro::Task<void> figure = storeAnswer(
            answerOf(step), run, [this](QStringList answer) { figures = std::move(answer); }, contextOf("figures"),
            false);
        co_await std::move(figure);
    }
    bool rowsEmpty() const override { return rows.isEmpty(); }
    // "ALL" means no filter, so setOwn("PAID") alone makes hasActiveFilters() true until
    // clearOwnFilter puts "ALL" back.
    bool ownFilterActive() const override { return own != QLatin1String("ALL"); }
    void clearOwnFilter() override { own = QStringLiteral("ALL"); }
    // Empties both at once, before the new store has answered. The own filter is not touched here;
    // clearOwnFilter resets that.
    void clearForStoreSwitch() override
    {
        rows.clear();
        figures.clear();
    }
};

class FakeFilterState final : public PagedListFilterState {
public:
    explicit FakeFilterState(FakeList *list) : PagedListFilterState(nullptr) { follow(list); }
};

} // namespace

class TestPagedList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_translator = installEnglish();
    }
    // 05:00 UTC is 11:00 in Asia/Dhaka, the zone of the fake list, so it is 12 March in both. Qt
    // Test calls init before each data row, which gives every row the same start.
    void init() { m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2025, 3, 12), QTime(5, 0), Qt::UTC)); }
    // Without this the next init would build its clock while the old one still exists, since the
    // assignment destroys the old one last.
    void cleanup() { m_clock.reset(); }

    // Three runs answered in any order: only the newest stores its rows, and the list loads
    // until that one has answered.
    void onlyTheNewestRunStores_data()
    {
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("in order") << QList<int>{0, 1, 2, 3};
        QTest::newRow("reversed") << QList<int>{3, 2, 1, 0};
        // After 0 the list is still empty and loading; after 3 it holds "run 3" and has stopped
        // loading; 1 and 2 then change nothing.
        QTest::newRow("newest before an older") << QList<int>{0, 3, 1, 2};
    }
    void onlyTheNewestRunStores()
    {
        QFETCH(QList<int>, order);
        FakeList list;
        list.setPreset("week");
        list.setSearch("rice");
        // Page comes last, because a new preset or search would put the list back on page 1. Run 0
        // is the constructor's and runs 1 to 3 are these changes, so run 3 asks for page 2 with
        // "rice".
        list.setPage(2);
        QCOMPARE(list.lists.size(), 4);
        bool newestAnswered = false;
        for (int i : order) {
            FakeList::answer(list.lists.at(i), {QStringLiteral("run %1").arg(i)});
            QCoreApplication::processEvents();
            // Stays true once run 3 has answered, so the checks also hold for older runs that
            // answer after it.
            newestAnswered = newestAnswered || i == 3;
            QCOMPARE(list.loading(), !newestAnswered);
            QCOMPARE(list.rows, newestAnswered ? QStringList{"run 3"} : QStringList{});
        }
        QVERIFY(list.loaded());
        QCOMPARE(list.total(), 1);
        QCOMPARE(list.lists.at(3)->page, 2);
        QCOMPARE(list.lists.at(3)->search, QStringLiteral("rice"));
    }

    // What each change does: a changed filter starts a run on page 1, a page change keeps its
    // page, an unchanged value starts nothing, a reset always starts one.
    void changesAndRuns_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<bool>("active");
        QTest::newRow("the same preset") << "preset month" << false << 3 << "month" << false;
        QTest::newRow("another preset") << "preset year" << true << 1 << "year" << true;
        QTest::newRow("the same search") << "search" << false << 3 << "month" << false;
        QTest::newRow("a search") << "search soap" << true << 1 << "month" << true;
        // Three blanks remain after the word is cut off. They differ from the empty search and so
        // start a run, yet they do not count as an active filter.
        QTest::newRow("blanks only") << "search    " << true << 1 << "month" << false;
        QTest::newRow("the same page") << "page 3" << false << 3 << "month" << false;
        QTest::newRow("another page") << "page 4" << true << 4 << "month" << false;
        // Writing the ends starts a run even while the preset is "month"; only applyCustomRange
        // also switches to "custom".
        QTest::newRow("custom ends") << "ends" << true << 1 << "month" << false;
        QTest::newRow("the custom preset") << "apply" << true << 1 << "custom" << true;
        QTest::newRow("the feature's filter") << "own" << true << 1 << "month" << true;
        QTest::newRow("a reset") << "clear" << true << 1 << "month" << false;
    }
    void changesAndRuns()
    {
        QFETCH(QString, change);
        QFETCH(bool, runs);
        QFETCH(int, page);
        QFETCH(QString, preset);
        QFETCH(bool, active);
        FakeList list;
        list.setPage(3);
        // Counted after the move to page 3, so the constructor's run and that move are left out of
        // the comparison.
        const qsizetype before = list.lists.size();
        const QStringList words = change.split(' ');
        // Gives an empty string for a change of one word, such as "search", where words[1] would
        // not exist.
        const QString rest = change.section(' ', 1);
        if (words[0] == "preset")
            list.setPreset(rest);
        else if (words[0] == "search")
            list.setSearch(rest);
        else if (words[0] == "page")
            list.setPage(rest.toInt());
        else if (change == "ends")
            list.setCustomRange("2025-03-01", "2025-03-05");
        else if (change == "apply")
            list.applyCustomRange("2025-03-01", "2025-03-05");
        else if (change == "own")
            list.setOwn("PAID");
        else if (change == "clear")
            list.clearFilters();
        QCOMPARE(list.lists.size(), before + (runs ? 1 : 0));
        QCOMPARE(list.page(), page);
        QCOMPARE(list.preset(), preset);
        QCOMPARE(list.hasActiveFilters(), active);
        if (change == "apply")
            QCOMPARE(list.lists.last()->from, std::optional<QString>("2025-03-01"));
    }

    // The error shows only while no row is held; a held page survives a failed refetch.
    void failuresShowWhileEmpty()
    {
        // Made before the list, so that it is in place when the first request fails.
        ReportedErrors reported;
        FakeList list;
        FakeList::answer(list.lists.at(0), {}, true);
        // A list of the default shape counts as loaded even when its first run failed;
        // aListOfAnotherShape shows the opposite.
        QTRY_VERIFY(list.loaded());
        QVERIFY(list.error());
        QVERIFY(reported.anyContext("FakeList.page"));
        list.setPage(2);
        FakeList::answer(list.lists.at(1), {"a"});
        QTRY_VERIFY(!list.loading());
        QVERIFY(!list.error());
        // Page 3 fails while the row of page 2 is held: loading ends, no error shows, and "a"
        // stays.
        list.setPage(3);
        FakeList::answer(list.lists.at(2), {}, true);
        QTRY_VERIFY(!list.loading());
        QVERIFY(!list.error());
        QCOMPARE(list.rows, QStringList{"a"});
    }

    // Another shape: the list starts from the preset asked for, clears back to its own start
    // preset, a search alone is no active filter, and a failed run leaves it unloaded until a
    // page answers.
    void aListOfAnotherShape()
    {
        // Active filters are measured against the shape's "all" and not against the first preset,
        // so this list starts with an active filter.
        FakeList list(FakeList::Shape{QStringLiteral("all"), false, false}, QStringLiteral("today"));
        QCOMPARE(list.lists.at(0)->preset, QStringLiteral("today"));
        QVERIFY(list.hasActiveFilters());
        list.setPreset("all");
        QVERIFY(!list.hasActiveFilters());
        list.setSearch("soap");
        QVERIFY(!list.hasActiveFilters());
        FakeList::answer(list.lists.last(), {}, true);
        QTRY_VERIFY(!list.loading());
        QVERIFY(list.error());
        QVERIFY(!list.loaded());
        list.setPreset("week");
        // The "week" run is still unanswered here. The reset starts a newer one, which is the run
        // answered below through last().
        list.clearFilters();
        QCOMPARE(list.preset(), QStringLiteral("all"));
        QCOMPARE(list.lists.last()->preset, QStringLiteral("all"));
        FakeList::answer(list.lists.last(), {"a"});
        QTRY_VERIFY(list.loaded());
        QVERIFY(!list.error());
    }

    // A store switch drops the old rows and figures, starts the filters again and loads both.
    void storeSwitch()
    {
        FakeList list;
        FakeList::answer(list.lists.at(0), {"old"});
        FakeList::answer(list.figureSteps.at(0), {"old figure"});
        // Waits until the old figures are really held, as the check for empty figures after the
        // switch would otherwise prove nothing.
        QTRY_COMPARE(list.figures, QStringList{"old figure"});
        list.setOwn("PAID");
        list.setSearch("tea");
        list.resetForStoreSwitch();
        QVERIFY(list.rows.isEmpty() && list.figures.isEmpty());
        QVERIFY(!list.loaded());
        QVERIFY(!list.hasActiveFilters());
        QCOMPARE(list.figureSteps.size(), 2);
        // The new store's figures have not answered yet: none of the old ones show meanwhile.
        FakeList::answer(list.lists.last(), {"new"});
        QTRY_COMPARE(list.rows, QStringList{"new"});
        QVERIFY(list.figures.isEmpty());
    }

    // After dispose nothing notifies and late answers store nothing.
    void disposedHolderStoresNothing()
    {
        FakeList list;
        // Attached after construction, so changes told while the list started are not counted.
        QSignalSpy changed(&list, &PagedListProvider::changed);
        list.dispose();
        FakeList::answer(list.lists.at(0), {"late"});
        FakeList::answer(list.figureSteps.at(0), {"late"});
        // One pass over the events is enough, since there is no stored result to wait for.
        QCoreApplication::processEvents();
        QVERIFY(list.rows.isEmpty() && list.figures.isEmpty());
        QCOMPARE(changed.count(), 0);
        // A disposed list starts no run either, so the constructor's request stays the only one.
        // The destructor of FakeList calls dispose again, so a second call must be allowed.
        list.setPreset("year");
        QCOMPARE(list.lists.size(), 1);
    }

    void rangeText_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::newRow("across a year") << "2024-12-30" << "2025-01-02" << "en" << "30 Dec 2024 – 2 Jan 2025";
        QTest::newRow("one month") << "2025-03-01" << "2025-03-15" << "en" << "1 Mar 2025 – 15 Mar 2025";
        // The plain word "Date" is shown unless both ends are calendar days. A missing end, 30
        // February and a date with a time all lead to it.
        QTest::newRow("no end") << "2025-03-01" << "" << "en" << "Date";
        QTest::newRow("not a day") << "2025-02-30" << "2025-03-01" << "en" << "Date";
        QTest::newRow("date-time, not a day") << "2025-03-01T00:00:00Z" << "2025-03-02" << "en" << "Date";
        QTest::newRow("Bengali") << "2025-03-01" << "2025-03-15" << "bn"
                                 << QString::fromUtf8("১ মার্চ ২০২৫ – ১৫ মার্চ ২০২৫");
    }
    void rangeText()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, language);
        QFETCH(QString, shown);
        QCOMPARE(listRangeText(from, to, language), shown);
        // Years are padded to four digits, which keeps each key in the yyyy-MM-dd form.
        QCOMPARE(dayKey(QDate(987, 3, 4)), QStringLiteral("0987-03-04"));
    }

    // The range field and the custom preset write the holder's ends; a cancelled picker (null)
    // changes nothing; the picker starts from the ends only while both are days.
    void filterStateRange_data()
    {
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QVariant>("end");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("preset");
        QTest::newRow("picked days") << QVariant(QDate(2025, 3, 2)) << QVariant(QDate(2025, 3, 9)) << false
                                     << "2025-03-02" << "month";
        // The day is taken as the date-time states it. Going through UTC would shift it on a
        // machine east of Greenwich: midnight of 2 March at UTC+6 is still 1 March in UTC.
        QTest::newRow("local midnights") << QVariant(QDateTime(QDate(2025, 3, 2), QTime(0, 0)))
                                         << QVariant(QDateTime(QDate(2025, 3, 9), QTime(0, 0))) << false
                                         << "2025-03-02" << "month";
        QTest::newRow("the custom preset") << QVariant(QDate(2025, 3, 2)) << QVariant(QDate(2025, 3, 9)) << true
                                           << "2025-03-02" << "custom";
        QTest::newRow("cancelled") << QVariant() << QVariant() << true << "" << "month";
        // Half a range is not written: a valid start without an end leaves customFrom empty.
        QTest::newRow("no end") << QVariant(QDate(2025, 3, 2)) << QVariant() << false << "" << "month";
    }
    void filterStateRange()
    {
        QFETCH(QVariant, start);
        QFETCH(QVariant, end);
        QFETCH(bool, apply);
        QFETCH(QString, from);
        QFETCH(QString, preset);
        FakeList list;
        // Declared after the list it follows, so it is destroyed first.
        FakeFilterState filters(&list);
        QSignalSpy changed(&filters, &PagedListFilterState::changed);
        QVERIFY(!filters.rangeStart().isValid());
        if (apply)
            filters.applyRange(start, end);
        else
            filters.pickRange(start, end);
        QCOMPARE(list.customFrom(), from);
        QCOMPARE(list.preset(), preset);
        // Follows the ends and not the preset: "picked days" is active although the preset stays
        // "month".
        QCOMPARE(filters.rangeActive(), !from.isEmpty());
        QCOMPARE(filters.rangeStart(), from.isEmpty() ? QVariant() : QVariant(QDate(2025, 3, 2)));
        QCOMPARE(filters.rangeEnd(), from.isEmpty() ? QVariant() : QVariant(QDate(2025, 3, 9)));
        // The filter state tells of a change exactly in the rows where the ends were written.
        QCOMPARE(changed.isEmpty(), from.isEmpty());
        filters.reset();
        QCOMPARE(list.customFrom(), QString());
        QCOMPARE(list.preset(), QStringLiteral("month"));
    }

private:
    std::unique_ptr<JsonTranslator> m_translator;
    std::unique_ptr<ManualClock> m_clock;
};

// Runs on a QCoreApplication, without a GUI. The .moc include below is needed because Q_OBJECT
// classes are defined in this source file.
QTEST_GUILESS_MAIN(TestPagedList)
#include "test_paged_list.moc"
