/*
 * Checks how the language and the market reach texts and QML bindings. Small English and Bengali
 * text files are written once to a temporary folder, and each test that needs texts builds its own
 * Translations on them. The text helpers take no Translations argument, so one must be alive and
 * initialised before they are called. The two rebuild scopes do not act at once: they collect
 * changes and announce them when control returns to the event loop, which is why the tests pump
 * events between steps.
 */
#include "core/services/translations.h"
#include "core/utils/device_locale.h"
#include "core/utils/i18n_params.h"
#include "core/utils/locale_rebuild.h"
#include "core/utils/market_rebuild.h"
#include "fixtures.h"
#include "platform/preferences.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {
// Must stay equal to the common.cancel text written into bn.json below.
const QString kBengaliCancel = QString::fromUtf8("\u09AC\u09BE\u09A4\u09BF\u09B2");
}

class TestLocaleUtils : public QObject {
    Q_OBJECT

    TempDataDir m_assets;

    // QVERIFY leaves the function with a plain return, so this helper has to return void. The file
    // is flushed and closed when f goes out of scope.
    void writeAsset(const QString &name, const QByteArray &json)
    {
        QFile f(m_assets.file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(json);
    }

private slots:
    // Qt Test runs this once before the other slots, so the files exist by the time a Translations
    // is pointed at the folder. Only cart.add has a ".one" form, which the counted texts rely on.
    void initTestCase()
    {
        writeAsset(QStringLiteral("en.json"), "{\"common.cancel\":\"Cancel\",\"cart.add\":\"Add {{count}} items\","
                                              "\"cart.add.one\":\"Add {{count}} item\",\"cart.pair\":\"{{a}} and {{b}}\"}");
        writeAsset(QStringLiteral("bn.json"), "{\"common.cancel\":\"\u09AC\u09BE\u09A4\u09BF\u09B2\"}");
    }

    void deviceLanguages_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("expected");
        // The region is dropped before matching, and the first supported entry wins, so en-US is
        // not reached.
        QTest::newRow("pt-BR then en-US") << QStringList{"pt-BR", "en-US"} << "pt";
        QTest::newRow("fr-FR then bn-BD") << QStringList{"fr-FR", "bn-BD"} << "bn";
        // With no supported entry in the list the answer is English, the same as for an empty
        // list.
        QTest::newRow("only de-DE") << QStringList{"de-DE"} << "en";
        QTest::newRow("underscore form") << QStringList{"hi_IN"} << "hi";
        QTest::newRow("script and region") << QStringList{"ur-Arab-PK"} << "ur";
        QTest::newRow("language only") << QStringList{"ne"} << "ne";
        QTest::newRow("device order wins over ours") << QStringList{"it-IT", "en-GB"} << "it";
        QTest::newRow("unknown tag skipped") << QStringList{"xx-YY", "es-MX"} << "es";
        QTest::newRow("no languages") << QStringList{} << "en";
    }

    void deviceLanguages()
    {
        QFETCH(QStringList, preferred);
        QFETCH(QString, expected);
        QCOMPARE(detectDeviceLocale(preferred), expected);
    }

    // Without an argument the machine's own languages are used, so no fixed answer can be
    // expected, only a supported one.
    void thisDevicesLanguageIsSupported() { QVERIFY(Translations::isSupported(detectDeviceLocale())); }

    void placeholders_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<TrParams>("params");
        QTest::addColumn<QString>("expected");
        QTest::newRow("filled") << "cart.add" << TrParams{{"count", "3"}} << "Add 3 items";
        QTest::newRow("no entries") << "cart.add" << TrParams{} << "Add {{count}} items";
        QTest::newRow("entry without placeholder") << "common.cancel" << TrParams{{"count", "3"}} << "Cancel";
        QTest::newRow("one missing stays") << "cart.pair" << TrParams{{"a", "tea"}} << "tea and {{b}}";
        // Entries are applied one after another to the whole text: "a" turns it into "{{b}} and
        // {{b}}", then "b" gives "milk and milk".
        QTest::newRow("later entries fill earlier values")
            << "cart.pair" << TrParams{{"a", "{{b}}"}, {"b", "milk"}} << "milk and milk";
        // Here "b" goes first and gives "{{a}} and {{a}}", then "a" fills both. Parameters sorted
        // by key would end in "tea and {{a}}", so TrParams has to keep the order of its entries.
        QTest::newRow("earlier entries do not fill later values")
            << "cart.pair" << TrParams{{"b", "{{a}}"}, {"a", "tea"}} << "tea and tea";
        QTest::newRow("value with braces kept") << "cart.add" << TrParams{{"count", "{x}"}} << "Add {x} items";
        QTest::newRow("unknown key shows the key") << "cart.none" << TrParams{{"count", "3"}} << "cart.none";
    }

    void placeholders()
    {
        QFETCH(QString, key);
        QFETCH(TrParams, params);
        QFETCH(QString, expected);
        Preferences prefs;
        Translations translations(prefs, m_assets.path());
        // trParams works on the language made active here, so this object has to stay alive until
        // the comparison is done.
        translations.initialize(QStringLiteral("en"));
        QCOMPARE(trParams(key, params), expected);
    }

    // The singular form only for exactly one, and only where the texts have it; the count's written form is the
    // parameter's, not the number's.
    void countedTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << "cart.add" << 1.0 << "1" << "Add 1 item";
        QTest::newRow("one in other digits") << "cart.add" << 1.0 << "১" << "Add ১ item";
        QTest::newRow("none") << "cart.add" << 0.0 << "0" << "Add 0 items";
        QTest::newRow("two") << "cart.add" << 2.0 << "2" << "Add 2 items";
        // The count is compared as a double and is not cut to 1, so 1.5 takes the plural.
        QTest::newRow("one and a half") << "cart.add" << 1.5 << "1.5" << "Add 1.5 items";
        QTest::newRow("minus one") << "cart.add" << -1.0 << "-1" << "Add -1 items";
        // cart.pair has no ".one" text, so the plain one is used. It has no count placeholder
        // either, and its own placeholders stay visible.
        QTest::newRow("no singular form") << "cart.pair" << 1.0 << "1" << "{{a}} and {{b}}";
    }

    void countedTexts()
    {
        QFETCH(QString, key);
        QFETCH(double, count);
        QFETCH(QString, written);
        QFETCH(QString, expected);
        Preferences prefs;
        Translations translations(prefs, m_assets.path());
        translations.initialize(QStringLiteral("en"));
        QCOMPARE(trCount(key, count, {{QStringLiteral("count"), written}}), expected);
    }

    void aLanguageSwitchRetranslatesOnceAfterTheSwitch()
    {
        Preferences prefs;
        Translations translations(prefs, m_assets.path());
        translations.initialize(QStringLiteral("en"));
        QQmlEngine engine;
        LocaleRebuildScope scope(translations, &engine);
        QSignalSpy rebuilt(&scope, &LocaleRebuildScope::retranslated);
        QQmlComponent component(&engine);
        // The label calls qsTr with the text key, so its value changes only when the engine
        // evaluates the binding again.
        component.setData("import QtQml\nQtObject { property string label: qsTr(\"common.cancel\") }", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));

        // Start-up itself causes nothing.
        QCoreApplication::processEvents();
        QCOMPARE(rebuilt.count(), 0);

        QVERIFY(translations.setLocale(QStringLiteral("bn")));
        // The switch finishes before anything is re-evaluated.
        QCOMPARE(object->property("label").toString(), QStringLiteral("Cancel"));
        // At this point the locale has changed but the label has not: the rebuild is queued, not
        // done.
        QVERIFY(scope.isPending());
        // Runs the event loop until the signal arrives or the wait times out, which lets the
        // queued rebuild happen.
        QTRY_COMPARE(rebuilt.count(), 1);
        QCOMPARE(object->property("label").toString(), kBengaliCancel);

        QVERIFY(translations.setLocale(QStringLiteral("en")));
        QTRY_COMPARE(rebuilt.count(), 2);
        QCOMPARE(object->property("label").toString(), QStringLiteral("Cancel"));

        // Choosing the language already shown, or several switches in one go: at most once.
        QVERIFY(translations.setLocale(QStringLiteral("en")));
        QVERIFY(translations.setLocale(QStringLiteral("bn")));
        // Only bn.json and en.json were written, yet switching to "hi" is expected to succeed.
        QVERIFY(translations.setLocale(QStringLiteral("hi")));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Two rebuilds came before, and this burst adds one. Events are pumped twice so that a
        // surplus rebuild would have time to show up in the count.
        QCOMPARE(rebuilt.count(), 3);
    }

    void aScopeGoneBeforeTheEventLoopDoesNothing()
    {
        Preferences prefs;
        Translations translations(prefs, m_assets.path());
        translations.initialize(QStringLiteral("en"));
        auto engine = std::make_unique<QQmlEngine>();
        {
            LocaleRebuildScope scope(translations, engine.get());
            // Queues a rebuild that is still waiting when the engine is destroyed on the next
            // line. Pumping events afterwards must not touch the dead engine.
            translations.setLocale(QStringLiteral("bn"));
            engine.reset(); // the engine may go first, too
            QVERIFY(scope.isPending());
            QCoreApplication::processEvents();
        }
        // The scope is gone now while Translations lives on, so this switch must no longer reach
        // it. Getting through without a crash is the point.
        QVERIFY(translations.setLocale(QStringLiteral("en")));
        QCoreApplication::processEvents();
    }

    void theMarketKeyWritesMissingPartsAsNull()
    {
        QCOMPARE(marketKey(QStringLiteral("BD"), QStringLiteral("BDT"), QStringLiteral("Asia/Dhaka")),
                 QStringLiteral("BD|BDT|Asia/Dhaka"));
        // Writing "null" keeps three parts in every key, so a missing currency cannot be mistaken
        // for a missing time zone.
        QCOMPARE(marketKey(QStringLiteral("IN"), std::nullopt, std::nullopt), QStringLiteral("IN|null|null"));
    }

    void marketRevision_data()
    {
        // Keys handed in one after another, each followed by a return to the event loop; "-" is
        // nobody signed in.
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("revision");
        const QString bd = QStringLiteral("BD|BDT|Asia/Dhaka");
        const QString bdInr = QStringLiteral("BD|INR|Asia/Dhaka");
        // The first key is only a starting point, not a change, so the revision stays 0.
        QTest::newRow("first key") << QStringList{bd} << 0;
        QTest::newRow("same key refreshed") << QStringList{bd, bd, bd} << 0;
        QTest::newRow("currency changes") << QStringList{bd, bdInr} << 1;
        // The revision counts changes and not distinct keys: away is 1, back again is 2.
        QTest::newRow("changes back") << QStringList{bd, bdInr, bd} << 2;
        QTest::newRow("sign-out") << QStringList{bd, "-"} << 0;
        // Signing out forgets the old key, so the next one is a starting point again, even though
        // it differs from the key before.
        QTest::newRow("sign-in as another market") << QStringList{bd, "-", bdInr} << 0;
    }

    void marketRevision()
    {
        QFETCH(QStringList, keys);
        QFETCH(int, revision);
        MarketRebuildScope scope(nullptr);
        for (const QString &key : keys) {
            scope.setMarketKey(key == QLatin1String("-") ? std::nullopt : std::optional<QString>(key));
            // Without this pause the keys would merge into a single change, and "changes back"
            // could not reach 2.
            QCoreApplication::processEvents();
        }
        QCOMPARE(scope.revision(), revision);
    }

    void aMarketChangeReEvaluatesBindingsOnceAfterTheChange()
    {
        MarketRebuildScope scope(nullptr);
        // Makes this scope the one that QML reaches under the name MarketRebuildScope, so it is
        // set before the binding is created.
        MarketRebuildScope::setShared(&scope);
        QQmlEngine engine;
        engine.addImportPath(qmlImportDir());
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Tillora\nQtObject { property int seen: MarketRebuildScope.revision }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QSignalSpy moved(&scope, &MarketRebuildScope::revisionChanged);

        scope.setMarketKey(QStringLiteral("BD|BDT|Asia/Dhaka"));
        scope.setMarketKey(QStringLiteral("BD|INR|Asia/Dhaka"));
        scope.setMarketKey(QStringLiteral("IN|INR|Asia/Kolkata"));
        // The first key sets the starting point and the other two are changes, but the binding
        // sees nothing before the event loop runs. Both changes then arrive as one step from 0 to
        // 1.
        QCOMPARE(object->property("seen").toInt(), 0);
        QTRY_COMPARE(object->property("seen").toInt(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(moved.count(), 1);
        // Cleared while the scope still exists, since the shared pointer refers to a local
        // variable.
        MarketRebuildScope::setShared(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestLocaleUtils)
#include "test_locale_utils.moc"
