#include "sales_provider.h"

#include "core/network/api_client.h"
#include "core/services/follow_language.h"
#include "core/utils/date_ranges.h"
#include "core/utils/shop_time.h"
#include "domain/gadget_values.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>

namespace tillora {

namespace {

QString initialFilter(const std::optional<QString> &date)
{
    if (date && *date != QLatin1String("all") && SalesProvider::kDateFilters.contains(*date))
        return *date;
    return QStringLiteral("all");
}

} // namespace

const QStringList SalesProvider::kDateFilters{QStringLiteral("all"), QStringLiteral("today"),
                                              QStringLiteral("yesterday"), QStringLiteral("thisWeek"),
                                              QStringLiteral("thisMonth")};

SalesProvider::SalesProvider(std::optional<QString> initialDate, QString shopTimeZone, QObject *parent)
    : SalesProvider(std::move(initialDate), std::move(shopTimeZone), ApiClient::client(), parent)
{
}

SalesProvider::SalesProvider(std::optional<QString> initialDate, QString shopTimeZone, HttpClient &client,
                             QObject *parent)
    : QObject(parent), m_api(client), m_zone(std::move(shopTimeZone)), m_dateFilter(initialFilter(initialDate))
{
    // A failure's text is written when read: a shown one is read again, in the new language, after a switch.
    followLanguage(this, [this] {
        if (!m_error.isEmpty())
            emit changed();
    });
    runDetached(fetch(), QStringLiteral("SalesProvider.fetch"));
}

SalesProvider::~SalesProvider()
{
    m_disposed = true;
}

bool SalesProvider::hasActiveFilters() const
{
    return m_statusFilter != QLatin1String("all") || m_dateFilter != QLatin1String("all");
}

std::pair<std::optional<QString>, std::optional<QString>> SalesProvider::dateRange(const QString &filter) const
{
    if (filter == QLatin1String("all"))
        return {};
    const QDate today = localNow(m_zone).toUtc().date();
    if (filter == QLatin1String("yesterday"))
        return {shopBound(startOfShopDay(today.addDays(-1))), shopBound(startOfShopDay(today))};
    if (filter == QLatin1String("thisWeek"))
        return {shopBound(startOfShopDay(sundayOnOrBefore(today))), std::nullopt};
    if (filter == QLatin1String("thisMonth"))
        return {shopBound(startOfShopDay(firstOfMonth(today))), std::nullopt};
    // "today"; the constructor and the setters keep other values out, so anything else reads as
    // today rather than as the whole history.
    return {shopBound(startOfShopDay(today)), std::nullopt};
}

QCoro::Task<void> SalesProvider::fetch()
{
    if (m_disposed)
        co_return;
    QPointer<SalesProvider> self(this);
    const int generation = ++m_generation;
    m_loading = true;
    notify();

    const std::pair<std::optional<QString>, std::optional<QString>> range = dateRange(m_dateFilter);
    const QString status = m_statusFilter == QLatin1String("all") ? QString() : m_statusFilter.toUpper();
    const auto current = [&self, generation] { return self && !self->m_disposed && self->m_generation == generation; };
    try {
        QCoro::Task<Paginated<Sale>> call =
            m_api.getSales(kPageSize, m_page, m_search, status, range.first, range.second);
        Paginated<Sale> answer = co_await std::move(call);
        if (!current())
            co_return; // the newer fetch owns `loading`
        m_sales = std::move(answer.data);
        m_totalPages = int(answer.totalPages);
        m_loaded = true;
        m_error.clear();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SalesProvider.fetch"));
        if (!current())
            co_return;
        if (m_sales.isEmpty())
            m_error = ShownText::failure(std::current_exception(), QStringLiteral("common.error"));
    }
    if (!current())
        co_return;
    m_loading = false;
    notify();
}

void SalesProvider::refresh()
{
    runDetached(fetch(), QStringLiteral("SalesProvider.fetch"));
}

void SalesProvider::setDateFilter(const QString &value)
{
    if (value == m_dateFilter)
        return;
    m_dateFilter = value;
    m_page = 1;
    refresh();
}

void SalesProvider::setStatusFilter(const QString &value)
{
    if (value == m_statusFilter)
        return;
    m_statusFilter = value;
    m_page = 1;
    refresh();
}

void SalesProvider::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    m_page = 1;
    refresh();
}

void SalesProvider::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    refresh();
}

void SalesProvider::clearFilters()
{
    m_search.clear();
    m_statusFilter = QStringLiteral("all");
    m_dateFilter = QStringLiteral("all");
    m_page = 1;
    refresh();
}

void SalesProvider::resetForStoreSwitch()
{
    m_sales.clear();
    m_loaded = false;
    clearFilters();
}

void SalesProvider::dispose()
{
    m_disposed = true;
}

void SalesProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

QVariantList SalesProvider::qmlSales() const
{
    return gadgetList(m_sales);
}

QVariant SalesProvider::qmlError() const
{
    return gadgetValue(error());
}

} // namespace tillora
