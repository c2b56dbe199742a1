#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

class QKeyEvent;

namespace tillora {

// Chord strings ("mod+k", "alt+shift+i", "arrowup | arrowdown") and the one matcher that tests
// them against key events.
//
// Modifiers: "mod" is Qt::ControlModifier, which Qt reports for Command on macOS and for Ctrl
// elsewhere; Qt::MetaModifier (Control on macOS, the Super key elsewhere) never matches any
// chord. "alt" is Option on macOS. AA_MacDontSwapCtrlAndMeta must stay unset for this to hold.

enum class KeyEventKind { None, Down, Repeat, Up };

// Key press (and the shortcut-override stage of a press) is Down or Repeat, release is Up.
KeyEventKind keyEventKind(const QKeyEvent &event);

// The key name of an event, first rule that applies:
//   1. physical letter position "a".."z", whatever the layout and Shift;
//   2. physical digit of the main row or the keypad "0".."9", only while Shift is up;
//   3. named key: "enter" (Return and keypad Enter), "escape", "arrowup", "arrowdown",
//      "arrowleft", "arrowright", "backspace", "delete", "tab", "home", "end", "space",
//      "f1".."f12", and the keypad's "+", "-", "*", ".";
//   4. the typed character when it is one character with code 33 or more, lower-cased;
//   5. the logical key's label, lower-cased.
QString keyOf(const QKeyEvent &event);

// True for a key-down or key-repeat event that matches one chord alternative of `keys`.
// Alternatives are split on "|" and trimmed; empty ones and ones with a space inside (key
// sequences such as "g h", which their owners recognise) are skipped.
bool matchesKeys(const QKeyEvent &event, const QString &keys);

// Control, Meta or Alt held (Shift does not count). The argument-less form reads the state of
// the key event being dispatched, else the keyboard's current state.
bool isChordModifierHeld(Qt::KeyboardModifiers modifiers);
bool isChordModifierHeld();

// No chord modifier held and keyOf(event) is exactly one digit "0".."9".
bool isDigitKey(const QKeyEvent &event);

// The texts of the keys a chord string shows, one list per alternative: alternatives split
// on "|" and trimmed, steps of a sequence ("g h") on single spaces; a step that is exactly "+"
// is the one cap "+", any other is split on "+" into caps. Modifiers read "⌘⌥⇧" on macOS
// (`mac`), else "Ctrl", "Alt", "Shift"; named keys read "↵", "Esc", arrows, "⌫", "Del",
// "Tab", "Home", "End", "Space", "digits" reads "0–9"; any other single character stays as
// it is (letters lower-case), any other longer name is upper-cased ("f5" → "F5").
QList<QStringList> keyCaps(const QString &keys, bool mac);
QList<QStringList> keyCaps(const QString &keys); // for the platform the app runs on

// An application-wide key handler: true means it acted on the key and claims it.
using KeyHandler = std::function<bool(const QKeyEvent &)>;

// Wraps a handler so that a true answer records the event in the claim slot. The answer is
// passed through unchanged.
KeyHandler claimingHandler(KeyHandler handler);

// Stops claimed keys before the focused view. The app key filter asks it after every handler
// has seen an event and consumes the event when it is claimed, so a claimed key never reaches
// a text field or the default key bindings.
class KeyClaimBarrier {
public:
    // True when `event` (the identical object, in the dispatch under way) is the last claimed one.
    static bool isClaimed(const QKeyEvent &event);
};

// Marks one dispatch of a key event to the handlers, for as long as it lives (the app key
// filter opens one per event). Inside it the keyboard state is the event's own modifiers, and
// a claim counts only for this dispatch: a later key event that Qt builds at the same address
// is not taken for the claimed one. Scopes nest.
class KeyDispatchScope {
public:
    explicit KeyDispatchScope(const QKeyEvent &event);
    ~KeyDispatchScope();
    KeyDispatchScope(const KeyDispatchScope &) = delete;
    KeyDispatchScope &operator=(const KeyDispatchScope &) = delete;

private:
    quint64 m_previousDispatch;
    bool m_hadModifiers;
    Qt::KeyboardModifiers m_previousModifiers;
};

} // namespace tillora
