// The one-time code boxes: how typed and pasted text spreads over the boxes, where the focus
// goes, what Backspace does, when the code is reported, and the boxes as the view draws them.
#include "fixtures.h"

#include "core/widgets/otp_code_state.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Boxes written as "12_4__": a digit per box, "_" for an empty one.
QStringList boxesFrom(const QString &pattern)
{
    // One entry per box, with an empty string for an empty one: "1_2" gives "1", "", "2", which
    // compares with boxes() position by position.
    QStringList out;
    for (QChar c : pattern)
        out.append(c == QLatin1Char('_') ? QString() : QString(c));
    return out;
}

// QtTest types text into widgets only; a window gets one key per character.
void typeText(QWindow *window, const QString &text)
{
    // Each key goes to whichever item has the focus at that moment, so the focus may move from box
    // to box within one text. Use Latin-1 characters only; toLatin1() turns others into 0.
    for (QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// Boxes made by a Repeater hang in the visual tree only.
QQuickItem *visualItem(QQuickItem *root, const QString &name)
{
    // A missing item gives null, so callers can look up first and verify afterwards.
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    // Depth first through the visual children; the first item with the name wins.
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = visualItem(child, name))
            return found;
    }
    return nullptr;
}

// Brings the state to a pattern through handleInput(), one digit per call, skipping the "_" boxes.
// Those calls emit signals as real typing does, so spies have to be created after this.
void fill(OtpCodeState &state, const QString &pattern)
{
    state.setLength(int(pattern.size()));
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) != QLatin1Char('_'))
            state.handleInput(i, QString(pattern.at(i)));
    }
}

} // namespace

class TestOtpCodeInput : public QObject {
    Q_OBJECT

private slots:
    // The value is the whole text of the box at index. Its digits are written from that box
    // onwards, and focus is the box after the last one written, but no further than the last box.
    void input_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("focus");
        QTest::addColumn<bool>("completed");
        QTest::newRow("a digit fills the box and moves on") << "______" << 0 << "7" << "7_____" << 1 << false;
        // The letters take no box: 1, 2, 3 and 4 land in boxes 0 to 3, and box 4 is next.
        QTest::newRow("letters are dropped from a paste") << "______" << 0 << "12ab34" << "1234__" << 4 << false;
        // Boxes 0 to 5 are written; the next would be 6, so the focus stays at 5.
        QTest::newRow("a whole code fills every box") << "______" << 0 << "123456" << "123456" << 5 << true;
        // Boxes 2 to 5 take 1234, and 5678 finds no room. With 98 in front the code is full.
        QTest::newRow("digits past the last box are dropped")
            << "98____" << 2 << "12345678" << "981234" << 5 << true;
        // The last box is filled here too, but boxes 0 and 1 are still empty, so nothing is
        // completed.
        QTest::newRow("a paste into the middle, first boxes empty")
            << "______" << 2 << "12345678" << "__1234" << 5 << false;
        // The text "15" still contains the old digit: 1 is written to box 0 again, 5 goes to box 1
        // and the focus to box 2.
        QTest::newRow("a second digit in a full box goes to the next") << "1_____" << 0 << "15" << "15____" << 2 << false;
        QTest::newRow("an emptied box hands the focus back") << "1234__" << 3 << "" << "123___" << 2 << false;
        QTest::newRow("the emptied first box keeps the focus") << "1_____" << 0 << "" << "______" << 0 << false;
        // With no digit left the value counts as empty: box 2 stays clear and the focus steps back
        // to box 1.
        QTest::newRow("only a letter typed: the box is cleared") << "12____" << 2 << "x" << "12____" << 1 << false;
        QTest::newRow("replacing a digit of a full code completes again")
            << "123456" << 5 << "9" << "123459" << 5 << true;
    }

    void input()
    {
        QFETCH(QString, before);
        QFETCH(int, index);
        QFETCH(QString, value);
        QFETCH(QString, after);
        QFETCH(int, focus);
        QFETCH(bool, completed);

        OtpCodeState state;
        fill(state, before);
        // Created after fill(), so only the signals of the one call under test are counted.
        QSignalSpy changed(&state, &OtpCodeState::changed);
        QSignalSpy complete(&state, &OtpCodeState::completed);
        QSignalSpy focused(&state, &OtpCodeState::focusRequested);
        state.handleInput(index, value);

        QCOMPARE(state.boxes(), boxesFrom(after));
        QCOMPARE(focused.count(), 1);
        QCOMPARE(focused.at(0).at(0).toInt(), focus);
        // The reported code joins the filled boxes and drops the gaps: "__1234" is reported as
        // "1234", so its length alone does not tell which boxes are filled.
        const QString code = QString(after).remove(QLatin1Char('_'));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), code);
        QCOMPARE(complete.count(), completed ? 1 : 0);
        if (completed)
            QCOMPARE(complete.at(0).at(0).toString(), code);
    }

    void backspace_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("after");
        // Box 3 is empty, so the digit 3 in box 2 goes and the focus moves to box 2.
        QTest::newRow("empty box clears the one before") << "123___" << 3 << true << "12____";
        QTest::newRow("empty first box: nothing") << "______" << 0 << false << "______";
        // False means the key was not used, so the text field deletes its own digit.
        QTest::newRow("a box with a digit: left to the field") << "123___" << 2 << false << "123___";
    }

    void backspace()
    {
        QFETCH(QString, before);
        QFETCH(int, index);
        QFETCH(bool, handled);
        QFETCH(QString, after);

        OtpCodeState state;
        fill(state, before);
        QSignalSpy changed(&state, &OtpCodeState::changed);
        QSignalSpy focused(&state, &OtpCodeState::focusRequested);
        QCOMPARE(state.handleBackspace(index), handled);
        QCOMPARE(state.boxes(), boxesFrom(after));
        // A Backspace that is not handled sends neither signal.
        QCOMPARE(changed.count(), handled ? 1 : 0);
        QCOMPARE(focused.count(), handled ? 1 : 0);
        if (handled) {
            // Cannot become -1: the empty first box is never handled.
            QCOMPARE(focused.at(0).at(0).toInt(), index - 1);
            QCOMPARE(changed.at(0).at(0).toString(), QString(after).remove(QLatin1Char('_')));
        }
    }

    void outline_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("hasError");
        QTest::addColumn<bool>("hasText");
        QTest::addColumn<OtpCodeState::Outline>("outline");
        using O = OtpCodeState::Outline;
        // The order of precedence: disabled first, then focus, with its own variant for an error,
        // then error, then filled or empty.
        QTest::newRow("disabled wins") << false << true << true << true << O::Disabled;
        QTest::newRow("focused") << true << true << false << true << O::Focused;
        QTest::newRow("focused with error") << true << true << true << false << O::FocusedError;
        QTest::newRow("error even when filled") << true << false << true << true << O::Error;
        QTest::newRow("filled") << true << false << false << true << O::Filled;
        QTest::newRow("empty") << true << false << false << false << O::Empty;
    }

    void outline()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, focused);
        QFETCH(bool, hasError);
        QFETCH(bool, hasText);
        QFETCH(OtpCodeState::Outline, outline);
        QCOMPARE(OtpCodeState::outlineFor(enabled, focused, hasError, hasText), outline);
    }

    // Out-of-range boxes and a new length never leave stale digits.
    void boxesStayConsistent()
    {
        OtpCodeState state;
        fill(state, "1234");
        QSignalSpy changed(&state, &OtpCodeState::changed);
        // With four boxes the valid indexes are 0 to 3, so 4 and -1 lie just outside on either
        // side. Both are ignored without a signal, as is the Backspace at 7.
        state.handleInput(4, QStringLiteral("5"));
        state.handleInput(-1, QStringLiteral("5"));
        QVERIFY(!state.handleBackspace(7));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(state.code(), QStringLiteral("1234"));
        QVERIFY(state.isComplete());
        // A new length drops the digits already typed instead of carrying them over, and sends no
        // changed signal. Clearing boxes that are already empty sends none either.
        state.setLength(6);
        QCOMPARE(state.boxes(), boxesFrom("______"));
        state.clear();
        QCOMPARE(changed.count(), 0);
    }

    // The view: keys typed into the boxes go through the rules, focus follows, Backspace in
    // an empty box steps back, and a disabled row takes nothing.
    void theViewTypesAcrossTheBoxes()
    {
        QStringList errors;
        auto view = loadModuleView(QStringLiteral("core/widgets/OtpCodeInput.qml"), &errors, {{"length", 4}});
        QVERIFY2(view, qPrintable(errors.join(QLatin1Char('\n'))));
        view->resize(500, 200);
        view->show();
        // Key input needs an active window. Where the platform does not activate one, an exposed
        // window has to do.
        QVERIFY(QTest::qWaitForWindowActive(view.get()) || QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *input = view->rootObject();
        // The signals belong to the QML component, so they are connected by their signature
        // string, not by a C++ member pointer.
        QSignalSpy changed(input, SIGNAL(changed(QString)));
        QSignalSpy completed(input, SIGNAL(completed(QString)));

        QQuickItem *first = visualItem(input, QStringLiteral("otpBox0"));
        QQuickItem *last = visualItem(input, QStringLiteral("otpBox3"));
        QVERIFY(first && last);
        // Square boxes in a row no wider than 400, centred.
        QCOMPARE(first->width(), 100.0);
        QCOMPARE(first->height(), first->width());
        // The four boxes take 400 of the 500 pixels, which leaves (500 - 400) / 2 = 50 on each
        // side.
        QCOMPARE(first->mapToItem(input, QPointF()).x(), 50.0);

        first->forceActiveFocus();
        // The 1 fills the first box and the 2 ends up in the second; the letter leaves no trace in
        // the code.
        typeText(view.get(), QStringLiteral("1a2"));
        QCOMPARE(input->property("code").toString(), QStringLiteral("12"));
        QQuickItem *third = visualItem(input, QStringLiteral("otpBox2"));
        QVERIFY(third->hasActiveFocus());
        QCOMPARE(visualItem(input, QStringLiteral("otpBox1"))->property("text").toString(), QStringLiteral("2"));

        // Backspace in the empty third box clears the second and goes there.
        QTest::keyClick(view.get(), Qt::Key_Backspace);
        QCOMPARE(input->property("code").toString(), QStringLiteral("1"));
        QVERIFY(visualItem(input, QStringLiteral("otpBox1"))->hasActiveFocus());
        QCOMPARE(visualItem(input, QStringLiteral("otpBox1"))->property("text").toString(), QString());

        // The focus is in the second box with only the 1 left, so three digits fill the row.
        // Completion is reported once, with the last of them, and the focus stays in the last box.
        typeText(view.get(), QStringLiteral("234"));
        QVERIFY(last->hasActiveFocus());
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.last().at(0).toString(), QStringLiteral("1234"));
        QCOMPARE(changed.last().at(0).toString(), QStringLiteral("1234"));

        // Deleting the only digit of the last box empties it and focuses the one before.
        QTest::keyClick(view.get(), Qt::Key_Backspace);
        // Unlike the Backspace above, this one met a box with a digit: only that digit goes, yet
        // the focus still steps back.
        QCOMPARE(input->property("code").toString(), QStringLiteral("123"));
        QVERIFY(third->hasActiveFocus());

        // Called by name because the root item is defined in QML.
        QMetaObject::invokeMethod(input, "clear");
        QCOMPARE(input->property("code").toString(), QString());
        QVERIFY(first->hasActiveFocus());

        // In Qt Quick, disabling an item also disables its children, so the boxes stop taking keys
        // without being switched off one by one.
        input->setProperty("enabled", false);
        QVERIFY(!first->isEnabled());
        typeText(view.get(), QStringLiteral("5"));
        QCOMPARE(input->property("code").toString(), QString());
    }
};

QTEST_MAIN(TestOtpCodeInput)
#include "test_otp_code_input.moc"
