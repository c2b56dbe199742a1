// A text-choice dialog's state answers once: the first of a choice, a dismissal and the view's
// closing is the answer, `finished` comes once with it, and a dialog that cannot open answers
// none and frees its state.
#include "await_task.h"
#include "fixtures.h"

#include "core/widgets/text_choice_state.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

class CodeChoice : public TextChoiceState {
public:
    CodeChoice() : TextChoiceState(nullptr) {}
    void choose(const QString &code) { answer(code); }
};

} // namespace

class TestTextChoiceState : public QObject {
    Q_OBJECT

private slots:
    void theFirstAnswerStands_data()
    {
        // Steps: "c:<code>" chooses, "d" dismisses, "g" is the view closing.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<std::optional<QString>>("answer");

        QTest::newRow("a choice") << QStringList{"c:CASH"} << std::optional<QString>("CASH");
        QTest::newRow("a choice, then the view closes") << QStringList{"c:CASH", "g"} << std::optional<QString>("CASH");
        QTest::newRow("two choices") << QStringList{"c:CASH", "c:CARD", "d"} << std::optional<QString>("CASH");
        QTest::newRow("dismissed, then a late choice") << QStringList{"d", "c:CASH"} << std::optional<QString>();
        QTest::newRow("the view closes first") << QStringList{"g", "c:CASH", "d"} << std::optional<QString>();
        QTest::newRow("an empty choice is an answer") << QStringList{"c:", "d"} << std::optional<QString>(QString());
    }

    void theFirstAnswerStands()
    {
        QFETCH(QStringList, steps);
        QFETCH(std::optional<QString>, answer);
        CodeChoice state;
        QSignalSpy finished(&state, &TextChoiceState::finished);
        QVERIFY(!state.isFinished());
        for (const QString &step : steps) {
            if (step.startsWith(QLatin1String("c:")))
                state.choose(step.mid(2));
            else if (step == QLatin1String("d"))
                state.dismiss();
            else
                state.viewGone();
        }
        QVERIFY(state.isFinished());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(state.result().value(), std::optional<std::optional<QString>>(answer));
    }

    void aDialogThatCannotOpenAnswersNone()
    {
        ReportedErrors reported;
        QPointer<CodeChoice> state = new CodeChoice;
        // No window holds a null context, so the view is never loaded.
        const std::optional<QString> chosen = awaitTask(
            askTextChoice(nullptr, QStringLiteral("core/widgets/ChoiceDialog.qml"), state, QStringLiteral("ask")));
        QCOMPARE(chosen, std::optional<QString>());
        QVERIFY(state.isNull());
        QVERIFY(reported.anyContext(QStringLiteral("ask")));
    }
};

QTEST_MAIN(TestTextChoiceState)
#include "test_text_choice_state.moc"
