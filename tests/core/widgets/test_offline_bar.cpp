// The offline bar: which connectivity reports mean offline, how the flag follows the monitor,
// that failures keep it hidden, and the strip as the view draws it.
#include "fixtures.h"
#include "platform_fakes.h"

#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/widgets/offline_bar_state.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;

Q_DECLARE_METATYPE(tillora::ConnectivityResults)

namespace {

using R = ConnectivityResult;

// A platform whose one-shot check fails.
class BrokenMonitor final : public ConnectivityMonitor {
    Q_OBJECT
public:
    ConnectivityResults current() const override { throw std::runtime_error("no connectivity service"); }
    void announce(ConnectivityResults results) { emit changed(results); }
};

} // namespace

class TestOfflineBar : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;

private slots:
    void initTestCase()
    {
        m_translator.loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
    }
    void cleanup() { OfflineServices::clear(); }

    void offlineOnlyWhenEveryResultIsNone_data()
    {
        QTest::addColumn<ConnectivityResults>("results");
        QTest::addColumn<bool>("offline");
        QTest::newRow("[none]") << ConnectivityResults{R::None} << true;
        QTest::newRow("[none, none]") << ConnectivityResults{R::None, R::None} << true;
        QTest::newRow("[wifi]") << ConnectivityResults{R::Wifi} << false;
        QTest::newRow("[ethernet, none]") << ConnectivityResults{R::Ethernet, R::None} << false;
        QTest::newRow("[mobile]") << ConnectivityResults{R::Mobile} << false;
        QTest::newRow("[]") << ConnectivityResults{} << false;
    }

    void offlineOnlyWhenEveryResultIsNone()
    {
        QFETCH(ConnectivityResults, results);
        QFETCH(bool, offline);
        QCOMPARE(OfflineBarState::isOfflineResult(results), offline);
        // The first check is applied as the state is created.
        FakeConnectivityMonitor monitor(results);
        OfflineBarState state(&monitor);
        QCOMPARE(state.isOffline(), offline);
    }

    // Each change is applied; equal reports in a row do not touch the bar.
    void followsTheMonitor()
    {
        FakeConnectivityMonitor monitor({R::Wifi});
        OfflineBarState state(&monitor);
        QSignalSpy flips(&state, &OfflineBarState::offlineChanged);
        monitor.set({R::None});
        QVERIFY(state.isOffline());
        monitor.set({R::None});
        QCOMPARE(flips.count(), 1);
        monitor.set({R::Ethernet, R::None});
        QVERIFY(!state.isOffline());
        monitor.set({R::Wifi});
        monitor.set({});
        QCOMPARE(flips.count(), 2);
        monitor.set({R::None});
        QVERIFY(state.isOffline());
        QCOMPARE(flips.count(), 3);
    }

    // A check that fails counts as online for the bar's whole life; no monitor at all too.
    void failuresCountAsOnline()
    {
        BrokenMonitor broken;
        OfflineBarState state(&broken);
        QVERIFY(!state.isOffline());
        QVERIFY(!state.isListening());
        broken.announce({R::None});
        QVERIFY(!state.isOffline());

        OfflineBarState alone(static_cast<ConnectivityMonitor *>(nullptr));
        QVERIFY(!alone.isOffline());
        QVERIFY(!alone.isListening());
    }

    // The monitor going first leaves a bar that simply stops following.
    void outlivesItsMonitor()
    {
        auto monitor = std::make_unique<FakeConnectivityMonitor>(ConnectivityResults{R::None});
        OfflineBarState state(monitor.get());
        QVERIFY(state.isOffline());
        monitor.reset();
        QVERIFY(state.isOffline());
    }

    // The view: a strip with the text while offline, no room while online. Every bar follows the
    // one process-wide monitor.
    void theStripShowsOnlyWhileOffline()
    {
        FakeConnectivityMonitor monitor({R::None});
        OfflineServices::setConnectivity(&monitor);
        QStringList errors;
        auto view = loadModuleView(QStringLiteral("core/widgets/OfflineBar.qml"), &errors);
        QVERIFY2(view, qPrintable(errors.join(QLatin1Char('\n'))));
        view->resize(600, 40);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *bar = view->rootObject();
        QVERIFY(bar->isVisible());
        QVERIFY(bar->implicitHeight() > 0);
        QQuickItem *text = findItem(bar, QStringLiteral("offlineBarText"));
        QVERIFY(text);
        QCOMPARE(text->property("text").toString(), m_translator.text(QStringLiteral("sync.offlineBar")));
        QCOMPARE(text->property("elide").toInt(), int(Qt::ElideRight));

        monitor.set({R::Wifi});
        QVERIFY(!bar->isVisible());
        QCOMPARE(bar->implicitHeight(), 0.0);
        monitor.set({R::None});
        QVERIFY(bar->isVisible());

        // A narrow window cuts the line instead of wrapping it.
        const qreal oneLine = bar->implicitHeight();
        view->resize(120, 40);
        QTRY_COMPARE(bar->width(), 120.0);
        QTRY_VERIFY(text->width() <= 120 - 32);
        QVERIFY(text->property("truncated").toBool());
        QCOMPARE(bar->implicitHeight(), oneLine);
    }
};

QTEST_MAIN(TestOfflineBar)
#include "test_offline_bar.moc"
