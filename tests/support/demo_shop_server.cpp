/*
 * Runs the process-wide API client, response cache, preferences and app state against a fake
 * back-end, and takes them down again so that the next test starts clean.
 */
#include "demo_shop_server.h"

#include "demo_shop.h"
#include "fake_backend.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"

namespace tillora::testing {

DemoShopServer::DemoShopServer() = default;

DemoShopServer::~DemoShopServer()
{
    stop();
}

bool DemoShopServer::start(bool seeded)
{
    ApiClient::resetForTests();
    ApiCacheManager::instance().clear();
    m_backend = std::make_unique<FakeBackend>();
    if (!m_backend->start())
        return false;
    if (seeded)
        seedDemoShop(*m_backend);
    ApiClient::client().setBaseUrl(QUrl(m_backend->baseUrl()));
    ApiClient::initialize([] {});
    m_prefs = std::make_unique<Preferences>();
    Preferences::setShared(m_prefs.get());
    m_appState = std::make_unique<AppStateProvider>(ApiCacheManager::instance());
    AppStateProvider::setShared(m_appState.get());
    return true;
}

void DemoShopServer::stop()
{
    // A second stop(), such as the destructor's after a test's cleanup, finds no back-end and does
    // nothing.
    if (!m_backend)
        return;
    // The shared pointer is cleared before its object is freed, so it does not dangle in between.
    AppStateProvider::setShared(nullptr);
    m_appState.reset();
    Preferences::setShared(nullptr);
    m_prefs.reset();
    m_backend.reset();
    ApiClient::resetForTests();
    ApiCacheManager::instance().clear();
}

} // namespace tillora::testing
