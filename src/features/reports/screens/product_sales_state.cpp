/*
 * Loads the product-sales table of one range in a single request, then serves it to the view a
 * page at a time, with totals over all rows. start() creates the API client once and triggers the
 * first load; load() then updates the rows, error and loading flag, from which mode() picks what
 * is shown. Paging works on the rows already held. A generation counter and the disposed flag keep
 * late answers from being stored.
 */
#include "product_sales_state.h"

#include "core/network/api_client.h"
#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/utils/money.h"
#include "core/utils/qml_inputs.h"
#include "features/reports/screens/reports_screen_state.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <algorithm>

namespace tillora {

// This constructor does not load: the range arrives afterwards through the property setters, and
// componentComplete() starts the load once they have run.
ProductSalesState::ProductSalesState(QObject *parent) : QObject(parent), m_navigator(Navigator::shared())
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &ProductSalesState::changed);
}

ProductSalesState::ProductSalesState(std::optional<QString> from, std::optional<QString> to, QString period,
                                     QString customFrom, QString customTo, HttpClient &client, QObject *parent)
    : QObject(parent), m_navigator(Navigator::shared()), m_from(std::move(from)), m_to(std::move(to)),
      m_period(std::move(period)), m_customFrom(std::move(customFrom)), m_customTo(std::move(customTo))
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &ProductSalesState::changed);
    start(client);
}

ProductSalesState::~ProductSalesState()
{
    dispose();
}

void ProductSalesState::componentComplete()
{
    start(ApiClient::client());
}

void ProductSalesState::start(HttpClient &client)
{
    // Runs once: after the constructor that takes a client, a later componentComplete() finds
    // m_api set and does nothing.
    if (m_api || m_disposed)
        return;
    m_api.emplace(client);
    reload();
}

void ProductSalesState::dispose()
{
    m_disposed = true;
}

// Only stores the value and signals the change; the next load() reads it.
void ProductSalesState::setFrom(const QVariant &value)
{
    const std::optional<QString> next = optionalText(value);
    if (next == m_from)
        return;
    m_from = next;
    emit routeChanged();
}

void ProductSalesState::setTo(const QVariant &value)
{
    const std::optional<QString> next = optionalText(value);
    if (next == m_to)
        return;
    m_to = next;
    emit routeChanged();
}

// The order matters: a running load hides both an earlier error and earlier rows.
QString ProductSalesState::mode() const
{
    if (m_loading)
        return QStringLiteral("loading");
    if (!m_error.isEmpty())
        return QStringLiteral("error");
    return m_rows.isEmpty() ? QStringLiteral("empty") : QStringLiteral("table");
}

int ProductSalesState::totalPages() const
{
    // Rounds up: with 10 rows to a page, 21 rows would give (21 + 9) / 10 = 3 pages. An empty
    // table has 0.
    return int((m_rows.size() + kPageSize - 1) / kPageSize);
}

void ProductSalesState::clampPage()
{
    // The inner max keeps the upper bound at 1 for an empty table; std::clamp is undefined when
    // the upper bound lies below the lower.
    m_page = std::clamp(m_page, 1, std::max(1, totalPages()));
}

QVariantList ProductSalesState::pageRows() const
{
    const QString language = interfaceLanguage();
    QVariantList out;
    // Pages count from 1 and rows from 0: with 10 rows to a page, page 3 would start at row 20.
    const qsizetype first = qsizetype(m_page - 1) * kPageSize;
    for (qsizetype i = first; i < m_rows.size() && i < first + kPageSize; ++i) {
        const ProductSaleRow &row = m_rows.at(i);
        out.append(QVariantMap{{QStringLiteral("name"), row.productName},
                               {QStringLiteral("units"), formatNumber(row.totalQuantity, language)},
                               {QStringLiteral("revenue"), formatTotal(row.totalRevenue, language)},
                               {QStringLiteral("profit"), formatTotal(row.totalProfit, language)},
                               {QStringLiteral("profitNegative"), row.totalProfit < 0}});
    }
    return out;
}

QVariantMap ProductSalesState::totals() const
{
    // Over the whole table in row order, unrounded until written.
    double units = 0, revenue = 0, profit = 0;
    for (const ProductSaleRow &row : m_rows) {
        units += row.totalQuantity;
        revenue += row.totalRevenue;
        profit += row.totalProfit;
    }
    const QString language = interfaceLanguage();
    return {{QStringLiteral("units"), formatNumber(units, language)},
            {QStringLiteral("revenue"), formatTotal(revenue, language)},
            {QStringLiteral("profit"), formatTotal(profit, language)},
            {QStringLiteral("profitNegative"), profit < 0}};
}

QString ProductSalesState::pagerText() const
{
    return QStringLiteral("Page %1 of %2").arg(m_page).arg(totalPages());
}

void ProductSalesState::previousPage()
{
    if (!canPrevious())
        return;
    --m_page;
    emit changed();
}

void ProductSalesState::nextPage()
{
    if (!canNext())
        return;
    ++m_page;
    emit changed();
}

void ProductSalesState::reload()
{
    runDetached(load(), QStringLiteral("ReportProductSalesScreen.load"));
}

QCoro::Task<void> ProductSalesState::load()
{
    if (m_disposed || !m_api)
        co_return;
    QPointer<ProductSalesState> self(this);
    const int generation = ++m_generation;
    // The error text stays; the loading view hides it.
    m_loading = true;
    emit changed();
    try {
        QCoro::Task<QList<ProductSaleRow>> call = m_api->getProductSales(m_from, m_to);
        QList<ProductSaleRow> rows = co_await std::move(call);
        // While this load waited, a newer one may have started or the object may be gone, so
        // members are reached through `self` and only the newest load goes on to clear the loading
        // flag.
        if (!self || self->m_disposed || self->m_generation != generation)
            co_return;
        self->m_rows = std::move(rows);
        self->m_error.clear();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // Reported before the check below, so the failure of an overtaken load is not lost.
        ErrorReporter::report(failure, QStringLiteral("ReportProductSalesScreen.load"));
        if (!self || self->m_disposed || self->m_generation != generation)
            co_return;
        // Rows of an earlier load stay in view, without an error.
        if (self->m_rows.isEmpty())
            self->m_error = ShownText::failure(failure, QStringLiteral("common.error"));
    }
    // A shorter table must not leave the page past its end ("Page 3 of 2").
    self->clampPage();
    self->m_loading = false;
    emit self->changed();
}

// Unlike with reload(), the caller can wait for the end of the load; a failed request still ends
// it normally, as load() catches it.
QCoro::Task<void> ProductSalesState::refresh()
{
    QCoro::Task<void> again = load();
    co_await std::move(again);
}

// Goes back with the period and custom dates held here, not with `from` and `to`.
void ProductSalesState::goBack()
{
    if (m_navigator)
        m_navigator->go(reports::reportsLocation(m_period, m_customFrom, m_customTo));
}

} // namespace tillora
