/*
 * Checks how the shop's clock, day limits, time zone and date texts are worked out. A ManualClock
 * fixes the current instant, localNow shifts it by the zone's fixed offset, and the day functions
 * start from the shop's date at that moment. Two kinds of value look alike here, shop time carried
 * in UTC-flagged fields and true UTC instants, so it matters which one a function returns.
 * Parsing, day keys, picker days and printing work on given values and need no clock.
 */
#include "core/utils/shop_time.h"

#include "fixtures.h"

#include <QTest>
#include <QTimeZone>

using namespace tillora;
using tillora::testing::ManualClock;

namespace {

// The zone is passed explicitly because a QDateTime built without one is in the machine's local
// time.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

} // namespace

class TestShopTime : public QObject {
    Q_OBJECT

private slots:
    // localNow is the instant plus the zone's fixed offset, in UTC-flagged fields.
    void localNowAddsTheFixedOffset_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("local");
        // New York stays at -5 hours in July, so 12:00 becomes 07:00; with daylight saving it
        // would be 08:00.
        QTest::newRow("New York in summer: no daylight saving") << utc(2025, 7, 1, 12, 0) << "America/New_York"
                                                                << "2025-07-01T07:00:00.000Z";
        QTest::newRow("New York in winter") << utc(2025, 1, 1, 12, 0) << "America/New_York"
                                            << "2025-01-01T07:00:00.000Z";
        QTest::newRow("Dhaka crosses midnight") << utc(2025, 3, 1, 23, 30) << "Asia/Dhaka"
                                                << "2025-03-02T05:30:00.000Z";
        // An unknown name gets an offset instead of an error: 10:00 becomes 16:00.
        QTest::newRow("unknown zone uses +6h") << utc(2025, 3, 1, 10, 0) << "Mars/Olympus"
                                               << "2025-03-01T16:00:00.000Z";
        // The offset is -3:30, so it cannot be kept in whole hours. 01:00 on 1 March goes back to
        // 21:30 on 28 February.
        QTest::newRow("St Johns back a day") << utc(2025, 3, 1, 1, 0) << "America/St_Johns"
                                             << "2025-02-28T21:30:00.000Z";
        QTest::newRow("milliseconds kept") << utc(2025, 3, 1, 10, 0, 5, 250) << "Europe/London"
                                           << "2025-03-01T10:00:05.250Z";
    }

    void localNowAddsTheFixedOffset()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, zone);
        QFETCH(QString, local);
        // The clock is not passed to localNow, which reads the time set here, so it must be
        // created before the call and stay in scope.
        ManualClock clock(now);
        QCOMPARE(localNow(zone).toIsoString(), local);
    }

    void dayBoundsFollowTheShopDate()
    {
        // 23:30 UTC is already 05:30 of the next day in Dhaka.
        ManualClock clock(utc(2025, 2, 28, 23, 30));
        // The range is the shop's own date written with a Z, from midnight to the last
        // millisecond, and not a pair of true UTC instants.
        QCOMPARE(todayRange(QStringLiteral("Asia/Dhaka")), std::make_pair(QStringLiteral("2025-03-01T00:00:00.000Z"),
                                                                          QStringLiteral("2025-03-01T23:59:59.999Z")));
        // This is the true instant of the same midnight: 00:00 on 1 March in Dhaka is 18:00 UTC
        // the day before. Mixing it with the values of todayRange would be six hours off.
        QCOMPARE(shopDayStartedAt(QStringLiteral("Asia/Dhaka")).toIsoString(),
                 QStringLiteral("2025-02-28T18:00:00.000Z"));

        // West of UTC the shop is still on the previous day, and its midnight is later in UTC.
        clock.set(utc(2025, 3, 1, 3, 0));
        // 03:00 UTC minus 5 hours is 22:00 on 28 February, so that is still the shop's day.
        QCOMPARE(todayRange(QStringLiteral("America/New_York")).first, QStringLiteral("2025-02-28T00:00:00.000Z"));
        // Midnight at -5 hours is 05:00 UTC on the same date.
        QCOMPARE(shopDayStartedAt(QStringLiteral("America/New_York")).toIsoString(),
                 QStringLiteral("2025-02-28T05:00:00.000Z"));
    }

    void shopZone_data()
    {
        QTest::addColumn<std::optional<QString>>("organizationTimezone");
        QTest::addColumn<std::optional<QString>>("country");
        QTest::addColumn<QString>("zone");
        using Text = std::optional<QString>;
        // The country alone would give Asia/Karachi, so this shows which of the two comes first.
        QTest::newRow("organisation zone wins")
            << Text(QStringLiteral("Asia/Dubai")) << Text(QStringLiteral("PK")) << "Asia/Dubai";
        // The zone is neither trimmed nor checked: the leading blank is still there in the result.
        QTest::newRow("stored as is, even unknown")
            << Text(QStringLiteral(" Europe/Paris")) << Text() << " Europe/Paris";
        // Blanks alone count as no zone, and the country is used next.
        QTest::newRow("blank zone: country's market")
            << Text(QStringLiteral("  ")) << Text(QStringLiteral("PK")) << "Asia/Karachi";
        QTest::newRow("no zone, country by name") << Text() << Text(QStringLiteral("Canada")) << "America/Toronto";
        // The test also sets the organisation's country to GB, so the default here shows that it
        // does not serve as a fallback.
        QTest::newRow("nothing known") << Text() << Text() << "Asia/Dhaka";
        QTest::newRow("unknown country") << Text() << Text(QStringLiteral("Atlantis")) << "Asia/Dhaka";
    }

    void shopZone()
    {
        QFETCH(std::optional<QString>, organizationTimezone);
        QFETCH(std::optional<QString>, country);
        QFETCH(QString, zone);
        UserInfo user;
        user.organizationTimezone = organizationTimezone;
        user.country = country;
        user.organizationCountry = QStringLiteral("GB"); // the user's own country decides the zone
        QCOMPARE(shopTimeZone(user), zone);
    }

    void noUserGetsTheDefaultZone()
    {
        // A missing user can be an empty optional or a null pointer, and both must give the same
        // default.
        QCOMPARE(shopTimeZone(std::optional<UserInfo>()), QStringLiteral("Asia/Dhaka"));
        QCOMPARE(shopTimeZone(nullptr), QStringLiteral("Asia/Dhaka"));
    }

    void parseTimestamps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parsed"); // empty: none
        // Without a zone the fields are kept as they stand and the .250 is cut off.
        QTest::newRow("zone-less: same fields, fraction dropped") << "2025-03-01T10:15:30.250"
                                                                  << "2025-03-01T10:15:30.000Z";
        // 10:15:30 minus the 6 hours of the offset is 04:15:30 UTC.
        QTest::newRow("offset: that instant") << "2025-03-01T10:15:30+06:00"
                                              << "2025-03-01T04:15:30.000Z";
        // A text with a zone keeps its fraction, here down to the microsecond.
        QTest::newRow("Z keeps its fraction") << "2025-03-01T10:15:30.123456Z"
                                              << "2025-03-01T10:15:30.123456Z";
        // 22:00 plus 5 hours is 03:00 on the next day, and the .5 is printed as .500.
        QTest::newRow("negative offset keeps its fraction") << "2025-03-01T22:00:00.5-05:00"
                                                            << "2025-03-02T03:00:00.500Z";
        QTest::newRow("blank separator, zone-less") << "2025-03-01 10:15:30.9"
                                                    << "2025-03-01T10:15:30.000Z";
        QTest::newRow("date only") << "2025-03-01"
                                   << "2025-03-01T00:00:00.000Z";
        QTest::newRow("word") << "yesterday"
                              << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("impossible date") << "2025-02-30T10:00:00Z"
                                         << "";
    }

    void parseTimestamps()
    {
        QFETCH(QString, text);
        QFETCH(QString, parsed);
        const std::optional<DateTime> result = parseShopTimestamp(text);
        // A failed parse becomes an empty string to match the column. A null and an empty QString
        // compare equal.
        QCOMPARE(result ? result->toIsoString() : QString(), parsed);
    }

    void parseNone() { QVERIFY(!parseShopTimestamp(std::nullopt)); }

    // The day keys the forms send and the ranges store; a shop date-time's day is its own
    // fields' (the shop's wall clock carried as UTC), never the device's zone.
    void dayKeys_data()
    {
        QTest::addColumn<QString>("shopTime"); // empty: the date alone
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("key");
        QTest::newRow("a date") << "" << QDate(2025, 3, 7) << "2025-03-07";
        // Padding the year to four digits keeps the keys the same length, so they sort as text in
        // date order.
        QTest::newRow("an early year is padded") << "" << QDate(987, 12, 31) << "0987-12-31";
        QTest::newRow("late evening stays that day") << "2025-03-07T23:59:59.000Z" << QDate() << "2025-03-07";
        QTest::newRow("midnight starts the next") << "2025-03-08T00:00:00.000Z" << QDate() << "2025-03-08";
    }

    void dayKeys()
    {
        QFETCH(QString, shopTime);
        QFETCH(QDate, date);
        QFETCH(QString, key);
        // dayKey accepts a plain date or a shop date-time; the empty text picks the first, and the
        // slot ends there.
        if (shopTime.isEmpty()) {
            QCOMPARE(dayKey(date), key);
            return;
        }
        const std::optional<DateTime> value = DateTime::parseIso(shopTime);
        // QVERIFY leaves the slot on failure, so an empty value is not dereferenced below.
        QVERIFY(value);
        QCOMPARE(dayKey(*value), key);
    }

    // The purchase forms' date pickers hand their day over in any of these forms.
    void calendarDays_data()
    {
        QTest::addColumn<QVariant>("day");
        QTest::addColumn<QDate>("expected"); // invalid: not a day
        const QDate march5(2025, 3, 5);
        QTest::newRow("a date") << QVariant(march5) << march5;
        // One minute before midnight a zone conversion could change the day, so the date must come
        // from the value's own fields.
        QTest::newRow("a date-time: its own date") << QVariant(QDateTime(march5, QTime(23, 59))) << march5;
        QTest::newRow("a day key") << QVariant(QStringLiteral("2025-03-05")) << march5;
        // The text has the form of a key, but February has no 30th, so the form alone is not
        // enough.
        QTest::newRow("an impossible day key") << QVariant(QStringLiteral("2025-02-30")) << QDate();
        QTest::newRow("another text") << QVariant(QStringLiteral("5 March")) << QDate();
        QTest::newRow("nothing") << QVariant() << QDate();
    }

    void calendarDays()
    {
        QFETCH(QVariant, day);
        QFETCH(QDate, expected);
        // Two invalid dates compare equal, which lets QDate() stand for "not a day".
        QCOMPARE(calendarDay(day), expected);
    }

    void printInstants_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("afternoon") << "2025-03-05T15:07:00Z"
                                   << "en"
                                   << "5 Mar 2025, 3:07 PM";
        // On the 12-hour clock hour 0 is written as 12, so 00:05 prints as 12:05 AM.
        QTest::newRow("midnight is 12 AM") << "2025-12-25T00:05:00Z"
                                           << "en"
                                           << "25 Dec 2025, 12:05 AM";
        // Each language's month names, with Latin digits (Nepali and Arabic would write their own).
        QTest::newRow("Hindi month") << "2025-03-05T15:07:00Z"
                                     << "hi" << QString::fromUtf8("5 मार्च 2025, 3:07 PM");
        // The Spanish half-day mark contains a no-break space. It looks like a plain one, but the
        // comparison would fail with that.
        QTest::newRow("Spanish month") << "2025-03-05T15:07:00Z"
                                       << "es" << QString::fromUtf8("5 mar 2025, 3:07 P.\u00A0M.");
        QTest::newRow("Nepali in Latin digits") << "2025-03-05T15:07:00Z"
                                                << "ne" << QString::fromUtf8("5 मार्च 2025, 3:07 अपराह्न");
        QTest::newRow("Arabic in Latin digits") << "2025-03-05T15:07:00Z"
                                                << "ar" << QString::fromUtf8("5 مارس 2025, 3:07 م");
        QTest::newRow("unknown code prints English") << "2025-03-05T15:07:00Z"
                                                     << "xx" << "5 Mar 2025, 3:07 PM";
        // Bengali keeps its own digits for the day, year and time, unlike the Nepali and Arabic
        // rows.
        QTest::newRow("Bengali digits and month")
            << "2025-03-05T15:07:00Z"
            << "bn"
            << QString::fromUtf8("\u09EB \u09AE\u09BE\u09B0\u09CD\u099A \u09E8\u09E6\u09E8\u09EB, "
                                 "\u09E9:\u09E6\u09ED অপরাহ্ণ");
        // The hour's half in the language's word too, not the English "AM".
        QTest::newRow("Bengali morning") << "2025-03-05T09:30:00Z"
                                         << "bn" << QString::fromUtf8("৫ মার্চ ২০২৫, ৯:৩০ পূর্বাহ্ণ");
        QTest::newRow("2099 still a date") << "2099-12-31T23:59:00Z"
                                           << "en"
                                           << "31 Dec 2099, 11:59 PM";
        // The limit is the start of 2100: the row above, one minute earlier, still prints a date.
        QTest::newRow("2100 means no expiry") << "2100-01-01T00:00:00Z"
                                              << "en"
                                              << "No Expiry";
        QTest::newRow("no expiry in Bengali")
            << "2999-06-15T10:00:00Z"
            << "bn" << QString::fromUtf8("\u09AE\u09C7\u09AF\u09BC\u09BE\u09A6 \u09A8\u09C7\u0987");
    }

    void printInstants()
    {
        QFETCH(QString, iso);
        QFETCH(QString, language);
        QFETCH(QString, text);
        QCOMPARE(formatShopInstant(*DateTime::parseIso(iso), language), text);
    }

    void printTimestampTexts()
    {
        const QString en = QStringLiteral("en");
        // The fields are printed as they are: no conversion to the device's zone.
        QCOMPARE(formatShopDate(QStringLiteral("2025-03-05T15:07:59.999"), en), QStringLiteral("5 Mar 2025, 3:07 PM"));
        // An explicit offset is resolved to UTC first: 21:07 minus 6 hours is 15:07, and those
        // fields are printed.
        QCOMPARE(formatShopDate(QStringLiteral("2025-03-05T21:07:00+06:00"), en),
                 QStringLiteral("5 Mar 2025, 3:07 PM"));
        // Text that cannot be parsed comes back unchanged, so the reader still sees what was
        // stored.
        QCOMPARE(formatShopDate(QStringLiteral("soon"), en), QStringLiteral("soon"));
        QCOMPARE(formatShopDate(QString(), en), QString());
    }

    void printDates()
    {
        const DateTime value = *DateTime::parseIso(QStringLiteral("2025-03-07T23:59:59.999Z"));
        // The last millisecond of the day must still print as the 7th; rounding up or a zone shift
        // to the east would give the 8th.
        QCOMPARE(formatShopDateOnly(value, QStringLiteral("en")), QStringLiteral("7 Mar 2025"));
        QCOMPARE(formatShopDateOnly(value, QStringLiteral("bn")),
                 QString::fromUtf8("\u09ED \u09AE\u09BE\u09B0\u09CD\u099A \u09E8\u09E6\u09E8\u09EB"));
    }
};

// The main made here needs no display. The .moc include after it supplies the meta-object code for
// the class declared above.
QTEST_GUILESS_MAIN(TestShopTime)
#include "test_shop_time.moc"
