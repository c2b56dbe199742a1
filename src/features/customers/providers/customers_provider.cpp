/*
 * Keeps one page of customers and the directory's figures in step with the search text, the page
 * and the store. Changes to these lead to fetch(), which stores page and figures only when both
 * requests succeed. m_typed follows the search box at once, while m_applied, the text sent to the
 * server, takes it over after the debounce delay. State changes are announced through the single
 * changed() signal.
 */
#include "customers_provider.h"

#include "core/network/api_client.h"
#include "core/services/follow_language.h"
#include "domain/gadget_values.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QPointer>

#include <exception>

namespace tillora {

CustomersProvider::CustomersProvider(QObject *parent)
    : CustomersProvider(ApiClient::client(), TimerFactory::system(), parent)
{
}

CustomersProvider::CustomersProvider(HttpClient &client, TimerFactory &timers, QObject *parent)
    : QObject(parent), m_api(client), m_search(kSearchDelay, timers)
{
    // A failure's text is written when read: a shown one is read again, in the new language, after a switch.
    followLanguage(this, [this] {
        if (!m_error.isEmpty())
            emit changed();
    });
    startFetch();
}

CustomersProvider::~CustomersProvider()
{
    m_disposed = true;
}

void CustomersProvider::startFetch()
{
    runDetached(fetch(), QStringLiteral("CustomersProvider.fetch"));
}

QCoro::Task<void> CustomersProvider::fetch()
{
    // The provider can be destroyed while this coroutine is suspended; after an await, self is
    // tested before members are touched.
    QPointer<CustomersProvider> self(this);
    if (m_disposed)
        co_return;
    // If fetch 2 is still out when fetch 3 starts, its late answer finds 3 here and is dropped,
    // leaving the loading flag to fetch 3.
    const int generation = ++m_generation;
    m_loading = true;
    notify();

    // Both requests go out before either is awaited.
    QCoro::Task<Paginated<Customer>> pageCall = m_api.getCustomerPage(m_page, m_applied);
    QCoro::Task<CustomerStats> statsCall = m_api.getStats();
    std::exception_ptr failure;
    std::optional<Paginated<Customer>> answer;
    std::optional<CustomerStats> figures;
    try {
        answer = co_await std::move(pageCall);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        figures = co_await std::move(statsCall);
    } catch (...) {
        // The figures are awaited even when the page has failed, and the first failure is the one
        // kept.
        if (!failure)
            failure = std::current_exception();
    }
    // Reported ahead of the checks below, so the failure of an outdated fetch is reported too.
    if (failure)
        ErrorReporter::report(failure, QStringLiteral("CustomersProvider.fetch"));
    // A released or disposed holder takes nothing; an older fetch never overwrites a newer one.
    if (!self || self->m_disposed || self->m_generation != generation)
        co_return;

    if (!failure) {
        m_customers = std::move(answer->data);
        // An empty directory may answer 0 pages; held as 1, it keeps page 1 from counting as past
        // the end.
        m_totalPages = answer->totalPages <= 0 ? 1 : int(answer->totalPages);
        m_total = answer->total;
        m_stats = figures;
        m_error.clear();
        // For example, page 5 is asked for but only 3 remain: m_page becomes 3 and a second fetch
        // runs.
        if (m_page > m_totalPages) {
            // Past the end: the last page is fetched instead, and that fetch notifies.
            m_page = m_totalPages;
            m_loading = false;
            QCoro::Task<void> again = fetch();
            co_await std::move(again);
            co_return;
        }
    } else if (m_customers.isEmpty()) {
        m_error = ShownText::failure(failure, QStringLiteral("common.error"));
    }
    m_loading = false;
    notify();
}

void CustomersProvider::refresh()
{
    startFetch();
}

void CustomersProvider::setSearch(const QString &text)
{
    if (m_disposed)
        return;
    m_typed = text;
    m_page = 1;
    notify();
    QPointer<CustomersProvider> self(this);
    m_search.run([self] {
        if (!self || self->m_disposed)
            return;
        // A single character counts as no search: going from "an" to "a" applies "" and fetches
        // the unfiltered list.
        const QString candidate = self->m_typed.size() >= kMinSearch ? self->m_typed : QString();
        if (candidate == self->m_applied)
            return;
        self->m_applied = candidate;
        self->startFetch();
    });
}

void CustomersProvider::setPage(int page)
{
    if (m_disposed || page == m_page)
        return;
    // A page past the end needs no check here, as fetch() steps back once the answer gives the
    // page count.
    m_page = page;
    startFetch();
}

void CustomersProvider::resetForStoreSwitch()
{
    if (m_disposed)
        return;
    // Dropped before the fetch, so the former store's customers do not stay on show, even if the
    // new request fails.
    m_customers.clear();
    m_stats.reset();
    // With both texts empty, a search still waiting in the debouncer finds nothing changed and
    // starts no fetch.
    m_typed.clear();
    m_applied.clear();
    m_page = 1;
    m_totalPages = 1;
    m_total = 0;
    m_loading = true;
    notify();
    startFetch();
}

void CustomersProvider::dispose()
{
    m_disposed = true;
    m_search.cancel();
}

QVariant CustomersProvider::customerAt(int index) const
{
    // An index that no longer matches a row, such as after a shorter page arrived, gives an
    // invalid QVariant.
    if (index < 0 || index >= m_customers.size())
        return {};
    return QVariant::fromValue(m_customers.at(index));
}

void CustomersProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

QVariantList CustomersProvider::qmlCustomers() const
{
    return gadgetList(m_customers);
}

QVariant CustomersProvider::qmlStats() const
{
    return m_stats ? QVariant::fromValue(*m_stats) : QVariant();
}

QVariant CustomersProvider::qmlError() const
{
    return m_error.isEmpty() ? QVariant() : QVariant(m_error.text());
}

} // namespace tillora
