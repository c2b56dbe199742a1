#include "market_prices_provider.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/services/follow_language.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QPointer>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

namespace {

const QString kCostPrice = QStringLiteral("costPrice");
const QString kSellingPrice = QStringLiteral("sellingPrice");

// A catalogue refresh; when it merged something and the holder is still there and not
// disposed, the list is read again. A plain function: its frame keeps what it needs.
QCoro::Task<void> refreshThenFetch(QPointer<MarketPricesProvider> provider, CachedProducts cached)
{
    QCoro::Task<bool> refreshing = cached.refresh();
    const bool changed = co_await std::move(refreshing);
    if (!changed || !provider || provider->isDisposed())
        co_return;
    QCoro::Task<void> fetching = provider->fetch(false);
    co_await std::move(fetching);
}

} // namespace

MarketPricesProvider::MarketPricesProvider(CachedProducts cachedProducts, QObject *parent)
    : MarketPricesProvider(std::move(cachedProducts), ApiClient::client(), TimerFactory::system(), parent)
{
}

MarketPricesProvider::MarketPricesProvider(CachedProducts cachedProducts, HttpClient &client, TimerFactory &timers,
                                           QObject *parent)
    : QObject(parent), m_api(client), m_cached(std::move(cachedProducts))
{
    // A failure's text is written when read: a shown one is read again, in the new language, after a switch.
    followLanguage(this, [this] {
        if (!m_error.isEmpty())
            emit changed();
    });
    runDetached(fetch(false), QStringLiteral("MarketPricesProvider.fetch"));
    runDetached(refreshThenFetch(QPointer<MarketPricesProvider>(this), m_cached),
                QStringLiteral("MarketPricesProvider.refresh"));
    m_watch = m_cached.watch(
        [this] {
            if (!m_disposed)
                runDetached(fetch(true), QStringLiteral("MarketPricesProvider.fetch"));
        },
        timers);
}

MarketPricesProvider::~MarketPricesProvider()
{
    m_disposed = true;
    m_watch.cancel();
}

void MarketPricesProvider::dispose()
{
    m_disposed = true;
    m_watch.cancel();
}

void MarketPricesProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

// --- reads ---------------------------------------------------------------------------------------

std::optional<Product> MarketPricesProvider::productById(const QString &id) const
{
    for (const Product &p : m_products) {
        if (p.id == id)
            return p;
    }
    return std::nullopt;
}

std::optional<PriceChange> MarketPricesProvider::changeOf(const QString &id) const
{
    const auto it = m_changes.constFind(id);
    if (it == m_changes.constEnd())
        return std::nullopt;
    return *it;
}

bool MarketPricesProvider::isCostChanged(const Product &product) const
{
    const auto it = m_changes.constFind(product.id);
    return it != m_changes.constEnd() && it->costPrice && *it->costPrice != product.costPrice;
}

bool MarketPricesProvider::isSellChanged(const Product &product) const
{
    const auto it = m_changes.constFind(product.id);
    return it != m_changes.constEnd() && it->sellingPrice && *it->sellingPrice != product.sellingPrice;
}

double MarketPricesProvider::costValue(const Product &product) const
{
    const auto it = m_changes.constFind(product.id);
    return it != m_changes.constEnd() && it->costPrice ? *it->costPrice : product.costPrice;
}

double MarketPricesProvider::sellValue(const Product &product) const
{
    const auto it = m_changes.constFind(product.id);
    return it != m_changes.constEnd() && it->sellingPrice ? *it->sellingPrice : product.sellingPrice;
}

bool MarketPricesProvider::hasChanges() const
{
    for (const Product &p : m_products) {
        if (isCostChanged(p) || isSellChanged(p))
            return true;
    }
    return false;
}

// --- writes --------------------------------------------------------------------------------------

QCoro::Task<void> MarketPricesProvider::fetch()
{
    return fetch(false);
}

QCoro::Task<void> MarketPricesProvider::fetch(bool silent)
{
    QPointer<MarketPricesProvider> self(this);
    // Fetches overlap (search, catalogue change, refresh, save): only the latest one stores
    // its answer.
    const int generation = ++m_fetchGeneration;
    if (!silent) {
        m_loading = true;
        notify();
    }
    try {
        CachedProducts::FindOptions options;
        options.search = m_search;
        options.isLooseGood = true;
        options.page = 1;
        options.limit = kFetchLimit;
        QCoro::Task<CatalogPage> finding = m_cached.find(std::move(options));
        CatalogPage page = co_await std::move(finding);
        if (!self || generation != m_fetchGeneration)
            co_return;
        m_products = std::move(page.products);
        m_error.clear();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("MarketPricesProvider.fetch"));
        if (!self || generation != m_fetchGeneration)
            co_return;
        // With products on show the failure is only reported: they stay.
        if (m_products.isEmpty())
            m_error = ShownText::failure(failure, QStringLiteral("common.error"));
    }
    m_loading = false;
    notify();
}

void MarketPricesProvider::reload()
{
    runDetached(fetch(false), QStringLiteral("MarketPricesProvider.fetch"));
}

void MarketPricesProvider::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    runDetached(fetch(false), QStringLiteral("MarketPricesProvider.fetch"));
}

void MarketPricesProvider::setChange(const QString &productId, bool isCost, std::optional<double> value)
{
    PriceChange &change = m_changes[productId];
    if (isCost)
        change.costPrice = value;
    else
        change.sellingPrice = value;
    if (!change.costPrice && !change.sellingPrice)
        m_changes.remove(productId);
    notify();
}

QCoro::Task<bool> MarketPricesProvider::saveChanges()
{
    QList<OrderedJson> payload;
    QHash<QString, OrderedJson> patches;
    // The entries as sent: only those still holding these values are removed afterwards, so a
    // price typed while the save runs stays pending.
    QHash<QString, PriceChange> sent;
    for (const Product &p : std::as_const(m_products)) {
        const bool cost = isCostChanged(p);
        const bool sell = isSellChanged(p);
        if (!cost && !sell)
            continue;
        const PriceChange change = m_changes.value(p.id);
        OrderedJson entry = OrderedJson::object({{QStringLiteral("id"), p.id}});
        OrderedJson patch = OrderedJson::object();
        if (cost) {
            entry.insert(kCostPrice, *change.costPrice);
            patch.insert(kCostPrice, *change.costPrice);
        }
        if (sell) {
            entry.insert(kSellingPrice, *change.sellingPrice);
            patch.insert(kSellingPrice, *change.sellingPrice);
            // A promotion no longer below the new price ends here; the server settles its own
            // copy, and the next delta sync brings it back should it differ.
            if (p.promoPrice && *change.sellingPrice <= *p.promoPrice) {
                patch.insert(QStringLiteral("promoPrice"), OrderedJson());
                patch.insert(QStringLiteral("promoStartsAt"), OrderedJson());
                patch.insert(QStringLiteral("promoEndsAt"), OrderedJson());
            }
        }
        payload.append(entry);
        patches.insert(p.id, patch);
        sent.insert(p.id, change);
    }
    if (payload.isEmpty())
        co_return false;

    QPointer<MarketPricesProvider> self(this);
    m_saving = true;
    notify();
    try {
        QCoro::Task<void> sending = m_api.bulkUpdatePrices(std::move(payload));
        co_await std::move(sending);
        if (!self)
            co_return true;
        QCoro::Task<void> patching = m_cached.patchFields(std::move(patches));
        co_await std::move(patching);
        if (!self)
            co_return true;
        QCoro::Task<void> fetching = fetch(false);
        co_await std::move(fetching);
        if (!self)
            co_return true;

        QStringList cleared;
        for (auto it = sent.constBegin(); it != sent.constEnd(); ++it) {
            const auto now = m_changes.constFind(it.key());
            if (now != m_changes.constEnd() && *now == it.value()) {
                m_changes.remove(it.key());
                cleared.append(it.key());
            }
        }
        cleared.sort();
        m_lastCleared = cleared;
        runDetached(refreshThenFetch(self, m_cached), QStringLiteral("MarketPricesProvider.refresh"));
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("MarketPricesProvider.save"));
        if (self) {
            m_saving = false;
            notify();
        }
        co_return false;
    }
    m_saving = false;
    notify();
    co_return true;
}

void MarketPricesProvider::resetForStoreSwitch()
{
    m_search.clear();
    m_changes.clear();
    runDetached(fetch(false), QStringLiteral("MarketPricesProvider.fetch"));
}

} // namespace tillora
