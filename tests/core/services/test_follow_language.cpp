// The language switch as C++ texts see it: a holder's notify runs after each real switch (the new language already
// in place), never for the same language again, and not at all without a shared facility; a list model's rows are
// all read again in place, with no reset.
#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "platform/preferences.h"

#include <QAbstractItemModelTester>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

using namespace tillora;

class TestFollowLanguage : public QObject {
    Q_OBJECT

private slots:
    void aHolderIsToldAfterEachSwitch()
    {
        Preferences prefs;
        Translations translations(prefs);
        translations.initialize(QStringLiteral("en"));
        Translations::setShared(&translations);
        const auto unshare = qScopeGuard([] { Translations::setShared(nullptr); });

        QObject holder;
        QStringList seen;
        followLanguage(&holder, [&] { seen << QCoreApplication::translate("tillora", "common.cancel"); });
        QVERIFY(translations.setLocale(QStringLiteral("es")));
        QVERIFY(translations.setLocale(QStringLiteral("es"))); // the same language: nothing to write again
        QVERIFY(!translations.setLocale(QStringLiteral("xx")));
        QVERIFY(translations.setLocale(QStringLiteral("en")));
        QCOMPARE(seen, (QStringList{"Cancelar", "Cancel"}));
    }

    void aModelsRowsAreReadAgainInPlace()
    {
        Preferences prefs;
        Translations translations(prefs);
        translations.initialize(QStringLiteral("en"));
        Translations::setShared(&translations);
        const auto unshare = qScopeGuard([] { Translations::setShared(nullptr); });

        QStringListModel model(QStringList{"a", "b", "c"});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        followLanguageRows(&model);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QVERIFY(translations.setLocale(QStringLiteral("bn")));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].value<QModelIndex>().row(), 0);
        QCOMPARE(changed[0][1].value<QModelIndex>().row(), 2);
        QCOMPARE(reset.size(), 0);

        // An empty list has nothing to read again.
        model.setStringList({});
        changed.clear();
        QVERIFY(translations.setLocale(QStringLiteral("en")));
        QCOMPARE(changed.size(), 0);
    }

    void nothingWithoutASharedFacility()
    {
        Preferences prefs;
        Translations translations(prefs);
        translations.initialize(QStringLiteral("en"));
        QObject holder;
        int told = 0;
        QVERIFY(!followLanguage(&holder, [&] { ++told; }));
        QVERIFY(translations.setLocale(QStringLiteral("es")));
        QCOMPARE(told, 0);
    }
};

QTEST_MAIN(TestFollowLanguage)
#include "test_follow_language.moc"
