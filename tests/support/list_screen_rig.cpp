/*
 * Sets up and takes down what the list tests share: a fixed clock over a fake back-end, or the
 * demo till with its session. Closing undoes opening in reverse order.
 */
#include "list_screen_rig.h"

#include "demo_session.h"

#include <QTest>

namespace tillora::testing {

QDateTime shopClock(int year, int month, int day, int hour, int minute)
{
    // The time is first read as UTC, then moved back by the shop's offset: 15 January 03:00 in the
    // shop becomes 14 January 21:00 UTC.
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).addSecs(-6 * 3600);
}

bool ShopApiFixture::start(const QDateTime &now)
{
    if (!ApiFixture::start())
        return false;
    // Installed only once the back-end runs, so a failed start leaves the shared clock alone.
    m_clock = std::make_unique<ManualClock>(now);
    return true;
}

void ShopApiFixture::stop()
{
    m_clock.reset();
    ApiFixture::stop();
}

QCoro::Task<bool> confirmNow(ConfirmationDialogState::Options options, int *asked)
{
    ++*asked;
    if (options.onConfirm) {
        QCoro::Task<void> run = options.onConfirm();
        co_await std::move(run);
    }
    co_return true;
}

TillScreenTest::TillScreenTest() = default;
TillScreenTest::~TillScreenTest() = default;

void TillScreenTest::openTill()
{
    m_till = std::make_unique<DemoShopTill>(kStore);
    m_session = std::make_unique<DemoSession>();
}

void TillScreenTest::closeTill()
{
    m_view.reset();
    m_session.reset();
    m_till.reset();
}

FakeBackend &TillScreenTest::backend() const
{
    return m_till->rig->backend;
}

} // namespace tillora::testing
