/*
 * Checks how the update provider takes the answer of an update service, which it asks once while
 * it is being constructed. A scripted service gives a fixed answer or fails, and counts the calls.
 * A last test awaits the review service's sale recording.
 */
#include "await_task.h"
#include "core/providers/update_provider.h"
#include "core/services/review_service.h"
#include "core/services/update_service.h"
#include "fixtures.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;

namespace {
class ScriptedUpdateService final : public UpdateService {
public:
    explicit ScriptedUpdateService(UpdateStatus answer, bool fail = false) : m_answer(answer), m_fail(fail) {}
    QCoro::Task<UpdateStatus> checkUpdateStatus() override
    {
        // Counted before the throw, so a failing check is counted as well.
        ++calls;
        // Thrown inside a coroutine, so the error comes out where the task is awaited and not at
        // the call.
        if (m_fail)
            throw std::runtime_error("update check failed");
        // A copy: returning the member itself would move it away and answer empty the next time.
        UpdateStatus answer = m_answer;
        co_return answer;
    }
    int calls = 0;

private:
    UpdateStatus m_answer;
    bool m_fail;
};
} // namespace

class TestUpdateProvider : public QObject {
    Q_OBJECT

private slots:
    void theGateIsAlwaysOpen()
    {
        UpdateService service;
        QCOMPARE(awaitTask(service.checkUpdateStatus()), UpdateStatus::UpToDate);
        UpdateProvider provider(service);
        QCOMPARE(provider.status(), UpdateStatus::UpToDate);
        QVERIFY(!provider.updateRequired());
    }

    void aDifferentAnswerIsHeldAndTold()
    {
        ScriptedUpdateService service(UpdateStatus::UpdateRequired);
        UpdateProvider provider(service);
        QCOMPARE(service.calls, 1);
        QVERIFY(provider.updateRequired());
        // Attached after the constructor's check, so only the second, equal answer could be seen
        // here.
        QSignalSpy changed(&provider, &UpdateProvider::statusChanged);
        awaitTask(provider.checkForUpdate());
        QCOMPARE(changed.count(), 0); // the same answer again tells nobody
    }

    void aFailingCheckKeepsTheGateOpenAndIsReported()
    {
        // Must exist before the provider, whose constructor already runs the failing check.
        ReportedErrors reported;
        // UpdateRequired is scripted too, so the UpToDate below shows that a failed check leaves
        // the status open.
        ScriptedUpdateService service(UpdateStatus::UpdateRequired, true);
        UpdateProvider provider(service);
        QCOMPARE(provider.status(), UpdateStatus::UpToDate);
        QCOMPARE(reported.count(), 1);
    }

    void recordingASaleDoesNothing()
    {
        // There is no value to compare: the test passes when the task finishes without throwing.
        ReviewService review;
        awaitTask(review.recordSale());
    }
};

QTEST_GUILESS_MAIN(TestUpdateProvider)
#include "test_update_provider.moc"
