/*
 * Checks the shop time zone table, the lookups built on it and the text form of an offset. The
 * table test pins the size, both ends and the uniqueness of ids, while the data-driven tests pin
 * offsets in minutes, the zones of a country in order, and the UTC text. Inputs that match nothing
 * are expected to fall back to Asia/Dhaka at 360 minutes instead of failing.
 */
#include "core/utils/time_zones.h"

#include <QTest>

using namespace tillora;

namespace {

QStringList idsOf(const QList<ShopTimeZone> &zones)
{
    QStringList ids;
    for (const ShopTimeZone &zone : zones)
        ids << zone.id;
    return ids;
}

} // namespace

class TestTimeZones : public QObject {
    Q_OBJECT

private slots:
    void tableShape()
    {
        const QList<ShopTimeZone> &zones = kShopTimeZones();
        QCOMPARE(zones.size(), 37);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(zones.first(), (ShopTimeZone{QStringLiteral("Asia/Dhaka"), QStringLiteral("Bangladesh"), 360}));
        QCOMPARE(zones.last(), (ShopTimeZone{QStringLiteral("Atlantic/Azores"), QStringLiteral("Portugal"), -60}));
        // A repeated id would collapse in the set and leave it smaller than the list.
        QSet<QString> ids;
        for (const ShopTimeZone &zone : zones)
            ids.insert(zone.id);
        QCOMPARE(ids.size(), zones.size());
    }

    void offsets_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<int>("minutes");
        QTest::newRow("Dhaka") << "Asia/Dhaka" << 360;
        QTest::newRow("Kathmandu quarter hour") << "Asia/Kathmandu" << 345;
        QTest::newRow("St Johns half hour west") << "America/St_Johns" << -210;
        // No date goes in and one number is expected all year, so the offset takes no account of
        // summer time.
        QTest::newRow("London zero") << "Europe/London" << 0;
        QTest::newRow("Auckland") << "Pacific/Auckland" << 720;
        QTest::newRow("Azores") << "Atlantic/Azores" << -60;
        // An unmatched id yields 360, the same as Dhaka, so a caller can't tell a fallback from a
        // real match by the number. Matching is exact, so the lower-case id below misses too.
        QTest::newRow("unknown zone") << "Europe/Paris" << 360;
        QTest::newRow("case matters") << "asia/kolkata" << 360;
        QTest::newRow("empty") << "" << 360;
    }

    void offsets()
    {
        QFETCH(QString, zone);
        QFETCH(int, minutes);
        QCOMPARE(zoneOffsetMinutes(zone), minutes);
    }

    void zonesForCountry_data()
    {
        QTest::addColumn<std::optional<QString>>("country");
        QTest::addColumn<QStringList>("ids");
        // The order is compared as well, so New York has to come first whether the country is
        // given by code or by name.
        const QStringList us = {"America/New_York",    "America/Chicago",   "America/Denver",  "America/Phoenix",
                                "America/Los_Angeles", "America/Anchorage", "Pacific/Honolulu"};
        QTest::newRow("US by code") << std::optional<QString>(QStringLiteral("US")) << us;
        QTest::newRow("US by name") << std::optional<QString>(QStringLiteral("united states")) << us;
        QTest::newRow("Portugal") << std::optional<QString>(QStringLiteral("PT"))
                                  << QStringList{"Europe/Lisbon", "Atlantic/Azores"};
        QTest::newRow("Australia") << std::optional<QString>(QStringLiteral("AU"))
                                   << QStringList{"Australia/Sydney", "Australia/Brisbane", "Australia/Adelaide",
                                                  "Australia/Darwin", "Australia/Perth"};
        QTest::newRow("unknown") << std::optional<QString>(QStringLiteral("XX")) << QStringList{"Asia/Dhaka"};
        QTest::newRow("none") << std::optional<QString>() << QStringList{"Asia/Dhaka"};
    }

    void zonesForCountry()
    {
        QFETCH(std::optional<QString>, country);
        QFETCH(QStringList, ids);
        QCOMPARE(idsOf(shopTimeZonesForCountry(country)), ids);
    }

    void utcOffsetText_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("quarter hour") << 345 << "UTC+05:45";
        // Hours and minutes are taken from the size, not the signed value: 210 is 3 hours and 30
        // minutes, with the minus put in front.
        QTest::newRow("negative half hour") << -210 << "UTC-03:30";
        QTest::newRow("zero is plus") << 0 << "UTC+00:00";
        QTest::newRow("whole hours") << 720 << "UTC+12:00";
        // The whole hours are 0 here and can't carry a sign, so the minus has to come from the
        // minutes themselves.
        QTest::newRow("under an hour west") << -30 << "UTC-00:30";
    }

    void utcOffsetText()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(formatUtcOffset(minutes), text);
    }
};

QTEST_GUILESS_MAIN(TestTimeZones)
#include "test_time_zones.moc"
