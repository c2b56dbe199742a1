/*
 * Exercises MaintenanceProvider against a fake HTTP backend, with a hand-driven timer in place of
 * a real one. Most tests build a fresh provider, put it into maintenance through report(), then
 * start a recheck by awaiting check(), calling checkNow() or firing the timer. The route answers
 * must be in place before that recheck, since they decide whether maintenance ends, goes on with
 * new text or stays as it was. Results are read from the provider's state, its changed signal, the
 * timer's start count and the number of requests the backend received. Backend and plain client
 * are shared by the tests, so init() clears routes and requests before each one.
 */
#include "await_task.h"
#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/network/http_client.h"
#include "core/providers/maintenance_provider.h"
#include "fake_backend.h"
#include "fixtures.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

// Lets FakeResponse travel through QVariant, which QTest::addColumn and QFETCH need. The macro has
// to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(tillora::testing::FakeResponse)

using namespace tillora;
using namespace tillora::testing;

namespace {

// Ticks only when the test says so.
class ManualTimer final : public PeriodicTimer {
public:
    void start(std::chrono::milliseconds interval, std::function<void()> onTick) override
    {
        // Counts every start and is not reset by stop(), so tests can tell a kept rhythm (still 1)
        // from a restarted one (2).
        ++starts;
        lastInterval = interval;
        m_onTick = std::move(onTick);
        m_active = true;
    }
    void stop() override
    {
        m_active = false;
        m_onTick = nullptr;
    }
    bool isActive() const override { return m_active; }
    void fire()
    {
        // Runs a copy: a tick that leads to stop() clears m_onTick, which would otherwise destroy
        // the function while it is executing. After stop() the member is empty and firing does
        // nothing.
        if (const auto tick = m_onTick)
            tick();
    }

    int starts = 0;
    std::chrono::milliseconds lastInterval{0};

private:
    bool m_active = false;
    std::function<void()> m_onTick;
};

const QString kGet = QStringLiteral("GET");
const QString kPath = QStringLiteral("/maintenance");

// Arguments are QJsonValue rather than bool or QString so that rows can send wrong types, such as
// "true" or 5. An undefined argument leaves its key out of the body, which differs from sending
// null.
FakeResponse maintenanceAnswer(const QJsonValue &maintenance, const QJsonValue &message = QJsonValue::Undefined,
                               const QJsonValue &custom = QJsonValue::Undefined)
{
    QJsonObject body{{QStringLiteral("maintenance"), maintenance}};
    if (!message.isUndefined())
        body.insert(QStringLiteral("message"), message);
    if (!custom.isUndefined())
        body.insert(QStringLiteral("custom"), custom);
    return FakeResponse::json(body);
}

} // namespace

class TestMaintenanceProvider : public QObject {
    Q_OBJECT

    FakeBackend m_backend;
    // Built in initTestCase(), as the base URL is asked for once the backend has started. Declared
    // after m_backend, so it is destroyed first.
    std::unique_ptr<HttpClient> m_client;

    // The timer belongs to the provider; the raw pointer is only for firing and inspecting it and
    // must not be used once the provider is reset.
    struct Fixture {
        ManualTimer *timer;
        std::unique_ptr<MaintenanceProvider> provider;
    };

    Fixture make()
    {
        auto timer = std::make_unique<ManualTimer>();
        // Taken before the move, which leaves the unique_ptr null.
        ManualTimer *raw = timer.get();
        return {raw, std::make_unique<MaintenanceProvider>(*m_client, std::move(timer))};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_backend.start());
        m_client = std::make_unique<HttpClient>(QUrl(m_backend.baseUrl()));
    }

    void init()
    {
        m_backend.clearRoutes();
        m_backend.clearRequests();
    }

    void identicalReportsTellOnceAndStartOneTimer()
    {
        auto [timer, provider] = make();
        QSignalSpy changed(provider.get(), &MaintenanceProvider::changed);
        provider->report(false, QStringLiteral("Back soon"));
        provider->report(false, QStringLiteral("Back soon"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(provider->active());
        QCOMPARE(timer->starts, 1);
        QCOMPARE(timer->lastInterval, MaintenanceProvider::kRecheckInterval);

        // Another text, or the same text now written by an administrator: told, same rhythm.
        provider->report(false, QStringLiteral("Back at noon"));
        // Same text, but the custom flag flips, and that alone counts as a change: 1 + 1 + 1 = 3
        // signals.
        provider->report(true, QStringLiteral("Back at noon"));
        QCOMPARE(changed.count(), 3);
        QCOMPARE(timer->starts, 1);
        QCOMPARE(provider->rawMessage(), QStringLiteral("Back at noon"));
        QVERIFY(provider->custom());
    }

    void theShownTextIsTheAdministratorsOnlyWhenCustomAndNotBlank_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("standard");
        // Padding is deliberate: the expected text is the trimmed "Closed for stock-taking".
        QTest::newRow("custom text") << true << "  Closed for stock-taking " << false;
        QTest::newRow("custom but blank") << true << "   " << true;
        QTest::newRow("server's own text") << false << "Service unavailable" << true;
    }

    void theShownTextIsTheAdministratorsOnlyWhenCustomAndNotBlank()
    {
        QFETCH(bool, custom);
        QFETCH(QString, raw);
        QFETCH(bool, standard);
        auto [timer, provider] = make();
        provider->report(custom, raw);
        // Expected text comes from the resolver itself, so rewording the standard message does not
        // break this test.
        if (standard)
            QCOMPARE(provider->message(), resolveMaintenanceMessage(false, QString()));
        else
            QCOMPARE(provider->message(), raw.trimmed());
    }

    // The last three columns hold the state expected after the check. A readable answer without a
    // boolean true ends maintenance, as does a 404; other failures leave the earlier report
    // standing.
    void aRecheckOutcome_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("custom");
        // Reported before: active, "Back soon", not custom.
        QTest::newRow("over") << maintenanceAnswer(false) << false << "" << false;
        QTest::newRow("maintenance not exactly true") << maintenanceAnswer("true") << false << "" << false;
        QTest::newRow("no maintenance key") << FakeResponse::json(QJsonObject{}) << false << "" << false;
        QTest::newRow("still on, new custom text")
            << maintenanceAnswer(true, "Back at noon", true) << true << "Back at noon" << true;
        QTest::newRow("still on, custom not exactly true")
            << maintenanceAnswer(true, "Back at noon", "yes") << true << "Back at noon" << false;
        // Without a usable text the old one stays, and so does its flag: custom remains false
        // although the answer says true.
        QTest::newRow("still on, message not a text")
            << maintenanceAnswer(true, 5, true) << true << "Back soon" << false;
        QTest::newRow("not an object") << FakeResponse::json(QJsonValue(true)) << true << "Back soon" << false;
        QTest::newRow("endpoint missing")
            << FakeResponse::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no")) << false << "" << false;
        QTest::newRow("server error") << FakeResponse::error(500, QStringLiteral("INTERNAL"), QStringLiteral("no"))
                                      << true << "Back soon" << false;
        // The answer's "Soon" is not taken over, because this plain client has no maintenance hook
        // that would pass it to report().
        QTest::newRow("still in maintenance (503)")
            << FakeResponse::error(503, QStringLiteral("MAINTENANCE_MODE"), QStringLiteral("Soon")) << true
            << "Back soon" << false;
        QTest::newRow("unreachable") << FakeResponse::dropped() << true << "Back soon" << false;
    }

    void aRecheckOutcome()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, active);
        QFETCH(QString, raw);
        QFETCH(bool, custom);
        m_backend.on(kGet, kPath, answer);
        auto [timer, provider] = make();
        provider->report(false, QStringLiteral("Back soon"));
        ReportedErrors reported;
        // Created after report(), so the signal from that call is not counted.
        QSignalSpy changed(provider.get(), &MaintenanceProvider::changed);
        awaitTask(provider->check());
        QVERIFY(m_backend.count(kGet, kPath) >= 1); // Qt sends a GET once more after a dropped connection
        QCOMPARE(provider->active(), active);
        QCOMPARE(provider->rawMessage(), raw);
        QCOMPARE(provider->custom(), custom);
        QCOMPARE(provider->checking(), false);
        // Rechecking must go on exactly as long as maintenance does.
        QCOMPARE(provider->isRechecking(), active);
        QVERIFY(changed.count() >= 2); // checking set, then cleared
        QCOMPARE(reported.count(), 0);
    }

    void theTimerDrivesTheRecheckUntilMaintenanceEnds()
    {
        // The queued answer serves the first request; the standing route serves those after it.
        m_backend.enqueue(kGet, kPath, maintenanceAnswer(true, "Still busy", false));
        m_backend.on(kGet, kPath, maintenanceAnswer(false));
        auto [timer, provider] = make();
        provider->report(false, QStringLiteral("Back soon"));

        timer->fire();
        QTRY_COMPARE(m_backend.count(kGet, kPath), 1);
        // A request reaching the backend does not mean its answer has been handled, so wait for
        // the check to finish too.
        QTRY_VERIFY(!provider->checking());
        QVERIFY(provider->active());
        QCOMPARE(provider->rawMessage(), QStringLiteral("Still busy"));

        timer->fire();
        QTRY_VERIFY(!provider->active());
        QVERIFY(!timer->isActive());
        QCOMPARE(provider->message(), resolveMaintenanceMessage(false, QString()));

        // A later report starts a new rhythm.
        provider->report(false, QStringLiteral("Again"));
        // One start per maintenance period: the "Still busy" recheck in between added none.
        QCOMPARE(timer->starts, 2);
    }

    void aTickDuringACheckDoesNothing()
    {
        // The delay keeps the first check open while the tick and second checkNow() arrive.
        m_backend.on(kGet, kPath, maintenanceAnswer(false).after(100));
        auto [timer, provider] = make();
        provider->report(false, QStringLiteral("Back soon"));
        QSignalSpy changed(provider.get(), &MaintenanceProvider::changed);
        provider->checkNow();
        QVERIFY(provider->checking());
        timer->fire();
        provider->checkNow();
        QTRY_VERIFY(!provider->checking());
        QCOMPARE(m_backend.count(kGet, kPath), 1);
        QVERIFY(!provider->active());
        QCOMPARE(changed.count(), 3); // checking, cleared maintenance, checking over
    }

    void aProviderGoneDuringACheckIsLeftAlone()
    {
        m_backend.on(kGet, kPath, maintenanceAnswer(false).after(50));
        auto [timer, provider] = make();
        provider->report(false, QStringLiteral("Back soon"));
        provider->checkNow();
        // Destroys the provider, and its timer, with the request still under way. The test passes
        // by surviving the late answer: 50 ms delay, 150 ms wait.
        provider.reset();
        QTRY_COMPARE(m_backend.count(kGet, kPath), 1);
        QTest::qWait(150); // the answer arrives for nobody
    }

    void throughTheSharedChainNothingComesFromTheCacheAndA503Reports()
    {
        // The client as the app has it: global step and response cache installed.
        HttpClient client{QUrl(m_backend.baseUrl())};
        ApiClient::resetForTests();
        ApiClient::initialize(client, [] {});
        auto timer = std::make_unique<ManualTimer>();
        MaintenanceProvider provider(client, std::move(timer));
        // The hook passes text first, report() takes the flag first. The provider is captured by
        // reference, so the hook must not be called after this test ends.
        ApiClient::onMaintenance = [&provider](const QString &message, bool custom) {
            provider.report(custom, message);
        };
        provider.report(false, QStringLiteral("Back soon"));

        m_backend.enqueue(kGet, kPath, maintenanceAnswer(true, "First", false));
        m_backend.enqueue(kGet, kPath,
                          FakeResponse::error(503, QStringLiteral("MAINTENANCE_MODE"), QStringLiteral("Second")));
        m_backend.on(kGet, kPath, maintenanceAnswer(false));

        awaitTask(provider.check());
        QCOMPARE(provider.rawMessage(), QStringLiteral("First"));
        awaitTask(provider.check()); // the 503 reached report() through the client's hook
        QCOMPARE(provider.rawMessage(), QStringLiteral("Second"));
        QVERIFY(provider.active());
        awaitTask(provider.check());
        QVERIFY(!provider.active());
        // Three checks, three requests: an answer served from the cache would make this lower.
        QCOMPARE(m_backend.count(kGet, kPath), 3);
        QCOMPARE(ApiCacheManager::instance().size(), 0);
        ApiClient::resetForTests();
        ApiCacheManager::instance().clear();
    }
};

QTEST_GUILESS_MAIN(TestMaintenanceProvider)
#include "test_maintenance_provider.moc"
