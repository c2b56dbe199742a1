/*
 * Builds a till without a window: temporary data, a fake back-end, the shared client on it and
 * manual timers. start() makes the parts in the order they depend on each other, serveCatalogue()
 * adds the product routes, typeBurst() plays a scan, and stop() takes the parts down.
 * settleCatalogue() lets running refreshes end while the parts they use are still there.
 */
#include "counter_rig.h"

#include "core/keyboard/app_key_filter.h"
#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/offline/cached_products.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QKeyEvent>
#include <QTest>

using namespace std::chrono_literals;

namespace tillora::testing {

FakeResponse catalogueSync(const QJsonArray &products)
{
    return FakeResponse::json(QJsonObject{{QStringLiteral("changed"), products},
                                          {QStringLiteral("deletedIds"), QJsonArray()},
                                          {QStringLiteral("hasMore"), false}});
}

bool catalogueRefreshesEnded()
{
    return QTest::qWaitFor([] { return !CachedProducts::isRefreshing(); }, 5000);
}

bool settleCatalogue()
{
    if (!catalogueRefreshesEnded())
        return false;
    QCoreApplication::processEvents();
    return true;
}

CounterRig::~CounterRig()
{
    // dir is set by start() and emptied by stop(), so a rig already stopped, or one not started,
    // is not torn down here.
    if (dir)
        stop();
}

bool CounterRig::start(const QString &store, const QString &databaseFile)
{
    ApiClient::resetForTests();
    Preferences::shared().clear();
    Preferences::shared().setString(QStringLiteral("active_store_id"), store);
    dir = std::make_unique<TempDataDir>();
    db = std::make_unique<AppDatabase>(dir->file(databaseFile));
    backend = std::make_unique<FakeBackend>();
    // dir is already set at this point, so a failed start is still torn down by stop().
    if (!backend->start())
        return false;
    client = std::make_unique<HttpClient>(QUrl(backend->baseUrl()));
    ApiClient::initialize(*client, [] {});
    timers = std::make_unique<ManualTimers>();
    return true;
}

void CounterRig::stop()
{
    timers.reset();
    client.reset();
    backend.reset();
    // The database goes before its folder, since its file lies inside.
    db.reset();
    dir.reset();
    ApiCacheManager::instance().clear();
    ApiClient::resetForTests();
    Preferences::shared().clear();
}

void CounterRig::serveCatalogue(const QJsonArray &products)
{
    backend->on(QStringLiteral("GET"), QStringLiteral("/products/sync"), catalogueSync(products));
    backend->on(QStringLiteral("GET"), QStringLiteral("/products/events"),
                FakeResponse::eventStream({QByteArrayLiteral(": hello\n\n")}));
    backend->on(QStringLiteral("GET"), QStringLiteral("/products"),
                FakeResponse::json(QJsonObject{{QStringLiteral("data"), QJsonArray{}}}));
}


void CounterRig::typeBurst(const QString &text)
{
    for (const QChar c : text) {
        // The scanner's clock moves 10,000 µs and the timers 10 ms, the same step; four characters
        // move both by 40 ms before Enter.
        micros += 10'000;
        timers->advance(10ms);
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        AppKeyFilter::instance().dispatch(key);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    AppKeyFilter::instance().dispatch(enter);
    timers->advance(100ms);
}

} // namespace tillora::testing
