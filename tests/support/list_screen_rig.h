#pragma once

// What the tests of the paged per-store lists (sales, purchases, expenses, activity) and of their
// screens stand on: the shop's clock over a fake back-end for a list's state; for a screen, a page
// of the module in a window, found, clicked and typed into as a person does, and the demo shop's
// back-end behind the shared client.

#include "api_fixture.h"
#include "fixtures.h"

#include "core/router/return_to.h"
#include "core/widgets/confirmation_dialog.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QQuickItem>
#include <QQuickView>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariantMap>

#include <memory>

namespace tillora {
class AppStateProvider;
class JsonTranslator;
class Preferences;
}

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

// The shared API client on a fresh fake back-end seeded with the demo shop, with the device's
// preferences and the app state shared: start() in init(), stop() in cleanup() once the page and
// the session are gone. No one is signed in.
class DemoShopServer {
public:
    DemoShopServer();
    ~DemoShopServer();
    DemoShopServer(const DemoShopServer &) = delete;
    DemoShopServer &operator=(const DemoShopServer &) = delete;

    bool start();
    void stop();

    FakeBackend &backend() const { return *m_backend; }
    AppStateProvider &appState() const { return *m_appState; }

private:
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<AppStateProvider> m_appState;
};

// Records where a page sent the user; answers `current` as where it is.
class RecordingNavigator final : public LocationNavigator {
public:
    explicit RecordingNavigator(QString at = {}) : current(std::move(at)) {}
    QString currentLocation() const override { return current; }
    void go(const QString &location) override { visited.append(location); }

    QString current;
    QStringList visited;
};

// A confirmation double that counts the question in *asked, confirms at once and runs the
// dialog's action, as the dialog does on confirm.
QCoro::Task<bool> confirmNow(ConfirmationDialogState::Options options, int *asked);

// The base of a test class that drives one page at a time in a window (m_view), as a person does:
// its items by object name, a click in an item's middle, typed keys, and pictures. The test's
// cleanup() resets m_view before what the page stands on.
class ScreenTest : public QObject {
protected:
    ScreenTest();
    ~ScreenTest() override;

    static QString text(const char *key) { return QCoreApplication::translate("tillora", key); }

    // For initTestCase(): the shipped fonts, and the English texts while the test runs.
    void installFontsAndEnglish();
    // Loads a view of the module into m_view and shows it `width` wide and 800 tall. False (the
    // load's errors warned) when it does not load or its window is not exposed.
    bool openPage(const QString &relativePath, int width, const QVariantMap &properties = {});
    // The page's state object, held by its root in `property`.
    template <class State> State *pageState(const char *property = "pageState") const
    {
        return m_view->rootObject()->property(property).template value<State *>();
    }

    QQuickItem *item(const QString &name) const;
    bool shown(const QString &name) const;
    // A click in the middle of the named item, which must be shown.
    void click(const QString &name);
    void clickItem(QQuickItem *target);
    void type(const QString &chars);
    // An object below the page's root by name: a popup, which is no item of the page's tree.
    QObject *popup(const QString &name) const;
    QStringList toasts() const;
    // A picture of the window when pictures are asked for (see saveShot).
    void shoot(const QString &name);

    std::unique_ptr<JsonTranslator> m_translator;
    std::unique_ptr<QQuickView> m_view;
};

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
