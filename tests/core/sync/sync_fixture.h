#pragma once

// A sync engine over a temporary database, talking to the fake back-end with the demo shop's
// write endpoints, with connectivity, lifecycle, timers and the clock under the test's hand.

#include "await_task.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "platform_fakes.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/sync/sync_engine.h"
#include "domain/json_writer.h"
#include "platform/completer.h"

#include <QTest>

#include <memory>

namespace tillora::testing {

inline const QString kStore = QStringLiteral("st-demo-main");

// A completer as a task, for awaitTask.
template <typename T> QCoro::Task<T> awaited(Completer<T> completer)
{
    co_return co_await completer;
}

struct SyncRig {
    TempDataDir dir;
    ManualClock clock;
    FakeBackend backend;
    std::shared_ptr<DemoWrites> writes;
    std::unique_ptr<HttpClient> client;
    FakeConnectivityMonitor connectivity;
    FakeAppLifecycle lifecycle;
    ManualTimers timers;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<SyncEngine> engine;
    int unauthorized = 0;
    int nextId = 1;

    SyncRig()
    {
        if (!backend.start())
            qFatal("the fake back-end did not start");
        writes = seedDemoWrites(backend);
        client = std::make_unique<HttpClient>(QUrl(backend.baseUrl()));
        // Short enough that a time-out case costs little real time.
        client->setReceiveTimeout(std::chrono::milliseconds(300));
        ApiClient::resetForTests();
        ApiClient::initialize(*client, [this] { ++unauthorized; });
        ApiClient::setSessionToken(DemoShop::token());
        open();
    }

    ~SyncRig()
    {
        engine.reset();
        db.reset();
        ApiClient::resetForTests();
    }

    // (Re)creates the database on the same file and a new engine over it.
    void open()
    {
        engine.reset();
        db.reset();
        db = std::make_unique<AppDatabase>(dir.file(AppDatabase::kFileName));
        engine = std::make_unique<SyncEngine>(*db, *client, connectivity, lifecycle, timers, clock);
    }

    // A sale written straight to the outbox, created now (by the clock).
    qint64 addRow(const QString &storeId = kStore, const QString &endpoint = QStringLiteral("/sync"),
                  std::optional<OrderedJson> payload = std::nullopt)
    {
        const QString id = QStringLiteral("00000000-0000-4000-8000-%1").arg(nextId++, 12, 10, QLatin1Char('0'));
        OrderedJson body = payload.value_or(OrderedJson::object({{QStringLiteral("items"), OrderedJson::array()}}));
        body.insert(QStringLiteral("offlineSyncId"), id);
        return awaitTask(db->enqueue(DateTime(clock.now()), endpoint, QStringLiteral("sale"), id, body, 10.0, storeId));
    }

    OutboxData row(qint64 id)
    {
        const std::optional<OutboxData> found = awaitTask(db->rowById(id));
        if (!found)
            throw std::runtime_error("no such outbox row");
        return *found;
    }

    int pending() { return awaitTask(db->pendingCount()); }
    void drain() { awaitTask(engine->drain()); }
    int posts(const QString &endpoint = QStringLiteral("/sync")) const
    {
        return backend.count(QStringLiteral("POST"), endpoint);
    }
    // Moves the clock only: back-off and pauses are measured against it.
    void advance(qint64 seconds) { clock.advance(seconds * 1000); }
    // Moves the clock and the timers together (the heartbeat may fire).
    void tick(qint64 seconds)
    {
        clock.advance(seconds * 1000);
        timers.advance(std::chrono::seconds(seconds));
    }
};

} // namespace tillora::testing
