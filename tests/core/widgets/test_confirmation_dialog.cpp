// The shared yes/no dialog: what each way out answers, the busy state around a confirmed action (success, slow,
// failing), its labels and accents, and the dialog as a user meets it in a window.
#include "fixtures.h"
#include "reduced_motion_english.h"
#include "view_rig.h"

#include "core/keyboard/modal_tracker.h"
#include "core/services/translations.h"
#include "core/theme/app_icons.h"
#include "core/widgets/confirmation_dialog.h"

#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;

namespace {

using Options = ConfirmationDialogState::Options;
using Variant = ConfirmationDialogState::Variant;

// The confirmed action: waits for the gate, then fails when told to.
QCoro::Task<void> actionGatedBy(Completer<bool> gate, int *runs)
{
    ++*runs;
    const bool fail = co_await gate;
    if (fail)
        throw std::runtime_error("could not delete");
}

QCoro::Task<void> countedRun(int *runs)
{
    ++*runs;
    co_return;
}

Options question()
{
    Options options;
    options.title = QStringLiteral("Delete product?");
    options.message = QStringLiteral("This cannot be undone.");
    options.confirmText = QStringLiteral("Delete");
    return options;
}

// The question with a confirmed action that waits for `gate` (and then fails when told to), its runs counted.
struct Gated {
    Completer<bool> gate;
    int runs = 0;
    Options question()
    {
        Options options = ::question();
        options.onConfirm = [gate = gate, runs = &runs] { return actionGatedBy(gate, runs); };
        return options;
    }
};

} // namespace

class TestConfirmationDialog : public QObject {
    Q_OBJECT

    ReducedMotionEnglish m_still;

private slots:
    void initTestCase() { m_still.install(); }

    void waysOut_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirm") << "confirm" << true;
        QTest::newRow("cancel") << "cancel" << false;
        QTest::newRow("dismissed") << "dismiss" << false;
        QTest::newRow("view gone") << "gone" << false;
        QTest::newRow("Enter") << "enter" << true;
        QTest::newRow("Enter on the cancel button") << "enter on cancel" << false;
    }

    void waysOut()
    {
        QFETCH(QString, action);
        QFETCH(bool, answer);
        ConfirmationDialogState state(question());
        QSignalSpy finished(&state, &ConfirmationDialogState::finished);
        if (action == "confirm")
            state.confirm();
        else if (action == "cancel")
            state.cancel();
        else if (action == "dismiss")
            QVERIFY(state.dismiss());
        else if (action == "enter")
            QVERIFY(state.enterPressed(false, false));
        else if (action == "enter on cancel")
            QVERIFY(state.enterPressed(true, false));
        else
            state.viewGone();
        QVERIFY(state.result().isCompleted());
        QCOMPARE(*state.result().value(), answer);
        // Answered once: what follows changes nothing.
        state.confirm();
        state.cancel();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(*state.result().value(), answer);
    }

    // With an action the answer waits for it; meanwhile the dialog is busy and nothing closes it.
    void aSlowActionKeepsTheDialogBusy()
    {
        Gated gated;
        ConfirmationDialogState state(gated.question());
        state.confirm();
        QVERIFY(state.busy());
        state.confirm();
        state.cancel();
        QVERIFY(!state.dismiss());
        QCOMPARE(gated.runs, 1);
        QVERIFY(!state.isFinished());
        gated.gate.complete(false);
        QTRY_VERIFY(state.isFinished());
        QCOMPARE(*state.result().value(), true);
    }

    // A failing action is reported; the dialog stays, usable again, and a later cancel answers false.
    void aFailingActionLeavesTheDialogOpen()
    {
        ReportedErrors reported;
        Gated gated;
        ConfirmationDialogState state(gated.question());
        state.confirm();
        gated.gate.complete(true);
        QTRY_VERIFY(!state.busy());
        QVERIFY(!state.isFinished());
        QCOMPARE(reported.count(), 1);
        QVERIFY(reported.errors.first().contains(QStringLiteral("could not delete")));
        state.cancel();
        QCOMPARE(*state.result().value(), false);
    }

    void looks_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("cancelText");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<int>("shownIcon");
        QTest::addColumn<QString>("cancelLabel");
        QTest::newRow("normal") << 0 << 0 << QString() << QColor(0x2563EB) << int(icons::kCircleHelp) << "CANCEL";
        QTest::newRow("destructive") << 1 << 0 << QString() << QColor(0xEF4444) << int(icons::kTriangleAlert)
                                     << "CANCEL";
        QTest::newRow("destructive, own icon, own cancel")
            << 1 << int(icons::kTrash) << "Keep editing" << QColor(0xEF4444) << int(icons::kTrash) << "KEEP EDITING";
    }

    void looks()
    {
        QFETCH(int, variant);
        QFETCH(int, icon);
        QFETCH(QString, cancelText);
        Options options = question();
        options.variant = Variant(variant);
        options.icon = char32_t(icon);
        options.cancelText = cancelText;
        ConfirmationDialogState state(std::move(options));
        QTEST(state.accent(), "accent");
        QTEST(state.icon(), "shownIcon");
        QTEST(state.cancelLabel(), "cancelLabel");
        QCOMPARE(state.confirmLabel(), QStringLiteral("DELETE"));
    }

    // As a user meets it: the dialog over the page, counted as an open popup (so the global shortcuts stay quiet),
    // a long confirm label cut on one line, Escape while busy does nothing, and each way out answers the caller.
    void inAWindow()
    {
        const std::unique_ptr<QQuickView> page = showBlankPage(QSize(600, 500));
        QVERIFY(page);
        QQuickView &view = *page;
        QQuickItem *root = view.rootObject();

        Options options = question();
        options.confirmText = QStringLiteral("Delete this product and every barcode linked to it for good");
        std::optional<bool> answer;
        auto ask = [&](Options o) -> QCoro::Task<void> {
            QCoro::Task<bool> shown = showConfirmationDialog(root, std::move(o));
            answer = co_await shown;
        };
        const int openBefore = ModalTracker::instance().openCount();
        QCoro::Task<void> first = ask(options);
        QTRY_VERIFY(findInWindow(view, QStringLiteral("confirmationConfirm")));
        QCOMPARE(ModalTracker::instance().openCount(), openBefore + 1);
        QQuickItem *label = findInWindow(view, QStringLiteral("confirmationConfirmLabel"));
        QTRY_VERIFY(label->property("truncated").toBool());
        QCOMPARE(label->property("lineCount").toInt(), 1);
        QCOMPARE(findInWindow(view, QStringLiteral("confirmationCancel"))->property("text").toString(), "CANCEL");
        QTest::keyClick(&view, Qt::Key_Escape);
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, false);
        QTRY_VERIFY(!findInWindow(view, QStringLiteral("confirmationConfirm")));
        QCOMPARE(ModalTracker::instance().openCount(), openBefore);

        // Busy: Escape is refused; the action's success closes it with true.
        Completer<bool> gate;
        int runs = 0;
        options.onConfirm = [gate, &runs] { return actionGatedBy(gate, &runs); };
        answer.reset();
        QCoro::Task<void> second = ask(options);
        QTRY_VERIFY(findInWindow(view, QStringLiteral("confirmationConfirm")));
        QQuickItem *confirm = findInWindow(view, QStringLiteral("confirmationConfirm"));
        QTRY_VERIFY(confirm->isVisible() && confirm->width() > 0);
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          confirm->mapToScene(QPointF(confirm->width() / 2, confirm->height() / 2)).toPoint());
        QTRY_COMPARE(runs, 1);
        QVERIFY(findInWindow(view, QStringLiteral("confirmationSpinner"))->isVisible());
        QVERIFY(!confirm->isEnabled());
        QVERIFY(!findInWindow(view, QStringLiteral("confirmationCancel"))->isEnabled());
        QTest::keyClick(&view, Qt::Key_Escape);
        QTest::qWait(20);
        QVERIFY(!answer.has_value());
        QVERIFY(findInWindow(view, QStringLiteral("confirmationConfirm")));
        QCOMPARE(ModalTracker::instance().openCount(), openBefore + 1);
        gate.complete(false);
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, true);
        QTRY_COMPARE(ModalTracker::instance().openCount(), openBefore);

        // Enter presses confirm: the action runs once, a held Enter's repeats and an Enter while
        // busy press nothing more; after a failure the next Enter is a new try.
        Completer<bool> failing;
        Completer<bool> passing;
        runs = 0;
        options.onConfirm = [&failing, &passing, &runs] {
            return actionGatedBy(runs == 0 ? failing : passing, &runs);
        };
        answer.reset();
        QCoro::Task<void> third = ask(options);
        QTRY_VERIFY(findInWindow(view, QStringLiteral("confirmationConfirm")));
        QTRY_VERIFY(findInWindow(view, QStringLiteral("confirmationConfirm"))->isVisible());
        QTest::keyClick(&view, Qt::Key_Return);
        QTRY_COMPARE(runs, 1);
        QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::qWait(20);
        QCOMPARE(runs, 1);
        failing.complete(true);
        QTRY_VERIFY(findInWindow(view, QStringLiteral("confirmationConfirm"))->isEnabled());
        QVERIFY(!answer.has_value());
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(&view, &held);
        QTest::qWait(20);
        QCOMPARE(runs, 1);
        QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_COMPARE(runs, 2);
        passing.complete(false);
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, true);
        QTRY_COMPARE(ModalTracker::instance().openCount(), openBefore);
    }

    // Enter presses the button the keyboard is on, as a user expects: Tab onto Cancel and Enter cancels; with
    // no button focused (as the dialog opens) or with Confirm focused, Enter confirms.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QString>("focused"); // the button Tab has put the focus on, if any
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("as opened") << 0 << QString() << true;
        QTest::newRow("Tab to Cancel") << 1 << "confirmationCancel" << false;
        QTest::newRow("Tab to Confirm") << 2 << "confirmationConfirm" << true;
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(int, tabs);
        QFETCH(QString, focused);
        QFETCH(bool, confirmed);
        const std::unique_ptr<QQuickView> page = showBlankPage(QSize(600, 500));
        QVERIFY(page);
        QQuickView &view = *page;
        QQuickItem *root = view.rootObject();

        std::optional<bool> answer;
        int runs = 0;
        Options options = question();
        options.onConfirm = [&runs] { return countedRun(&runs); };
        auto ask = [&](Options o) -> QCoro::Task<void> {
            QCoro::Task<bool> shown = showConfirmationDialog(root, std::move(o));
            answer = co_await shown;
        };
        QCoro::Task<void> asked = ask(std::move(options));
        QTRY_VERIFY(findInWindow(view, QStringLiteral("confirmationConfirm")));
        QTRY_VERIFY(findInWindow(view, QStringLiteral("confirmationConfirm"))->isVisible());
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(&view, Qt::Key_Tab);
        if (!focused.isEmpty())
            QTRY_VERIFY(findInWindow(view, focused)->hasActiveFocus());
        QTest::keyClick(&view, Qt::Key_Return);
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, confirmed);
        QCOMPARE(runs, confirmed ? 1 : 0);
        QTRY_VERIFY(!findInWindow(view, QStringLiteral("confirmationConfirm")));
    }
};

QTEST_MAIN(TestConfirmationDialog)
#include "test_confirmation_dialog.moc"
