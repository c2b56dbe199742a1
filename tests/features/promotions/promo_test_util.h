/*
 * Builds a fixed four-product shelf and a Rig that joins a temporary database, a fake HTTP
 * back-end, a client, manual timers and an error recorder. A test makes a Rig, fills the product
 * cache with cache(), hands catalogue() to the state under test and reads stored products back
 * with cached(). Products are saved under kStore, which the constructor also writes to the shared
 * preferences as the active store. The preferences and ApiClient are process-wide, so the
 * destructor clears both and two Rigs must not live at once.
 */
#pragma once

// The promotions tests' shelf: promoted and plain products in a temporary product cache, and
// the fake back-end's quiet delta sync.
#include "await_task.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "shelf_product.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/offline/cached_products.h"
#include "domain/date_time.h"
#include "domain/product.h"
#include "platform/preferences.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace promo_test {

using namespace tillora;
using namespace tillora::testing;

inline const QString kStore = QStringLiteral("st-1");

inline DateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0)
{
    // The result is dereferenced without a check, so pass only fields that form a real UTC
    // instant.
    return *DateTime::fromUtcFields(y, m, d, h, min, s, ms);
}

// The sku and barcode are derived from the id: "b" gives "sku-b" and "890b", which the search and
// scan tests type in by hand.
inline Product product(const QString &id, const QString &name, double cost, double selling,
                       std::optional<double> promo = std::nullopt, std::optional<DateTime> start = std::nullopt,
                       std::optional<DateTime> end = std::nullopt)
{
    Product p;
    p.id = id;
    p.storeId = kStore;
    p.name = name;
    p.sku = QStringLiteral("sku-") + id;
    p.barcode = QStringLiteral("890") + id;
    p.costPrice = cost;
    p.sellingPrice = selling;
    p.promoPrice = promo;
    p.promoStartsAt = start;
    p.promoEndsAt = end;
    p.stock = 12;
    p.lowStockThreshold = 5;
    p.unit = QStringLiteral("pcs");
    p.isActive = true;
    p.createdAt = DateTime(QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC));
    p.updatedAt = p.createdAt;
    return p;
}

// a: promoted without window; b: promoted with a window; c, d: no promotion.
inline QList<Product> shelf()
{
    // Tests pick products by position, at(2) for c and at(3) for d, so the order matters as much
    // as the prices.
    return {product("a", "Apple juice", 60, 100, 80),
            product("b", "Biscuits", 30, 50, 40, at(2026, 1, 10), at(2026, 1, 20, 23, 59, 59, 999)),
            product("c", "Cola", 25, 40), product("d", "Dates", 150, 200)};
}

// Everything a test over the real product cache and the fake back-end needs.
struct Rig {
    std::unique_ptr<TempDataDir> dir = std::make_unique<TempDataDir>();
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<FakeBackend> backend = std::make_unique<FakeBackend>();
    std::unique_ptr<HttpClient> client;
    std::unique_ptr<ManualTimers> timers = std::make_unique<ManualTimers>();
    std::unique_ptr<ReportedErrors> reported = std::make_unique<ReportedErrors>();

    Rig()
    {
        ApiClient::resetForTests();
        // The database file lies inside dir, which therefore has to exist first.
        db = std::make_unique<AppDatabase>(dir->file(AppDatabase::kFileName));
        // Started before the client is built, because the client takes its address from baseUrl().
        backend->start();
        client = std::make_unique<HttpClient>(QUrl(backend->baseUrl()));
        Preferences::shared().setString(QStringLiteral("active_store_id"), kStore);
        // An empty delta with nothing more to fetch, so a background sync leaves the cached shelf
        // as the test wrote it.
        backend->on("GET", "/products/sync",
                    FakeResponse::json(QJsonObject{{"changed", QJsonArray()}, {"deletedIds", QJsonArray()},
                                                   {"cursor", QJsonValue()}, {"hasMore", false}}));
        // The default answer to a save; a test that wants a failure or a delay registers its own
        // for the same route.
        backend->on("PUT", "/products/bulk-update-prices", FakeResponse::json(QJsonObject{{"updated", 1}}));
    }
    ~Rig()
    {
        // The process-wide delta sync must not outlive this client.
        QTRY_VERIFY(!CachedProducts::isRefreshing());
        // Gives work already queued on the event loop a chance to run while the client still
        // exists.
        QTest::qWait(20);
        reported.reset();
        // Users go before what they use: the client before the back-end it calls, the database
        // before the directory that holds its file.
        client.reset();
        backend.reset();
        db.reset();
        timers.reset();
        dir.reset();
        Preferences::shared().remove(QStringLiteral("active_store_id"));
        ApiClient::resetForTests();
    }

    CachedProducts catalogue() const { return CachedProducts(db.get(), client.get()); }
    void cache(const QList<Product> &products) { awaitTask(db->saveProductCache(kStore, products, std::nullopt)); }
    std::optional<Product> cached(const QString &id)
    {
        CachedProducts products = catalogue();
        return awaitTask(products.byId(id));
    }
};

} // namespace promo_test
