/*
 * Turns the state of the activity provider into what the page shows: one view name, the texts of
 * an empty tab, a pager and the date pill. Nothing is cached here; each call reads the provider
 * anew, so a result holds only until the provider's next change. Page requests, refreshes and
 * store switches go the other way, into the provider, which does the loading. Links become a path
 * first and then leave through go().
 */
#include "activity_screen_state.h"

#include "core/network/api_client.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/router/route.h"
#include "core/services/translations.h"
#include "core/utils/date_ranges.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "features/activity/providers/activity_provider.h"

#include <QCoreApplication>

namespace tillora {

namespace {

// An unknown tab falls through to the timeline, as it does in requestPage(). A new tab needs a
// branch in both, or its pager would show and move the timeline's pages.
int pageOf(const ActivityProvider &p, bool total)
{
    const QString tab = p.activeTab();
    if (tab == QLatin1String("sales"))
        return total ? p.salesTotalPages() : p.salesPage();
    if (tab == QLatin1String("stock"))
        return total ? p.stockTotalPages() : p.stockPage();
    if (tab == QLatin1String("customers"))
        return total ? p.customerTotalPages() : p.customerPage();
    if (tab == QLatin1String("discounts"))
        return total ? p.saleEventsTotalPages() : p.saleEventsPage();
    return total ? p.timelineTotalPages() : p.timelinePage();
}

} // namespace

namespace activity {

// Tested from the widest down, so the first hit wins: 1100 misses 1280, passes 1024 and gives 3.
int timelineColumns(double windowWidth)
{
    if (windowWidth >= 1280)
        return 4;
    if (windowWidth >= 1024)
        return 3;
    if (windowWidth >= 640)
        return 2;
    return 1;
}

// The gap steps at its own width, not with the columns: 700 and 800 both give 2 columns, but gaps
// of 16 and 20.
int timelineGap(double windowWidth)
{
    return windowWidth >= 768 ? 20 : 16;
}

QString productTarget(const QString &productName)
{
    // Unencoded, the "&" of a name like "Salt & Pepper" would end the q value early.
    return QStringLiteral("/inventory?q=") + encodeComponent(productName);
}

QString saleTarget(const QString &saleId)
{
    return QStringLiteral("/sales/") + encodeComponent(saleId);
}

} // namespace activity

ActivityScreenState::ActivityScreenState(QObject *parent)
    : ActivityScreenState(signedInShopZone(), ApiClient::client(), Navigator::shared(), parent)
{
}

// The provider is a child of this object and is deleted with it; the navigator is only borrowed
// and may be null.
ActivityScreenState::ActivityScreenState(QString timeZoneId, HttpClient &client, LocationNavigator *navigator,
                                         QObject *parent)
    : ListScreenState({}, parent), m_provider(new ActivityProvider(std::move(timeZoneId), client, this)), m_navigator(navigator)
{
}

ActivityScreenState::~ActivityScreenState()
{
    // Runs here because virtual calls still reach this class's disposing(), and the provider, a
    // child, is deleted only later in ~QObject.
    dispose();
}

void ActivityScreenState::disposing()
{
    m_provider->dispose();
}

void ActivityScreenState::storeSwitched()
{
    m_provider->resetForStoreSwitch();
}

QString ActivityScreenState::feedView() const
{
    const ActivityProvider &p = *m_provider;
    // Only the first load takes over the view; a later one leaves the rows already there on show.
    if (p.loading() && !p.hasLoaded())
        return QStringLiteral("loading");
    // Discounts without rows show loading on later loads too, where another empty tab goes on to
    // the tests below.
    if (p.activeTab() == QLatin1String("discounts") && p.saleEvents().isEmpty() && p.loading())
        return QStringLiteral("loading");
    // Comes before the empty test, since a failed tab has no rows either and would read as
    // "empty".
    if (p.error())
        return QStringLiteral("error");
    if (p.activeTabEmpty())
        return QStringLiteral("empty");
    return QStringLiteral("content");
}

QVariantMap ActivityScreenState::emptyState() const
{
    const QString tab = m_provider->activeTab();
    // Stays for "all", "sales" and unknown tabs. QT_TR_NOOP only marks the key; the lookup happens
    // in the return below.
    const char *title = QT_TR_NOOP("sales.noSales");
    if (tab == QLatin1String("customers"))
        title = QT_TR_NOOP("activity.noCustomers");
    else if (tab == QLatin1String("stock"))
        title = QT_TR_NOOP("activity.noStock");
    else if (tab == QLatin1String("discounts"))
        title = QT_TR_NOOP("activity.noDiscounts");
    // Any character counts, blanks included: the server searched for them.
    const bool searching = !m_provider->search().isEmpty();
    QString description;
    // A search outranks the tab here but not in the title: searching on discounts keeps the title
    // "activity.noDiscounts" above the no-match text.
    if (searching)
        description = tr(QT_TR_NOOP("activity.noSearchMatchDesc"));
    else if (tab == QLatin1String("discounts"))
        description = tr(QT_TR_NOOP("activity.noDiscountsDesc"));
    else
        description = tr(QT_TR_NOOP("activity.noPeriodDesc"));
    return {{QStringLiteral("title"), tr(title).toUpper()},
            {QStringLiteral("description"), description},
            {QStringLiteral("clearSearch"), searching}};
}

QVariantMap ActivityScreenState::pager() const
{
    const int page = pageOf(*m_provider, false);
    const int total = pageOf(*m_provider, true);
    return {{QStringLiteral("page"), page}, {QStringLiteral("totalPages"), total}, {QStringLiteral("shown"), total > 1}};
}

void ActivityScreenState::requestPage(int page)
{
    const QString tab = m_provider->activeTab();
    if (tab == QLatin1String("sales"))
        m_provider->setSalesPage(page);
    else if (tab == QLatin1String("stock"))
        m_provider->setStockPage(page);
    else if (tab == QLatin1String("customers"))
        m_provider->setCustomerPage(page);
    else if (tab == QLatin1String("discounts"))
        m_provider->setSaleEventsPage(page);
    else
        m_provider->setTimelinePage(page);
}

QString ActivityScreenState::shopDatePill() const
{
    return formatShopDate(shopBound(localNow(m_provider->timeZoneId())), interfaceLanguage()).toUpper();
}

void ActivityScreenState::go(const QString &target)
{
    // Without a navigator every link does nothing.
    if (m_navigator)
        ReturnToNavigation(*m_navigator).goWithReturn(target);
}

void ActivityScreenState::openSale(const QString &saleId)
{
    go(activity::saleTarget(saleId));
}

void ActivityScreenState::openProduct(const QString &productName)
{
    go(activity::productTarget(productName));
}

void ActivityScreenState::openCustomers()
{
    go(QStringLiteral("/customers"));
}

QCoro::Task<void> ActivityScreenState::refresh()
{
    return m_provider->refresh();
}

} // namespace tillora
