/*
 * Checks the layout choices kept in a Preferences store: what is read back from stored values,
 * which new values a setter takes, and when the revision moves. The first two table-driven tests
 * carry a preference key in each row; read() and write() turn that key into the matching getter or
 * setter, so one test body covers three settings. The cart width has tests of its own, because it
 * is a number and saving it leaves the revision alone. The last test makes the disk write fail and
 * checks that the choice still holds in memory.
 */
#include "core/services/pos_layout_prefs.h"
#include "fixtures.h"
#include "platform/preferences.h"

#include <QFile>
#include <QJsonValue>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace tillora;
using namespace tillora::testing;

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A key other than the first two falls through to the phone layout, so a new text setting needs a
// branch here and in write(), or its rows would test the wrong getter.
QString read(const PosLayoutPrefs &prefs, const QString &key)
{
    if (key == PosLayoutPrefs::kLayoutKey)
        return prefs.layout();
    if (key == PosLayoutPrefs::kMobileViewKey)
        return prefs.mobileView();
    return prefs.mobileLayout();
}

// Hands back the setter's own answer, which the caller compares with the "taken" column.
bool write(PosLayoutPrefs &prefs, const QString &key, const QString &value)
{
    if (key == PosLayoutPrefs::kLayoutKey)
        return prefs.setLayout(value);
    if (key == PosLayoutPrefs::kMobileViewKey)
        return prefs.setMobileView(value);
    return prefs.setMobileLayout(value);
}
} // namespace

class TestPosLayoutPrefs : public QObject {
    Q_OBJECT

private slots:
    void storedValuesAreValidated_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QString>("expected");
        const QString layout = PosLayoutPrefs::kLayoutKey;
        const QString view = PosLayoutPrefs::kMobileViewKey;
        const QString mobile = PosLayoutPrefs::kMobileLayoutKey;
        // Undefined is still passed to setValue(), and the getter must then answer with its
        // default.
        QTest::newRow("layout missing") << layout << QJsonValue(QJsonValue::Undefined) << "grid";
        QTest::newRow("layout stored") << layout << QJsonValue("shop") << "shop";
        QTest::newRow("layout no longer exists") << layout << QJsonValue("classic") << "grid";
        // Ids are matched with their case: "counter" is accepted further down, "Counter" reads as
        // the default "grid".
        QTest::newRow("layout wrong case") << layout << QJsonValue("Counter") << "grid";
        QTest::newRow("layout not a text") << layout << QJsonValue(2) << "grid";
        QTest::newRow("view missing") << view << QJsonValue(QJsonValue::Undefined) << "grid";
        QTest::newRow("view stored") << view << QJsonValue("list") << "list";
        QTest::newRow("view invalid") << view << QJsonValue("cards") << "grid";
        QTest::newRow("phone layout missing") << mobile << QJsonValue(QJsonValue::Undefined) << "bar";
        QTest::newRow("phone layout stored") << mobile << QJsonValue("drawer") << "drawer";
        QTest::newRow("phone layout invalid") << mobile << QJsonValue(true) << "bar";
    }

    void storedValuesAreValidated()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, stored);
        QFETCH(QString, expected);
        Preferences store;
        // Written past the setters, which would refuse the invalid values and leave nothing to
        // validate on reading.
        store.setValue(key, stored);
        PosLayoutPrefs prefs(store);
        QCOMPARE(read(prefs, key), expected);
    }

    void settersTakeOnlyValidValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("taken");
        const QString layout = PosLayoutPrefs::kLayoutKey;
        const QString view = PosLayoutPrefs::kMobileViewKey;
        const QString mobile = PosLayoutPrefs::kMobileLayoutKey;
        for (const char *id : {"grid", "counter", "cart", "big", "shop"})
            QTest::addRow("layout %s", id) << layout << QString::fromLatin1(id) << true;
        QTest::newRow("layout unknown") << layout << "tiles" << false;
        // An empty text is no way to reset the layout; it is refused like an unknown id.
        QTest::newRow("layout empty") << layout << "" << false;
        QTest::newRow("view list") << view << "list" << true;
        // "grid" is also what a fresh store reads, so this row shows that saving the default still
        // stores the key and moves the revision from 0 to 1.
        QTest::newRow("view grid") << view << "grid" << true;
        QTest::newRow("view invalid") << view << "rows" << false;
        QTest::newRow("phone drawer") << mobile << "drawer" << true;
        QTest::newRow("phone invalid") << mobile << "sidebar" << false;
    }

    void settersTakeOnlyValidValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, taken);
        Preferences store;
        PosLayoutPrefs prefs(store);
        // Taken before the write, so that a refused value is compared with whatever default this
        // setting has.
        const QString before = read(prefs, key);
        QSignalSpy revision(&prefs, &PosLayoutPrefs::revisionChanged);
        QCOMPARE(write(prefs, key, value), taken);
        QCOMPARE(read(prefs, key), taken ? value : before);
        // Reading back cannot tell a refused value from one stored and then ignored; the missing
        // key can.
        QCOMPARE(store.contains(key), taken);
        QCOMPARE(prefs.revision(), taken ? 1 : 0);
        QCOMPARE(revision.count(), taken ? 1 : 0);
    }

    void everySaveMovesTheRevision()
    {
        Preferences store;
        PosLayoutPrefs prefs(store);
        QVERIFY(prefs.setLayout(QStringLiteral("big")));
        // The revision counts saves and not changes: "big" twice gives 2, and the phone layout
        // makes it 3.
        QVERIFY(prefs.setLayout(QStringLiteral("big")));
        QVERIFY(prefs.setMobileLayout(QStringLiteral("drawer")));
        QCOMPARE(prefs.revision(), 3);
    }

    void cartWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("readBack");
        QTest::newRow("dragged width") << 512.5 << true << 512.5;
        QTest::newRow("zero forgets the width") << 0.0 << true << 0.0;
        // The refused rows read back 600 because the test saves that width first.
        QTest::newRow("negative") << -10.0 << false << 600.0;
        QTest::newRow("infinite") << kInf << false << 600.0;
        // NaN compares false with every number, so a check written as "width < 0" alone would let
        // it through.
        QTest::newRow("NaN") << kNaN << false << 600.0;
    }

    void cartWidth()
    {
        QFETCH(double, width);
        QFETCH(bool, taken);
        QFETCH(double, readBack);
        Preferences store;
        PosLayoutPrefs prefs(store);
        QCOMPARE(prefs.cartWidth(), 0.0);
        // A known width other than 0, so that a refusal that keeps the old width differs from one
        // that resets it.
        QVERIFY(prefs.setCartWidth(600));
        QCOMPARE(prefs.setCartWidth(width), taken);
        QCOMPARE(prefs.cartWidth(), readBack);
        QCOMPARE(prefs.revision(), 0); // the dragging screen knows already
    }

    void storedCartWidthsAreValidated_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<double>("expected");
        QTest::newRow("positive") << QJsonValue(480.0) << 480.0;
        QTest::newRow("zero") << QJsonValue(0.0) << 0.0;
        QTest::newRow("negative") << QJsonValue(-5.0) << 0.0;
        // Text is not converted, even when it holds a number: "480" reads as 0, the same as no
        // width.
        QTest::newRow("text") << QJsonValue("480") << 0.0;
    }

    void storedCartWidthsAreValidated()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(double, expected);
        Preferences store;
        store.setValue(PosLayoutPrefs::kCartWidthKey, stored);
        QCOMPARE(PosLayoutPrefs(store).cartWidth(), expected);
    }

    void aStoreThatCannotWriteIsToldToTheCaller()
    {
        TempDataDir dir;
        // The file's folder is a plain file, so no write can reach the disk (even as root).
        QFile blocker(dir.file(QStringLiteral("blocker")));
        // Opening creates the file and closing leaves it there empty, which gives the preferences
        // path a plain file where it needs a folder.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Preferences store(dir.file(QStringLiteral("blocker/preferences.json")));
        store.load();
        ReportedErrors reported;
        PosLayoutPrefs prefs(store);
        QVERIFY(!prefs.setLayout(QStringLiteral("counter")));
        QVERIFY(reported.count() > 0);
        // The choice holds for this run, and the views were told.
        QCOMPARE(prefs.layout(), QStringLiteral("counter"));
        QCOMPARE(prefs.revision(), 1);
    }
};

QTEST_GUILESS_MAIN(TestPosLayoutPrefs)
#include "test_pos_layout_prefs.moc"
