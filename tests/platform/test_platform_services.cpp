// Our layers over the platform's connectivity, lifecycle, timers and audio, and the one
// instance of a service that start-up makes.
#include "platform/app_lifecycle.h"
#include "platform/connectivity_monitor.h"
#include "platform/media_audio_player.h"
#include "platform/shared_instance_impl.h"
#include "platform/timers.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <memory>

using namespace tillora;
using namespace std::chrono_literals;

using Reach = QNetworkInformation::Reachability;
using Medium = QNetworkInformation::TransportMedium;

// The column and QFETCH pass the list through the meta-type system, which this makes known to it.
// The macro specialises a global Qt template, so it stands outside every namespace and spells the
// name in full.
Q_DECLARE_METATYPE(tillora::ConnectivityResults)

namespace {
// A bare QObject is enough: the test looks only at its address and at what happens when it is
// destroyed.
struct Service : QObject, SharedInstance<Service> {};
} // namespace

// Emits the template's members for Service here. Service sits in an unnamed namespace, so no other
// translation unit could supply them.
template class tillora::SharedInstance<Service>;

class TestPlatformServices : public QObject {
    Q_OBJECT

private slots:
    void connectivityFromReachability_data()
    {
        QTest::addColumn<bool>("backend");
        QTest::addColumn<Reach>("reachability");
        QTest::addColumn<Medium>("medium");
        QTest::addColumn<ConnectivityResults>("results");
        using R = ConnectivityResult;
        // The medium still says WiFi, so this row shows that a lost connection outranks the
        // medium.
        QTest::newRow("disconnected") << true << Reach::Disconnected << Medium::WiFi << ConnectivityResults{R::None};
        QTest::newRow("online wifi") << true << Reach::Online << Medium::WiFi << ConnectivityResults{R::Wifi};
        QTest::newRow("site ethernet") << true << Reach::Site << Medium::Ethernet << ConnectivityResults{R::Ethernet};
        // Reach short of the internet (Site above, Local here) still answers with the kind of
        // medium.
        QTest::newRow("local cellular") << true << Reach::Local << Medium::Cellular << ConnectivityResults{R::Mobile};
        QTest::newRow("unknown") << true << Reach::Unknown << Medium::Unknown << ConnectivityResults{R::Other};
        QTest::newRow("bluetooth") << true << Reach::Online << Medium::Bluetooth << ConnectivityResults{R::Bluetooth};
        // Without a backend the reachability carries no news: Disconnected answers Other here,
        // where the first row answers None.
        QTest::newRow("no backend") << false << Reach::Disconnected << Medium::Unknown << ConnectivityResults{R::Other};
    }
    void connectivityFromReachability()
    {
        QFETCH(bool, backend);
        QFETCH(Reach, reachability);
        QFETCH(Medium, medium);
        QFETCH(ConnectivityResults, results);
        QCOMPARE(connectivityFor(backend, reachability, medium), results);
    }

    void hasConnection_data()
    {
        QTest::addColumn<ConnectivityResults>("results");
        QTest::addColumn<bool>("online");
        using R = ConnectivityResult;
        // An empty list is no evidence of being offline, so it counts as online; only a list made
        // up of None entries does not.
        QTest::newRow("nothing reported") << ConnectivityResults{} << true;
        QTest::newRow("none") << ConnectivityResults{R::None} << false;
        QTest::newRow("all none") << ConnectivityResults{R::None, R::None} << false;
        QTest::newRow("one that is not none") << ConnectivityResults{R::None, R::Ethernet} << true;
    }
    void hasConnection()
    {
        QFETCH(ConnectivityResults, results);
        QFETCH(bool, online);
        QCOMPARE(tillora::hasConnection(results), online);
    }

    // Whatever the machine has (a backend or none), the monitor answers one result.
    void systemMonitorAnswers()
    {
        SystemConnectivityMonitor monitor;
        QCOMPARE(monitor.current().size(), 1);
    }

    void resumedWhenBecomingActive()
    {
        GuiAppLifecycle lifecycle;
        // Sets the starting state before the spy exists, so nothing this first call emits is
        // counted.
        lifecycle.handleState(Qt::ApplicationActive);
        QSignalSpy resumed(&lifecycle, &AppLifecycle::resumed);
        lifecycle.handleState(Qt::ApplicationActive); // still active: no resume
        lifecycle.handleState(Qt::ApplicationInactive);
        lifecycle.handleState(Qt::ApplicationActive);
        // Two steps away and one back make a single resume. With the return from Inactive above,
        // that gives the 2 expected below.
        lifecycle.handleState(Qt::ApplicationHidden);
        lifecycle.handleState(Qt::ApplicationSuspended);
        lifecycle.handleState(Qt::ApplicationActive);
        lifecycle.handleState(Qt::ApplicationActive);
        QCOMPARE(resumed.size(), 2);
    }

    // shared() never reaches a service that is gone, and QML's singleton is that same one,
    // which the engine must not delete.
    void sharedInstance_data()
    {
        // An index into the services array, where entry 0 is the one registered as shared.
        QTest::addColumn<int>("destroyed");
        QTest::addColumn<bool>("stillShared");
        QTest::newRow("the shared one goes") << 0 << false;
        QTest::newRow("another one goes") << 1 << true;
    }
    void sharedInstance()
    {
        QFETCH(int, destroyed);
        QFETCH(bool, stillShared);
        // The shared pointer is static and outlives a row, so this also proves that the row before
        // left nothing behind.
        QCOMPARE(Service::shared(), nullptr);
        auto services = std::array{std::make_unique<Service>(), std::make_unique<Service>()};
        Service *first = services[0].get();
        Service::setShared(first);
        QCOMPARE(Service::create(nullptr, nullptr), first);
        // A unique_ptr owns the object; if the engine owned it too, its garbage collector could
        // delete it a second time.
        QCOMPARE(QJSEngine::objectOwnership(first), QJSEngine::CppOwnership);
        // Row 1 destroys an unregistered object of the same class, so the clean-up has to compare
        // addresses and not just react to any Service going away.
        services[destroyed].reset();
        QCOMPARE(Service::shared(), stillShared ? first : nullptr);
        // Clears the static for the next row, and shows that create() answers null when nothing is
        // shared.
        Service::setShared(nullptr);
        QCOMPARE(Service::create(nullptr, nullptr), nullptr);
    }

    void systemTimers()
    {
        auto once = TimerFactory::system().create(TimerFactory::Mode::SingleShot);
        auto repeating = TimerFactory::system().create(TimerFactory::Mode::Repeating);
        int onceRuns = 0;
        int ticks = 0;
        once->start(1ms, [&] { ++onceRuns; });
        // Stops the timer from inside its own callback, so the timer has to cope with being
        // stopped while it is firing.
        repeating->start(1ms, [&] {
            if (++ticks == 3)
                repeating->stop();
        });
        QTRY_COMPARE(ticks, 3);
        // Twenty periods of the 1 ms timers: a fourth tick or a second single shot would show up
        // in the counts.
        QTest::qWait(20);
        QCOMPARE(onceRuns, 1);
        QCOMPARE(ticks, 3);
        QVERIFY(!once->isActive());
        QVERIFY(!repeating->isActive());
    }

    // No audio device here (or a missing file): silent, never an error.
    void mediaPlayerIsSilentWhenItCannotPlay()
    {
        MediaAudioPlayer player;
        player.play(QStringLiteral(":/assets/sounds/missing.mp3"), 0.4);
        QCOMPARE(player.playerCount(), 0);
        player.play(QStringLiteral(":/assets/sounds/success.mp3"), 0.4);
        // The same sound again, now with a volume above full scale: it must neither fail nor add a
        // second player.
        player.play(QStringLiteral(":/assets/sounds/success.mp3"), 2.0);
        QVERIFY(player.playerCount() <= 1); // one player per sound, when a device exists
        // Lets events raised by the plays be handled while the player still exists.
        QTest::qWait(50);
    }
};

// Creates the application object before the slots run; the timers and waits above depend on its
// event loop.
QTEST_MAIN(TestPlatformServices)
#include "test_platform_services.moc"
