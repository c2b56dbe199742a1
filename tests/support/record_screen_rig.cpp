/*
 * Opens and closes the surroundings of two kinds of test: screens over the demo shop, and product
 * lists over a real cache. Each open function answers false as soon as its back-end fails to
 * start, before the steps that rely on it.
 */
#include "record_screen_rig.h"

#include "api_fixture.h"
#include "demo_shop.h"
#include "fixtures.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/widgets/app_toast.h"
#include "platform/preferences.h"

namespace tillora::testing {

namespace {

const QString kActiveStoreKey = QStringLiteral("active_store_id");

} // namespace

DemoShopScreenTest::DemoShopScreenTest() = default;
DemoShopScreenTest::~DemoShopScreenTest() = default;

bool DemoShopScreenTest::openDemoShop(const QString &role)
{
    if (!m_shop.start())
        return false;
    ApiFixture::signInAs(role);
    return true;
}

void DemoShopScreenTest::closeDemoShop()
{
    m_view.reset();
    m_shop.stop();
}

ProductCacheTest::ProductCacheTest() = default;
ProductCacheTest::~ProductCacheTest() = default;

bool ProductCacheTest::openCatalogue(const QString &store)
{
    ApiClient::resetForTests();
    m_dir = std::make_unique<TempDataDir>();
    // The database file lies in the temporary folder, so the folder is made first and, on closing,
    // removed after the database is closed.
    m_db = std::make_unique<AppDatabase>(m_dir->file(AppDatabase::kFileName));
    m_backend = std::make_unique<FakeBackend>();
    if (!m_backend->start())
        return false;
    // The address is read only after the back-end has started.
    m_client = std::make_unique<HttpClient>(QUrl(m_backend->baseUrl()));
    m_timers = std::make_unique<ManualTimers>();
    m_reported = std::make_unique<ReportedErrors>();
    Preferences::shared().setString(kActiveStoreKey, store);
    return true;
}

// Also works after an openCatalogue() that stopped half-way, since resetting an empty pointer does
// nothing.
void ProductCacheTest::closeCatalogue()
{
    m_reported.reset();
    m_client.reset();
    m_backend.reset();
    m_db.reset();
    m_timers.reset();
    m_dir.reset();
    Preferences::shared().remove(kActiveStoreKey);
    ApiClient::resetForTests();
}

} // namespace tillora::testing
