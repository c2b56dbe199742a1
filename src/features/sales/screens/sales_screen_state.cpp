/*
 * Ties the sales history view to one SalesProvider, created either when the view is complete or
 * straight from the C++ constructor. The route's date waits here until that provider starts and is
 * forwarded to it afterwards. Stepping the date, opening a row and refreshing all act on the
 * provider and do nothing before it exists.
 */
#include "sales_screen_state.h"

#include "core/db/outbox_data.h"
#include "core/network/api_client.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/services/translations.h"
#include "core/utils/money.h"
#include "core/utils/qml_inputs.h"
#include "core/utils/shop_time.h"
#include "features/sales/providers/sales_provider.h"


#include <algorithm>

namespace tillora {

SalesScreenState::SalesScreenState(QObject *parent)
    : ListScreenState({.shownWithoutView = true, .keepFirstGeneration = true}, parent),
      m_navigate([](const QString &location) {
          // The router is looked up at each call, so a call made while there is none does nothing.
          if (Navigator *router = Navigator::shared())
              router->goWithReturn(location);
      }),
      m_zone(signedInShopZone())
{
}

SalesScreenState::SalesScreenState(std::optional<QString> routeDate, HttpClient &client, QObject *parent)
    : SalesScreenState(parent)
{
    // The date must be stored before start(), which hands it to the provider as its initial
    // filter.
    m_routeDate = std::move(routeDate);
    start(client);
}

SalesScreenState::~SalesScreenState()
{
    // Disposed in this destructor because once its body ends, virtual calls no longer reach this
    // class's disposing().
    dispose();
}

void SalesScreenState::componentComplete()
{
    start(ApiClient::client());
}

void SalesScreenState::start(HttpClient &client)
{
    // A second start is ignored, so componentComplete() cannot replace the provider of an instance
    // that the C++ constructor already started.
    if (m_provider)
        return;
    // The pointer is set before followSync() because started() reports it, and storeSwitched() and
    // synced() use it unchecked.
    m_provider = new SalesProvider(m_routeDate, m_zone, client, this);
    followSync();
    emit providerChanged();
}

void SalesScreenState::disposing()
{
    if (m_provider)
        m_provider->dispose();
}

QVariant SalesScreenState::routeDate() const
{
    return m_routeDate ? QVariant(*m_routeDate) : QVariant();
}

void SalesScreenState::setRouteDate(const QVariant &date)
{
    const std::optional<QString> next = optionalText(date);
    if (next == m_routeDate)
        return;
    // Clearing the date is stored and announced but not forwarded: going from "today" to null
    // leaves the provider on "today".
    m_routeDate = next;
    emit routeDateChanged();
    // Before the provider starts this is its initial filter; afterwards a new, present value
    // is handed on as it is (the provider ignores an unchanged filter).
    if (m_provider && next && !isDisposed())
        m_provider->setDateFilter(*next);
}

void SalesScreenState::storeSwitched()
{
    m_provider->resetForStoreSwitch();
}

void SalesScreenState::synced()
{
    m_provider->reload();
}

int SalesScreenState::gridColumns(double width)
{
    // Tested from the widest down: 1100 fails 1280 but passes 1024, giving 3 columns.
    return width >= 1280 ? 4 : width >= 1024 ? 3 : width >= 640 ? 2 : 1;
}

int SalesScreenState::gridSpacing(double width)
{
    return width >= 1024 ? 20 : 16;
}

void SalesScreenState::stepDate(int step)
{
    if (!m_provider || isDisposed())
        return;
    const QStringList &order = SalesProvider::kDateFilters;
    // A filter outside the list (a hand-made route) counts as index -1.
    const qsizetype at = order.indexOf(m_provider->dateFilter());
    // Clamping stops at both ends instead of wrapping: with five filters, index 4 and step +1 stay
    // at 4. From -1, a step of +1 gives 0, and a step of -1 gives -2, which is raised to 0.
    const qsizetype next = std::clamp<qsizetype>(at + step, 0, order.size() - 1);
    m_provider->setDateFilter(order.at(next));
}

void SalesScreenState::openRow(int index)
{
    if (!m_provider || index < 0 || index >= m_provider->sales().size())
        return;
    // setNavigate() can install an empty function, and calling one would throw.
    if (m_navigate)
        m_navigate(QStringLiteral("/sales/") + m_provider->sales().at(index).id);
}

QVariantMap SalesScreenState::pendingCard(const QVariant &row) const
{
    if (!row.canConvert<OutboxData>())
        return {};
    const OutboxData data = row.value<OutboxData>();
    const QString language = interfaceLanguage();
    // The outbox keeps the real instant; the card shows the shop's clock.
    return {{QStringLiteral("receipt"), data.provisionalReceipt()},
            {QStringLiteral("time"), formatShopInstant(shopWallClock(data.createdAt, m_zone), language)},
            {QStringLiteral("total"), formatTotal(data.totalAmount, language)}};
}

QCoro::Task<void> SalesScreenState::refresh()
{
    if (isDisposed() || !m_provider)
        co_return;
    QCoro::Task<void> again = m_provider->fetch();
    co_await std::move(again);
}

} // namespace tillora
