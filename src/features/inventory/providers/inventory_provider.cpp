/*
 * Loads one page of products from the local catalogue and reloads it when the search, filter, page
 * number or catalogue changes. The setters for those values store them and start fetch(), whose
 * coroutine writes the answer or the error into the members and then signals; sorting happens on a
 * copy when the rows are read. QCoro tasks run at once up to their first suspension, so a query
 * may finish before the call that started it returns.
 */
#include "inventory_provider.h"

#include "core/services/follow_language.h"
#include "domain/gadget_values.h"
#include "features/inventory/utils/inventory_utils.h"
#include "platform/error_reporter.h"

#include <QPointer>

#include <algorithm>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

namespace {

StockStatusFilter catalogFilterOf(const QString &filter)
{
    if (filter == QLatin1String("low"))
        return StockStatusFilter::Low;
    if (filter == QLatin1String("out"))
        return StockStatusFilter::Out;
    return StockStatusFilter::All;
}

// An ascending sort on this puts 0 (out of stock) first, then 1 (low), then 2 for the rest.
int statusRank(const Product &p)
{
    switch (stockStatusOf(p)) {
    case StockStatus::out:
        return 0;
    case StockStatus::low:
        return 1;
    case StockStatus::ok:
        break;
    }
    return 2;
}

} // namespace

InventoryProvider::InventoryProvider(CachedProducts catalogue, QString filter, std::optional<QString> initialSearch,
                                     QObject *parent)
    : InventoryProvider(std::move(catalogue), std::move(filter), std::move(initialSearch), TimerFactory::system(),
                        parent)
{
}

InventoryProvider::InventoryProvider(CachedProducts catalogue, QString filter, std::optional<QString> initialSearch,
                                     TimerFactory &timers, QObject *parent)
    : QObject(parent), m_catalogue(std::move(catalogue)), m_filter(std::move(filter)),
      m_search(initialSearch && !initialSearch->isEmpty() ? *initialSearch : QString())
{
    // A failure's text is written when read: a shown one is read again, in the new language, after a switch.
    followLanguage(this, [this] {
        if (!m_error.isEmpty())
            emit changed();
    });
    startTask(start());
    m_watch = m_catalogue.watch(
        [this] {
            if (!m_disposed)
                startTask(fetch(true));
        },
        timers);
}

InventoryProvider::~InventoryProvider()
{
    dispose();
}

void InventoryProvider::startTask(QCoro::Task<void> task)
{
    Q_UNUSED(task) // runs on by itself; its failures are handled inside
}

void InventoryProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

QCoro::Task<void> InventoryProvider::start()
{
    QPointer<InventoryProvider> self(this);
    // The query goes first, so local products can show without waiting for the sync; a failed sync
    // is reported but leaves m_error alone.
    startTask(fetch());
    // The coroutine may outlive this object, so it works on its own copy and reaches members only
    // through self after the await.
    CachedProducts catalogue = m_catalogue;
    QCoro::Task<bool> refreshing = catalogue.refresh();
    bool changedSomething = false;
    try {
        changedSomething = co_await std::move(refreshing);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("InventoryProvider.refresh"));
    }
    if (changedSomething && self && !self->m_disposed)
        self->startTask(self->fetch());
}

QCoro::Task<void> InventoryProvider::fetch()
{
    return fetch(false);
}

QCoro::Task<void> InventoryProvider::fetch(bool silent)
{
    QPointer<InventoryProvider> self(this);
    // Say typing starts queries 2 and 3: when 2 answers, m_generation is already 3, so its answer
    // is dropped and only 3 writes.
    const int generation = ++m_generation;
    if (!silent) {
        m_loading = true;
        notify();
    }
    CatalogFindOptions options;
    options.search = m_search; // as stored: the catalogue trims it
    options.stockStatus = catalogFilterOf(m_filter);
    options.page = m_pageNumber;
    options.limit = kPageSize;
    CachedProducts catalogue = m_catalogue;
    try {
        QCoro::Task<CatalogPage> finding = catalogue.find(options);
        CatalogPage answer = co_await std::move(finding);
        // self is tested first: m_generation may be read only while the object lives.
        if (!self || m_generation != generation)
            co_return;
        m_page = std::move(answer);
        m_error.clear();
        m_loadedOnce = true;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("InventoryProvider.fetch"));
        if (!self || m_generation != generation)
            co_return;
        // With products on show the failure is only reported: they stay.
        if (!m_page || m_page->products.isEmpty())
            m_error = ShownText::failure(failure, QStringLiteral("common.error"));
        // Set after a failure too: it means that a query has ended, not that products arrived.
        m_loadedOnce = true;
    }
    // A silent query clears this as well, because it may have overtaken a loud one that returned
    // early above and left the flag set.
    m_loading = false;
    notify();
}

void InventoryProvider::resetForStoreSwitch()
{
    // The fields are set directly because the setters would each start a query of their own; the
    // sort key is kept.
    m_search.clear();
    m_filter = QStringLiteral("all");
    m_pageNumber = 1;
    startTask(fetch());
}

void InventoryProvider::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    // A new search can have fewer pages than the one before, so it begins at the first.
    m_pageNumber = 1;
    startTask(fetch());
}

void InventoryProvider::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    m_pageNumber = 1;
    startTask(fetch());
}

void InventoryProvider::setSort(const QString &key)
{
    if (key == m_sort)
        return;
    // Only the order of the loaded page changes, so no query is needed.
    m_sort = key;
    notify();
}

void InventoryProvider::setPage(int page)
{
    if (page == m_pageNumber)
        return;
    m_pageNumber = page;
    startTask(fetch());
}

void InventoryProvider::dispose()
{
    // A query still running may yet write its result, but notify() stays silent from here on. The
    // destructor calls this again after an owner has done so.
    m_disposed = true;
    m_watch.cancel();
}

QList<Product> InventoryProvider::sortedProducts() const
{
    // A copy, so m_page keeps the catalogue's order, which decides ties and is what an unknown
    // sort key returns.
    QList<Product> rows = m_page ? m_page->products : QList<Product>();
    if (m_sort == QLatin1String("status")) {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Product &a, const Product &b) { return statusRank(a) < statusRank(b); });
    } else if (m_sort == QLatin1String("stock")) {
        std::stable_sort(rows.begin(), rows.end(), [](const Product &a, const Product &b) { return a.stock < b.stock; });
    } else if (m_sort == QLatin1String("name")) {
        // QString's operator< compares UTF-16 code units: case-sensitive, no collation.
        std::stable_sort(rows.begin(), rows.end(), [](const Product &a, const Product &b) { return a.name < b.name; });
    } else if (m_sort == QLatin1String("value")) {
        std::stable_sort(rows.begin(), rows.end(), [](const Product &a, const Product &b) {
            // Highest stock value first, unlike the ascending keys: 3 at cost 4 (12) comes before
            // 5 at cost 2 (10).
            return a.costPrice * a.stock > b.costPrice * b.stock;
        });
    }
    return rows;
}

QVariantList InventoryProvider::sortedRows() const
{
    return gadgetList(sortedProducts());
}

} // namespace tillora
