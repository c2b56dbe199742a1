/*
 * Checks how category colour keys, category names and payment codes turn into what the user sees,
 * and that the reduced-motion setting reaches both C++ and QML. The initTestCase slot runs first
 * and loads a three-entry English table from a temporary folder; the name lookups take no
 * translator argument, so names() depends on that set-up. The motion test works on the shared
 * AppMotion instance and detaches from it at the end.
 */
#include "core/services/translations.h"
#include "core/theme/app_motion.h"
#include "core/theme/category_styles.h"
#include "fixtures.h"
#include "platform/motion_settings.h"
#include "platform/preferences.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

class TestTheme : public QObject {
    Q_OBJECT

    TempDataDir m_assets;
    Preferences m_prefs;
    // Built in initTestCase, once the file exists; as the last member it is destroyed before the
    // preferences it was given.
    std::unique_ptr<Translations> m_translations;

private slots:
    void initTestCase()
    {
        QFile f(m_assets.file(QStringLiteral("en.json")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"category.groceries\":\"Groceries\",\"payment.cash\":\"Cash\",\"expenses.split\":\"Split\"}");
        f.close();
        m_translations = std::make_unique<Translations>(m_prefs, m_assets.path());
        m_translations->initialize(QStringLiteral("en"));
    }

    void colourKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("border");
        QTest::newRow("amber") << "amber" << true << QColor(0xF59E0B) << QColor(0xFDE68A);
        QTest::newRow("teal") << "teal" << true << QColor(0x14B8A6) << QColor(0x99F6E4);
        QTest::newRow("cyan") << "cyan" << true << QColor(0x06B6D4) << QColor(0xA5F3FC);
        // Keys are case-sensitive: "Amber" gets the same fallback pair as an unknown or missing
        // key.
        QTest::newRow("capitalised") << "Amber" << true << QColor(0x64748B) << QColor(0xE2E8F0);
        QTest::newRow("unknown") << "gold" << true << QColor(0x64748B) << QColor(0xE2E8F0);
        QTest::newRow("missing") << "" << false << QColor(0x64748B) << QColor(0xE2E8F0);
    }

    void colourKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, present);
        QFETCH(QColor, base);
        QFETCH(QColor, border);
        // An empty cell cannot tell a missing key from an empty one, so the flag selects
        // std::nullopt for the "missing" row.
        const CategoryColorStyle style = categoryColorStyle(present ? std::optional<QString>(key) : std::nullopt);
        QCOMPARE(style.base, base);
        QCOMPARE(style.border, border);
    }

    void names()
    {
        // Without a name the result is a dash, even though the key has a translation.
        QCOMPARE(categoryDisplayName(std::nullopt, QStringLiteral("groceries")), QStringLiteral("\u2014"));
        QCOMPARE(categoryDisplayName(QStringLiteral("My stuff"), std::nullopt), QStringLiteral("My stuff"));
        // The key's translation beats the stored name; "rent" in the next check has no entry, so
        // the stored name stands.
        QCOMPARE(categoryDisplayName(QStringLiteral("Grocery"), QStringLiteral("groceries")), QStringLiteral("Groceries"));
        QCOMPARE(categoryDisplayName(QStringLiteral("Rent"), QStringLiteral("rent")), QStringLiteral("Rent"));
        QCOMPARE(expensePaymentLabel(QStringLiteral("CASH")), QStringLiteral("Cash"));
        QCOMPARE(expensePaymentLabel(QStringLiteral("SPLIT")), QStringLiteral("Split"));
        QCOMPARE(expensePaymentLabel(QStringLiteral("BKASH_X")), QStringLiteral("BKASH_X"));
    }

    void reducedMotionStillsEveryAnimation()
    {
        MotionSettings settings;
        AppMotion::instance().attach(&settings);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Tillora\nQtObject { property int d: AppMotion.duration(300); "
                          "property bool dialogs: AppMotion.dialogAnimated }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("d").toInt(), 300);

        QSignalSpy changed(&AppMotion::instance(), &AppMotion::offChanged);
        settings.setReducedMotion(true);
        QCOMPARE(changed.count(), 1);
        QVERIFY(AppMotion::isOff());
        QCOMPARE(AppMotion::duration(std::chrono::milliseconds(300)).count(), 0);
        // The same object is read again, so its binding must have re-evaluated from 300 to 0.
        QCOMPARE(object->property("d").toInt(), 0);
        QCOMPARE(object->property("dialogs").toBool(), false);
        // The shared instance outlives this function but settings does not, so it must be detached
        // here. Motion then counts as on, although settings still asks for less.
        AppMotion::instance().attach(nullptr);
        QVERIFY(!AppMotion::isOff());
    }
};

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
