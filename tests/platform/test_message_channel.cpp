/*
 * Calls named channels through a registry and checks the value or error code that comes back from
 * a coroutine handler, or from having none. Each test builds its own registry, so handlers do not
 * carry over, and declares it before the channels that hold its address. Failures leave the
 * awaited task as exceptions, which a helper turns into codes to compare.
 */
#include "await_task.h"
#include "platform/message_channel.h"

#include <QCoroTask>
#include <QTest>

using namespace tillora;
using tillora::testing::awaitTask;

namespace {

// A task that ends normally yields "<no error>", so a missing failure shows up readably in the
// comparison. Exceptions other than ChannelError are not caught here and reach the test.
QString errorCodeOf(QCoro::Task<QVariant> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const ChannelError &e) {
        return e.code();
    }
    return QStringLiteral("<no error>");
}

} // namespace

class TestMessageChannel : public QObject {
    Q_OBJECT

private slots:
    void aChannelWithoutNativeEndAnswersNoHandler()
    {
        ChannelRegistry registry;
        MessageChannel usb(QStringLiteral("tillora/printer_usb"), &registry);
        QCOMPARE(errorCodeOf(usb.invoke(QStringLiteral("isAvailable"))), ChannelError::kNoHandler);
    }

    void theNativeEndAnswersItsMethodsAndRefusesOthers()
    {
        ChannelRegistry registry;
        QVariantMap seen;
        bool insideCaller = false;
        registry.setHandler(QStringLiteral("tillora/printer_bt"),
                            [&](const QString &method, const QVariantMap &args) -> QCoro::Task<QVariant> {
                                seen = args;
                                // The flag is set only while invoke() is on the stack, so a
                                // handler started there would throw and the awaited result could
                                // not be true.
                                if (insideCaller)
                                    throw ChannelError(QStringLiteral("reentrant"));
                                if (method == QLatin1String("isAvailable"))
                                    co_return true;
                                if (method == QLatin1String("print"))
                                    throw ChannelError(QStringLiteral("not_connected"), QStringLiteral("printer off"));
                                throw ChannelError::notImplemented(method);
                            });
        MessageChannel bt(QStringLiteral("tillora/printer_bt"), &registry);

        // The native end runs from the event loop, not inside the caller's stack.
        insideCaller = true;
        QCoro::Task<QVariant> pending = bt.invoke(QStringLiteral("isAvailable"), {{QStringLiteral("a"), 1}});
        insideCaller = false;
        QCOMPARE(awaitTask(std::move(pending)), QVariant(true));
        QCOMPARE(seen.value(QStringLiteral("a")).toInt(), 1);

        QCOMPARE(errorCodeOf(bt.invoke(QStringLiteral("print"))), QStringLiteral("not_connected"));
        QCOMPARE(errorCodeOf(bt.invoke(QStringLiteral("selfDestruct"))), ChannelError::kNotImplemented);
    }

    void aNativeEndThatThrowsSomethingElseIsANativeFailure()
    {
        ChannelRegistry registry;
        registry.setHandler(QStringLiteral("c"), [](const QString &, const QVariantMap &) -> QCoro::Task<QVariant> {
            // The co_return after this throw is never reached, but it makes the lambda a
            // coroutine, so the exception is raised within the task rather than by the plain call.
            throw std::runtime_error("boom");
            co_return {};
        });
        // The temporary channel lives until the full expression ends, which is after errorCodeOf
        // has finished awaiting the task.
        QCOMPARE(errorCodeOf(MessageChannel(QStringLiteral("c"), &registry).invoke(QStringLiteral("m"))),
                 ChannelError::kNativeFailure);
        registry.removeHandler(QStringLiteral("c"));
        QCOMPARE(errorCodeOf(MessageChannel(QStringLiteral("c"), &registry).invoke(QStringLiteral("m"))),
                 ChannelError::kNoHandler);
    }
};

QTEST_GUILESS_MAIN(TestMessageChannel)
#include "test_message_channel.moc"
