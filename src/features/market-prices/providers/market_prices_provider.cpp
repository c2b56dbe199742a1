/*
 * Holds the typed prices in a hash keyed by product id, next to the list the last fetch brought,
 * and works out what changed by comparing the two each time it is asked. setChange() fills the
 * hash; saveChanges() turns the differing entries into a bulk payload and matching catalogue
 * patches and hands both to the base board. The hash outlives a search, so it can hold entries for
 * products not in the present list, and a save leaves those alone. A store switch empties it.
 */
#include "market_prices_provider.h"

#include "core/network/api_client.h"
#include "core/services/follow_language.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"
#include "platform/timers.h"

#include <QCoreApplication>
#include <QPointer>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

namespace {

const QString kCostPrice = QStringLiteral("costPrice");
const QString kSellingPrice = QStringLiteral("sellingPrice");

} // namespace

MarketPricesProvider::MarketPricesProvider(CachedProducts cachedProducts, QObject *parent)
    : MarketPricesProvider(std::move(cachedProducts), ApiClient::client(), TimerFactory::system(), parent)
{
}

MarketPricesProvider::MarketPricesProvider(CachedProducts cachedProducts, HttpClient &client, TimerFactory &timers,
                                           QObject *parent)
    : CatalogBoard(std::move(cachedProducts), QStringLiteral("MarketPricesProvider"), parent), m_api(client)
{
    // Called from this body and not from the base constructor: only now are m_api and the lists
    // built, and only now do virtual calls such as findOptions() and takeFetched() reach this
    // class.
    start(timers);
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

// Compares with the price in the product passed in, so the answer follows a refetch: an entry
// typed as 55 over 50 stops being a change once the product itself costs 55, though the entry
// still counts in pendingCount().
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

// Each side falls back on its own: with only a selling price typed, the entry exists but its
// costPrice is none, and the product's cost is returned.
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

CachedProducts::FindOptions MarketPricesProvider::findOptions() const
{
    CachedProducts::FindOptions options;
    options.search = search();
    options.isLooseGood = true;
    return options;
}

// --- writes --------------------------------------------------------------------------------------

void MarketPricesProvider::searchChanged()
{
    runDetached(fetch(false), logName() + QStringLiteral(".fetch"));
}

void MarketPricesProvider::setChange(const QString &productId, bool isCost, std::optional<double> value)
{
    // operator[] creates an empty entry for an id not seen before, so withdrawing a price that was
    // never typed adds an entry here and the check below takes it out again.
    PriceChange &change = m_changes[productId];
    if (isCost)
        change.costPrice = value;
    else
        change.sellingPrice = value;
    // Keeps the rule that no entry is empty on both sides. The reference above dangles after the
    // removal, so nothing may read it past this point.
    if (!change.costPrice && !change.sellingPrice)
        m_changes.remove(productId);
    notify();
}

QCoro::Task<void> MarketPricesProvider::sendBulk(QList<OrderedJson> entries)
{
    return m_api.bulkUpdatePrices(std::move(entries));
}

// Everything to send is gathered before the first suspension, so a refetch or a keystroke during
// the request cannot alter it.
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
        // Both sides are copied, even one typed equal to the present price, because the entry is
        // later compared as a whole with what is then pending.
        const PriceChange change = m_changes.value(p.id);
        // The entry names its product for the server; the patch has no id because it is filed
        // under the id in patches.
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
                // With a promotion at 55, a new selling price of 54 or 55 clears all three fields
                // and 56 keeps them. They go into the local patch only, not into the entry sent.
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

    // sent is captured by copy, but m_changes is read when the function runs: an entry sent as 54
    // and retyped as 56 meanwhile no longer matches and stays pending.
    std::function<QStringList()> clearSent = [this, sent] { return dropSentDrafts(m_changes, sent); };
    QCoro::Task<bool> saving = saveEntries(std::move(payload), std::move(patches), std::move(clearSent));
    const bool saved = co_await std::move(saving);
    co_return saved;
}

void MarketPricesProvider::resetForStoreSwitch()
{
    // Emptied before the reset, so nobody it notifies can still find prices typed for the previous
    // store.
    m_changes.clear();
    resetAndFetch();
}

} // namespace tillora
