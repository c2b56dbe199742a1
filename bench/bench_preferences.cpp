// Every request reads the session and the active store from the preferences, so reads must
// stay in memory.
#include "platform/preferences.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tillora;

class BenchPreferences : public QObject {
    Q_OBJECT

private slots:
    void readActiveStore()
    {
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("preferences.json")));
        prefs.load();
        for (int i = 0; i < 200; ++i)
            prefs.setString(QStringLiteral("key_%1").arg(i), QStringLiteral("value %1").arg(i));
        prefs.setString(QStringLiteral("active_store_id"), QStringLiteral("st-1"));
        QString seen;
        QBENCHMARK {
            seen = prefs.getString(QStringLiteral("active_store_id")).value_or(QString());
        }
        QCOMPARE(seen, QStringLiteral("st-1"));
    }
};

QTEST_GUILESS_MAIN(BenchPreferences)
#include "bench_preferences.moc"
