// A dialog form's submit state through a small form whose request can be held, failed or let
// through: a refused check shows its text and sends nothing, one submit at a time, a failure shown
// only while the view is there (and always reported), a success that keeps busy and closes, and a
// view that goes first answering "no result".
#include "fixtures.h"

#include "platform/completer.h"
#include "core/widgets/dialog_form_state.h"

#include <QSignalSpy>
#include <QTest>

#include <QCoroTask>

#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Takes a small form through the submit steps of DialogFormState: begin, check, mark busy, send,
// then fail or close. Its submit() is a coroutine that parks on gate, so a test chooses when the
// request ends and how, and may let the view go in between. What the dialog's caller would receive
// ends up in closed, while busy, error and finished show what the view would see.
class NoteForm : public DialogFormState {
public:
    NoteForm() : DialogFormState(nullptr) {}

    QString text;
    int sends = 0;
    Completer<bool> gate; // true lets the request through, false fails it
    // Holds the text after a success and nullopt when the view went first. A failure leaves it
    // open, since the user may try again.
    Completer<std::optional<QString>> closed;

    QCoro::Task<void> submit()
    {
        // False while an earlier submit is still running, which is what keeps a second one from
        // sending.
        if (!beginSubmit())
            co_return;
        if (text.trimmed().isEmpty()) {
            refuse(QStringLiteral("auth.storeNameRequired"));
            co_return;
        }
        // Comes after the check, so a refused form never turns busy, and before the wait, so a
        // second submit finds it set.
        markBusy();
        // The form may be destroyed during the wait. From then on only self can tell, as it turns
        // null while this would dangle.
        QPointer<NoteForm> self(this);
        ++sends;
        const Completer<bool> waiting = gate;
        std::exception_ptr failure;
        try {
            const bool through = co_await waiting;
            if (!through)
                throw std::runtime_error("refused");
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // Runs before the check on self and takes a pointer that may be null, so a failure is
            // reported even when the view or the form is gone.
            submitFailed(self.data(), failure, QStringLiteral("NoteForm.submit"));
            co_return;
        }
        // With the view gone, closed already holds nullopt, so the late success must leave it and
        // the busy state alone.
        if (!self || !self->shown())
            co_return;
        // Completed before finished is emitted, so a listener finds the result ready. The emit
        // stays last because a listener might delete the form.
        closed.complete(text);
        emit finished();
    }

protected:
    void closedWithoutResult() override { closed.complete(std::nullopt); }
};

// Two rounds, because a coroutine resumed in the first may post events of its own.
void settle()
{
    QTest::qWait(0);
    QCoreApplication::processEvents();
}

} // namespace

class TestDialogFormState : public QObject {
    Q_OBJECT

private slots:
    void aRefusedCheckSendsNothing()
    {
        NoteForm form;
        QSignalSpy changed(&form, &DialogFormState::changed);
        QCoro::Task<void> submitting = form.submit();
        QCOMPARE(form.sends, 0);
        QVERIFY(!form.busy());
        QVERIFY(!form.error().isEmpty());
        // One refusal is announced exactly once.
        QCOMPARE(changed.size(), 1);
        // The next submit clears the shown text first.
        form.text = QStringLiteral("note");
        QCoro::Task<void> again = form.submit();
        QVERIFY(form.error().isEmpty());
        QVERIFY(form.busy());
        // Ends the held request while the form still exists.
        form.gate.complete(true);
        QTRY_VERIFY(form.closed.isCompleted());
    }

    void oneSubmitAtATime()
    {
        NoteForm form;
        form.text = QStringLiteral("note");
        QCoro::Task<void> first = form.submit();
        QCoro::Task<void> second = form.submit();
        QCOMPARE(form.sends, 1);
        form.gate.complete(true);
        QTRY_VERIFY(form.closed.isCompleted());
    }

    void theAnswer_data()
    {
        QTest::addColumn<bool>("through");
        QTest::addColumn<bool>("viewGoneFirst");
        QTest::addColumn<bool>("busyAfter");
        QTest::addColumn<bool>("errorShown");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QString>("result"); // "-": none
        QTest::newRow("saved: busy stays, closes") << true << false << true << false << true << "note";
        QTest::newRow("failed: shown, busy off") << false << false << false << true << false << "";
        QTest::newRow("saved after the view went: untouched") << true << true << true << false << false << "-";
        QTest::newRow("failed after the view went: untouched") << false << true << true << false << false << "-";
    }
    void theAnswer()
    {
        QFETCH(bool, through);
        QFETCH(bool, viewGoneFirst);
        QFETCH(bool, busyAfter);
        QFETCH(bool, errorShown);
        QFETCH(bool, finished);
        QFETCH(QString, result);
        ReportedErrors reported;
        NoteForm form;
        form.text = QStringLiteral("note");
        QSignalSpy finishedSpy(&form, &DialogFormState::finished);
        QCoro::Task<void> submitting = form.submit();
        QVERIFY(form.busy());
        if (viewGoneFirst)
            form.viewGone();
        form.gate.complete(through);
        // Where busy is expected to stay true, the polling check below passes at once, so the
        // coroutine needs its turn here first.
        settle();
        QTRY_COMPARE(form.busy(), busyAfter);
        settle();
        QCOMPARE(form.busy(), busyAfter);
        QCOMPARE(!form.error().isEmpty(), errorShown);
        QCOMPARE(finishedSpy.size(), finished ? 1 : 0);
        // Reporting depends only on the request failing, not on whether the view was still there.
        QCOMPARE(reported.anyContext(QStringLiteral("NoteForm.submit")), !through);
        // An empty result stands for a dialog that is still open, with no answer to read yet.
        if (result.isEmpty()) {
            QVERIFY(!form.closed.isCompleted());
            return;
        }
        QVERIFY(form.closed.isCompleted());
        const std::optional<QString> answer = *form.closed.value();
        QCOMPARE(answer.has_value(), result != QLatin1String("-"));
        if (answer)
            QCOMPARE(*answer, result);
    }
};

QTEST_MAIN(TestDialogFormState)
#include "test_dialog_form_state.moc"
