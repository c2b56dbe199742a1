/*
 * Exercises a key and value store kept in a JSON file: typed reads, change signals, damaged or
 * unreadable files, and writes made in the background. The file tests work in a temporary folder
 * of their own and usually open a second store on the same path, because the first one answers
 * from memory and would hide what reached the disk. A file-backed store is loaded, directly or
 * through the recovery helper, before its values are used, and a load that failed blocks later
 * writes. ReportedErrors is created just before the step whose reports are counted.
 */
#include "core/services/prefs_recovery.h"
#include "fixtures.h"
#include "platform/preferences.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

class TestPreferences : public QObject {
    Q_OBJECT

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        // A failed QVERIFY returns from this helper only, so the calling test would go on without
        // its file. The bytes are flushed when f goes out of scope, before the caller opens the
        // path.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void typedValuesSurviveARestart()
    {
        TempDataDir dir;
        const QString path = dir.file(QStringLiteral("preferences.json"));
        {
            // The inner scope ends this store before the second one loads, as a restart would.
            Preferences prefs(path);
            prefs.load();
            QVERIFY(prefs.setString(QStringLiteral("active_store_id"), QStringLiteral("st-1")));
            QVERIFY(prefs.setBool(QStringLiteral("sound_enabled"), false));
            QVERIFY(prefs.setInt(QStringLiteral("pos_cart_width"), 420));
            QVERIFY(prefs.setDouble(QStringLiteral("ratio"), 0.375));
            QVERIFY(prefs.setStringList(QStringLiteral("pos_recent_product_ids"), {QStringLiteral("a"), QStringLiteral("b")}));
            QVERIFY(prefs.setString(QStringLiteral("gone"), QStringLiteral("x")));
            QVERIFY(prefs.remove(QStringLiteral("gone")));
        }
        // The file can hold account data, so neither the group nor others may read it.
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

        Preferences again(path);
        again.load();
        QCOMPARE(again.getString(QStringLiteral("active_store_id")), QStringLiteral("st-1"));
        QCOMPARE(again.getBool(QStringLiteral("sound_enabled")), false);
        QCOMPARE(again.getInt(QStringLiteral("pos_cart_width")), 420);
        QCOMPARE(again.getDouble(QStringLiteral("ratio")), 0.375);
        QCOMPARE(again.getStringList(QStringLiteral("pos_recent_product_ids")), QStringList({"a", "b"}));
        QVERIFY(!again.contains(QStringLiteral("gone")));
        // A key of another type answers nothing, so the caller's default applies.
        QCOMPARE(again.getBool(QStringLiteral("active_store_id")), std::nullopt);
        // 0.375 is not cut down to 0: a number that is no integer counts as another type.
        QCOMPARE(again.getInt(QStringLiteral("ratio")), std::nullopt);
        QCOMPARE(again.getString(QStringLiteral("missing")), std::nullopt);
    }

    void readsAreServedFromMemory()
    {
        TempDataDir dir;
        const QString path = dir.file(QStringLiteral("preferences.json"));
        // The value of auth_user is itself JSON text inside a string, so the store has to keep it
        // as plain text.
        writeFile(path, "{\"auth_user\":\"{}\",\"active_store_id\":\"st-9\"}");
        Preferences prefs(path);
        prefs.load();
        // With the file gone after load(), the right answer below can only come from memory.
        QVERIFY(QFile::remove(path));
        QCOMPARE(prefs.getString(QStringLiteral("active_store_id")), QStringLiteral("st-9"));

        QSignalSpy changed(&prefs, &Preferences::changed);
        prefs.setString(QStringLiteral("active_store_id"), QStringLiteral("st-9")); // same value: no change
        QCOMPARE(changed.count(), 0);
        prefs.setString(QStringLiteral("active_store_id"), QStringLiteral("st-2"));
        QCOMPARE(changed.count(), 1);
        // The signal's first argument is the key that changed.
        QCOMPARE(changed.first().first().toString(), QStringLiteral("active_store_id"));
    }

    void corruptFileIsMovedAsideAndReported_data()
    {
        QTest::addColumn<QByteArray>("contents");
        // Cut off inside a string value, as an interrupted write might leave it.
        QTest::newRow("truncated") << QByteArray("{\"auth_user\": \"{");
        // Valid JSON, but the root is an array and not an object, so it holds no keys and counts
        // as corrupt too.
        QTest::newRow("array") << QByteArray("[\"a\"]");
        // The length is given because the first byte is zero: without it QByteArray would stop
        // there and the row would test an empty file.
        QTest::newRow("binary") << QByteArray("\x00\xff\x10", 3);
    }

    void corruptFileIsMovedAsideAndReported()
    {
        QFETCH(QByteArray, contents);
        TempDataDir dir;
        const QString path = dir.file(QStringLiteral("preferences.json"));
        writeFile(path, contents);

        ReportedErrors reported;
        Preferences prefs(path);
        // This helper does the loading itself, so there is no load() before it. A format error is
        // handled inside, and the store comes out loaded and empty.
        recoverCorruptPrefs(prefs);

        QCOMPARE(reported.count(), 1);
        QVERIFY(prefs.isLoaded());
        QVERIFY(prefs.keys().isEmpty());
        // Moved and not copied: the damaged bytes live on only under the ".corrupt" name,
        // unchanged.
        QVERIFY(!QFile::exists(path));
        QFile aside(path + QStringLiteral(".corrupt"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), contents);

        // The store works from empty afterwards.
        QVERIFY(prefs.setString(QStringLiteral("locale"), QStringLiteral("bn")));
        Preferences again(path);
        again.load();
        QCOMPARE(again.getString(QStringLiteral("locale")), QStringLiteral("bn"));
    }

    void unreadableFileIsRaisedAndLeftInPlace()
    {
        TempDataDir dir;
        // A folder where the file should be cannot be read as a file, even by root.
        const QString path = dir.file(QStringLiteral("preferences.json"));
        // Makes a folder with the file's name, which gives an I/O error and not a format error.
        QVERIFY(QDir().mkpath(path));

        ReportedErrors reported;
        Preferences prefs(path);
        // Recovery handles damaged contents only. A file that could not be read may still be good,
        // so the error goes to the caller, nothing is reported and nothing is moved.
        QVERIFY_THROWS_EXCEPTION(PreferencesIoError, recoverCorruptPrefs(prefs));
        QCOMPARE(reported.count(), 0);
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(!QFile::exists(path + QStringLiteral(".corrupt")));
    }

    void writesNeverReplaceAFileThatWasNotRead()
    {
        TempDataDir dir;
        const QString path = dir.file(QStringLiteral("preferences.json"));
        writeFile(path, "not json");
        Preferences prefs(path);
        // A plain load() throws on bad contents and leaves the file where it is; moving it aside
        // is the recovery helper's work.
        QVERIFY_THROWS_EXCEPTION(PreferencesFormatError, prefs.load());

        ReportedErrors reported;
        // A write saves the whole store, so accepting it now would replace the unread file with
        // "locale" alone. It answers false and reports once instead.
        QVERIFY(!prefs.setString(QStringLiteral("locale"), QStringLiteral("en")));
        QCOMPARE(reported.count(), 1);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("not json"));
    }

    // Values written in the background are in memory at once and on disk by flush() or the
    // end of the store; a write of either kind never lets an older value come back.
    void backgroundWritesReachTheDiskInOrder()
    {
        TempDataDir dir;
        const QString path = dir.file(QStringLiteral("preferences.json"));
        // Opens a new store on each call, so the answer comes from the file and not from the
        // memory of prefs. Its load() would throw on a half-written file.
        const auto onDisk = [&](const QString &key) {
            Preferences reader(path);
            reader.load();
            return reader.getString(key);
        };
        {
            Preferences prefs(path);
            prefs.load();
            QSignalSpy changed(&prefs, &Preferences::changed);
            for (int i = 0; i < 200; ++i) {
                prefs.setValueInBackground(QStringLiteral("pos_cart_draft"), QStringLiteral("draft %1").arg(i));
                // True for i = 0, 50, 100 and 150. These direct writes overlap the queued ones, so
                // an older queued snapshot landing late would undo them.
                if (i % 50 == 0) // a plain write in the middle of the burst
                    QVERIFY(prefs.setString(QStringLiteral("locale"), QStringLiteral("l%1").arg(i)));
            }
            QCOMPARE(prefs.getString(QStringLiteral("pos_cart_draft")), QStringLiteral("draft 199"));
            // 200 drafts and 4 locales, each a new value, give 204 signals. None is merged, even
            // if the writes to disk are.
            QCOMPARE(changed.count(), 204);
            QVERIFY(prefs.flush());
            QCOMPARE(onDisk(QStringLiteral("pos_cart_draft")), QStringLiteral("draft 199"));
            QCOMPARE(onDisk(QStringLiteral("locale")), QStringLiteral("l150"));

            // No flush() follows these two changes, so only the store's destructor can bring them
            // to the disk.
            prefs.removeInBackground(QStringLiteral("locale"));
            prefs.setValueInBackground(QStringLiteral("pos_cart_draft"), QStringLiteral("last"));
        } // quitting: the last change is written before the store goes
        QCOMPARE(onDisk(QStringLiteral("pos_cart_draft")), QStringLiteral("last"));
        QCOMPARE(onDisk(QStringLiteral("locale")), std::nullopt);

        // A store without a path has nothing to write, yet flush() still answers true.
        Preferences memory;
        memory.setValueInBackground(QStringLiteral("a"), 1);
        QCOMPARE(memory.getInt(QStringLiteral("a")), 1);
        QVERIFY(memory.flush());
    }

    void aFailedBackgroundWriteIsReported()
    {
        TempDataDir dir;
        // A plain file used below as a parent folder, so the store's own file can never be
        // created.
        const QString blocker = dir.file(QStringLiteral("not-a-folder"));
        writeFile(blocker, "x");
        Preferences prefs(blocker + QStringLiteral("/preferences.json"));
        // A missing file is no error: load() gives an empty store that accepts writes.
        prefs.load();
        ReportedErrors reported;
        prefs.setValueInBackground(QStringLiteral("pos_cart_draft"), QStringLiteral("d"));
        // The caller learns of the failure from the result at once; the report comes separately.
        QVERIFY(!prefs.flush());
        QTRY_COMPARE(reported.count(), 1); // on this thread, once the event loop runs
        QCOMPARE(prefs.getString(QStringLiteral("pos_cart_draft")), QStringLiteral("d")); // kept in memory
    }

    void inMemoryStoreNeedsNoFile()
    {
        // No load() is needed here, while a store with a path has to read its file first.
        Preferences prefs;
        QVERIFY(prefs.setBool(QStringLiteral("day_summary_enabled"), true));
        QCOMPARE(prefs.getBool(QStringLiteral("day_summary_enabled")), true);
        QVERIFY(prefs.clear());
        QVERIFY(prefs.keys().isEmpty());
    }
};

// No window is needed, but a core application is: the report of a failed background write arrives
// through its event loop.
QTEST_GUILESS_MAIN(TestPreferences)
#include "test_preferences.moc"
