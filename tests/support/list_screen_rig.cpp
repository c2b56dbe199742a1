#include "list_screen_rig.h"

#include "demo_session.h"
#include "demo_shop.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/providers/app_state_provider.h"

#include <QTest>

namespace tillora::testing {

QDateTime shopClock(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).addSecs(-6 * 3600);
}

bool ShopApiFixture::start(const QDateTime &now)
{
    if (!ApiFixture::start())
        return false;
    m_clock = std::make_unique<ManualClock>(now);
    return true;
}

void ShopApiFixture::stop()
{
    m_clock.reset();
    ApiFixture::stop();
}

DemoShopServer::DemoShopServer() = default;

DemoShopServer::~DemoShopServer()
{
    stop();
}

bool DemoShopServer::start()
{
    ApiClient::resetForTests();
    ApiCacheManager::instance().clear();
    m_backend = std::make_unique<FakeBackend>();
    if (!m_backend->start())
        return false;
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
    if (!m_backend)
        return;
    AppStateProvider::setShared(nullptr);
    m_appState.reset();
    Preferences::setShared(nullptr);
    m_prefs.reset();
    m_backend.reset();
    ApiClient::resetForTests();
    ApiCacheManager::instance().clear();
}

QCoro::Task<bool> confirmNow(ConfirmationDialogState::Options options, int *asked)
{
    ++*asked;
    if (options.onConfirm) {
        QCoro::Task<void> run = options.onConfirm();
        co_await std::move(run);
    }
    co_return true;
}

TillScreenTest::TillScreenTest() = default;
TillScreenTest::~TillScreenTest() = default;

void TillScreenTest::openTill()
{
    m_till = std::make_unique<DemoShopTill>(kStore);
    m_session = std::make_unique<DemoSession>();
}

void TillScreenTest::closeTill()
{
    m_view.reset();
    m_session.reset();
    m_till.reset();
}

FakeBackend &TillScreenTest::backend() const
{
    return m_till->rig->backend;
}

} // namespace tillora::testing
