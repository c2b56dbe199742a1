/*
 * Drives a real Qt Quick window with synthetic key events and checks which of them the handlers
 * registered with AppKeyFilter see, claim or let through to the focused item. The first two tests
 * run once per Delivery, because Qt orders ShortcutOverride and KeyPress differently in each; the
 * tier and failure tests bypass the window and pass a hand-built event to dispatch(). The last two
 * cover HandlerOwnedFieldKeys, which decides whether arrows and Tab act in a text field or travel
 * on. The filter is one shared instance, so registrations end with their test and handler counts
 * are compared with a starting value.
 */
#include "core/keyboard/app_key_filter.h"
#include "core/keyboard/handler_owned_field_keys.h"
#include "fixtures.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;

namespace {

// The Column sees only the presses its focused child did not accept, so `seen` shows which keys
// travelled up the tree. Shift is left out because a click with ShiftModifier presses Shift as a
// key of its own.
const QByteArray kWindowQml = R"QML(
import QtQuick
import QtQuick.Controls
import Tillora

Window {
    width: 400
    height: 300
    visible: true
    Column {
        objectName: "column"
        property var seen: []
        Keys.onPressed: (event) => { if (event.key !== Qt.Key_Shift) seen = seen.concat([event.key]) }
        TextField { objectName: "first"; width: 200; activeFocusOnTab: true }
        TextField { objectName: "second"; width: 200; activeFocusOnTab: true }
        TextArea { objectName: "notes"; width: 200; height: 80 }
    }
    HandlerOwnedFieldKeys { objectName: "owned" }
    Popup { objectName: "popup"; width: 100; height: 100; focus: true; closePolicy: Popup.CloseOnEscape }
}
)QML";

// QTest::keyClick presses the modifier keys too.
bool isModifierKey(int key)
{
    // Without this check a click of Ctrl+K would be recorded as two presses, Control and K, and
    // the exact lists compared below would not match.
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

// Counts what reached it and claims the keys it is told to.
struct CountingHandler {
    // Kept in order of arrival and with duplicates, so a press offered twice shows up as two
    // entries.
    QList<int> presses;
    QList<int> releases;
    // Applies to presses only; the release of a key listed here is still answered with false.
    QList<int> claims;
    // Gets one entry per recorded press, so it always lines up with `presses`.
    QList<bool> chordModifier;

    // The closure captures `this`, so the CountingHandler must outlive the registration made from
    // it. The tests declare it first, which makes the registration go first at the end of the
    // scope.
    KeyHandler handler()
    {
        return [this](const QKeyEvent &event) {
            if (event.type() == QEvent::KeyPress) {
                if (isModifierKey(event.key()))
                    return false;
                presses.append(event.key());
                // The call without arguments reads the key being dispatched, so it has to be made
                // while the handler runs and not when the test compares the results.
                chordModifier.append(isChordModifierHeld());
            } else if (event.type() == QEvent::KeyRelease && !isModifierKey(event.key())) {
                releases.append(event.key());
            }
            return event.type() == QEvent::KeyPress && claims.contains(event.key());
        };
    }
};

enum class Delivery { WindowSystem, SendEvent };

// Supplies the text for a hand-built event, since QKeyEvent does not work it out from the key.
// Letters come out in lower case even with Shift, and Control or a key not covered here gives an
// empty string.
QString typedText(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier)
        return {};
    // Key_Y lies 24 after Key_A, and 'a' + 24 is 'y', the text the field is later expected to
    // hold.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(char('a' + key - Qt::Key_A)));
    if (key == Qt::Key_Escape)
        return QStringLiteral("\x1b");
    return {};
}

void click(QQuickWindow *window, Delivery delivery, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (delivery == Delivery::WindowSystem) {
        // Through the window system layer, like a real keyboard: ShortcutOverride, then KeyPress.
        QTest::keyClick(window, key, modifiers);
        return;
    }
    // Built by the program: KeyPress first, Qt Quick sends the override from inside its delivery.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, typedText(key, modifiers));
    // sendEvent() delivers before it returns and takes no ownership, so a stack event is enough
    // and the press is fully handled before the release is built.
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, typedText(key, modifiers));
    QCoreApplication::sendEvent(window, &release);
}

} // namespace

// QTest stores data columns by meta type, so the enum has to be declared as one, and the macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(Delivery)

class TestAppKeyFilter : public QObject {
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // Has to be destroyed before m_engine, on which its QML objects and bindings depend; cleanup()
    // keeps that order.
    std::unique_ptr<QQuickWindow> m_window;

    // Gives null for an unknown object name, and the callers use the result unchecked, so the
    // names must match those in kWindowQml.
    QQuickItem *item(const char *name) { return m_window->findChild<QQuickItem *>(QString::fromLatin1(name)); }

private slots:
    // QTest runs this before each data row too, so every row starts with a new window, empty
    // fields and the keyboard in `first`. The wait comes before the focus check because active
    // focus goes with an active window.
    void init()
    {
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(qmlImportDir());
        QQmlComponent component(m_engine);
        component.setData(kWindowQml, QUrl(QStringLiteral("qrc:/test/KeyWindow.qml")));
        // The caller owns what create() returns. A failed load gives null, which the next check
        // reports together with the QML errors.
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(m_window, qPrintable(component.errorString()));
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        item("first")->forceActiveFocus();
        QVERIFY(item("first")->hasActiveFocus());
    }

    void cleanup()
    {
        m_window.reset();
        delete m_engine;
        m_engine = nullptr;
    }

    // QTest does not run a slot ending in _data as a test. The two _data slots below call this
    // one, so their tests run once for each way of delivery.
    void delivery_data()
    {
        QTest::addColumn<Delivery>("delivery");
        QTest::newRow("window system") << Delivery::WindowSystem;
        QTest::newRow("sendEvent") << Delivery::SendEvent;
    }

    void aClaimedKeyNeverReachesTheTextField_data() { delivery_data(); }
    void aClaimedKeyNeverReachesTheTextField()
    {
        QFETCH(Delivery, delivery);
        CountingHandler counting;
        counting.claims = {Qt::Key_X};
        // The handler stays installed only as long as this object lives, so the result of add()
        // must be kept in a variable.
        const auto registration = AppKeyFilter::instance().add(counting.handler());

        click(m_window.get(), delivery, Qt::Key_X);
        QCOMPARE(item("first")->property("text").toString(), QString());
        // Y is not claimed and must arrive. That proves the empty text above came from the claim
        // and not from keys missing the field altogether.
        click(m_window.get(), delivery, Qt::Key_Y);
        QCOMPARE(item("first")->property("text").toString(), QStringLiteral("y"));

        // Each press reached the handler once, whichever way Qt split it.
        QCOMPARE(counting.presses, QList<int>({Qt::Key_X, Qt::Key_Y}));
        // The release of X is still offered to the handler although its press was claimed.
        QCOMPARE(counting.releases, QList<int>({Qt::Key_X, Qt::Key_Y}));
    }

    void aClaimedKeyComesBeforeQtShortcuts_data() { delivery_data(); }
    void aClaimedKeyComesBeforeQtShortcuts()
    {
        QFETCH(Delivery, delivery);
        QObject *popup = m_window->findChild<QObject *>(QStringLiteral("popup"));
        QVERIFY(popup);
        CountingHandler counting;
        counting.claims = {Qt::Key_Escape};
        auto registration = AppKeyFilter::instance().add(counting.handler());

        QMetaObject::invokeMethod(popup, "open");
        // Escape can only close a popup that is open, and opening may take a transition, so the
        // key waits for `opened`.
        QTRY_VERIFY(popup->property("opened").toBool());
        click(m_window.get(), delivery, Qt::Key_Escape);
        QVERIFY(popup->property("visible").toBool());
        QCOMPARE(counting.presses.size(), 1);

        // Unclaimed, Escape closes the popup as usual.
        registration.remove();
        click(m_window.get(), delivery, Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());
        // Still 1: a removed handler is not asked about the second Escape.
        QCOMPARE(counting.presses.size(), 1);
    }

    // The three clicks differ only in their modifier. Ctrl and Alt count as chord modifiers and
    // Shift does not, which gives true, false, true.
    void handlersReadTheModifiersOfTheKeyBeingDispatched()
    {
        CountingHandler counting;
        const auto registration = AppKeyFilter::instance().add(counting.handler());
        QTest::keyClick(m_window.get(), Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(m_window.get(), Qt::Key_K, Qt::ShiftModifier);
        QTest::keyClick(m_window.get(), Qt::Key_K, Qt::AltModifier);
        QCOMPARE(counting.chordModifier, QList<bool>({true, false, true}));
    }

    // The handlers are added as screen, modal, wedge, modal2 but asked as wedge, modal, modal2,
    // screen: the tier decides first, then the order of adding. The claim by modal does not end
    // the round; the others are still asked, and dispatch() returns true because one of them
    // claimed.
    void everyHandlerIsAskedInTierOrder()
    {
        QStringList calls;
        auto handler = [&calls](const char *name, bool claims) {
            // `name` and `claims` are parameters of the outer lambda and gone by the time the
            // handler runs, so they are captured by value; `calls` outlives the handlers and is
            // shared by reference.
            return [&calls, name, claims](const QKeyEvent &) {
                calls.append(QString::fromLatin1(name));
                return claims;
            };
        };
        AppKeyFilter &filter = AppKeyFilter::instance();
        const int before = filter.handlerCount();
        const auto screen = filter.add(handler("screen", false), KeyClaimantTier::Screen);
        const auto modal = filter.add(handler("modal", true), KeyClaimantTier::Modal);
        const auto wedge = filter.add(handler("wedge", false), KeyClaimantTier::WedgeScanner);
        const auto modal2 = filter.add(handler("modal2", false), KeyClaimantTier::Modal);
        QCOMPARE(filter.handlerCount(), before + 4);

        const QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QVERIFY(filter.dispatch(press));
        QCOMPARE(calls, QStringList({"wedge", "modal", "modal2", "screen"}));
    }

    // Four handlers in the default tier are asked in the order they were added. The first removes
    // `later` in mid-round, the second throws, `later` is skipped and `last` is still asked, so
    // nobody claims the key and dispatch() returns false.
    void removedAndFailingHandlersDoNotBreakTheDispatch()
    {
        AppKeyFilter &filter = AppKeyFilter::instance();
        const int before = filter.handlerCount();
        ReportedErrors reported;
        int laterCalls = 0;
        // Declared empty before `first`, whose handler refers to it, and filled in only once the
        // third handler is added.
        KeyHandlerRegistration later;
        auto first = filter.add([&later](const QKeyEvent &) {
            later.remove(); // a dialog closing while the key is dispatched
            return false;
        });
        auto failing = filter.add([](const QKeyEvent &) -> bool { throw std::runtime_error("handler failed"); });
        // Would claim the key if it were asked, so the false result of dispatch() also shows that
        // the removal took effect within the running round.
        later = filter.add([&laterCalls](const QKeyEvent &) {
            ++laterCalls;
            return true;
        });
        int lastCalls = 0;
        auto last = filter.add([&lastCalls](const QKeyEvent &) {
            ++lastCalls;
            return false;
        });

        const QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QVERIFY(!filter.dispatch(press));
        QCOMPARE(laterCalls, 0);
        QCOMPARE(lastCalls, 1);
        // The one report is for the handler that threw; the exception itself does not leave
        // dispatch().
        QCOMPARE(reported.count(), 1);
        QVERIFY(!later.isActive());
        QVERIFY(first.isActive());

        // Moving a registration keeps one handler registered; dropping it removes it.
        KeyHandlerRegistration moved = std::move(first);
        QVERIFY(!first.isActive());
        QVERIFY(moved.isActive());
        // Four were added and `later` removed itself from the count during the dispatch, so 4 - 1
        // = 3 remain, with the first one now held by `moved`.
        QCOMPARE(filter.handlerCount(), before + 3);
        moved = KeyHandlerRegistration();
        failing.remove();
        // A second remove() takes nothing more off: of the 3, `moved` and `failing` are gone,
        // which leaves only `last`.
        failing.remove();
        QCOMPARE(filter.handlerCount(), before + 1);
        // An empty handler is refused when it is added, and the count below shows that no entry is
        // left behind.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, (void)filter.add(KeyHandler()));
        QCOMPARE(filter.handlerCount(), before + 1);
    }

    void arrowsGoPastAnOwnedField_data()
    {
        QTest::addColumn<bool>("owned");
        QTest::newRow("not owned") << false;
        QTest::newRow("owned") << true;
    }

    void arrowsGoPastAnOwnedField()
    {
        QFETCH(bool, owned);
        QQuickItem *notes = item("notes");
        notes->setProperty("text", QStringLiteral("abc\ndef"));
        // Position 7 is the end of "abc\ndef": three letters, the line break and three more. There
        // is a line above, so an Up that the field handles has to move the cursor.
        notes->setProperty("cursorPosition", 7);
        notes->forceActiveFocus();
        auto *keys = m_window->findChild<HandlerOwnedFieldKeys *>(QStringLiteral("owned"));
        if (owned)
            keys->setField(notes);

        QTest::keyClick(m_window.get(), Qt::Key_Up, Qt::ShiftModifier);
        // In an ordinary TextArea Shift+Up selects text, so the selection stays empty exactly when
        // the field is owned.
        QCOMPARE(notes->property("selectedText").toString().isEmpty(), owned);
        QTest::keyClick(m_window.get(), Qt::Key_Up);
        QCOMPARE(notes->property("cursorPosition").toInt() == 7, owned);
        if (!owned)
            return;
        // The third arrow expected in the list below.
        QTest::keyClick(m_window.get(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(notes->property("cursorPosition").toInt(), 7);
        // They travel on to the screen's handler up the tree; other keys still edit the field.
        QCOMPARE(item("column")->property("seen").toList(),
                 QVariantList({int(Qt::Key_Up), int(Qt::Key_Up), int(Qt::Key_Down)}));
        QTest::keyClick(m_window.get(), Qt::Key_Left);
        QCOMPARE(notes->property("cursorPosition").toInt(), 6);
        QVERIFY(notes->hasActiveFocus());
    }

    void tabStaysInAFieldThatOwnsIt_data()
    {
        QTest::addColumn<bool>("owned");
        QTest::addColumn<bool>("ownsTab");
        QTest::newRow("not owned") << false << false;
        QTest::newRow("owned, Tab free") << true << false;
        QTest::newRow("owned with Tab") << true << true;
    }

    // Tab leaves the field both when it is not owned and when it is owned without Tab. No row sets
    // ownsTab without a field, so the checks can depend on ownsTab alone.
    void tabStaysInAFieldThatOwnsIt()
    {
        QFETCH(bool, owned);
        QFETCH(bool, ownsTab);
        QQuickItem *first = item("first");
        auto *keys = m_window->findChild<HandlerOwnedFieldKeys *>(QStringLiteral("owned"));
        if (owned)
            keys->setField(first);
        keys->setOwnsTab(ownsTab);

        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(first->hasActiveFocus(), ownsTab);
        QCOMPARE(item("second")->hasActiveFocus(), !ownsTab);
        if (!ownsTab)
            return;
        // Qt reports Shift+Tab as Key_Backtab, a different key from Key_Tab, so the way back needs
        // its own check.
        QTest::keyClick(m_window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(first->hasActiveFocus());
        // A field that is let go of is an ordinary field again.
        keys->setField(nullptr);
        // ownsTab is still true here; letting go of the field is enough for Tab to move on.
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QVERIFY(item("second")->hasActiveFocus());
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp and not
// in a header.
QTEST_MAIN(TestAppKeyFilter)
#include "test_app_key_filter.moc"
