/*
 * Checks when the end-of-day summary appears and what it says. Closing-time text is parsed into a
 * ClockTime or nothing, and text that cannot be parsed acts as 21:00. The summary is due once
 * closing time is reached, unless the last day seen has today's key. The message tests compare the
 * English and Bengali texts line by line or whole. They depend on a module-wide currency, so each
 * sets it through ActiveCurrency before building a message.
 */
#include "core/utils/day_summary.h"
#include "core/utils/money.h"

#include <QSet>
#include <QTest>

using namespace tillora;

namespace {

// The result is dereferenced without a check, so the arguments must form a real date and time. The
// fields are used as the shop's own wall-clock time, with no zone conversion.
DateTime at(int y, int mo, int d, int h, int mi)
{
    return *DateTime::fromUtcFields(y, mo, d, h, mi);
}

// Restores the module-wide currency after a test that sets it.
struct ActiveCurrency {
    explicit ActiveCurrency(const QString &code) { setActiveCurrency(code); }
    // A failing QCOMPARE returns from the test at once. Resetting in the destructor still runs
    // then, so the currency cannot leak into the next test.
    ~ActiveCurrency() { setActiveCurrency(std::nullopt); }
};

} // namespace

class TestDaySummary : public QObject {
    Q_OBJECT

private slots:
    void clockTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parsed"); // empty: none
        // The hour may have one digit and is padded when written back; the minute needs two, as
        // the "9:5" row shows.
        QTest::newRow("one-digit hour") << "9:05"
                                        << "09:05";
        QTest::newRow("two-digit hour") << "09:05"
                                        << "09:05";
        QTest::newRow("blanks around") << "  7:30 \t"
                                       << "07:30";
        QTest::newRow("midnight") << "00:00"
                                  << "00:00";
        QTest::newRow("last minute") << "23:59"
                                     << "23:59";
        // 24:00 is not accepted as another way to write midnight; hours end at 23.
        QTest::newRow("hour 24") << "24:00"
                                 << "";
        QTest::newRow("minute 60") << "21:60"
                                   << "";
        QTest::newRow("one-digit minute") << "9:5"
                                          << "";
        QTest::newRow("seconds") << "21:00:00"
                                 << "";
        QTest::newRow("point") << "7.30"
                               << "";
        QTest::newRow("three-digit hour") << "021:00"
                                          << "";
        // Blanks are dropped at the ends only, not between the parts.
        QTest::newRow("inner blank") << "21: 00"
                                     << "";
        // This is 21:00 in Bengali digits. It is refused, so only ASCII digits count, although the
        // Bengali message itself is written with Bengali ones.
        QTest::newRow("Bengali digits") << QString::fromUtf8("\u09E8\u09E7:\u09E6\u09E6") << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void clockTimes()
    {
        QFETCH(QString, text);
        QFETCH(QString, parsed);
        const std::optional<ClockTime> time = parseClockTime(text);
        // A null QString equals an empty one, so an empty "parsed" column matches the case where
        // no time was found.
        QCOMPARE(time ? time->toString() : QString(), parsed);
    }

    void clockTimeValue()
    {
        QVERIFY(!parseClockTime(std::nullopt));
        QCOMPARE((ClockTime{9, 5}), *parseClockTime(QStringLiteral("9:05")));
        // Hour and minute are swapped here, so an equality that only compared their sum would be
        // caught.
        QVERIFY(!(ClockTime{9, 5} == ClockTime{5, 9}));
        const QSet<ClockTime> times = {ClockTime{9, 5}, ClockTime{9, 5}, ClockTime{5, 9}};
        // Equal times must also hash alike: the repeated 9:05 collapses and two entries remain.
        QCOMPARE(times.size(), 2);
    }

    void closingTime_data()
    {
        QTest::addColumn<DateTime>("now");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<bool>("past");
        // The closing minute itself is already past: 21:00 is minute 1260 and the limit is 1260,
        // while 20:59 is minute 1259.
        QTest::newRow("default at 21:00") << at(2025, 3, 7, 21, 0) << "21:00" << true;
        QTest::newRow("default at 20:59") << at(2025, 3, 7, 20, 59) << "21:00" << false;
        QTest::newRow("unparsable acts as 21:00, before") << at(2025, 3, 7, 20, 59) << "late" << false;
        QTest::newRow("unparsable acts as 21:00, after") << at(2025, 3, 7, 21, 0) << "25:00" << true;
        QTest::newRow("empty acts as 21:00") << at(2025, 3, 7, 21, 30) << "" << true;
        // Midnight is minute 0, and no minute of the day is smaller, so the shop counts as closed
        // from the day's first minute.
        QTest::newRow("midnight closing: past all day") << at(2025, 3, 7, 0, 0) << "00:00" << true;
        QTest::newRow("own closing time") << at(2025, 3, 7, 18, 29) << "18:30" << false;
        QTest::newRow("own closing time reached") << at(2025, 3, 7, 18, 30) << " 18:30 " << true;
        QTest::newRow("late evening, just before") << at(2025, 3, 7, 23, 58) << "23:59" << false;
    }

    void closingTime()
    {
        QFETCH(DateTime, now);
        QFETCH(QString, closing);
        QFETCH(bool, past);
        QCOMPARE(isPastClosingTime(now, closing), past);
    }

    // 13 * 60 + 45 = 825, taken from the hour and minute the value was built with.
    void minutesFromOwnFields() { QCOMPARE(minutesIntoShopDay(at(2025, 3, 7, 13, 45)), 13 * 60 + 45); }

    void showSummary_data()
    {
        QTest::addColumn<DateTime>("now");
        QTest::addColumn<std::optional<QString>>("lastSeen");
        QTest::addColumn<bool>("show");
        using Key = std::optional<QString>;
        QTest::newRow("after closing, seen today")
            << at(2025, 3, 7, 21, 15) << Key(QStringLiteral("2025-03-07")) << false;
        // Only an exact match with today's key, 2025-03-07, suppresses the summary; an older key
        // counts like none.
        QTest::newRow("after closing, seen yesterday")
            << at(2025, 3, 7, 21, 15) << Key(QStringLiteral("2025-03-06")) << true;
        QTest::newRow("after closing, never seen") << at(2025, 3, 7, 21, 15) << Key() << true;
        QTest::newRow("before closing, never seen") << at(2025, 3, 7, 20, 0) << Key() << false;
        // An unseen summary is still held back until closing time, so both conditions must hold.
        QTest::newRow("before closing, seen yesterday")
            << at(2025, 3, 7, 20, 0) << Key(QStringLiteral("2025-03-06")) << false;
    }

    void showSummary()
    {
        QFETCH(DateTime, now);
        QFETCH(std::optional<QString>, lastSeen);
        QFETCH(bool, show);
        QCOMPARE(shouldShowDaySummary(QStringLiteral("21:00"), lastSeen, now), show);
    }

    void dayKeys_data()
    {
        QTest::addColumn<DateTime>("value");
        QTest::addColumn<QString>("key");
        QTest::newRow("padded month and day") << at(2025, 3, 7, 10, 0) << "2025-03-07";
        QTest::newRow("last minute stays on its day") << at(2025, 12, 31, 23, 59) << "2025-12-31";
        // The year is written as it is, without a leading zero, while month and day are always two
        // digits.
        QTest::newRow("year not padded") << at(999, 1, 1, 0, 0) << "999-01-01";
    }

    void dayKeys()
    {
        QFETCH(DateTime, value);
        QFETCH(QString, key);
        QCOMPARE(shopDateKey(value), key);
    }

    void englishMessage()
    {
        ActiveCurrency bdt(QStringLiteral("BDT"));
        // The figures go by position: sales count, sales total, profit, quick sales of unknown
        // profit, and due.
        const QString message = daySummaryMessage(QStringLiteral("Rahim Store"), QStringLiteral("7 Mar 2025"),
                                                  QStringLiteral("en"), 12, 4500, 900, 0, 250);
        // Quick sales are 0, so their line is left out and six lines remain, the third being the
        // blank separator.
        QCOMPARE(message.split(QLatin1Char('\n')),
                 (QStringList{QString::fromUtf8("Rahim Store \u2014 Today's summary"), "7 Mar 2025", "",
                              QString::fromUtf8("Sales: \u09F34,500 (12)"), QString::fromUtf8("Profit: \u09F3900"),
                              QString::fromUtf8("Due: \u09F3250")}));
    }

    void englishMessageWithQuickSales()
    {
        ActiveCurrency usd(QStringLiteral("USD"));
        const QStringList lines = daySummaryMessage(QStringLiteral("Corner"), QStringLiteral("7 Mar 2025"),
                                                    QStringLiteral("en"), 1500, 1234.5, -20, 80.25, 0)
                                      .split(QLatin1Char('\n'));
        // Quick sales of 80.25 add one line between profit and due, which makes seven.
        QCOMPARE(lines.size(), 7);
        // Dollar amounts carry both symbol and code. The amount keeps its single decimal, and the
        // count is grouped in thousands like the money.
        QCOMPARE(lines[3], QStringLiteral("Sales: $1,234.5 USD (1,500)"));
        // The minus sign goes in front of the symbol, not between symbol and digits.
        QCOMPARE(lines[4], QStringLiteral("Profit: -$20 USD"));
        QCOMPARE(lines[5], QStringLiteral("(profit unknown on $80.25 USD of quick sales)"));
        QCOMPARE(lines[6], QStringLiteral("Due: $0 USD"));
    }

    void bengaliMessage()
    {
        ActiveCurrency bdt(QStringLiteral("BDT"));
        const QString message = daySummaryMessage(QStringLiteral("Rahim Store"), QStringLiteral("date"),
                                                  QStringLiteral("bn"), 12, 4500, 900, 50, 250);
        // Amounts and the count use Bengali digits, and the count carries a suffix that the
        // English text lacks. The date text is passed as a plain word to show that it is inserted
        // unchanged.
        const QString expected = QString::fromUtf8(
            "Rahim Store \u2014 \u0986\u099C\u0995\u09C7\u09B0 \u09B9\u09BF\u09B8\u09BE\u09AC\n"
            "date\n"
            "\n"
            "\u09AC\u09BF\u0995\u09CD\u09B0\u09BF: \u09F3\u09EA,\u09EB\u09E6\u09E6 (\u09E7\u09E8\u099F\u09BF)\n"
            "\u09B2\u09BE\u09AD: \u09F3\u09EF\u09E6\u09E6\n"
            "(\u09A6\u09CD\u09B0\u09C1\u09A4 \u09AC\u09BF\u0995\u09CD\u09B0\u09BF\u09B0 \u09F3\u09EB\u09E6-\u098F "
            "\u09B2\u09BE\u09AD \u0985\u099C\u09BE\u09A8\u09BE)\n"
            "\u09AC\u09BE\u0995\u09BF: \u09F3\u09E8\u09EB\u09E6");
        QCOMPARE(message, expected);
    }
};

QTEST_GUILESS_MAIN(TestDaySummary)
#include "test_day_summary.moc"
