/*
 * Checks, mostly by tables of rows, how a QKeyEvent is turned into a key name and how such names
 * are matched against written shortcuts like "mod+k" or "mod+/ | ?". The events are built by hand,
 * with chosen text and native codes, and no window is involved. keyOf() also depends on a scan
 * code table that is active for the whole process, so the test that changes it does so through
 * ScopedTable, while the others rely on the starting value None. The last test covers the record
 * of claims, which is tied to the KeyDispatchScope open at the time.
 */
#include "core/keyboard/key_matcher.h"
#include "core/keyboard/physical_keys.h"

#include <QKeyEvent>
#include <QTest>

using namespace tillora;

namespace {

// The native codes of a few keys, as Qt reports them on xcb (evdev + 8) and on Cocoa.
constexpr quint32 kLinuxA = 30 + 8, kLinuxK = 37 + 8, kLinux1 = 2 + 8, kLinuxKp7 = 71 + 8, kLinuxF5 = 63 + 8;
// Unlike the Linux codes these carry no offset, and they travel in the event's virtual key instead
// of its scan code.
constexpr quint32 kMacQ = 0x0C, kMac1 = 0x12, kMacKp7 = 0x59, kMacK = 0x28;

// The defaults let a test stop after the key, the modifiers or the text. {Key_K, ctrl, ""} leaves
// both native codes at 0, which counts as no code.
struct Press {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text = {};
    quint32 scanCode = 0;
    quint32 virtualKey = 0;
};

QKeyEvent makeEvent(QEvent::Type type, const Press &p, bool repeat = false)
{
    // The 0 before the text is the native modifiers, which these tests leave unset.
    return QKeyEvent(type, p.key, p.modifiers, p.scanCode, p.virtualKey, 0, p.text, repeat);
}

// Switches the process-wide table for one scope and puts the earlier one back in the destructor.
// That also happens when a failing QCOMPARE returns early; otherwise the failed row's table would
// stay active for the rows after it.
class ScopedTable {
public:
    // The initialiser has read the old table by the time the body replaces it.
    explicit ScopedTable(ScanCodeTable table) : m_previous(activeScanCodeTable()) { setActiveScanCodeTable(table); }
    ~ScopedTable() { setActiveScanCodeTable(m_previous); }

private:
    ScanCodeTable m_previous;
};

} // namespace

Q_DECLARE_METATYPE(ScanCodeTable)

class TestKeyMatcher : public QObject {
    Q_OBJECT

private slots:
    // Pins the starting state, since the tests that set no table expect names to come from the key
    // and text alone.
    void initTestCase()
    {
        // Under the offscreen platform events carry no native codes.
        QCOMPARE(activeScanCodeTable(), ScanCodeTable::None);
    }

    // Rows with `none` have both native codes at 0, so the name must come from the key and the
    // text. The evdev rows fill in the scan code and the mac rows the virtual key.
    void keyOfFollowsTheFiveRules_data()
    {
        QTest::addColumn<ScanCodeTable>("table");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("scanCode");
        QTest::addColumn<uint>("virtualKey");
        QTest::addColumn<QString>("expected");

        const auto none = ScanCodeTable::None;
        const auto evdev = ScanCodeTable::LinuxEvdev;
        const auto mac = ScanCodeTable::MacVirtualKey;
        const int shift = Qt::ShiftModifier;
        const int kp = Qt::KeypadModifier;
        // rule 1: letters by position
        QTest::newRow("letter") << none << int(Qt::Key_K) << 0 << "k" << 0u << 0u << "k";
        // Shift does not change the name of a letter; a chord that wants it has to write it out.
        QTest::newRow("shifted letter") << none << int(Qt::Key_K) << shift << "K" << 0u << 0u << "k";
        // Position wins over label: 30 + 8 = 38 is the A position, so the name is a although both
        // the key and the text say q.
        QTest::newRow("AZERTY A position types q") << evdev << int(Qt::Key_Q) << 0 << "q" << kLinuxA << 0u << "a";
        // The key and the text are the capital and small form of one Cyrillic letter. Neither is
        // Latin, so only the code, 37 + 8 = 45, can lead to k.
        QTest::newRow("Cyrillic layout on K") << evdev << 0x41b << 0 << QString(QChar(0x43b)) << kLinuxK << 0u << "k";
        QTest::newRow("mac AZERTY Q position types a") << mac << int(Qt::Key_A) << 0 << "a" << 0u << kMacQ << "q";
        // Option makes the key type a symbol, yet the name stays k, so a chord with alt can still
        // be matched.
        QTest::newRow("mac K with Option")
            << mac << int(Qt::Key_K) << int(Qt::AltModifier) << QString(QChar(0x2da)) << 0u << kMacK << "k";
        // rule 2: digits by position, Shift up
        QTest::newRow("keypad 5") << none << int(Qt::Key_5) << kp << "5" << 0u << 0u << "5";
        // Code 2 + 8 = 10 is the 1 of the main row. With Shift up the position decides, and the
        // typed & is passed over.
        QTest::newRow("AZERTY 1 types &") << evdev << int(Qt::Key_Ampersand) << 0 << "&" << kLinux1 << 0u << "1";
        // With Shift down the position no longer decides, so the 1 has to come from the event
        // itself. The US row under rule 4 has the same code and Shift but types !, and is named !.
        QTest::newRow("AZERTY shift+1 types 1") << evdev << int(Qt::Key_1) << shift << "1" << kLinux1 << 0u << "1";
        QTest::newRow("linux keypad 7") << evdev << int(Qt::Key_7) << kp << "7" << kLinuxKp7 << 0u << "7";
        QTest::newRow("mac 1 with Option")
            << mac << int(Qt::Key_1) << int(Qt::AltModifier) << QString(QChar(0xa1)) << 0u << kMac1 << "1";
        QTest::newRow("mac keypad 7") << mac << int(Qt::Key_7) << kp << "7" << 0u << kMacKp7 << "7";
        // rule 3: named keys
        QTest::newRow("F4") << none << int(Qt::Key_F4) << 0 << "" << 0u << 0u << "f4";
        // F5 has code 63 + 8 = 71, and 71 is also keypad 7 before its own 8 is added. A lookup
        // that forgot the offset would name this key 7.
        QTest::newRow("F5 on linux is no keypad 7") << evdev << int(Qt::Key_F5) << 0 << "" << kLinuxF5 << 0u << "f5";
        QTest::newRow("space") << none << int(Qt::Key_Space) << 0 << " " << 0u << 0u << "space";
        QTest::newRow("return") << none << int(Qt::Key_Return) << 0 << "\r" << 0u << 0u << "enter";
        // Return and the keypad's Enter share one name, so one written chord covers both keys.
        QTest::newRow("keypad enter") << none << int(Qt::Key_Enter) << kp << "\r" << 0u << 0u << "enter";
        // Qt changes the key to Key_Backtab when Shift is held; the name folds it back, so the key
        // is called tab either way.
        QTest::newRow("shift+tab") << none << int(Qt::Key_Backtab) << shift << "" << 0u << 0u << "tab";
        // The text is a control character here, so the name has to come from the key code.
        QTest::newRow("escape") << none << int(Qt::Key_Escape) << 0 << "\x1b" << 0u << 0u << "escape";
        // macOS sets the keypad flag on arrow keys too, so the flag alone must not make a key part
        // of the keypad.
        QTest::newRow("up on mac carries keypad") << none << int(Qt::Key_Up) << kp << "" << 0u << 0u << "arrowup";
        QTest::newRow("delete") << none << int(Qt::Key_Delete) << 0 << "\x7f" << 0u << 0u << "delete";
        // The keypad's operators are named by their character, so keypad add and Shift+= end up
        // with the same name, +.
        QTest::newRow("keypad add") << none << int(Qt::Key_Plus) << kp << "+" << 0u << 0u << "+";
        QTest::newRow("keypad multiply") << none << int(Qt::Key_Asterisk) << kp << "*" << 0u << 0u << "*";
        QTest::newRow("keypad decimal") << none << int(Qt::Key_Period) << kp << "." << 0u << 0u << ".";
        // rule 4: the typed character
        QTest::newRow("shift+5 types %") << none << int(Qt::Key_Percent) << shift << "%" << 0u << 0u << "%";
        QTest::newRow("US shift+1 types !") << evdev << int(Qt::Key_Exclam) << shift << "!" << kLinux1 << 0u << "!";
        QTest::newRow("shift+/ types ?") << none << int(Qt::Key_Question) << shift << "?" << 0u << 0u << "?";
        QTest::newRow("shift+= types +") << none << int(Qt::Key_Plus) << shift << "+" << 0u << 0u << "+";
        // 0xc4 is Ä and 0xe4 is ä: a typed letter outside a to z is put in lower case as well.
        QTest::newRow("upper-case non-latin")
            << none << 0xc4 << shift << QString(QChar(0xc4)) << 0u << 0u << QString(QChar(0xe4));
        // rule 5: the label, when the text is a control character or absent
        QTest::newRow("ctrl+/ types a control character")
            << none << int(Qt::Key_Slash) << int(Qt::ControlModifier) << "\x1f" << 0u << 0u << "/";
        // Qt's code for this key is the character's own, 0x5B, so a name can be had without any
        // text.
        QTest::newRow("bracket without text") << none << int(Qt::Key_BracketLeft) << 0 << "" << 0u << 0u << "[";
        // With nothing to go by the name is empty, and an empty name must not match a chord; see
        // "modifiers only" in matchesKeys_data().
        QTest::newRow("unknown key") << none << int(Qt::Key_unknown) << 0 << "" << 0u << 0u << "";
    }

    void keyOfFollowsTheFiveRules()
    {
        QFETCH(ScanCodeTable, table);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(uint, scanCode);
        QFETCH(uint, virtualKey);
        QFETCH(QString, expected);
        // Has to stand before keyOf(), which is not handed a table and finds the active one by
        // itself.
        ScopedTable scoped(table);
        const QKeyEvent e =
            makeEvent(QEvent::KeyPress, {key, Qt::KeyboardModifiers(modifiers), text, scanCode, virtualKey});
        QCOMPARE(keyOf(e), expected);
    }

    // The Wayland name may carry a suffix, as in wayland-egl, and must still lead to the evdev
    // table. The last two platforms get None.
    void scanCodeTablesFollowThePlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<ScanCodeTable>("table");
        QTest::newRow("xcb") << "xcb" << ScanCodeTable::LinuxEvdev;
        QTest::newRow("wayland") << "wayland" << ScanCodeTable::LinuxEvdev;
        QTest::newRow("wayland-egl") << "wayland-egl" << ScanCodeTable::LinuxEvdev;
        QTest::newRow("cocoa") << "cocoa" << ScanCodeTable::MacVirtualKey;
        QTest::newRow("offscreen") << "offscreen" << ScanCodeTable::None;
        QTest::newRow("minimal") << "minimal" << ScanCodeTable::None;
    }

    void scanCodeTablesFollowThePlatform()
    {
        QFETCH(QString, platform);
        QFETCH(ScanCodeTable, table);
        QCOMPARE(scanCodeTableFor(platform), table);
    }

    // Runs codes 0 to 255 through physicalKeyName() and counts the names. A letter missing from a
    // table gives 0 and one entered twice gives 2, where 1 is expected.
    void theTablesCoverTheLettersAndDigitsOnce()
    {
        for (ScanCodeTable table : {ScanCodeTable::LinuxEvdev, ScanCodeTable::MacVirtualKey}) {
            QMap<QString, int> seen;
            for (quint32 code = 0; code < 256; ++code) {
                const QString name = physicalKeyName(code, table);
                if (!name.isEmpty())
                    ++seen[name];
            }
            // Every letter once (Cocoa's A is code 0, which counts as "no code"); every digit
            // twice: main row and keypad.
            for (char c = 'a'; c <= 'z'; ++c) {
                const int expected = table == ScanCodeTable::MacVirtualKey && c == 'a' ? 0 : 1;
                QCOMPARE(seen.value(QString(QChar(c))), expected);
            }
            for (char c = '0'; c <= '9'; ++c)
                QCOMPARE(seen.value(QString(QChar(c))), 2);
            // Events without native codes carry 0, so neither table may give it a name.
            QCOMPARE(physicalKeyName(0, table), QString());
        }
    }

    // The rows show the notation: | separates alternatives, + joins modifiers to a key, and a
    // space makes a sequence, which no single event matches. The held modifiers must be the
    // written ones, except that Shift is let through for the symbols ?, [ and +, and the keypad
    // flag is ignored.
    void matchesKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");

        const int ctrl = Qt::ControlModifier; // Ctrl; Command on macOS
        const int meta = Qt::MetaModifier;    // Super; Control on macOS
        const int alt = Qt::AltModifier;
        const int shift = Qt::ShiftModifier;
        const int kp = Qt::KeypadModifier;
        // Ctrl+K types the control character 0x0b, which is 11 for the eleventh letter, so the
        // match has to work from the key and not from the text.
        QTest::newRow("mod+k: Ctrl/Command+K") << "mod+k" << int(Qt::Key_K) << ctrl << "\x0b" << true;
        QTest::newRow("mod+k: plain K") << "mod+k" << int(Qt::Key_K) << 0 << "k" << false;
        // `mod` follows Qt's ControlModifier, where Qt puts Command on macOS. The Control key of a
        // Mac arrives as Meta and must not pass for `mod`.
        QTest::newRow("mod+k: Meta (macOS Control)+K") << "mod+k" << int(Qt::Key_K) << meta << "k" << false;
        // One modifier too many breaks the match, here and in the Alt and Shift rows that follow.
        QTest::newRow("mod+k: Ctrl+Meta+K") << "mod+k" << int(Qt::Key_K) << (ctrl | meta) << "" << false;
        QTest::newRow("mod+k: Ctrl+Alt+K") << "mod+k" << int(Qt::Key_K) << (ctrl | alt) << "" << false;
        QTest::newRow("mod+k: Ctrl+Shift+K") << "mod+k" << int(Qt::Key_K) << (ctrl | shift) << "" << false;
        QTest::newRow("help: mod+/") << "mod+/ | ?" << int(Qt::Key_Slash) << ctrl << "\x1f" << true;
        // The chord does not mention Shift, but ? cannot be typed without it on this layout, so
        // Shift is forgiven. The next two rows show that Alt and Meta are not.
        QTest::newRow("help: shift+/ types ?") << "mod+/ | ?" << int(Qt::Key_Question) << shift << "?" << true;
        QTest::newRow("help: ? with Option") << "mod+/ | ?" << int(Qt::Key_Question) << (shift | alt) << "?" << false;
        QTest::newRow("help: ? with Meta") << "mod+/ | ?" << int(Qt::Key_Question) << (shift | meta) << "?" << false;
        QTest::newRow("help: plain /") << "mod+/ | ?" << int(Qt::Key_Slash) << 0 << "/" << false;
        // For a letter Shift has to be written: the same event fits alt+shift+i but not the alt+i
        // of the next row.
        QTest::newRow("alt+shift+i: Option+Shift+I") << "alt+shift+i" << int(Qt::Key_I) << (alt | shift) << "I" << true;
        QTest::newRow("alt+i: Option+Shift+I") << "alt+i" << int(Qt::Key_I) << (alt | shift) << "I" << false;
        QTest::newRow("alt+i: Option+I") << "alt+i" << int(Qt::Key_I) << alt << "i" << true;
        QTest::newRow("arrows: up") << "arrowup | arrowdown" << int(Qt::Key_Up) << 0 << "" << true;
        QTest::newRow("arrows: down") << "arrowup | arrowdown" << int(Qt::Key_Down) << 0 << "" << true;
        QTest::newRow("arrows: shift+up") << "arrowup | arrowdown" << int(Qt::Key_Up) << shift << "" << false;
        // Neither the first key of a sequence, g here, nor the last, * in the next row, matches on
        // its own.
        QTest::newRow("sequence g h") << "g h" << int(Qt::Key_G) << 0 << "g" << false;
        QTest::newRow("sequence digits *") << "digits *" << int(Qt::Key_Asterisk) << kp << "*" << false;
        // The word is not the name of a key, so pressing 5 does not match it; isDigitKey() is the
        // test for digits.
        QTest::newRow("digits is no key") << "digits" << int(Qt::Key_5) << 0 << "5" << false;
        QTest::newRow("[ without shift") << "[" << int(Qt::Key_BracketLeft) << 0 << "[" << true;
        QTest::newRow("[ with shift") << "[" << int(Qt::Key_BracketLeft) << shift << "[" << true;
        QTest::newRow("+ keypad add") << "+" << int(Qt::Key_Plus) << kp << "+" << true;
        QTest::newRow("+ shift+=") << "+" << int(Qt::Key_Plus) << shift << "+" << true;
        // The last + is the key and the one before it the separator, so this reads as mod and the
        // + key.
        QTest::newRow("mod++ Ctrl+keypad add") << "mod++" << int(Qt::Key_Plus) << (ctrl | kp) << "+" << true;
        // Only one + follows the a, so it is a separator with nothing after it and is dropped. The
        // chord is plain a, and the + key does not match it.
        QTest::newRow("a+ is a") << "a+" << int(Qt::Key_A) << 0 << "a" << true;
        QTest::newRow("a+ is not +") << "a+" << int(Qt::Key_Plus) << kp << "+" << false;
        QTest::newRow("f5") << "f5" << int(Qt::Key_F5) << 0 << "" << true;
        QTest::newRow("f5: shift+F5") << "f5" << int(Qt::Key_F5) << shift << "" << false;
        QTest::newRow("mod+enter: keypad Enter") << "mod+enter" << int(Qt::Key_Enter) << (ctrl | kp) << "\r" << true;
        QTest::newRow("mod+shift+d") << "mod+shift+d" << int(Qt::Key_D) << (ctrl | shift) << "" << true;
        QTest::newRow("alt+1") << "alt+1" << int(Qt::Key_1) << alt << "1" << true;
        // An empty string, or alternatives that are all blank as in the next row, must match
        // nothing, not everything.
        QTest::newRow("empty") << "" << int(Qt::Key_K) << 0 << "k" << false;
        QTest::newRow("empty alternatives") << " | |" << int(Qt::Key_K) << 0 << "k" << false;
        // The spaces make this a sequence, even around the +, so it is not the chord mod+k.
        QTest::newRow("spaced chord") << "mod + k" << int(Qt::Key_K) << ctrl << "" << false;
        // The event's name is empty and the chord has no key; the two must not be taken for equal.
        QTest::newRow("modifiers only") << "mod" << int(Qt::Key_unknown) << ctrl << "" << false;
        QTest::newRow("unknown key name") << "mod+kay" << int(Qt::Key_K) << ctrl << "" << false;
    }

    // Each row is tried as a press, an auto-repeated press and a ShortcutOverride, which must all
    // give the row's answer. A release must not match even where the row expects true.
    void matchesKeys()
    {
        QFETCH(QString, keys);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        const Press p{key, Qt::KeyboardModifiers(modifiers), text};
        // The qualifier is needed because inside this class the plain name finds the test slot and
        // not the function under test.
        QCOMPARE(tillora::matchesKeys(makeEvent(QEvent::KeyPress, p), keys), matches);
        QCOMPARE(tillora::matchesKeys(makeEvent(QEvent::KeyPress, p, true), keys), matches);
        QCOMPARE(tillora::matchesKeys(makeEvent(QEvent::ShortcutOverride, p), keys), matches);
        QVERIFY(!tillora::matchesKeys(makeEvent(QEvent::KeyRelease, p), keys));
    }

    // A held chord modifier rules out a digit, so no row has both columns true.
    void chordModifiersAndDigits_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("chordModifier");
        QTest::addColumn<bool>("digit");
        QTest::newRow("5") << int(Qt::Key_5) << 0 << "5" << false << true;
        QTest::newRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier) << "7" << false << true;
        QTest::newRow("keypad 7 with Option")
            << int(Qt::Key_7) << int(Qt::KeypadModifier | Qt::AltModifier) << "7" << true << false;
        QTest::newRow("Ctrl+5") << int(Qt::Key_5) << int(Qt::ControlModifier) << "" << true << false;
        QTest::newRow("Meta+5") << int(Qt::Key_5) << int(Qt::MetaModifier) << "" << true << false;
        // Shift by itself does not decide: 5 typing % is no digit, while in the next row a key
        // that types 1 under Shift is one.
        QTest::newRow("shift+5 types %") << int(Qt::Key_Percent) << int(Qt::ShiftModifier) << "%" << false << false;
        QTest::newRow("shift+digit typing a digit") << int(Qt::Key_1) << int(Qt::ShiftModifier) << "1" << false << true;
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << "a" << false << false;
    }

    void chordModifiersAndDigits()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, chordModifier);
        QFETCH(bool, digit);
        const QKeyEvent e = makeEvent(QEvent::KeyPress, {key, Qt::KeyboardModifiers(modifiers), text});
        QCOMPARE(isChordModifierHeld(e.modifiers()), chordModifier);
        QCOMPARE(isDigitKey(e), digit);
        // Inside a dispatch the keyboard state is the event's own.
        KeyDispatchScope scope(e);
        // Must run while `scope` is alive, because this overload is given no event and depends on
        // the one being dispatched.
        QCOMPARE(isChordModifierHeld(), chordModifier);
    }

    // Simulates three dispatches in a row; the braces close one KeyDispatchScope before the next
    // opens. A claim counts for the event it was made on and only within that scope.
    void claimingRecordsOnlyWhatTheHandlerClaims()
    {
        const QKeyEvent k = makeEvent(QEvent::KeyPress, {Qt::Key_K, Qt::NoModifier, QStringLiteral("k")});
        const QKeyEvent j = makeEvent(QEvent::KeyPress, {Qt::Key_J, Qt::NoModifier, QStringLiteral("j")});
        // Wraps a plain predicate so that a true answer is also recorded where KeyClaimBarrier
        // finds it; the caller still gets the predicate's own answer.
        const KeyHandler claimsK = claimingHandler([](const QKeyEvent &e) { return e.key() == Qt::Key_K; });
        {
            KeyDispatchScope scope(k);
            QVERIFY(claimsK(k));
            QVERIFY(KeyClaimBarrier::isClaimed(k));
            // The barrier asks about one particular event, so j is unclaimed even while the claim
            // on k stands.
            QVERIFY(!KeyClaimBarrier::isClaimed(j));
        }
        {
            // A false answer leaves the slot alone: the barrier ignores j, and a later dispatch
            // of the very same object does not count the earlier claim.
            KeyDispatchScope scope(j);
            QVERIFY(!claimsK(j));
            QVERIFY(!KeyClaimBarrier::isClaimed(j));
            QVERIFY(!KeyClaimBarrier::isClaimed(k));
        }
        {
            KeyDispatchScope scope(k);
            // No handler has been asked in this scope, so a true answer could only be left over
            // from the first one.
            QVERIFY(!KeyClaimBarrier::isClaimed(k));
        }
    }
};

QTEST_MAIN(TestKeyMatcher)
#include "test_key_matcher.moc"
