#include "list_screen_rig.h"

#include "demo_session.h"
#include "demo_shop.h"
#include "view_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/providers/app_state_provider.h"
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"

#include <QDebug>
#include <QQuickItem>
#include <QQuickView>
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

ScreenTest::ScreenTest() = default;
ScreenTest::~ScreenTest() = default;

void ScreenTest::installFontsAndEnglish()
{
    loadShippedFonts();
    m_translator = installEnglish();
}

bool ScreenTest::openPage(const QString &relativePath, int width, const QVariantMap &properties)
{
    QStringList errors;
    m_view = loadModuleView(relativePath, &errors, properties);
    if (!m_view) {
        qWarning() << errors;
        return false;
    }
    return showAt(*m_view, QSize(width, 800));
}

QQuickItem *ScreenTest::item(const QString &name) const
{
    return findInWindow(*m_view, name);
}

bool ScreenTest::shown(const QString &name) const
{
    QQuickItem *found = item(name);
    return found && found->isVisible();
}

void ScreenTest::click(const QString &name)
{
    QQuickItem *target = item(name);
    QVERIFY2(target && target->isVisible(), qPrintable(name));
    clickItem(target);
}

void ScreenTest::clickItem(QQuickItem *target)
{
    clickCentre(*m_view, *target);
}

void ScreenTest::type(const QString &chars)
{
    for (const QChar c : chars)
        QTest::keyClick(m_view.get(), c.toLatin1());
}

QObject *ScreenTest::popup(const QString &name) const
{
    for (QObject *o : m_view->rootObject()->findChildren<QObject *>())
        if (o->objectName() == name)
            return o;
    return nullptr;
}

QStringList ScreenTest::toasts() const
{
    return toastMessages();
}

void ScreenTest::shoot(const QString &name)
{
    saveShot(*m_view, name);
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
