#pragma once

// The till's device as the tests of a screen's state set it up without a window: the shared
// preferences with a store active, a database file in a temporary folder, a started fake
// back-end, the shared API client on it, timers under the test's hand, and the wedge scanner's
// clock for bursts typed through the app's key filter.

#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"

#include "core/db/app_database.h"
#include "core/network/http_client.h"

#include <QJsonArray>
#include <QString>

#include <memory>

namespace tillora::testing {

// A catalogue sync that sends every product in one page and says nothing more is to come.
FakeResponse catalogueSync(const QJsonArray &products);

// Whether every catalogue refresh has ended, waiting for them as long as QTRY_VERIFY would.
[[nodiscard]] bool catalogueRefreshesEnded();
// The same, then what the refreshes posted runs (their callers resume), so that nothing of a
// test reaches the next one: in cleanup(). False when a refresh still runs.
[[nodiscard]] bool settleCatalogue();

class CounterRig {
public:
    CounterRig() = default;
    ~CounterRig();
    CounterRig(const CounterRig &) = delete;
    CounterRig &operator=(const CounterRig &) = delete;

    // In init(): the shared client and preferences start empty, `store` becomes the active store,
    // and a new database (named `databaseFile` in a new folder), back-end, client and timers are
    // made. The back-end has no routes: they are the test's. False when the back-end did not start.
    [[nodiscard]] bool start(const QString &store, const QString &databaseFile);
    // In cleanup(): the timers, client, back-end, database and folder go, in that order, then the
    // response cache, the shared client and the shared preferences are emptied.
    void stop();

    // The sale screen's catalogue routes: the sync answers `products`, the change stream only
    // greets, and the product list is empty.
    void serveCatalogue(const QJsonArray &products);

    // A wedge burst through the app's key filter: one key each 10 ms, Enter, then the settle.
    // The wedge's clock (`micros`) goes on with the timers; it is never set back between tests.
    void typeBurst(const QString &text);

    std::unique_ptr<TempDataDir> dir;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<HttpClient> client;
    std::unique_ptr<ManualTimers> timers;
    qint64 micros = 1'000'000;
};

} // namespace tillora::testing
