#pragma once

#include "demo_shop_server.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "recording_navigator.h"
#include "screen_test.h"
#include "shelf_product.h"

#include "core/db/app_database.h"
#include "core/network/http_client.h"
#include "core/providers/app_state_provider.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tillora::testing {

// The base of a test that draws a screen of the books (customers, suppliers, products, …) the way
// the app reaches the server: the shared API client on a fake back-end with the demo shop's
// answers, a fresh response cache, device preferences and shared app state in each test, and the
// window's view with the helpers that read and press it. The test's initTestCase() calls
// loadFontsAndEnglish(), its init() openDemoShop(role) (then catchToasts() where toasts are read)
// and its cleanup() closeDemoShop().
class DemoShopScreenTest : public ScreenTest {
protected:
    DemoShopScreenTest();
    ~DemoShopScreenTest() override;

    // A fresh fake back-end (with the demo shop's answers unless `seeded` is false) behind the
    // shared API client, which has no session yet, with a fresh response cache, device
    // preferences and shared app state (DemoShopServer). False when the back-end did not start.
    [[nodiscard]] bool serveDemoShop(bool seeded = true) { return m_shop.start(seeded); }
    // The same with the demo shop's answers, signed in as the demo user of `role` ("OWNER",
    // "STOCK_MANAGER", …).
    [[nodiscard]] bool openDemoShop(const QString &role);
    // Closes the view before the back-end it talks to, then ends the client's session and
    // clears the cache and the shared app state.
    void closeDemoShop();

    FakeBackend &backend() const { return m_shop.backend(); }
    AppStateProvider &appState() const { return m_shop.appState(); }

private:
    DemoShopServer m_shop;
};

// The base of a test of a product list over a real product cache: a temporary database, a fake
// back-end with an HTTP client of its own on it, timers the test moves, the reported errors
// caught, and the store the cache is read for active. init() calls openCatalogue(store), cleanup()
// closeCatalogue().
class ProductCacheTest : public QObject {
protected:
    ProductCacheTest();
    ~ProductCacheTest() override;

    [[nodiscard]] bool openCatalogue(const QString &store);
    void closeCatalogue();

    std::unique_ptr<TempDataDir> m_dir;
    std::unique_ptr<AppDatabase> m_db;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<HttpClient> m_client;
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<ReportedErrors> m_reported;
};

} // namespace tillora::testing
