/*
 * Checks how DaySummaryPrefs reads and writes its settings in a Preferences store: the on/off
 * flag, the closing time and the date on which a summary was last seen. Values in the store that
 * don't fit are read as the default, while a bad closing time passed to the setter is refused and
 * the earlier one kept. Every successful change raises the revision by one, which the tests use to
 * tell saved from refused.
 */
#include "core/services/day_summary_prefs.h"
#include "core/services/pos_layout_prefs.h"
#include "platform/preferences.h"

#include <QJsonValue>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;

class TestDaySummaryPrefs : public QObject {
    Q_OBJECT

private slots:
    void theSummaryIsOnUntilTurnedOff()
    {
        Preferences store;
        DaySummaryPrefs prefs(store);
        QVERIFY(prefs.isEnabled());
        QVERIFY(prefs.setEnabled(false));
        QVERIFY(!prefs.isEnabled());
        QVERIFY(prefs.setEnabled(false)); // saved and counted again
        QCOMPARE(prefs.revision(), 2);
        // Written past the prefs object, so the store holds a text where a JSON boolean belongs.
        store.setString(DaySummaryPrefs::kEnabledKey, QStringLiteral("false"));
        QVERIFY(prefs.isEnabled()); // not a flag: the default
    }

    void storedClosingTimes_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "21:00";
        QTest::newRow("one-digit hour kept as typed") << QJsonValue("9:05") << "9:05";
        QTest::newRow("two digits") << QJsonValue("18:30") << "18:30";
        QTest::newRow("hour 24") << QJsonValue("24:00") << "21:00";
        QTest::newRow("minute 60") << QJsonValue("21:60") << "21:00";
        // The digits would suit a time, but the value is a number, and only a text is read as a
        // closing time.
        QTest::newRow("not a text") << QJsonValue(2100) << "21:00";
    }

    void storedClosingTimes()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QString, expected);
        Preferences store;
        store.setValue(DaySummaryPrefs::kClosingTimeKey, stored);
        QCOMPARE(DaySummaryPrefs(store).closingTime(), expected);
    }

    void settingTheClosingTime_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("one-digit hour") << "7:30" << true;
        QTest::newRow("midnight") << "0:00" << true;
        QTest::newRow("last minute") << "23:59" << true;
        QTest::newRow("hour above 23") << "24:00" << false;
        QTest::newRow("no colon") << "2100" << false;
        QTest::newRow("point") << "7.30" << false;
        QTest::newRow("one-digit minute") << "9:5" << false;
        QTest::newRow("seconds") << "21:00:00" << false;
        QTest::newRow("empty") << "" << false;
    }

    void settingTheClosingTime()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        Preferences store;
        DaySummaryPrefs prefs(store);
        // 20:15 differs from the default of 21:00, so a refused value that reset the setting would
        // show. This save also brings the revision to 1.
        QVERIFY(prefs.setClosingTime(QStringLiteral("20:15")));
        QCOMPARE(prefs.setClosingTime(typed), taken);
        QCOMPARE(prefs.closingTime(), taken ? typed : QStringLiteral("20:15"));
        QCOMPARE(prefs.revision(), taken ? 2 : 1);
    }

    void seenDatesArePerStore()
    {
        Preferences store;
        DaySummaryPrefs prefs(store);
        // The id follows an underscore, and without an id that underscore goes too.
        QCOMPARE(DaySummaryPrefs::seenKey(QStringLiteral("s1")), QStringLiteral("day_summary_seen_date_s1"));
        QCOMPARE(DaySummaryPrefs::seenKey({}), QStringLiteral("day_summary_seen_date"));
        QCOMPARE(prefs.seenDate(QStringLiteral("s1")), std::nullopt);

        // Month and day have no leading zeros, and the date comes back exactly as it was given.
        QVERIFY(prefs.markSeen(QStringLiteral("2026-3-7"), QStringLiteral("s1")));
        QVERIFY(prefs.markSeen(QStringLiteral("2026-3-6")));
        QCOMPARE(prefs.seenDate(QStringLiteral("s1")), QStringLiteral("2026-3-7"));
        QCOMPARE(prefs.seenDate(QStringLiteral("s2")), std::nullopt);
        QCOMPARE(prefs.seenDate(QString()), QStringLiteral("2026-3-6")); // an empty id: no store known
        QCOMPARE(prefs.revision(), 2);
    }

    void signingInForgetsEverySeenDateAtOnce()
    {
        Preferences store;
        DaySummaryPrefs prefs(store);
        for (const char *id : {"s1", "s2", "s3"})
            prefs.markSeen(QStringLiteral("2026-3-7"), QString::fromLatin1(id));
        prefs.markSeen(QStringLiteral("2026-3-7"));
        // A key outside the seen-date prefix, which must survive clearSeen() along with the
        // closing time.
        store.setString(QStringLiteral("active_store_id"), QStringLiteral("s1"));
        QVERIFY(prefs.setClosingTime(QStringLiteral("22:00")));
        // Created after the setup, so it counts the clearing alone: four dates are removed with a
        // single signal.
        QSignalSpy revision(&prefs, &DaySummaryPrefs::revisionChanged);

        QVERIFY(prefs.clearSeen());
        QCOMPARE(revision.count(), 1);
        for (const QString &key : store.keys())
            QVERIFY2(!key.startsWith(DaySummaryPrefs::kSeenKeyPrefix), qPrintable(key));
        QCOMPARE(store.getString(QStringLiteral("active_store_id")), QStringLiteral("s1"));
        QCOMPARE(prefs.closingTime(), QStringLiteral("22:00"));
    }

    void eachClassCountsOnlyItsOwnChanges()
    {
        Preferences store;
        DaySummaryPrefs daySummary(store);
        PosLayoutPrefs layout(store);
        // Setting the flag to its default value still counts as a change.
        daySummary.setEnabled(true);
        layout.setLayout(QStringLiteral("cart"));
        layout.setMobileView(QStringLiteral("list"));
        // Three changes went into the same store, and each object counts its own: one here, two
        // for the layout.
        QCOMPARE(daySummary.revision(), 1);
        QCOMPARE(layout.revision(), 2);
    }
};

// These tests need no window, so they run without a GUI application.
QTEST_GUILESS_MAIN(TestDaySummaryPrefs)
#include "test_day_summary_prefs.moc"
