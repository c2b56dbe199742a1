// The promo product picker's and the schedule modal's states: selection across searches in
// tick order, listed products refused, stale and late answers dropped; the schedule's days,
// checks, status line, calendar bounds and answers.
#include "promo_test_util.h"
#include "view_rig.h"

#include "core/services/translations.h"
#include "features/promotions/widgets/promo_picker.h"
#include "features/promotions/widgets/promo_schedule.h"

#include <QCoreApplication>
#include <QSignalSpy>

using namespace promo_test;

// Drives the two dialog states without their views: a test calls what a view would call, then
// reads the tiles, texts and result. An answer sits in two nested optionals. The outer one is
// filled once the dialog is over; the inner one is empty after a dismissal and holds the value
// after a confirm, apply or clear.
class TestPromoDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<JsonTranslator> m_translator;
    std::unique_ptr<Rig> m_rig;

    // The state works with the rig's database, client and timers, so it has to be gone before
    // cleanup() drops the rig. Keeping it in a local of the test function ensures that.
    std::unique_ptr<PromoPickerState> picker(const QStringList &listed)
    {
        return std::make_unique<PromoPickerState>(m_rig->catalogue(), listed, *m_rig->timers);
    }
    static QStringList tileIds(const PromoPickerState &p)
    {
        QStringList ids;
        for (const QVariant &t : p.tiles())
            ids.append(t.toMap().value("id").toString());
        return ids;
    }
    // An id with no tile gives an empty map, whose flags read as false and whose texts read as
    // empty.
    static QVariantMap tile(const PromoPickerState &p, const QString &id)
    {
        for (const QVariant &t : p.tiles()) {
            if (t.toMap().value("id") == id)
                return t.toMap();
        }
        return {};
    }
    // Shapes a one-page server answer: total equals the number of products sent and totalPages is
    // 1, so nothing is left to ask for.
    static QJsonObject page(const QList<Product> &products)
    {
        QJsonArray data;
        for (const Product &p : products)
            data.append(p.toJson().toJsonValue());
        return QJsonObject{{"data", data}, {"total", data.size()}, {"page", 1}, {"limit", 50}, {"totalPages", 1}};
    }

private slots:
    void initTestCase()
    {
        // The expected texts below are English, so the translator is installed once before the
        // first test and kept in a member for the whole run.
        m_translator = installEnglish();
    }
    void init()
    {
        // Qt Test calls init() and cleanup() around each test function and each data row, so edits
        // and queued answers don't leak between them.
        m_rig = std::make_unique<Rig>();
        m_rig->cache(shelf());
    }
    void cleanup() { m_rig.reset(); }

    void selectionSurvivesSearchesInTickOrder()
    {
        auto p = picker({"b"});
        QVERIFY(p->loading());
        // The state is loading from construction on; the tiles can be read once the event loop has
        // delivered the cached products.
        QTRY_VERIFY(!p->loading());
        QCOMPARE(tileIds(*p), (QStringList{"a", "b", "c", "d"}));
        p->toggle("a");
        // The search ignores case: "dates" finds "Dates". The ticked a has no tile now, yet its
        // tick must be kept.
        p->onSearchChanged("dates");
        QTRY_COMPARE(tileIds(*p), (QStringList{"d"}));
        p->toggle("d");
        p->onSearchChanged("");
        QTRY_COMPARE(tileIds(*p).size(), 4);
        QCOMPARE(p->selectedCount(), 2);
        QVERIFY(tile(*p, "a").value("selected").toBool());
        // Untick and tick again: it goes to the end.
        p->toggle("a");
        p->toggle("a");
        QSignalSpy finished(p.get(), &PromoPickerState::finished);
        p->confirm();
        // Checked without waiting, so confirm() has to emit before it returns.
        QCOMPARE(finished.count(), 1);
        // The ticks ran a, d, then a off and on, which leaves d, a; tile order would give a, d.
        QCOMPARE(idsOf(p->result().value()->value()), (QStringList{"d", "a"}));
    }

    void listedProductsAreShownButNotTicked()
    {
        auto p = picker({"a", "c"});
        QTRY_VERIFY(!p->loading());
        // Both ids were passed in as already listed, so toggling them is ignored and the count
        // stays at 0.
        p->toggle("a");
        p->toggle("c");
        QCOMPARE(p->selectedCount(), 0);
        // A listed promoted product shows the promo badge, a listed plain one the added badge.
        QVERIFY(tile(*p, "a").value("listed").toBool() && tile(*p, "a").value("onPromo").toBool());
        QVERIFY(tile(*p, "c").value("listed").toBool() && !tile(*p, "c").value("onPromo").toBool());
        // Not listed but promoted: selectable.
        QVERIFY(!tile(*p, "b").value("listed").toBool() && tile(*p, "b").value("onPromo").toBool());
        p->toggle("b");
        QCOMPARE(p->selectedCount(), 1);
        // Nothing ticked: the footer does nothing.
        p->toggle("b");
        p->confirm();
        QVERIFY(!p->isFinished());
        // The stored sku is "sku-b"; the tile shows it in capitals.
        QCOMPARE(tile(*p, "b").value("sku").toString(), QString("SKU-B"));
    }

    void onlyTheLatestSearchIsShownAndNoneAfterClosing()
    {
        // With products in the cache the picker would answer from there; emptied, it has to ask
        // the server.
        m_rig->cache({});
        FakeResponse slow = FakeResponse::json(page({shelf().at(0)}));
        slow.delayMs = 300;
        // Queued answers are handed out in request order: the opening list, the slow one for
        // "apple", then the quick one for "dates".
        m_rig->backend->enqueue("GET", "/products", FakeResponse::json(page(shelf())));
        m_rig->backend->enqueue("GET", "/products", slow);
        m_rig->backend->enqueue("GET", "/products", FakeResponse::json(page({shelf().at(3)})));
        auto p = picker({});
        QTRY_COMPARE(tileIds(*p).size(), 4);
        p->onSearchChanged("apple");
        // The "apple" request must have reached the back-end before the next search starts, or
        // "dates" could take the slow answer meant for it.
        QTRY_COMPARE(m_rig->backend->requestsTo("GET", "/products").size(), 2);
        p->onSearchChanged("dates");
        QTRY_COMPARE(tileIds(*p), (QStringList{"d"}));
        // Longer than the 300 ms delay, so the "apple" answer has come in by now and must have
        // been dropped.
        QTest::qWait(450);
        QCOMPARE(tileIds(*p), (QStringList{"d"}));
        QVERIFY(!p->loading());

        // A search still running when the dialog closes changes nothing.
        FakeResponse late = FakeResponse::json(page({shelf().at(1)}));
        late.delayMs = 200;
        m_rig->backend->enqueue("GET", "/products", late);
        p->onSearchChanged("bis");
        QTRY_COMPARE(m_rig->backend->requestsTo("GET", "/products").size(), 4);
        p->dismiss();
        // Made after dismiss(), so a signal sent by the closing itself isn't counted.
        QSignalSpy changed(p.get(), &PromoPickerState::changed);
        QTest::qWait(350);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(tileIds(*p), (QStringList{"d"}));
        // The outer optional is filled and the inner one empty: closed without an answer.
        QVERIFY(p->result().value().has_value() && !p->result().value()->has_value());
    }

    void scheduleChecks_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<bool>("invalid");
        QTest::addColumn<QString>("status");
        // Today is 15 January 2026.
        QTest::newRow("no days") << QDate() << QDate() << false << "No schedule: runs until removed";
        // One day is a valid window, since it runs from that day's first instant to its last
        // millisecond.
        QTest::newRow("same day") << QDate(2026, 1, 20) << QDate(2026, 1, 20) << false
                                  << "The promotion starts at the beginning of the first day and ends at the end of the last day";
        QTest::newRow("end before start") << QDate(2026, 1, 20) << QDate(2026, 1, 19) << true
                                          << "The end date is before the start date";
        QTest::newRow("end yesterday") << QDate() << QDate(2026, 1, 14) << true << "The end date has already passed";
        QTest::newRow("end today") << QDate() << QDate(2026, 1, 15) << false
                                   << "The promotion starts at the beginning of the first day and ends at the end of the last day";
        // Both faults apply here, as 9 January is before the start and before today; the order of
        // the two checks decides the text.
        QTest::newRow("before start wins over past") << QDate(2026, 1, 10) << QDate(2026, 1, 9) << true
                                                     << "The end date is before the start date";
    }
    void scheduleChecks()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(bool, invalid);
        QFETCH(QString, status);
        // An invalid QDate in a data row stands for a day that isn't set.
        const auto day = [](const QDate &d) -> std::optional<DateTime> {
            if (!d.isValid())
                return std::nullopt;
            // A value within the day: the modal cuts it to the day.
            return at(d.year(), d.month(), d.day(), 13, 30);
        };
        // Now is 23:00 while the days carry 13:30. In the "end today" row the end instant is
        // already behind now and must still be valid, so the check has to go by days.
        PromoScheduleState s("Biscuits", day(start), day(end), at(2026, 1, 15, 23, 0), "en");
        QCOMPARE(s.invalid(), invalid);
        QCOMPARE(s.statusText(), status);
        QCOMPARE(s.endText().isEmpty(), !end.isValid());
        QSignalSpy finished(&s, &PromoScheduleState::finished);
        s.apply();
        // A blocked apply() leaves the dialog open, which is why clear() can still answer below.
        QCOMPARE(finished.count(), invalid ? 0 : 1);
        if (invalid) {
            // Clear still works.
            s.clear();
            QCOMPARE(s.result().value()->value(), PromoSchedule{});
            return;
        }
        const PromoSchedule answer = s.result().value()->value();
        // The 13:30 is cut away: the start goes back to 00:00:00.000 and the end below moves on to
        // 23:59:59.999.
        QCOMPARE(answer.start, start.isValid() ? std::optional<DateTime>(at(start.year(), start.month(), start.day()))
                                               : std::nullopt);
        QCOMPARE(answer.end, end.isValid() ? std::optional<DateTime>(at(end.year(), end.month(), end.day(), 23, 59, 59, 999))
                                           : std::nullopt);
    }

    void pickingDays()
    {
        PromoScheduleState s("Tea", std::nullopt, at(2026, 1, 2, 23, 59, 59, 999), at(2026, 1, 15, 8), "en");
        // An end already past: invalid until it changes.
        QVERIFY(s.invalid());
        QCOMPARE(s.firstDay(), QString("2024-01-01"));
        QCOMPARE(s.lastDay(), QString("2029-12-31"));
        // With no start chosen the calendar opens on today; the end opens on its own day although
        // that is past.
        QCOMPARE(s.pickFrom(true), QString("2026-01-15"));
        QCOMPARE(s.pickFrom(false), QString("2026-01-02"));
        // The calendar answers a local midnight: only its date counts.
        s.picked(false, QDateTime(QDate(2026, 2, 28), QTime(0, 0), Qt::LocalTime));
        // The day is kept as its first instant. Converting the local midnight to UTC would lose a
        // day east of Greenwich: at UTC+6 it is 18:00 on the 27th.
        QCOMPARE(s.endDay(), std::optional<DateTime>(at(2026, 2, 28)));
        QVERIFY(!s.invalid());
        // A cancel changes nothing.
        s.picked(true, QVariant());
        QCOMPARE(s.startDay(), std::nullopt);
        // A pick may also arrive as ISO text instead of a date and time.
        s.picked(true, QStringLiteral("2026-02-01"));
        QCOMPARE(s.startText(), QString("1 Feb 2026"));
        s.dismiss();
        // The days picked before the dismissal don't become an answer.
        QVERIFY(!s.result().value()->has_value());
        // After closing, a late pick is ignored.
        s.picked(true, QStringLiteral("2026-02-10"));
        QCOMPARE(s.startDay(), std::optional<DateTime>(at(2026, 2, 1)));
    }

    void bengaliDates()
    {
        PromoScheduleState s("Tea", at(2026, 3, 5), std::nullopt, at(2026, 1, 15), "bn");
        // Checks that the text isn't the English one without pinning the Bengali wording; the next
        // line rules out an empty text, which would pass here too.
        QVERIFY(s.startText() != QString("5 Mar 2026"));
        QVERIFY(!s.startText().isEmpty());
    }
};

QTEST_MAIN(TestPromoDialogs)
#include "test_promo_dialogs.moc"
