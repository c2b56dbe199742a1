// The guard of a form dialog's typed input through a small form: a clean form closes at once with
// the answer asked for, a dirty one only after the discard question (here, with no window to ask
// in, it stays open), the first answer stands, and a form whose view went answers "none" and is
// quiet from then on.
#include "core/widgets/guarded_form_state.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace tillora;

namespace {

// Drives a minimal form through the ways it can close and checks what it answers and which signals
// it sends. The tests set dirty by hand, call one way out, then read the stored result, the number
// of answers and the signal spies. Closing goes through the base class, which hands the answer
// over in answer(), while isDirty() and isFinished() tell it how the form stands. A view that goes
// away also leaves an answer behind, but without the finished signal.
class NoteForm : public GuardedFormState {
public:
    NoteForm() : GuardedFormState(QStringLiteral("NoteForm"), nullptr) {}

    bool dirty = false;
    // Empty until an answer arrives. An invalid QVariant stored here is the answer "none", so
    // "answered with nothing" stays apart from "not answered yet".
    std::optional<QVariant> result;
    // Counted because result keeps only the latest value: a repeated answer(true) would look the
    // same there.
    int answers = 0;

    bool isDirty() const override { return dirty; }
    bool isFinished() const override { return result.has_value(); }
    void closeWith(const QVariant &answer) { closeGuarded(answer, QStringLiteral("NoteForm.close")); }
    void saved() { finish(true); }
    void edited() { notify(); }

protected:
    void answer(const QVariant &value) override
    {
        ++answers;
        result = value;
    }
};

} // namespace

class TestGuardedFormState : public QObject {
    Q_OBJECT

private slots:
    void closing_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<QString>("how"); // "close", "dismiss", "manage", "gone"
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<int>("finishedSignals");
        QTest::newRow("clean, close") << false << "close" << true << QVariant() << 1;
        QTest::newRow("clean, dismiss") << false << "dismiss" << true << QVariant() << 1;
        QTest::newRow("clean, closed for another screen") << false << "manage" << true << QVariant("manage") << 1;
        QTest::newRow("dirty, close: asked, not given up") << true << "close" << false << QVariant() << 0;
        QTest::newRow("dirty, dismiss: asked, not given up") << true << "dismiss" << false << QVariant() << 0;
        // Dirty input does not hold this one back: nobody is left to ask, so the form ends at once
        // and sends no finished signal.
        QTest::newRow("the view went") << true << "gone" << true << QVariant() << 0;
    }
    void closing()
    {
        QFETCH(bool, dirty);
        QFETCH(QString, how);
        QFETCH(bool, finished);
        QFETCH(QVariant, answer);
        QFETCH(int, finishedSignals);
        NoteForm form;
        form.dirty = dirty;
        QSignalSpy finishedSpy(&form, &GuardedFormState::finished);
        if (how == QLatin1String("close"))
            form.requestClose();
        else if (how == QLatin1String("dismiss"))
            form.dismiss();
        else if (how == QLatin1String("manage"))
            form.closeWith(QStringLiteral("manage"));
        else
            form.viewGone();
        // Runs the event loop for a moment, so an answer or signal that comes late still counts in
        // the checks below.
        QTest::qWait(50);
        QCOMPARE(form.isFinished(), finished);
        // A form that stayed open has no result, and dereferencing the empty optional would be
        // undefined behaviour.
        if (finished)
            QCOMPARE(*form.result, answer);
        QCOMPARE(finishedSpy.size(), finishedSignals);
    }

    void theFirstAnswerStands()
    {
        NoteForm form;
        QSignalSpy finishedSpy(&form, &GuardedFormState::finished);
        form.saved();
        form.requestClose();
        form.saved();
        form.viewGone();
        QCOMPARE(form.answers, 1);
        QCOMPARE(*form.result, QVariant(true));
        QCOMPARE(finishedSpy.size(), 1);
    }

    void aGoneFormIsQuiet()
    {
        NoteForm form;
        QSignalSpy changed(&form, &GuardedFormState::changed);
        form.edited();
        QCOMPARE(changed.size(), 1);
        form.viewGone();
        // Neither the edit nor the close request may get through now: changed stays at the one
        // signal from before, and answers at the one given by viewGone().
        form.edited();
        form.requestClose();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(form.answers, 1);
        QVERIFY(!form.result->isValid());
    }
};

QTEST_MAIN(TestGuardedFormState)
#include "test_guarded_form_state.moc"
