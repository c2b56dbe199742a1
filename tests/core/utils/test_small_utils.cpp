// The small shared services: feedback sounds, the haptic hook, the debouncer, the typing test
// and the stored active store.
#include "await_task.h"
#include "fixtures.h"
#include "manual_timers.h"

#include "core/utils/active_store.h"
#include "core/utils/app_audio.h"
#include "core/utils/app_haptics.h"
#include "core/utils/debouncer.h"
#include "core/utils/focus_utils.h"
#include "platform/preferences.h"

#include <QFile>
#include <QJsonValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

// Lets a QVariant carry the optional, which the "expected" column of activeStoreId_data() relies
// on. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestSmallUtils : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also after a failed one.
    // AppAudio is handed pointers to a player and preferences that live on the stack of
    // soundFollowsTheSetting(), so they must be cleared before another test can reach them.
    void cleanup()
    {
        AppAudio::setPlayer(nullptr);
        AppAudio::setPreferences(nullptr);
    }

    // A missing setting and a stored true both play. Any other stored value silences the sound,
    // including the text "yes", which is not converted to a boolean.
    void soundFollowsTheSetting_data()
    {
        QTest::addColumn<QJsonValue>("stored"); // undefined: not stored
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("played"); // empty: nothing
        QTest::newRow("missing means on") << QJsonValue(QJsonValue::Undefined) << "success"
                                          << ":/assets/sounds/success.mp3";
        QTest::newRow("true") << QJsonValue(true) << "checkout"
                              << ":/assets/sounds/checkout.mp3";
        QTest::newRow("error sound") << QJsonValue(true) << "error"
                                     << ":/assets/sounds/error.mp3";
        QTest::newRow("false") << QJsonValue(false) << "success"
                               << "";
        QTest::newRow("stored but not true") << QJsonValue(QStringLiteral("yes")) << "success"
                                             << "";
        QTest::newRow("unknown name") << QJsonValue(QJsonValue::Undefined) << "fanfare"
                                      << "";
        // The name has to be one of the known sounds. One that carries a path must end in silence,
        // even though it finishes with a known name.
        QTest::newRow("a path is no name") << QJsonValue(QJsonValue::Undefined) << "../success"
                                           << "";
    }
    void soundFollowsTheSetting()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QString, name);
        QFETCH(QString, played);
        Preferences prefs;
        // Undefined stands for a key that was not stored, so nothing is written and the
        // preferences stay empty for that row.
        if (!stored.isUndefined())
            prefs.setValue(AppAudio::kSoundEnabledKey, stored);
        RecordingAudioPlayer player;
        AppAudio::setPlayer(&player);
        AppAudio::setPreferences(&prefs);

        // Waiting for the task to end matters for the silent rows: checked earlier, an empty list
        // would prove nothing.
        awaitTask(AppAudio::play(name));

        // One sound gives one path and one volume. Comparing whole lists also catches a sound
        // played twice.
        QCOMPARE(player.played, played.isEmpty() ? QStringList() : QStringList{played});
        QCOMPARE(player.volumes, played.isEmpty() ? QList<double>() : QList<double>{0.4});
    }

    // The three sounds ship inside the app as MP3 data.
    void soundAssetsShip()
    {
        for (const QString &name : {QStringLiteral("success"), QStringLiteral("error"), QStringLiteral("checkout")}) {
            QFile file(AppAudio::assetPath(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            const QByteArray head = file.read(3);
            const bool id3 = head == "ID3";
            // MP3 data without an ID3 tag starts with a frame header, whose first eleven bits are
            // set: 0xFF, then a byte with its top three bits on. For example 0xFB & 0xE0 gives
            // 0xE0 and passes. The uchar casts are needed because a signed char holding 0xFF is -1
            // and would not equal 0xFF.
            const bool frameSync = head.size() >= 2 && uchar(head[0]) == 0xFF && (uchar(head[1]) & 0xE0) == 0xE0;
            QVERIFY2(id3 || frameSync, qPrintable(name));
            // Three good bytes at the start would satisfy the check above, so the size rules out a
            // stub.
            QVERIFY(file.size() > 1000);
        }
    }

    void hapticsCompleteAtOnce() { awaitTask(AppHaptics::addedToCart(), 100); }

    // Three runs 100 ms apart with a 300 ms delay: only the third runs, 300 ms after it.
    void debouncerRunsTheLastOfABurst()
    {
        // Time moves only through advance(), so the moments below are exact and the test doesn't
        // really wait.
        ManualTimers timers;
        Debouncer debouncer(300ms, timers);
        QStringList ran;
        QList<std::chrono::milliseconds> at;
        const auto action = [&](const QString &name) {
            // The name is captured by value because the parameter refers to a temporary that is
            // gone before the timer fires. The lists and the timers outlive the action and are
            // captured by reference.
            return [&, name] {
                ran.append(name);
                at.append(timers.elapsed());
            };
        };
        debouncer.run(action(QStringLiteral("a")));
        timers.advance(100ms);
        debouncer.run(action(QStringLiteral("b")));
        timers.advance(100ms);
        debouncer.run(action(QStringLiteral("c")));
        // The last call came at 200 ms, so the action is due at 500 ms. This step stops at 499 ms,
        // one short of it.
        timers.advance(299ms);
        QVERIFY(ran.isEmpty());
        QVERIFY(debouncer.isPending());
        // The step runs far past the due time, yet the recorded moment must be 500 ms and not 1499
        // ms: the action sees the clock as it stands when the timer is due.
        timers.advance(1000ms);
        QCOMPARE(ran, QStringList{QStringLiteral("c")});
        QCOMPARE(at, QList<std::chrono::milliseconds>{500ms});
        QVERIFY(!debouncer.isPending());

        // cancel() drops the pending one; a later run works again.
        debouncer.run(action(QStringLiteral("d")));
        debouncer.cancel();
        timers.advance(1000ms);
        QCOMPARE(ran.size(), 1);
        // The outer action fires after the first 300 ms and arms the inner one, which needs the
        // second 300 ms. A debouncer that cleared its pending action only after calling it would
        // lose the inner one.
        debouncer.run([&] { debouncer.run(action(QStringLiteral("again"))); }); // restarted from its own action
        timers.advance(300ms);
        timers.advance(300ms);
        QCOMPARE(ran.last(), QStringLiteral("again"));
    }

    // The event loop's timers: the same contract, for real.
    void debouncerOnTheEventLoop()
    {
        Debouncer debouncer(20ms);
        int runs = 0;
        // The weights show which actions ran: 1 is the last alone, 10 the first alone, 11 both.
        debouncer.run([&] { runs += 10; });
        debouncer.run([&] { runs += 1; });
        QTRY_COMPARE(runs, 1);
        // QTRY_COMPARE returns as soon as the value fits. Waiting longer than the 20 ms delay
        // gives a stray second run time to show up.
        QTest::qWait(50);
        QCOMPARE(runs, 1);
    }

    void activeStoreId_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("stored") << QJsonValue(QStringLiteral("st-1")) << std::optional<QString>(QStringLiteral("st-1"));
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << std::optional<QString>();
        // A number is not turned into the text "42"; it counts as no active store.
        QTest::newRow("not a text") << QJsonValue(42) << std::optional<QString>();
    }
    void activeStoreId()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(std::optional<QString>, expected);
        Preferences prefs;
        if (!stored.isUndefined())
            prefs.setValue(QStringLiteral("active_store_id"), stored);
        // The slot has the same name as the function and hides it inside the class, so the
        // namespace must be spelled out.
        QCOMPARE(awaitTask(tillora::activeStoreId(prefs)), expected);
    }

    void activeStoreIdOfAnUnreadableStore()
    {
        TempDataDir dir;
        QFile corrupt(dir.file(QStringLiteral("preferences.json")));
        QVERIFY(corrupt.open(QIODevice::WriteOnly));
        corrupt.write("{not json");
        // Closing writes out the buffered text, so the preferences below find the broken JSON on
        // disk and not an empty file.
        corrupt.close();
        Preferences prefs(corrupt.fileName());
        ReportedErrors reported;
        // Unreadable preferences give the same answer as a missing id, so a caller sees no store
        // and no exception.
        QCOMPARE(awaitTask(tillora::activeStoreId(prefs)), std::nullopt);
    }

    void typingIsDetected_data()
    {
        QTest::addColumn<QString>("focused"); // objectName; empty: nothing focused
        QTest::addColumn<bool>("typing");
        QTest::newRow("search field") << "search" << true;
        QTest::newRow("text area") << "area" << true;
        // Focus sits on a plain Item inside a TextInput, so looking at the focused item alone is
        // not enough; what encloses it counts too.
        QTest::newRow("inside a text input") << "inner" << true;
        // A read-only field holds focus but takes no text, so it does not count as typing.
        QTest::newRow("read-only field") << "readonly" << false;
        QTest::newRow("button") << "button" << false;
        QTest::newRow("nothing") << "" << false;
    }
    void typingIsDetected()
    {
        QFETCH(QString, focused);
        QFETCH(bool, typing);
        QQuickView view;
        QQmlComponent component(view.engine());
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            Column {
                width: 300; height: 400
                TextField { objectName: "search" }
                TextField { objectName: "readonly"; readOnly: true }
                TextArea { objectName: "area" }
                Button { objectName: "button"; text: "Pay" }
                TextInput { width: 100; height: 20; Item { objectName: "inner"; width: 10; height: 10 } }
            })",
                          QUrl());
        auto *root = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        // An item made by create() has no visual parent. Until it is placed under the view's
        // content item it belongs to no window and can't take active focus.
        root->setParentItem(view.contentItem());
        view.show();
        view.requestActivate();
        // Keyboard focus goes to the active window, so the wait has to come before
        // forceActiveFocus().
        QVERIFY(QTest::qWaitForWindowActive(&view));
        if (!focused.isEmpty()) {
            QQuickItem *item = findItem(root, focused);
            QVERIFY(item);
            item->forceActiveFocus();
            QVERIFY(item->hasActiveFocus());
        }
        QCOMPARE(isTextInputFocused(), typing);
        // setParentItem() sets only the visual parent. The object from create() still belongs to
        // the caller and is deleted here, while the view and its engine are alive.
        delete root;
    }
};

QTEST_MAIN(TestSmallUtils)
#include "test_small_utils.moc"
