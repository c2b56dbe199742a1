// The pagination bar's page run and controls, and the calendar of the date-range picker:
// grid, allowed days, month steps, how taps choose a range, texts in English and Bengali.
#include "fixtures.h"

#include "core/widgets/date_range_calendar.h"
#include "core/widgets/pagination_rules.h"

#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Local midnight of a day, as the device's clock sees it.
QDateTime localNoon(int y, int m, int d)
{
    // Noon is half a day from either midnight, so the instant, once stored as UTC, still reads
    // back as the same local date.
    return QDateTime(QDate(y, m, d), QTime(12, 0), Qt::LocalTime).toUTC();
}

} // namespace

// Tests the pagination rules as plain functions and DateRangeCalendar as an object driven through
// open, tap and month steps. Calendar slots first create a ManualClock, which fixes the day the
// calendar takes as today even though it is never passed in. They then open the calendar and read
// its dates, cells and texts back after each action. Today decides which days can be tapped and
// how far forward the months go, so the clock has to be set before open.
class TestPagingAndDates : public QObject {
    Q_OBJECT

private slots:
    void pageItems_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("items");
        const int gap = PaginationRules::kEllipsis;
        // The run keeps the first page, the last page and the current one with its neighbours, and
        // a marker stands for the pages left out. For 5 of 10 that is 1, 4 to 6 and 10, with
        // markers for 2 to 3 and 7 to 9. For 3 of 5 the kept pages already touch, so no marker
        // appears.
        QTest::newRow("1 of 10") << 1 << 10 << QList<int>{1, 2, gap, 10};
        QTest::newRow("5 of 10") << 5 << 10 << QList<int>{1, gap, 4, 5, 6, gap, 10};
        QTest::newRow("10 of 10") << 10 << 10 << QList<int>{1, gap, 9, 10};
        QTest::newRow("2 of 3") << 2 << 3 << QList<int>{1, 2, 3};
        QTest::newRow("3 of 5: no gap next to a neighbour") << 3 << 5 << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("1 of 2") << 1 << 2 << QList<int>{1, 2};
        QTest::newRow("none") << 1 << 0 << QList<int>{};
    }

    void pageItems()
    {
        QFETCH(int, page);
        QFETCH(int, total);
        QFETCH(QList<int>, items);
        QCOMPARE(PaginationRules::pageItems(page, total), items);
    }

    void paginationControls()
    {
        // One page needs no bar, just as none does; it appears from two pages on.
        QVERIFY(!PaginationRules::shown(0));
        QVERIFY(!PaginationRules::shown(1));
        QVERIFY(PaginationRules::shown(2));
        QVERIFY(!PaginationRules::canGoBack(1, false));
        QVERIFY(PaginationRules::canGoForward(1, 2, false));
        QVERIFY(!PaginationRules::canGoForward(2, 2, false));
        // With the last argument true both directions are blocked, even from page 2 back and from
        // page 1 of 2 forward.
        QVERIFY(!PaginationRules::canGoBack(2, true));
        QVERIFY(!PaginationRules::canGoForward(1, 2, true));
        QVERIFY(PaginationRules::showsLabels(768));
        QVERIFY(!PaginationRules::showsLabels(767));
        // Bengali gets its own digits, while another language, here Hindi, keeps the Latin ones.
        QCOMPARE(PaginationRules::pageText(12, QStringLiteral("bn")), QStringLiteral("\u09E7\u09E8"));
        QCOMPARE(PaginationRules::pageText(12, QStringLiteral("hi")), QStringLiteral("12"));
    }

    void grid_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<int>("rows");
        // Weeks start on Sunday, and rows are the blanks plus the month's days, divided by 7 and
        // rounded up: February has 0 + 28 for 4 rows, August 6 + 31 = 37 for 6, March 0 + 31 for
        // 5.
        QTest::newRow("February 2026 starts on a Sunday") << QDate(2026, 2, 1) << 0 << 4;
        QTest::newRow("August 2026 starts on a Saturday") << QDate(2026, 8, 1) << 6 << 6;
        QTest::newRow("March 2026") << QDate(2026, 3, 1) << 0 << 5;
    }

    void grid()
    {
        QFETCH(QDate, month);
        QFETCH(int, blanks);
        QFETCH(int, rows);
        // A today in late December puts all three months in the past, so none of them lies beyond
        // the last month that can be shown.
        ManualClock clock(localNoon(2026, 12, 20));
        DateRangeCalendar calendar;
        calendar.open(month, QDate());
        QCOMPARE(calendar.leadingBlanks(), blanks);
        QCOMPARE(calendar.rows(), rows);
        const QVariantList cells = calendar.cells();
        // The cells always fill whole weeks. Day 1 sits at the index equal to the number of
        // blanks, and the cells before it carry day 0.
        QCOMPARE(cells.size(), rows * 7);
        QCOMPARE(cells.at(blanks).toMap().value("day").toInt(), 1);
        if (blanks > 0)
            QCOMPARE(cells.at(blanks - 1).toMap().value("day").toInt(), 0);
    }

    // Opened without a range: today's month, nothing after today, no step forward; back is
    // possible unless that month is January 2020.
    void openedOnToday()
    {
        ManualClock clock(localNoon(2026, 3, 18));
        DateRangeCalendar calendar;
        // Two invalid dates mean that no range is chosen yet.
        calendar.open(QDate(), QDate());
        QCOMPARE(calendar.visibleMonth(), QDate(2026, 3, 1));
        QVERIFY(!calendar.canGoForward());
        QVERIFY(calendar.canGoBack());
        QVERIFY(calendar.isDisabled(QDate(2026, 3, 19)));
        QVERIFY(!calendar.isDisabled(QDate(2026, 3, 18)));
        QVERIFY(!calendar.canConfirm());
        // A refused step leaves the month alone: it stays March and does not move on to April.
        calendar.goForward();
        QCOMPARE(calendar.visibleMonth(), QDate(2026, 3, 1));
        // Three steps from March 2026 cross the year boundary: February, January, then December
        // 2025.
        calendar.goBack();
        calendar.goBack();
        calendar.goBack();
        QCOMPARE(calendar.visibleMonth(), QDate(2025, 12, 1));

        // The same calendar is opened again after the clock moves, so open must take today afresh.
        // January 2020 is the earliest month, which blocks the step back and disables the day
        // before it.
        clock.set(localNoon(2020, 1, 10));
        calendar.open(QDate(), QDate());
        QVERIFY(!calendar.canGoBack());
        QVERIFY(calendar.isDisabled(QDate(2019, 12, 31)));
        // A tap on a disabled day changes nothing.
        calendar.tap(QDate(2020, 1, 11));
        // January 11 is the day after the clock's today, so the tap is ignored and no start is
        // set.
        QVERIFY(!calendar.start().isValid());
    }

    // Period mode, one step after another; the same day twice is a one-day range.
    void periodTaps()
    {
        ManualClock clock(localNoon(2026, 3, 28));
        DateRangeCalendar calendar;
        calendar.open(QDate(2026, 2, 10), QDate(2026, 2, 14));
        QCOMPARE(calendar.visibleMonth(), QDate(2026, 2, 1));
        // The band joins the chosen days: the start fills the half facing the end, the end fills
        // the half facing the start, and days between are filled whole.
        QCOMPARE(calendar.bandOf(QDate(2026, 2, 10)), DateRangeCalendar::Band::RightHalf);
        QCOMPARE(calendar.bandOf(QDate(2026, 2, 12)), DateRangeCalendar::Band::Full);
        QCOMPARE(calendar.bandOf(QDate(2026, 2, 14)), DateRangeCalendar::Band::LeftHalf);
        QVERIFY(calendar.canConfirm());

        // All four days are no later than today, March 28, so none is disabled. The visible month
        // is still February, and the taps are accepted all the same.
        const QDate d10(2026, 3, 10), d5(2026, 3, 5), d12(2026, 3, 12), d20(2026, 3, 20);
        calendar.tap(d10); // an end was set: a new choice begins
        QCOMPARE(calendar.start(), d10);
        QVERIFY(!calendar.end().isValid());
        calendar.tap(d5); // before the start: the start moves
        QCOMPARE(calendar.start(), d5);
        // A start alone cannot be confirmed in this mode, and the footer then shows just that one
        // day.
        QVERIFY(!calendar.canConfirm());
        QCOMPARE(calendar.footerText(), QStringLiteral("Mar 5"));
        calendar.tap(d12);
        QCOMPARE(calendar.end(), d12);
        QCOMPARE(calendar.footerText(), QStringLiteral("Mar 5 \u2013 Mar 12"));
        // The range March 5 to 12 is complete, so this tap starts over at the 20th instead of
        // stretching the end.
        calendar.tap(d20);
        QCOMPARE(calendar.start(), d20);
        QVERIFY(!calendar.end().isValid());
        calendar.tap(d20);
        QCOMPARE(calendar.end(), d20);
        // With start and end on one day there is nothing to join, so no band is drawn.
        QCOMPARE(calendar.bandOf(d20), DateRangeCalendar::Band::None);
        // Both results are local midnight at the beginning of their day. The end is therefore not
        // the last moment of the chosen day, and a caller that wants the whole day must allow for
        // that.
        QCOMPARE(calendar.resultStart(), QDateTime(d20, QTime(0, 0), Qt::LocalTime));
        QCOMPARE(calendar.resultEnd(), calendar.resultStart());
    }

    // Single-day mode: one tap confirms; opened on a day, confirm works at once. Today's ring
    // only when today is not chosen.
    void singleDay()
    {
        ManualClock clock(localNoon(2026, 3, 28));
        DateRangeCalendar calendar;
        calendar.setSingleDate(true);
        calendar.open(QDate(2026, 3, 3), QDate(2026, 3, 3));
        QVERIFY(calendar.canConfirm());
        // One tap sets start and end together, replacing the day it was opened on.
        calendar.tap(QDate(2026, 3, 28));
        QCOMPARE(calendar.start(), QDate(2026, 3, 28));
        QCOMPARE(calendar.end(), QDate(2026, 3, 28));
        QCOMPARE(calendar.footerText(), QStringLiteral("Mar 28"));
        // Reads the cells anew on each call, so it sees the effect of the latest tap. An unknown
        // day gives an empty map, whose values all read as false; the endpoint check on day 28
        // proves that its cell was really found.
        auto cellOf = [&](int day) {
            for (const QVariant &cell : calendar.cells()) {
                if (cell.toMap().value("day").toInt() == day)
                    return cell.toMap();
            }
            return QVariantMap();
        };
        QVERIFY(!cellOf(28).value("today").toBool());
        QVERIFY(cellOf(28).value("endpoint").toBool());
        // Moving the choice to the 2nd frees today, the 28th, so its ring comes back.
        calendar.tap(QDate(2026, 3, 2));
        QVERIFY(cellOf(28).value("today").toBool());
    }

    void texts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sunday");
        QTest::addColumn<QString>("day");
        QTest::newRow("en") << "en" << "March 2026" << "SUN" << "12";
        QTest::newRow("es falls back to English") << "es" << "March 2026" << "SUN" << "12";
        // The expected weekday comes from QLocale, where day 7 is Sunday, so it follows the locale
        // data of the Qt in use. Title and day number are spelled out, both with Bengali digits.
        QTest::newRow("bn") << "bn" << QStringLiteral("\u09AE\u09BE\u09B0\u09CD\u099A \u09E8\u09E6\u09E8\u09EC")
                            << QLocale(QStringLiteral("bn")).dayName(7, QLocale::ShortFormat).toUpper()
                            << QStringLiteral("\u09E7\u09E8");
    }

    void texts()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, sunday);
        QFETCH(QString, day);
        ManualClock clock(localNoon(2026, 3, 28));
        DateRangeCalendar calendar;
        calendar.setLanguage(language);
        calendar.open(QDate(2026, 3, 12), QDate());
        QCOMPARE(calendar.monthTitle(), title);
        QCOMPARE(calendar.weekdayNames().first(), sunday);
        QCOMPARE(calendar.dayText(12), day);
        // Only the Bengali row is bound by this check: its footer for March 12 must not contain a
        // Latin 1. For the other languages the second half makes it pass.
        QVERIFY(!calendar.footerText().contains(QLatin1Char('1')) || language != QLatin1String("bn"));
    }
};

QTEST_MAIN(TestPagingAndDates)
#include "test_paging_and_dates.moc"
