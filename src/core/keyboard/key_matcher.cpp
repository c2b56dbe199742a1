/*
 * Gives key events layout-tolerant names, matches them against shortcut texts and turns those
 * texts into key caps for display. In a shortcut text "|" separates alternatives, a space
 * separates the steps of a sequence and "+" joins the parts of a chord. It also holds the state of
 * key claims: KeyDispatchScope numbers each dispatch, claimingHandler records the event and that
 * number when a handler answers true, and KeyClaimBarrier compares both. This state is global and
 * unlocked, so it has to stay on one thread.
 */
#include "key_matcher.h"

#include <QHash>

#include "physical_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QStringList>

namespace tillora {

namespace {

// One parsed alternative. mod is compared with Qt::ControlModifier, which by default stands for
// the Command key on macOS; key uses the names that keyOf returns.
struct Chord {
    bool mod = false;
    bool alt = false;
    bool shift = false;
    QString key;
};

// Claimed event and the dispatch it was claimed in. UI thread only.
struct ClaimSlot {
    // Compared by address only and never dereferenced, as the event may be gone by then. A later
    // event can get the same address, which is why the dispatch number is stored with it.
    const QKeyEvent *event = nullptr;
    quint64 dispatch = 0;
};
ClaimSlot g_claimed;
// Only counts up, so the number of a finished dispatch is not given out again. The first dispatch
// gets 1; 0 is the value outside any dispatch.
quint64 g_dispatchCounter = 0;
quint64 g_currentDispatch = 0;
bool g_inDispatch = false;
Qt::KeyboardModifiers g_dispatchModifiers;

// Names keys that have a fixed name whatever they type: Key_F5 gives 5 - 1 + 1, so "f5". An empty
// result sends keyOf on to the typed text.
QString namedKey(int key, bool keypad)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return QStringLiteral("f") + QString::number(key - Qt::Key_F1 + 1);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("enter");
    case Qt::Key_Escape: return QStringLiteral("escape");
    case Qt::Key_Up: return QStringLiteral("arrowup");
    case Qt::Key_Down: return QStringLiteral("arrowdown");
    case Qt::Key_Left: return QStringLiteral("arrowleft");
    case Qt::Key_Right: return QStringLiteral("arrowright");
    case Qt::Key_Backspace: return QStringLiteral("backspace");
    case Qt::Key_Delete: return QStringLiteral("delete");
    // Qt reports Shift+Tab as Backtab; it is the Tab key with Shift held.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QStringLiteral("tab");
    case Qt::Key_Home: return QStringLiteral("home");
    case Qt::Key_End: return QStringLiteral("end");
    case Qt::Key_Space: return QStringLiteral("space");
    default: break;
    }
    // On the keypad these symbols are named from the key code, so they do not depend on the event
    // carrying text.
    if (keypad) {
        switch (key) {
        case Qt::Key_Plus: return QStringLiteral("+");
        case Qt::Key_Minus: return QStringLiteral("-");
        case Qt::Key_Asterisk: return QStringLiteral("*");
        case Qt::Key_Period: return QStringLiteral(".");
        default: break;
        }
    }
    return {};
}

// The last resort of keyOf, for presses without usable text. An unknown key gets an empty name,
// which matches no chord because matchesChord refuses empty keys.
QString keyLabel(int key)
{
    if (key == 0 || key == Qt::Key_unknown)
        return {};
    return QKeySequence(QKeyCombination(Qt::Key(key))).toString(QKeySequence::PortableText).toLower();
}

Chord parseChord(const QString &alternative)
{
    Chord chord;
    bool haveKey = false;
    for (const QString &part : alternative.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("mod")) {
            chord.mod = true;
        } else if (part == QLatin1String("alt")) {
            chord.alt = true;
        } else if (part == QLatin1String("shift")) {
            chord.shift = true;
        } else {
            chord.key = part;
            haveKey = true;
        }
    }
    // Splitting at "+" loses a plus that is itself the key: "mod++" leaves only "mod", and "+"
    // leaves nothing. The trailing plus shows that it was meant.
    if (!haveKey && alternative.endsWith(QLatin1Char('+')))
        chord.key = QStringLiteral("+");
    return chord;
}

bool isLowerLetterOrDigit(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool matchesChord(const QKeyEvent &event, const Chord &chord)
{
    // A chord without a key ("mod", "alt+shift") names no key press.
    if (chord.key.isEmpty())
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Modifiers must agree exactly, not just be present: "mod+s" does not match Ctrl+Alt+S, and
    // "s" does not match Ctrl+S.
    if (modifiers.testFlag(Qt::ControlModifier) != chord.mod)
        return false;
    // No chord text can ask for this modifier, so holding it rules out every match.
    if (modifiers.testFlag(Qt::MetaModifier))
        return false;
    if (modifiers.testFlag(Qt::AltModifier) != chord.alt)
        return false;
    const QString key = keyOf(event);
    // "?", "+", "[" need Shift on some layouts and not on others: Shift is neither asked nor refused.
    if (chord.key.size() == 1 && !isLowerLetterOrDigit(chord.key.at(0)))
        return key == chord.key;
    // For letters, digits and named keys Shift has to agree as well: "s" refuses Shift+S, while
    // "shift+tab" matches the Backtab that Qt reports.
    return modifiers.testFlag(Qt::ShiftModifier) == chord.shift && key == chord.key;
}

} // namespace

KeyEventKind keyEventKind(const QKeyEvent &event)
{
    // A ShortcutOverride counts as a press, since it announces the KeyPress that follows.
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: return event.isAutoRepeat() ? KeyEventKind::Repeat : KeyEventKind::Down;
    case QEvent::KeyRelease: return KeyEventKind::Up;
    default: return KeyEventKind::None;
    }
}

// Tries the sources from the most to the least stable: the physical key, the fixed name, the typed
// character, then Qt's own label. Letters come from the physical key, so a letter shortcut does
// not depend on the character the layout types.
QString keyOf(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const PhysicalKey physical = physicalKeyOf(event, activeScanCodeTable());
    if (physical.kind == PhysicalKey::Letter)
        return physical.name;
    // With Shift held a digit key falls through to its typed text, so Shift+1 on a US layout is
    // named "!" and a shortcut such as "?" can match on layouts that place it on a digit.
    if (physical.kind == PhysicalKey::Digit && !modifiers.testFlag(Qt::ShiftModifier))
        return physical.name;

    const QString named = namedKey(event.key(), modifiers.testFlag(Qt::KeypadModifier));
    if (!named.isEmpty())
        return named;

    // Counted in code points, so a character stored as a surrogate pair is still one. Codes up to
    // 32 are control characters and the space; Ctrl with a letter may deliver such a code as text,
    // which would be useless as a name.
    const QList<uint> typed = event.text().toUcs4();
    if (typed.size() == 1 && typed.first() >= 33)
        return event.text().toLower();

    return keyLabel(event.key());
}

bool matchesKeys(const QKeyEvent &event, const QString &keys)
{
    const KeyEventKind kind = keyEventKind(event);
    if (kind != KeyEventKind::Down && kind != KeyEventKind::Repeat)
        return false;
    for (const QString &raw : keys.split(QLatin1Char('|'))) {
        const QString alternative = raw.trimmed();
        // An alternative with a space is a sequence such as "g x", which a single event cannot
        // fulfil; its steps have to be tracked by the caller.
        if (alternative.isEmpty() || alternative.contains(QLatin1Char(' ')))
            continue;
        if (matchesChord(event, parseChord(alternative)))
            return true;
    }
    return false;
}

bool isChordModifierHeld(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
}

bool isChordModifierHeld()
{
    // During a dispatch the event's own modifiers count, because the keyboard may have changed
    // since the key was pressed. Outside one, the present state is queried.
    return isChordModifierHeld(g_inDispatch ? g_dispatchModifiers : QGuiApplication::queryKeyboardModifiers());
}

bool isDigitKey(const QKeyEvent &event)
{
    if (isChordModifierHeld(event.modifiers()))
        return false;
    const QString key = keyOf(event);
    return key.size() == 1 && key.at(0) >= QLatin1Char('0') && key.at(0) <= QLatin1Char('9');
}

KeyHandler claimingHandler(KeyHandler handler)
{
    // A false answer leaves the slot alone, so a handler that runs later does not undo a claim
    // made earlier in the same dispatch.
    return [handler = std::move(handler)](const QKeyEvent &event) {
        const bool handled = handler(event);
        if (handled)
            g_claimed = {&event, g_currentDispatch};
        return handled;
    };
}

bool KeyClaimBarrier::isClaimed(const QKeyEvent &event)
{
    return g_claimed.event == &event && g_claimed.dispatch == g_currentDispatch;
}

// The previous values are saved because a handler can start another dispatch. If dispatch 5 starts
// 6, the destructor makes 5 current again, while the counter stays at 6 and the next dispatch gets
// 7.
KeyDispatchScope::KeyDispatchScope(const QKeyEvent &event)
    : m_previousDispatch(g_currentDispatch), m_hadModifiers(g_inDispatch), m_previousModifiers(g_dispatchModifiers)
{
    g_currentDispatch = ++g_dispatchCounter;
    g_inDispatch = true;
    g_dispatchModifiers = event.modifiers();
}

KeyDispatchScope::~KeyDispatchScope()
{
    g_currentDispatch = m_previousDispatch;
    g_inDispatch = m_hadModifiers;
    g_dispatchModifiers = m_previousModifiers;
}

namespace {

QString capFor(const QString &part, bool mac)
{
    static const QHash<QString, QString> named{
        {QStringLiteral("enter"), QStringLiteral("\u21B5")},     {QStringLiteral("escape"), QStringLiteral("Esc")},
        {QStringLiteral("arrowup"), QStringLiteral("\u2191")},   {QStringLiteral("arrowdown"), QStringLiteral("\u2193")},
        {QStringLiteral("arrowleft"), QStringLiteral("\u2190")}, {QStringLiteral("arrowright"), QStringLiteral("\u2192")},
        {QStringLiteral("backspace"), QStringLiteral("\u232B")}, {QStringLiteral("delete"), QStringLiteral("Del")},
        {QStringLiteral("tab"), QStringLiteral("Tab")},           {QStringLiteral("home"), QStringLiteral("Home")},
        {QStringLiteral("end"), QStringLiteral("End")},           {QStringLiteral("space"), QStringLiteral("Space")},
        {QStringLiteral("digits"), QStringLiteral("0\u20139")},
    };
    if (part == QLatin1String("mod"))
        return mac ? QStringLiteral("\u2318") : QStringLiteral("Ctrl");
    if (part == QLatin1String("alt"))
        return mac ? QStringLiteral("\u2325") : QStringLiteral("Alt");
    if (part == QLatin1String("shift"))
        return mac ? QStringLiteral("\u21E7") : QStringLiteral("Shift");
    if (const auto it = named.constFind(part); it != named.constEnd())
        return *it;
    // Parts without an entry: a single character is shown as written, a longer name in capitals,
    // so "f5" becomes "F5".
    return part.size() == 1 ? part : part.toUpper();
}

} // namespace

// Returns one list of caps per alternative, with the steps of a sequence run together: off macOS,
// "mod+s|g x" gives [Ctrl, s] and [g, x]. An empty text gives one empty list.
QList<QStringList> keyCaps(const QString &keys, bool mac)
{
    QList<QStringList> alternatives;
    for (const QString &alternative : keys.split(QLatin1Char('|'))) {
        QStringList caps;
        for (const QString &step : alternative.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // A step that is just the plus key would vanish in the split below, so it is added
            // directly.
            if (step == QLatin1String("+")) {
                caps.append(step);
                continue;
            }
            for (const QString &part : step.split(QLatin1Char('+'), Qt::SkipEmptyParts))
                caps.append(capFor(part, mac));
        }
        alternatives.append(caps);
    }
    return alternatives;
}

QList<QStringList> keyCaps(const QString &keys)
{
#ifdef Q_OS_MACOS
    return keyCaps(keys, true);
#else
    return keyCaps(keys, false);
#endif
}

} // namespace tillora
