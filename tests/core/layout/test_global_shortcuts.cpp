/*
 * Sends hand-built key events to GlobalShortcuts::handle() and checks both its answer (was the key
 * handled) and the effect: a jump recorded by the navigator, a page action run, or a signal sent.
 * Fixture supplies the roles, the location and a clock that moves only when a test moves it, so
 * the timing cases need no waiting. Actions puts handlers into the PageActions registry, which
 * lies outside the Fixture, and takes them out at scope end; the braces in the tests therefore
 * decide which handlers a key can reach. The text field test alone opens a real window, because it
 * depends on keyboard focus.
 */
#include "core/keyboard/global_shortcuts.h"
#include "core/keyboard/modal_tracker.h"
#include "core/keyboard/page_actions.h"
#include "core/router/return_to.h"
#include "fixtures.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Keeps each target instead of opening it, so a test can compare the exact jumps and their order.
// Its current location is empty; tests that need a location give it to the shortcuts through
// setLocation().
class FakeNavigator final : public LocationNavigator {
public:
    QString currentLocation() const override { return {}; }
    void go(const QString &target) override { went.append(target); }
    QStringList went;
};

QKeyEvent press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {},
                bool repeat = false)
{
    // Returned as a temporary, so the event is built directly in the caller and no QEvent has to
    // be copied. A named local would lose that guarantee.
    return QKeyEvent(QEvent::KeyPress, key, modifiers, text, repeat);
}

QKeyEvent letter(char c, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QChar ch = QChar::fromLatin1(c);
    // Takes only 'a' to 'z', as Qt's letter keys are consecutive: 'h' - 'a' is 7, and Key_A + 7 is
    // Key_H. With Shift the key code stays the same and only the text becomes upper case, as from
    // a real keyboard.
    return press(Qt::Key_A + (c - 'a'), modifiers, modifiers & Qt::ShiftModifier ? QString(ch.toUpper()) : QString(ch));
}

// One set of shortcuts with its surroundings. The shortcuts hold a pointer to navigator and a
// clock that captures this, so a Fixture must stay where it was built. Navigator is declared first
// and is therefore destroyed after the shortcuts that point to it.
struct Fixture {
    Fixture(QStringList roles = {"OWNER"}, QString location = "/customers")
    {
        shortcuts.setNavigator(&navigator);
        shortcuts.setRolesSource([roles] { return roles; });
        // Reads the member at each call, so writing f.now is all it takes to let time pass.
        shortcuts.setClock([this] { return now; });
        shortcuts.setLocation(location);
    }
    bool key(const QKeyEvent &event) { return shortcuts.handle(event); }

    FakeNavigator navigator;
    GlobalShortcuts shortcuts;
    // In microseconds: gSequences() multiplies its millisecond steps by 1000 before adding them
    // here.
    qint64 now = 10'000'000;
};

// Records the page actions that ran while it lives.
// Actions of a page, or (popupDepth 1) of a dialog that is open.
struct Actions {
    // Each handler captures this and writes its action's name into ran, so the object must not
    // move while registered. The depth function tells the registry which layer the handlers belong
    // to: 0 for the page, 1 for a dialog above it.
    explicit Actions(std::initializer_list<PageActionKind> kinds, int popupDepth = 0)
    {
        for (PageActionKind kind : kinds)
            removers.push_back(PageActions::registerHandler(kind, [this, kind] { ran.append(pageActionKindName(kind)); },
                                                            [popupDepth] { return popupDepth; }));
    }
    ~Actions()
    {
        // Without this the registry would keep handlers that point into a destroyed object, and
        // later tests would find actions they never registered. The body runs before the members
        // go, so the removers are still usable.
        for (auto &remove : removers)
            remove();
    }
    std::vector<PageActions::Remover> removers;
    QStringList ran;
};

} // namespace

class TestGlobalShortcuts : public QObject {
    Q_OBJECT

private slots:
    void gSequences_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("keys"); // letters, "+N" advances the clock N ms, "G" is Shift+g
        // One digit per key press, 1 for handled and 0 for not; a clock step adds no digit.
        QTest::addColumn<QString>("handled");
        QTest::addColumn<QStringList>("went");
        QTest::newRow("g h") << QStringList{"OWNER"} << "gh" << "11" << QStringList{"/home"};
        QTest::newRow("g s keeps the query") << QStringList{"OWNER"} << "gs" << "11" << QStringList{"/sales?date=today"};
        // The two rows around the limit: 1499 ms after "g" the "h" still completes the jump, at
        // exactly 1500 ms it no longer does. There "h" is judged alone and, as no first key, is
        // not handled.
        QTest::newRow("just inside 1.5 s") << QStringList{"OWNER"} << "g+1499h" << "11" << QStringList{"/home"};
        QTest::newRow("at 1.5 s the second key is a first key")
            << QStringList{"OWNER"} << "g+1500h" << "10" << QStringList{};
        // The "x" is no destination but still uses up the prefix, so the "h" after it finds
        // nothing armed.
        QTest::newRow("g x drops the prefix") << QStringList{"OWNER"} << "gxh" << "100" << QStringList{};
        QTest::newRow("Shift+G does not arm") << QStringList{"OWNER"} << "Gh" << "00" << QStringList{};
        // The "g" is handled for any role tested here; the role counts only at the second key,
        // which is then left unhandled and sends nothing to the navigator.
        QTest::newRow("a cashier may not jump to reports") << QStringList{"CASHIER"} << "gr" << "10" << QStringList{};
        QTest::newRow("a cashier jumps to the sale screen") << QStringList{"CASHIER"} << "gp" << "11"
                                                            << QStringList{"/pos"};
        // The second "g" ends the sequence and does not start a new one; if it did, "h" would be
        // handled and go to /home.
        QTest::newRow("g g") << QStringList{"OWNER"} << "ggh" << "100" << QStringList{};
    }

    void gSequences()
    {
        QFETCH(QStringList, roles);
        QFETCH(QString, keys);
        QFETCH(QString, handled);
        QFETCH(QStringList, went);
        Fixture f(roles);
        QString got;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QChar c = keys.at(i);
            if (c == QLatin1Char('+')) {
                qsizetype j = i + 1;
                while (j < keys.size() && keys.at(j).isDigit())
                    ++j;
                // For "g+1499h" i is 1 and j stops at 6, so mid(2, 4) gives "1499" and the clock
                // gains 1,499,000 microseconds. Setting i to 5 lets the loop's own step land on
                // the "h".
                f.now += keys.mid(i + 1, j - i - 1).toLongLong() * 1000;
                i = j - 1;
                continue;
            }
            const bool shift = c.isUpper();
            got += f.key(letter(c.toLower().toLatin1(), shift ? Qt::ShiftModifier : Qt::NoModifier)) ? '1' : '0';
        }
        QCOMPARE(got, handled);
        QCOMPARE(f.navigator.went, went);
    }

    void modifiersAndRepeats()
    {
        Fixture f;
        // "g" with mod held is not handled, and arms nothing.
        QVERIFY(!f.key(letter('g', Qt::ControlModifier)));
        // Would be handled as a jump to /home if Ctrl+g had armed the prefix.
        QVERIFY(!f.key(letter('h')));
        // Repeats and releases are ignored.
        Actions actions{PageActionKind::rowDown};
        // Shows that the handler is reachable, so the two refusals below come from the repeat flag
        // and the event type, not from a missing action.
        QVERIFY(f.key(press(Qt::Key_Down)));
        QVERIFY(!f.key(press(Qt::Key_Down, Qt::NoModifier, {}, true)));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QVERIFY(!f.key(release));
        QCOMPARE(actions.ran, QStringList{"rowDown"});
    }

    void singleKeysRunPageActions_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("action");
        QTest::newRow("/") << int(Qt::Key_Slash) << 0 << "/" << "search";
        QTest::newRow("[") << int(Qt::Key_BracketLeft) << 0 << "[" << "periodPrev";
        QTest::newRow("]") << int(Qt::Key_BracketRight) << 0 << "]" << "periodNext";
        QTest::newRow("up") << int(Qt::Key_Up) << 0 << "" << "rowUp";
        QTest::newRow("enter") << int(Qt::Key_Return) << 0 << "\r" << "rowOpen";
        // The keypad's key has its own code and carries KeypadModifier. It must still count as a
        // plain Enter, so that modifier may not turn the key into a chord.
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << "rowOpen";
        QTest::newRow("alt+n") << int(Qt::Key_N) << int(Qt::AltModifier) << "n" << "newItem";
        QTest::newRow("f5") << int(Qt::Key_F5) << 0 << "" << "refresh";
        QTest::newRow("mod+s") << int(Qt::Key_S) << int(Qt::ControlModifier) << "s" << "save";
        QTest::newRow("mod+enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << "\r" << "submit";
        QTest::newRow("mod+p") << int(Qt::Key_P) << int(Qt::ControlModifier) << "p" << "print";
    }

    void singleKeysRunPageActions()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, action);
        const QKeyEvent event = press(key, Qt::KeyboardModifiers(modifiers), text);
        {
            // A Fixture without Actions, in its own scope: the same event must be refused when no
            // handler exists, otherwise the key would be swallowed on pages that have no use for
            // it.
            Fixture f;
            // Nothing registered: not handled.
            QVERIFY(!f.key(event));
        }
        Fixture f;
        // The name is turned into a kind here and back into a name by the handler. The result is
        // dereferenced unchecked, so each action in the table must be a name that
        // pageActionKindFromName() knows.
        Actions actions{*pageActionKindFromName(action)};
        QVERIFY(f.key(event));
        QCOMPARE(actions.ran, QStringList{action});
    }

    void paletteHelpAndBack()
    {
        Fixture f;
        QSignalSpy palette(&f.shortcuts, &GlobalShortcuts::paletteRequested);
        QSignalSpy help(&f.shortcuts, &GlobalShortcuts::helpRequested);
        QSignalSpy back(&f.shortcuts, &GlobalShortcuts::backRequested);
        QVERIFY(f.key(press(Qt::Key_K, Qt::ControlModifier, "k")));
        QCOMPARE(palette.size(), 1);
        QVERIFY(f.key(press(Qt::Key_Slash, Qt::ControlModifier, "/")));
        QVERIFY(f.key(press(Qt::Key_Question, Qt::ShiftModifier, "?")));
        // Ctrl+/ and "?" both ask for help, hence two signals. The flag they carry is true only
        // when the location is exactly /pos: it is false at /customers and, further down, at
        // /pos/scan.
        QCOMPARE(help.size(), 2);
        QCOMPARE(help.at(1).at(0).toBool(), false);
        f.shortcuts.setLocation("/pos");
        QVERIFY(f.key(press(Qt::Key_Question, Qt::ShiftModifier, "?")));
        QCOMPARE(help.at(2).at(0).toBool(), true);
        f.shortcuts.setLocation("/pos/scan");
        QVERIFY(f.key(press(Qt::Key_Question, Qt::ShiftModifier, "?")));
        QCOMPARE(help.at(3).at(0).toBool(), false);

        // alt+Left: the page's back action, else the shell's chain; handled either way.
        QVERIFY(f.key(press(Qt::Key_Left, Qt::AltModifier)));
        QCOMPARE(back.size(), 1);
        {
            Actions actions{PageActionKind::back};
            QVERIFY(f.key(press(Qt::Key_Left, Qt::AltModifier)));
            QCOMPARE(actions.ran, QStringList{"back"});
            // Still 1: a page's own back action replaces the signal and does not run in addition
            // to it.
            QCOMPARE(back.size(), 1);
        }
        // The page's handler went with the scope above, so the Back key reaches the shell again
        // and the count rises to 2.
        QVERIFY(f.key(press(Qt::Key_Back)));
        QCOMPARE(back.size(), 2);
    }

    void aPopupStopsAllButSaveSubmitPrint()
    {
        Fixture f;
        QSignalSpy palette(&f.shortcuts, &GlobalShortcuts::paletteRequested);
        QSignalSpy help(&f.shortcuts, &GlobalShortcuts::helpRequested);
        // Registered at depth 0. Having newItem and search here matters: when those keys are
        // refused below, it is because of the popup and not for want of a handler.
        Actions page{PageActionKind::save, PageActionKind::newItem, PageActionKind::search};
        ModalTrackerToken popup;
        popup.setActive(true);
        // The page's save is covered by the popup (a picker over a form): not handled.
        QVERIFY(!f.key(press(Qt::Key_S, Qt::ControlModifier, "s")));
        QVERIFY(page.ran.isEmpty());
        // Depth 1 equals the one open popup, so this save can run while the page's save at depth 0
        // cannot.
        Actions actions{{PageActionKind::save}, 1}; // the dialog's own
        QVERIFY(!f.key(press(Qt::Key_K, Qt::ControlModifier, "k")));
        QVERIFY(!f.key(press(Qt::Key_Question, Qt::ShiftModifier, "?")));
        QVERIFY(!f.key(press(Qt::Key_N, Qt::AltModifier, "n")));
        QVERIFY(!f.key(press(Qt::Key_Slash, Qt::NoModifier, "/")));
        QVERIFY(!f.key(letter('g')));
        QVERIFY(f.key(press(Qt::Key_S, Qt::ControlModifier, "s")));
        // Print has no registered action: not handled, even over a popup.
        QVERIFY(!f.key(press(Qt::Key_P, Qt::ControlModifier, "p")));
        QCOMPARE(actions.ran, QStringList{"save"});
        QCOMPARE(palette.size() + help.size(), 0);
        popup.setActive(false);
        // Closing the popup is enough to bring the other shortcuts back; nothing has to be
        // registered again.
        QVERIFY(f.key(press(Qt::Key_K, Qt::ControlModifier, "k")));
    }

    void typingInATextFieldIsLeftAlone()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nWindow { width: 200; height: 100; visible: true\n"
                          "  TextInput { objectName: 'field'; anchors.fill: parent; focus: true } }",
                          QUrl(QStringLiteral("qrc:/test/Field.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        window->requestActivate();
        // An item gets active focus only in an active window, so the focus steps below mean
        // nothing until this wait succeeds.
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *field = root->findChild<QQuickItem *>("field");
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());

        Fixture f;
        Actions actions{PageActionKind::search, PageActionKind::save};
        // A search action is registered, so "/" is refused only because the field has focus and
        // needs the character itself.
        QVERIFY(!f.key(press(Qt::Key_Slash, Qt::NoModifier, "/")));
        // The prefix armed before the field took focus is disarmed by a key typed in it.
        field->setFocus(false);
        window->contentItem()->forceActiveFocus();
        QVERIFY(f.key(letter('g')));
        field->forceActiveFocus();
        QVERIFY(!f.key(letter('x')));
        window->contentItem()->forceActiveFocus();
        // The fixture's clock has not moved since "g", so a timeout cannot explain the refusal:
        // the "x" typed in the field must have cleared the prefix.
        QVERIFY(!f.key(letter('h')));
        QVERIFY(f.navigator.went.isEmpty());
        // Chords still work from a field.
        field->forceActiveFocus();
        QVERIFY(f.key(press(Qt::Key_S, Qt::ControlModifier, "s")));
        QCOMPARE(actions.ran, QStringList{"save"});
    }
};

// Creates a GUI application, which the window in the text field test needs.
QTEST_MAIN(TestGlobalShortcuts)
#include "test_global_shortcuts.moc"
