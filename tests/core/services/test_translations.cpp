/*
 * Checks translation from small JSON files in a temporary folder: the fall-back to English, the
 * choice and memory of the language, live QML texts, the language shared for formatting, and
 * lookups from a second thread. initTestCase() writes an English file with two keys and a Bengali
 * one with just one of them, and the fall-back rows depend on that gap. Texts are looked up
 * through QCoreApplication or qsTr, so the tests cover the installed translator as the application
 * meets it. Where a stored language matters, it is put into the preferences before the
 * Translations object is built.
 */
#include "core/services/translations.h"
#include "fixtures.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <optional>

using namespace tillora;
using namespace tillora::testing;

class TestTranslations : public QObject {
    Q_OBJECT

    TempDataDir m_assets;

    // A failed QVERIFY leaves only this helper, but it marks initTestCase() as failed, and Qt Test
    // then runs none of the test functions.
    void writeAsset(const QString &name, const QByteArray &json)
    {
        QFile f(m_assets.file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(json);
    }

private slots:
    void initTestCase()
    {
        writeAsset(QStringLiteral("en.json"), "{\"common.cancel\":\"Cancel\",\"common.save\":\"Save\"}");
        writeAsset(QStringLiteral("bn.json"), "{\"common.cancel\":\"\u09AC\u09BE\u09A4\u09BF\u09B2\"}");
    }

    void missingKeysFallBackToEnglish_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bn has it") << "bn" << "common.cancel" << QString::fromUtf8("\u09AC\u09BE\u09A4\u09BF\u09B2");
        QTest::newRow("bn lacks it") << "bn" << "common.save" << "Save";
        // Only the texts fall back: the test also expects locale() to stay "hi" although that
        // language has no file.
        QTest::newRow("no hi file at all") << "hi" << "common.save" << "Save";
        // With no text in either language the key itself comes back, so a gap shows on screen as
        // its key.
        QTest::newRow("nobody has it") << "bn" << "common.unknown" << "common.unknown";
    }

    void missingKeysFallBackToEnglish()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        Preferences prefs;
        // The stored language must win over the "en" given to initialize() below.
        prefs.setString(Translations::kLocaleKey, language);
        Translations translations(prefs, m_assets.path());
        translations.initialize(QStringLiteral("en"));
        QCOMPARE(translations.locale(), language);
        // The files hold bare keys without a context, so the context name given here is arbitrary.
        QCOMPARE(QCoreApplication::translate("Any", key.toUtf8().constData()), expected);
    }

    void theStartLocaleAppliesUntilTheUserChooses()
    {
        Preferences prefs;
        prefs.setString(Translations::kLocaleKey, QStringLiteral("xx")); // unsupported: ignored
        Translations translations(prefs, m_assets.path());
        translations.initialize(QStringLiteral("bn"));
        QCOMPARE(translations.locale(), QStringLiteral("bn"));
    }

    void aSwitchRetranslatesLiveAndIsRemembered()
    {
        Preferences prefs;
        Translations translations(prefs, m_assets.path());
        translations.initialize(QStringLiteral("en"));
        QQmlEngine engine;
        translations.attachEngine(&engine);
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject { property string label: qsTr(\"common.cancel\") }", QUrl());
        // Declared last, so it is destroyed first: the object goes before its component and
        // engine, and the engine before the translations attached to it.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("label").toString(), QStringLiteral("Cancel"));

        QSignalSpy changed(&translations, &Translations::localeChanged);
        QVERIFY(translations.setLocale(QStringLiteral("bn")));
        QCOMPARE(changed.count(), 1);
        // The object was created before the switch, so the new text proves that its binding ran
        // again.
        QCOMPARE(object->property("label").toString(), QString::fromUtf8("\u09AC\u09BE\u09A4\u09BF\u09B2"));
        QCOMPARE(prefs.getString(Translations::kLocaleKey), QStringLiteral("bn"));

        // A refused language must leave the current one in place, not drop back to English.
        QVERIFY(!translations.setLocale(QStringLiteral("fr")));
        QCOMPARE(translations.locale(), QStringLiteral("bn"));
    }

    // What the screens format money, counts and dates with: the shared facility's language, and
    // Bengali digits only in Bengali. "" stands for no facility at all (start-up, a bare test).
    void theSharedLanguageAndItsDigits_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("figures");
        QTest::newRow("no facility") << "" << "en" << "en";
        QTest::newRow("english") << "en" << "en" << "en";
        QTest::newRow("bengali") << "bn" << "bn" << "bn";
        // Language and digits are separate answers: Hindi keeps "hi" as its locale but writes
        // figures as "en".
        QTest::newRow("hindi writes latin digits") << "hi" << "hi" << "en";
        QTest::newRow("arabic writes latin digits") << "ar" << "ar" << "en";
    }

    void theSharedLanguageAndItsDigits()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QFETCH(QString, figures);
        Preferences prefs;
        prefs.setString(Translations::kLocaleKey, language);
        // An optional lets the "no facility" row build nothing, and lets the test destroy the
        // facility before its last check.
        std::optional<Translations> translations;
        if (!language.isEmpty()) {
            translations.emplace(prefs, m_assets.path());
            translations->initialize(QStringLiteral("en"));
            // Nothing here calls setShared(nullptr) afterwards: the check after reset() relies on
            // the destructor to withdraw the shared pointer.
            Translations::setShared(&*translations);
        }
        QCOMPARE(Translations::currentLocale(), locale);
        QCOMPARE(Translations::figuresLanguage(), figures);
        translations.reset();
        QCOMPARE(Translations::currentLocale(), QStringLiteral("en")); // never the one just gone
    }

    // Qt's own threads translate too (the network thread for its error texts): a language
    // switch and a translator going away must not pull the texts from under them.
    void otherThreadsTranslateThroughSwitchesAndTeardown()
    {
        std::atomic<bool> stop{false};
        std::atomic<int> reads{0};
        // The reader only counts unexpected texts; the verdict is left to the test's own thread.
        std::atomic<int> odd{0};
        std::unique_ptr<QThread> reader(QThread::create([&] {
            while (!stop.load()) {
                const QString text = QCoreApplication::translate("Any", "common.cancel");
                // The bare key is a valid answer too, because between two rounds no translator is
                // installed.
                if (!(text == QStringLiteral("Cancel") || text == QString::fromUtf8("\u09AC\u09BE\u09A4\u09BF\u09B2")
                      || text == QStringLiteral("common.cancel")))
                    ++odd;
                ++reads;
            }
        }));
        reader->start();
        // Each round installs a new translator, reloads it 20 times and destroys it, so the reader
        // meets 1000 reloads and 50 teardowns.
        for (int round = 0; round < 50; ++round) {
            auto translator = std::make_unique<JsonTranslator>();
            translator->loadLanguage(QStringLiteral("en"), m_assets.path());
            QCoreApplication::installTranslator(translator.get());
            for (int i = 0; i < 20; ++i)
                translator->loadLanguage(i % 2 ? QStringLiteral("en") : QStringLiteral("bn"), m_assets.path());
            translator.reset(); // still installed: it leaves the application itself
        }
        // The rounds may end before the reader has had a turn; without one read, a count of 0 odd
        // texts would prove nothing.
        QTRY_VERIFY(reads.load() > 0);
        stop = true;
        reader->wait();
        QCOMPARE(odd.load(), 0);
    }

    void withoutEnglishTheFacilityFailsToStart()
    {
        TempDataDir empty;
        Preferences prefs;
        Translations translations(prefs, empty.path());
        // Any other language may lack its file, but English is what the rest fall back to, so its
        // absence is an error and not a gap.
        QVERIFY_THROWS_EXCEPTION(TranslationLoadError, translations.initialize(QStringLiteral("en")));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "test_translations.moc"
