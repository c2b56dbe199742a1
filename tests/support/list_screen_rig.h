#pragma once

// What the tests of the paged per-store lists (sales, purchases, expenses, activity) and of their
// screens stand on: the shop's clock over a fake back-end for a list's state; for a screen, a page
// of the module in a window, found, clicked and typed into as a person does, and the demo shop's
// back-end behind the shared client.

#include "api_fixture.h"
#include "demo_shop_server.h"
#include "fixtures.h"
#include "recording_navigator.h"
#include "screen_test.h"

#include "core/widgets/confirmation_dialog.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QTest>

#include <memory>

namespace tillora::testing {

class DemoSession;
struct DemoShopTill;
class FakeBackend;

// The lists' tests keep the shop in Dhaka (UTC+6 all year), where a day starts six hours before
// it does in UTC: a range computed on the machine's day instead of the shop's shows.
inline const QString kShopZone = QStringLiteral("Asia/Dhaka");

// The instant at which the shop's wall clock reads that day and time.
QDateTime shopClock(int year, int month, int day, int hour, int minute);

// Waits until a list's state has no run going, and a little past it: the figures' run ends with the
// list's or just after.
template <class List> void settle(List &list)
{
    QTRY_VERIFY(!list.loading());
    QTest::qWait(50);
}

// An ApiFixture whose shared clock stands at `now` from start() (in init()) until stop() (in
// cleanup()), for the tests of a list's state, whose ranges are the shop's days.
class ShopApiFixture : public ApiFixture {
public:
    bool start(const QDateTime &now);
    void stop();

    ManualClock &clock() const { return *m_clock; }
    // Hands the shared clock back before the test's end: a sync rig brings its own.
    void releaseClock() { m_clock.reset(); }

private:
    std::unique_ptr<ManualClock> m_clock;
};

// A confirmation double that counts the question in *asked, confirms at once and runs the
// dialog's action, as the dialog does on confirm.
QCoro::Task<bool> confirmNow(ConfirmationDialogState::Options options, int *asked);

// A ScreenTest over a till of the demo shop with store kStore active and a device that signs in
// to it: openTill() in init(), closeTill() in cleanup() (the page first).
class TillScreenTest : public ScreenTest {
protected:
    TillScreenTest();
    ~TillScreenTest() override;

    void openTill();
    void closeTill();
    FakeBackend &backend() const;

    std::unique_ptr<DemoShopTill> m_till;
    std::unique_ptr<DemoSession> m_session;
};

} // namespace tillora::testing
