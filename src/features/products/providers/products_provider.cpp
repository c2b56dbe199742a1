/*
 * Shows one page of products from either a page worked out of the cached catalogue or a page sent
 * by the server, and the getters prefer the local one whenever it is there. The setters change the
 * search, page or status first and then start a load, which reads those fields. A load with search
 * text tries the catalogue and falls back to fetch(); refresh() goes straight to fetch(). Both
 * take a new generation number, and after a wait the number is compared before the page, error or
 * loading state is touched.
 */
#include "products_provider.h"

#include "core/db/app_database.h"
#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/offline/catalog_pool.h"
#include "core/services/follow_language.h"
#include "domain/gadget_values.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QPointer>

#include <cmath>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

namespace {

StockStatusFilter localFilterOf(const QString &status)
{
    if (status == QLatin1String("low"))
        return StockStatusFilter::Low;
    if (status == QLatin1String("out"))
        return StockStatusFilter::Out;
    return StockStatusFilter::All; // "all", and what this list does not filter by ("alerts")
}

// Anything but a finite number reads as 0, a missing value included. The clamp comes before the
// cast because converting an out-of-range double to int is undefined: 12.9 gives 12, -3.7 gives -3
// and 3e9 gives 2147483647.
int truncated(const QJsonValue &value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return 0;
    const double number = std::trunc(value.toDouble());
    return int(std::clamp(number, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

} // namespace

LocalProductsPage LocalProductsPage::from(const CatalogPool &pool, const QString &query, int page,
                                          const QString &status)
{
    LocalProductsPage local;
    // The figures over every match, in the catalogue's order.
    for (const qsizetype i : pool.matches(query)) {
        const Product &p = pool.products().at(i);
        // Summed before page and status are applied, so the figure covers matches that are not on
        // show: 3 in stock at 2.50 and 4 at 10 give 47.5.
        local.stockValue += p.stock * p.sellingPrice;
    }
    CatalogFilter filter;
    filter.stockStatus = localFilterOf(status);
    filter.page = page;
    const CatalogPage found = pool.query(kPageSize, query, filter);
    local.items = found.products;
    local.totalPages = found.totalPages;
    local.matchCount = found.meta.totalCount;
    return local;
}

ProductsProvider::ProductsProvider(QString status, CachedProducts cachedProducts, QObject *parent)
    : ProductsProvider(std::move(status), std::move(cachedProducts), ApiClient::client(), TimerFactory::system(),
                       parent)
{
}

ProductsProvider::ProductsProvider(QString status, CachedProducts cachedProducts, HttpClient &client,
                                   TimerFactory &timers, QObject *parent)
    : QObject(parent), m_api(client), m_cached(std::move(cachedProducts)), m_status(std::move(status))
{
    // A failure's text is written when read: a shown one is read again, in the new language, after a switch.
    followLanguage(this, [this] {
        if (!m_error.isEmpty())
            emit changed();
    });
    // The search is still empty here, so the first load asks the server. The task runs inside the
    // constructor up to its first real wait, before anyone can be connected to changed().
    startTask(load());
    m_watch = m_cached.watch([this] { onCatalogChanged(); }, timers);
}

ProductsProvider::~ProductsProvider()
{
    // The flag goes up before the watch is cancelled, so a late callback returns at once. Loads
    // still waiting find their QPointer empty once the object is gone.
    m_disposed = true;
    m_watch.cancel();
}

void ProductsProvider::startTask(QCoro::Task<void> task)
{
    Q_UNUSED(task) // runs on by itself; its failures are handled inside
}

QCoro::Task<void> ProductsProvider::load()
{
    return load(false);
}

QCoro::Task<void> ProductsProvider::load(bool silent)
{
    QPointer<ProductsProvider> self(this);
    // Taken before the first wait, so even a load that is later answered locally makes the ones
    // before it stale.
    const int generation = ++m_generation;
    // Only the catalogue look-up uses this form: "  Milk " searches the pool for "milk", while
    // fetch() sends the text as typed. A search of blanks alone counts as empty and goes to the
    // server.
    const QString query = m_search.trimmed().toLower();
    if (!query.isEmpty()) {
        QCoro::Task<std::shared_ptr<const CatalogPool>> pooling = ensurePool();
        const std::shared_ptr<const CatalogPool> pool = co_await std::move(pooling);
        // The pointer is tested first, because reading m_generation on a destroyed object would be
        // undefined.
        if (!self || m_generation != generation)
            co_return;
        LocalProductsPage local = LocalProductsPage::from(*pool, query, m_page, m_status);
        // The test is on matchCount, not on items. With no match the load goes on to the server
        // under the same generation.
        if (local.matchCount > 0) {
            m_localPage = std::move(local);
            m_loading = false;
            m_error.clear();
            notify();
            co_return;
        }
    }
    // Without the local page the getters fall back to the last server page, if there is one, while
    // the new answer is awaited. A silent load keeps the local page until then.
    if (!silent)
        m_localPage.reset();
    QCoro::Task<void> fetching = fetch(generation, silent);
    co_await std::move(fetching);
}

QCoro::Task<void> ProductsProvider::fetch(int generation, bool silent)
{
    QPointer<ProductsProvider> self(this);
    if (!silent) {
        m_loading = true;
        notify();
    }
    try {
        QCoro::Task<Paginated<Product>> asking = m_api.getProducts(m_page, m_search, m_status);
        Paginated<Product> answer = co_await std::move(asking);
        if (!self || m_generation != generation)
            co_return;
        m_serverPage = std::move(answer);
        // The local page has to go, or the getters would go on preferring it and hide this answer.
        m_localPage.reset();
        m_error.clear();
        // Cleared by a silent run too: it may have overtaken a loud one that set the flag, and the
        // loud one's own ending is dropped.
        m_loading = false;
        notify();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // Reported before the generation check, so the failure of an overtaken load is still
        // recorded although it changes nothing on show.
        ErrorReporter::report(failure, QStringLiteral("ProductsProvider.fetch"));
        if (!self || m_generation != generation)
            co_return;
        // With products on show the failure is only reported: they stay.
        if (items().isEmpty())
            m_error = ShownText::failure(failure, QStringLiteral("common.error"));
        m_loading = false;
        notify();
    }
}

QCoro::Task<std::shared_ptr<const CatalogPool>> ProductsProvider::ensurePool()
{
    // Copies, never `co_return m_pool`: GCC 12 moves a member named in co_return, which would
    // empty the held pointer.
    if (m_pool) {
        const std::shared_ptr<const CatalogPool> held = m_pool;
        co_return held;
    }
    QPointer<ProductsProvider> self(this);
    QCoro::Task<std::shared_ptr<const CatalogPool>> reading = m_cached.pool();
    std::shared_ptr<const CatalogPool> pool = co_await std::move(reading);
    if (!self)
        co_return pool;
    // Two loads may wait for it: the first one stored is kept.
    if (!m_pool)
        m_pool = pool;
    const std::shared_ptr<const CatalogPool> held = m_pool;
    co_return held;
}

QCoro::Task<void> ProductsProvider::refresh()
{
    m_pool.reset();
    m_localPage.reset();
    // fetch() takes no number of its own. Without this step an older load still waiting would pass
    // its check and could overwrite the refreshed list.
    const int generation = ++m_generation;
    QCoro::Task<void> fetching = fetch(generation, false);
    co_await std::move(fetching);
}

void ProductsProvider::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    // Back to the first page, since page 7 of the old search may not exist in the new one. It is
    // set before load() reads it.
    m_page = 1;
    startTask(load());
}

void ProductsProvider::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    startTask(load());
}

void ProductsProvider::clearStatusFilter()
{
    m_status = QStringLiteral("all");
    m_page = 1;
    startTask(load());
}

void ProductsProvider::resetForStoreSwitch()
{
    // Cleared before the load starts, which therefore goes to the server and not to the catalogue.
    // The status filter stays as it was.
    m_search.clear();
    m_page = 1;
    m_pool.reset();
    m_localPage.reset();
    startTask(load());
}

QCoro::Task<void> ProductsProvider::deleteProduct(QString id)
{
    QPointer<ProductsProvider> self(this);
    QCoro::Task<void> deleting = m_api.deleteProduct(id);
    co_await std::move(deleting);
    if (!self)
        co_return;
    QCoro::Task<void> removing = m_cached.remove(id);
    co_await std::move(removing);
    if (!self)
        co_return;
    // A load with search text would otherwise find the deleted product again in the pool still
    // held. The reload is awaited, so the caller resumes after the list has been asked for anew.
    m_pool.reset();
    QCoro::Task<void> loading = load();
    co_await std::move(loading);
}

void ProductsProvider::onCatalogChanged()
{
    if (m_disposed)
        return;
    m_pool.reset();
    // The shared GET cache could otherwise answer the reload with the list from before.
    ApiCacheManager::instance().markStalePrefix(QStringLiteral("/products"));
    startTask(load(true));
}

void ProductsProvider::dispose()
{
    // Loads under way still run to their end and update the fields, but notify() no longer emits
    // for them.
    m_disposed = true;
    m_watch.cancel();
}

QList<Product> ProductsProvider::items() const
{
    if (m_localPage)
        return m_localPage->items;
    if (m_serverPage)
        return m_serverPage->data;
    return {};
}

std::optional<int> ProductsProvider::totalPages() const
{
    if (m_localPage)
        return m_localPage->totalPages;
    if (m_serverPage)
        return int(m_serverPage->totalPages);
    return std::nullopt;
}

int ProductsProvider::totalCount() const
{
    if (m_localPage)
        return m_localPage->matchCount;
    if (m_serverPage && m_serverPage->meta)
        return truncated(m_serverPage->meta->value(QStringLiteral("totalCount")));
    return 0;
}

double ProductsProvider::totalStockValue() const
{
    if (m_localPage)
        return m_localPage->stockValue;
    if (m_serverPage && m_serverPage->meta) {
        const QJsonValue value = m_serverPage->meta->value(QStringLiteral("totalStockValue"));
        // A figure that is missing or sent as text counts as 0, in the same way as the product
        // count.
        if (value.isDouble())
            return value.toDouble();
    }
    return 0;
}

void ProductsProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

QVariantList ProductsProvider::qmlItems() const
{
    return gadgetList(items());
}

} // namespace tillora
