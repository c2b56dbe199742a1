/*
 * Sends key events to a WedgeScannerMixin and checks which codes its host receives. Keys that
 * follow each other closely gather in a buffer, and 100 ms after the last one the buffer goes to
 * the host as one code. Most tests use Rig, which keeps the key clock, the window system's stamps
 * and the timers under the test's control and sends keys through the shared AppKeyFilter. The last
 * two tests go further out: one types into a focused text field in a window, the other uses the
 * QML type and real timers.
 */
#include "core/keyboard/app_key_filter.h"
#include "core/scanning/wedge_scanner_mixin.h"
#include "fixtures.h"
#include "manual_timers.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <memory>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

// One key-down (or other event) of a row, `gapMs` after the previous one.
struct Step {
    // Time that passes on the rig's clock and timers before this event is sent. It is separate
    // from stampGapMs, so a case can let arrival and stamp disagree.
    int gapMs = 10;
    int key = 0;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool autoRepeat = false;
    QEvent::Type type = QEvent::KeyPress;
    // The window system's stamp, this many ms after the previous stamped key; none when negative.
    int stampGapMs = -1;
};

Step ch(QChar c, int gapMs = 10)
{
    // Letters count up from Key_A, so 'c' gives Key_A + 2; this fits a to z only. Digits count up
    // from Key_0. Other characters use their own code, which for ASCII signs such as '-' is also
    // the Qt key value.
    const int key = c.isLetter() ? Qt::Key_A + (c.toLower().unicode() - 'a') : (c.isDigit() ? Qt::Key_0 + c.digitValue() : int(c.unicode()));
    return {gapMs, key, QString(c)};
}
Step enter(int gapMs = 10)
{
    // Enter carries a carriage return as its text, so the cases also prove that this control
    // character does not end up in the code.
    return {gapMs, Qt::Key_Return, QStringLiteral("\r")};
}
QList<Step> burst(const QString &text, int gapMs = 10)
{
    QList<Step> steps;
    for (const QChar c : text)
        steps.append(ch(c, gapMs));
    return steps;
}
// Keys handled `gapMs` apart that the window system stamped `stampGapMs` apart.
QList<Step> stamped(const QString &text, int gapMs, int stampGapMs)
{
    QList<Step> steps = burst(text, gapMs);
    for (Step &step : steps)
        step.stampGapMs = stampGapMs;
    return steps;
}

// The host's callbacks capture this, so a Rig must stay where it was built. The wedge is declared
// last and is therefore destroyed first, while the timers and flags it uses still exist.
struct Rig {
    ManualTimers timers;
    qint64 micros = 5'000'000;
    // An event that was never stamped has timestamp 0, so starting well above zero keeps stamped
    // keys apart from unstamped ones.
    quint64 stampMs = 90'000;
    bool ignore = false;
    bool showOverlay = true;
    bool claimsEnter = false;
    QStringList codes;
    int flagRises = 0;
    std::unique_ptr<WedgeScannerMixin> wedge;

    Rig()
    {
        WedgeScannerMixin::Host host;
        host.onWedgeScan = [this](const QString &code) { codes.append(code); };
        host.shouldIgnoreWedgeKey = [this] { return ignore; };
        host.showWedgeOverlay = [this] { return showOverlay; };
        host.wedgeClaimsEnter = [this] { return claimsEnter; };
        wedge = std::make_unique<WedgeScannerMixin>(host, &timers, [this] { return micros; });
        // The signal comes for both directions; only changes to true are counted, so one burst
        // with a notice gives 1.
        QObject::connect(wedge.get(), &WedgeScannerMixin::wedgeScanningChanged, [this] {
            if (wedge->wedgeScanning())
                ++flagRises;
        });
        wedge->startWedgeScanner();
    }

    // Moves the key clock and the timers together.
    void wait(int ms)
    {
        // The timers run before the key clock moves, so a callback fired in here still reads the
        // earlier micros value.
        timers.advance(std::chrono::milliseconds(ms));
        micros += qint64(ms) * 1000;
    }

    // Through the application's key filter, as the window system's keys come.
    bool send(const Step &step)
    {
        // Time passes before the key is sent. A gap of 100 ms or more therefore lets the previous
        // burst settle first, as in "two bursts".
        wait(step.gapMs);
        QKeyEvent event(step.type, step.key, step.modifiers, step.text, step.autoRepeat);
        // A step without a stamp leaves stampMs where it was, so the next stamped key counts from
        // the last stamped one.
        if (step.stampGapMs >= 0) {
            stampMs += step.stampGapMs;
            event.setTimestamp(stampMs);
        }
        // True means that a handler claimed the key and it should go no further.
        return AppKeyFilter::instance().dispatch(event);
    }
};

} // namespace

// Lets QTest carry a step list in a data column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<Step>)

class TestWedgeScanner : public QObject {
    Q_OBJECT

private slots:
    void bursts_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<bool>("showOverlay");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("flagRises");

        // Enter adds no character but does restart the settle: the last digit comes at 130 ms and
        // Enter at 140, so the code is due at 240 and not at 230.
        QTest::newRow("13 digits at 10 ms and Enter") << (burst(QStringLiteral("4006381333931")) << enter()) << true
                                                     << QStringList{QStringLiteral("4006381333931")} << 1;
        QTest::newRow("one letter typed by hand") << burst(QStringLiteral("q")) << true << QStringList{QStringLiteral("q")} << 0;
        // 40 ms is the longest gap that still joins two keys; the next row shows 41 ms splitting
        // them.
        QTest::newRow("40 ms apart stays one burst") << burst(QStringLiteral("abc"), 40) << true
                                                     << QStringList{QStringLiteral("abc")} << 1;
        // The split drops "ab" altogether: it is not handed over as a code of its own, and only
        // "c" arrives.
        QTest::newRow("41 ms apart starts again") << (burst(QStringLiteral("ab"), 10) << ch('c', 41)) << true
                                                  << QStringList{QStringLiteral("c")} << 0;
        // Each key starts the buffer afresh, so it never holds three characters and the notice
        // stays down even though four keys were typed.
        QTest::newRow("typing 60 ms apart: last key only") << burst(QStringLiteral("abcd"), 60) << true
                                                           << QStringList{QStringLiteral("d")} << 0;
        // A key without a character still starts the settle, so a host must be ready for an empty
        // code.
        QTest::newRow("lone arrow hands over empty") << QList<Step>{{10, Qt::Key_Down, QString()}} << true
                                                     << QStringList{QString()} << 0;
        QTest::newRow("lone Enter hands over empty") << QList<Step>{enter()} << true << QStringList{QString()} << 0;
        // The keypad modifier is not one of the chord modifiers, so this Enter is handled like the
        // main one and adds nothing.
        QTest::newRow("keypad Enter is no character")
            << (burst(QStringLiteral("123")) << Step{10, Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier})
            << true << QStringList{QStringLiteral("123")} << 1;
        QTest::newRow("Shift gives the capital") << QList<Step>{{10, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier},
                                                                ch('b'), ch('-'), ch('1')}
                                                 << true << QStringList{QStringLiteral("Ab-1")} << 1;
        // Both keys carry text, but the tab is a control character and is left out. The result has
        // three characters, which is enough for the notice.
        QTest::newRow("space is kept, tab is not") << QList<Step>{ch('a'), {10, Qt::Key_Space, QStringLiteral(" ")},
                                                                  {10, Qt::Key_Tab, QStringLiteral("\t")}, ch('b')}
                                                   << true << QStringList{QStringLiteral("a b")} << 1;
        // The emoji is a surrogate pair, so its text has length 2 and is skipped whole. Only "a"
        // and "b" count, one short of the notice.
        QTest::newRow("two code units are not taken")
            << QList<Step>{ch('a'), {10, 0, QString::fromUtf8("\xF0\x9F\x98\x80")}, ch('b')} << true
            << QStringList{QStringLiteral("ab")} << 0;
        QTest::newRow("auto-repeat adds nothing")
            << QList<Step>{ch('7'), {10, Qt::Key_7, QStringLiteral("7"), Qt::NoModifier, true},
                           {10, Qt::Key_7, QStringLiteral("7"), Qt::NoModifier, true}}
            << true << QStringList{QStringLiteral("7")} << 0;
        // The key-up falls between two key-downs that are 5 + 5 = 10 ms apart. Were its text
        // taken, the code would read "112".
        QTest::newRow("key-ups add nothing")
            << QList<Step>{ch('1'), {5, Qt::Key_1, QStringLiteral("1"), Qt::NoModifier, false, QEvent::KeyRelease}, ch('2', 5)}
            << true << QStringList{QStringLiteral("12")} << 0;
        // Five characters would normally raise the notice. The host's rule holds back only the
        // notice, and the code still arrives.
        QTest::newRow("no notice without showWedgeOverlay") << burst(QStringLiteral("12345")) << false
                                                            << QStringList{QStringLiteral("12345")} << 0;
        // The keys' own stamps decide, not when this thread got to them.
        QTest::newRow("stamped 10 ms apart, handled 60 ms apart (a stall)")
            << stamped(QStringLiteral("4006381"), 60, 10) << true << QStringList{QStringLiteral("4006381")} << 1;
        // On the rig's clock the keys all come at the same moment, which would make one burst. The
        // 60 ms between stamps must win and leave only "d".
        QTest::newRow("stamped 60 ms apart, handled together") << stamped(QStringLiteral("abcd"), 0, 60) << true
                                                              << QStringList{QStringLiteral("d")} << 0;
        // The arrival gap of 45 ms is over the limit and the stamp gap of 40 ms is just within it,
        // so this passes only when the stamps are used.
        QTest::newRow("stamped 40 ms apart stays one burst") << stamped(QStringLiteral("abc"), 45, 40) << true
                                                            << QStringList{QStringLiteral("abc")} << 1;
        // "c" has no stamp to compare, so its 50 ms on the rig's clock count, which is over 40 and
        // starts a new burst.
        QTest::newRow("a key without a stamp is timed on arrival")
            << (stamped(QStringLiteral("ab"), 10, 10) << ch('c', 50)) << true << QStringList{QStringLiteral("c")} << 0;
        // The pause of 300 ms outlasts the settle, so "111" is delivered before the first '2'
        // arrives, and the notice rises once for each burst.
        QTest::newRow("two bursts") << (burst(QStringLiteral("111")) << enter() << ch('2', 300) << ch('2') << ch('2'))
                                    << true << QStringList{QStringLiteral("111"), QStringLiteral("222")} << 2;
    }

    void bursts()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(bool, showOverlay);
        QFETCH(QStringList, codes);
        QFETCH(int, flagRises);

        Rig rig;
        rig.showOverlay = showOverlay;
        for (const Step &step : steps)
            QVERIFY(!rig.send(step)); // characters and (by default) Enter are never claimed
        rig.wait(99);
        const Step &last = steps.last();
        // The check holds only when the last step is a fresh key-down and one code is expected.
        // With two codes the first is already in, and an auto-repeat or key-up is not the key-down
        // the settle counts from.
        if (codes.size() == 1 && last.type == QEvent::KeyPress && !last.autoRepeat)
            QVERIFY(rig.codes.isEmpty()); // still settling: 100 ms after the last key-down
        rig.wait(1);
        QCOMPARE(rig.codes, codes);
        QCOMPARE(rig.flagRises, flagRises);
        // A settle must leave nothing behind, or the next burst would start with old characters.
        QVERIFY(!rig.wedge->wedgeScanning());
        QVERIFY(rig.wedge->buffer().isEmpty());
    }

    // The notice rises with the third character and comes down at the settle.
    void flagRisesAtTheThirdCharacter()
    {
        Rig rig;
        rig.send(ch('1'));
        rig.send(ch('2'));
        QVERIFY(!rig.wedge->wedgeScanning());
        QCOMPARE(rig.wedge->buffer(), QStringLiteral("12"));
        rig.send(ch('3'));
        QVERIFY(rig.wedge->wedgeScanning());
        rig.wait(100);
        QVERIFY(!rig.wedge->wedgeScanning());
        QCOMPARE(rig.codes, QStringList{QStringLiteral("123")});
    }

    // Chord modifiers and the host's ignore rule leave the key alone: no character, no settle
    // restart, and the gap still counts from the last accepted key.
    void leftAloneKeysTouchNothing_data()
    {
        // The ignore rule is tried with no modifier and each modifier with the rule off, so every
        // cause is tested alone.
        QTest::addColumn<bool>("byIgnoreRule");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Control") << false << int(Qt::ControlModifier);
        QTest::newRow("Meta") << false << int(Qt::MetaModifier);
        QTest::newRow("Alt") << false << int(Qt::AltModifier);
        QTest::newRow("ignore rule") << true << int(Qt::NoModifier);
    }

    void leftAloneKeysTouchNothing()
    {
        QFETCH(bool, byIgnoreRule);
        QFETCH(int, modifiers);
        Rig rig;
        rig.send(ch('a'));
        rig.send(ch('b'));
        // Set only now, so that "a" and "b" are accepted and the rule applies to "c" alone.
        rig.ignore = byIgnoreRule;
        rig.send({30, Qt::Key_C, QStringLiteral("c"), Qt::KeyboardModifiers(modifiers)});
        QCOMPARE(rig.wedge->buffer(), QStringLiteral("ab"));
        // 70 ms after 'b' the settle (not restarted by the left-alone key) hands over "ab".
        rig.wait(70);
        QCOMPARE(rig.codes, QStringList{QStringLiteral("ab")});
        // Had "c" been taken, it would have been the third character and raised the notice.
        QCOMPARE(rig.flagRises, 0);
    }

    void enterIsClaimedOnlyWhenTheHostSaysSo()
    {
        Rig rig;
        QVERIFY(!rig.send(enter()));
        rig.claimsEnter = true;
        // The host's claim covers Enter only; characters still pass on to whatever has the focus.
        QVERIFY(!rig.send(ch('1')));
        QVERIFY(rig.send(enter()));
        QVERIFY(rig.send({10, Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier}));
        // The ignore rule comes before the claim: an ignored Enter is left to others even though
        // claimsEnter is still true.
        rig.ignore = true;
        QVERIFY(!rig.send(enter()));
    }

    void nothingReachesAStoppedHost()
    {
        Rig rig;
        // The filter is shared by the whole process, so the test compares with a count taken after
        // the rig has registered, not with a fixed number.
        const int before = AppKeyFilter::instance().handlerCount();
        for (const Step &step : burst(QStringLiteral("12345")))
            rig.send(step);
        // Stops right after the last key, with the settle still pending. The stop has to cancel
        // that timer too, or the host would get a code after it has gone.
        rig.wedge->stopWedgeScanner();
        QCOMPARE(AppKeyFilter::instance().handlerCount(), before - 1);
        rig.wait(200);
        QVERIFY(rig.codes.isEmpty());
        QCOMPARE(rig.timers.activeCount(), 0);
        // Keys after the stop are not seen at all.
        rig.send(ch('9'));
        // Whether a stop clears the buffer is left open; what matters is that the '9' does not get
        // in.
        QVERIFY(rig.wedge->buffer() == QStringLiteral("12345") || rig.wedge->buffer().isEmpty());
        rig.wait(200);
        QVERIFY(rig.codes.isEmpty());
    }

    // In a window: a focused text field still gets the scan's characters; a claimed Enter
    // never reaches it; with the default rule a focused field keeps the wedge out.
    void focusedFieldGetsCharactersButNotAClaimedEnter()
    {
        QQmlEngine engine;
        engine.addImportPath(qmlImportDir());
        QQmlComponent component(&engine);
        // acceptCount tells whether Enter got through to the field, since the field emits accepted
        // when it handles that key.
        component.setData(R"QML(
import QtQuick
import QtQuick.Controls
Window {
    width: 300; height: 100; visible: true
    property int acceptCount: 0
    TextField { objectName: "field"; focus: true; width: 200; onAccepted: acceptCount++ }
}
)QML",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *field = window->findChild<QQuickItem *>(QStringLiteral("field"));
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());

        // The keys come 10 ms apart by their stamps and by the wedge's clock, however late this
        // thread gets to them: a loaded machine must not split the burst.
        ManualTimers timers;
        qint64 micros = 5'000'000;
        quint64 stampMs = 90'000;
        // The event is sent to the window and not straight to the filter, so both the wedge and
        // the field can take part. Only the key clock and the stamps move here; the timers stand
        // still until the test advances them, so no settle can fire halfway through.
        const auto click = [&](int key, const QString &text) {
            micros += 10'000;
            stampMs += 10;
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key, Qt::NoModifier, text);
                event.setTimestamp(stampMs);
                QCoreApplication::sendEvent(window, &event);
            }
        };
        const auto typeDigits = [&](const QString &digits) {
            for (const QChar c : digits)
                click(Qt::Key_0 + c.digitValue(), QString(c));
            click(Qt::Key_Return, QStringLiteral("\r"));
        };
        QStringList codes;
        bool claims = true;
        WedgeScannerMixin::Host host;
        host.onWedgeScan = [&](const QString &code) { codes.append(code); };
        host.shouldIgnoreWedgeKey = [] { return false; }; // the sale screen's search field
        host.wedgeClaimsEnter = [&] { return claims; };
        WedgeScannerMixin wedge(host, &timers, [&] { return micros; });
        wedge.startWedgeScanner();
        typeDigits(QStringLiteral("123"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("123"));
        // The field has its digits, but the claimed Enter stopped before it.
        QCOMPARE(root->property("acceptCount").toInt(), 0);
        timers.advance(100ms);
        QCOMPARE(codes, QStringList{QStringLiteral("123")});
        // Without this stop the first wedge would also collect the digits typed below and add a
        // second code.
        wedge.stopWedgeScanner();

        // The default rule: a focused text field leaves every key to the field.
        WedgeScannerMixin::Host plain;
        // shouldIgnoreWedgeKey is left unset, which selects the default rule. Enter is claimed on
        // purpose: the field must accept it all the same, because ignoring goes before claiming.
        plain.onWedgeScan = [&](const QString &code) { codes.append(code); };
        plain.wedgeClaimsEnter = [] { return true; };
        WedgeScannerMixin byDefault(plain, &timers, [&] { return micros; });
        byDefault.startWedgeScanner();
        typeDigits(QStringLiteral("45"));
        QCOMPARE(root->property("acceptCount").toInt(), 1);
        QVERIFY(byDefault.buffer().isEmpty());
        timers.advance(200ms);
        QCOMPARE(codes.size(), 1);
    }

    // QML hosts: `active` registers it, `scanned` delivers.
    void qmlHostTakesCodesFromTheSignal()
    {
        QQmlEngine engine;
        engine.addImportPath(qmlImportDir());
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Tillora\nWedgeScanner { active: true }", QUrl());
        // Taken before the component exists, as creating it with active set to true already
        // registers a handler.
        const int before = AppKeyFilter::instance().handlerCount();
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(AppKeyFilter::instance().handlerCount(), before + 1);
        auto *wedge = qobject_cast<WedgeScannerMixin *>(object.get());
        QSignalSpy scanned(wedge, &WedgeScannerMixin::scanned);
        quint64 stampMs = 90'000;
        // The key code is 0 for every event, so the characters can only come from the events'
        // text.
        for (const QChar c : QStringLiteral("ABC-123")) {
            QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            event.setTimestamp(stampMs += 10); // a scanner's pace, however late the keys are handled
            AppKeyFilter::instance().dispatch(event);
        }
        // No ManualTimers are passed in here, so the settle runs in real time and the spy waits
        // for it in the event loop.
        QVERIFY(scanned.wait(1000));
        QCOMPARE(scanned.first().first().toString(), QStringLiteral("ABC-123"));
        // Takes the handler out of the shared filter again, which the count below confirms.
        object->setProperty("active", false);
        QCOMPARE(AppKeyFilter::instance().handlerCount(), before);
    }
};

QTEST_MAIN(TestWedgeScanner)
#include "test_wedge_scanner.moc"
