/*
 * Keeps unsaved promotion edits apart from the products they belong to and turns them into one
 * bulk save. Rows come from m_added and m_fetched; edits live in m_drafts and m_removed, keyed by
 * product id, and the value readers lay them over the product. The checks for missing, invalid and
 * changed rows build on those readers, and so do the entries to send. save validates the rows,
 * takes a snapshot of the edits, and gives the base class the entries, the local patches and a
 * callback that drops what was sent.
 */
#include "promotions_provider.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/services/follow_language.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"
#include "core/utils/promo_rules.h"

#include "platform/timers.h"

#include <cmath>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

namespace {

// The query must already be lower-case, since only the product's fields are lowered here. A
// product without a barcode is searched as if it were empty text.
bool contains(const Product &product, const QString &query)
{
    return product.name.toLower().contains(query) || product.sku.toLower().contains(query) ||
           product.barcode.value_or(QString()).toLower().contains(query);
}

// A missing date becomes a default-constructed value instead of being left out, so the entry still
// has the key.
OrderedJson isoOrNull(const std::optional<DateTime> &value)
{
    if (!value)
        return OrderedJson();
    return OrderedJson(value->toIsoString());
}

} // namespace

PromotionsProvider::PromotionsProvider(CachedProducts cachedProducts, QObject *parent)
    : PromotionsProvider(std::move(cachedProducts), ApiClient::client(), TimerFactory::system(), parent)
{
}

PromotionsProvider::PromotionsProvider(CachedProducts cachedProducts, HttpClient &client, TimerFactory &timers,
                                       QObject *parent)
    : CatalogBoard(std::move(cachedProducts), QStringLiteral("PromotionsProvider"), parent), m_api(client)
{
    // Called here and not in the base constructor, where this class's overrides, such as
    // findOptions and takeFetched, and its members would not exist yet.
    start(timers);
}

// --- reads ---------------------------------------------------------------------------------------

QList<Product> PromotionsProvider::rows() const
{
    QList<Product> rows;
    QSet<QString> seen;
    // Added products go first, so one that is also fetched keeps its place and its copy from
    // m_added. rowById searches in the same order and so returns the same copy.
    for (const QList<Product> *list : {&m_added, &m_fetched}) {
        for (const Product &p : *list) {
            if (seen.contains(p.id))
                continue;
            seen.insert(p.id);
            rows.append(p);
        }
    }
    return rows;
}

QList<Product> PromotionsProvider::visibleRows() const
{
    const QString query = search().trimmed().toLower();
    QList<Product> all = rows();
    if (query.isEmpty())
        return all;
    QList<Product> visible;
    for (const Product &p : std::as_const(all)) {
        if (contains(p, query))
            visible.append(p);
    }
    return visible;
}

std::optional<Product> PromotionsProvider::rowById(const QString &id) const
{
    for (const QList<Product> *list : {&m_added, &m_fetched}) {
        for (const Product &p : *list) {
            if (p.id == id)
                return p;
        }
    }
    return std::nullopt;
}

std::optional<PromoDraft> PromotionsProvider::draftOf(const QString &id) const
{
    const auto it = m_drafts.constFind(id);
    if (it == m_drafts.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<double> PromotionsProvider::priceValue(const Product &product) const
{
    // A removal hides the draft without deleting it, so restoreRow can bring the typed price back.
    if (m_removed.contains(product.id))
        return std::nullopt;
    const auto it = m_drafts.constFind(product.id);
    // The flag decides, not the price: an emptied field returns no price here instead of falling
    // back to the stored one.
    if (it != m_drafts.constEnd() && it->priceSet)
        return it->price;
    return product.promoPrice;
}

std::optional<DateTime> PromotionsProvider::startsAtValue(const Product &product) const
{
    if (m_removed.contains(product.id))
        return std::nullopt;
    const auto it = m_drafts.constFind(product.id);
    // One flag covers both dates, so a draft with only a start also overrides the stored end.
    if (it != m_drafts.constEnd() && it->scheduleSet)
        return it->start;
    return product.promoStartsAt;
}

std::optional<DateTime> PromotionsProvider::endsAtValue(const Product &product) const
{
    if (m_removed.contains(product.id))
        return std::nullopt;
    const auto it = m_drafts.constFind(product.id);
    if (it != m_drafts.constEnd() && it->scheduleSet)
        return it->end;
    return product.promoEndsAt;
}

bool PromotionsProvider::isInvalid(const Product &product) const
{
    // A price equal to the selling price is invalid too: 100 against 100 fails, 99 passes. A row
    // with no price is left to isMissingPrice.
    const std::optional<double> price = priceValue(product);
    // A NaN compares false: not invalid.
    return price && *price >= product.sellingPrice;
}

bool PromotionsProvider::isDirty(const Product &product) const
{
    // Removing a row is a change only if the product has a stored promotion to clear.
    if (m_removed.contains(product.id))
        return product.promoPrice.has_value();
    const std::optional<double> price = priceValue(product);
    // A row that cannot be sent does not count as changed; save looks for such rows itself before
    // it collects the entries.
    if (!price || isInvalid(product))
        return false;
    if (!product.promoPrice)
        return true;
    // Compared by value, not by the draft's flag: typing the stored 80 again leaves the row
    // unchanged.
    if (*price != *product.promoPrice)
        return true;
    return startsAtValue(product) != product.promoStartsAt || endsAtValue(product) != product.promoEndsAt;
}

bool PromotionsProvider::isMissingPrice(const Product &product) const
{
    // True for a newly added product with no price yet as well as for an emptied field.
    return !m_removed.contains(product.id) && !priceValue(product).has_value();
}

bool PromotionsProvider::hasChanges() const
{
    const QList<Product> all = rows();
    for (const Product &p : all) {
        if (isDirty(p))
            return true;
    }
    return false;
}

PromoStatus PromotionsProvider::statusOf(const Product &product, const DateTime &now) const
{
    // Uses the edited values, so the status follows unsaved changes. The end comes before the
    // start here; both have the same type, so swapping them would still compile.
    return promoStatus(now, endsAtValue(product), priceValue(product), startsAtValue(product), product.sellingPrice);
}

QList<OrderedJson> PromotionsProvider::pendingEntries() const
{
    QList<OrderedJson> entries;
    const QList<Product> all = rows();
    for (const Product &p : all) {
        if (m_removed.contains(p.id)) {
            // A cleared row sends its id and an empty price, without dates.
            if (p.promoPrice)
                entries.append(OrderedJson::object({{QStringLiteral("id"), p.id},
                                                    {QStringLiteral("promoPrice"), OrderedJson()}}));
            continue;
        }
        if (!isDirty(p))
            continue;
        entries.append(OrderedJson::object({{QStringLiteral("id"), p.id},
                                            {QStringLiteral("promoPrice"), OrderedJson(priceValue(p))},
                                            {QStringLiteral("promoStartsAt"), isoOrNull(startsAtValue(p))},
                                            {QStringLiteral("promoEndsAt"), isoOrNull(endsAtValue(p))}}));
    }
    return entries;
}

// --- writes --------------------------------------------------------------------------------------

CachedProducts::FindOptions PromotionsProvider::findOptions() const
{
    CachedProducts::FindOptions options;
    options.hasPromo = true;
    return options;
}

QCoro::Task<void> PromotionsProvider::sendBulk(QList<OrderedJson> entries)
{
    return m_api.bulkUpdatePrices(std::move(entries));
}

// The reference is good only until m_drafts next gains or loses an entry, so callers write through
// it at once.
PromoDraft &PromotionsProvider::draftFor(const QString &id)
{
    auto it = m_drafts.find(id);
    if (it == m_drafts.end())
        it = m_drafts.insert(id, PromoDraft{});
    return *it;
}

void PromotionsProvider::setPrice(const QString &id, std::optional<double> price)
{
    // Editing a removed row brings it back; otherwise priceValue would go on hiding the new draft.
    m_removed.remove(id);
    PromoDraft &draft = draftFor(id);
    draft.price = price;
    draft.priceSet = true;
    notify();
}

void PromotionsProvider::setSchedule(const QString &id, std::optional<DateTime> start, std::optional<DateTime> end)
{
    m_removed.remove(id);
    PromoDraft &draft = draftFor(id);
    // Both dates are replaced together: a call with only one of them clears the other.
    draft.start = std::move(start);
    draft.end = std::move(end);
    draft.scheduleSet = true;
    notify();
}

bool PromotionsProvider::addProduct(const Product &product)
{
    if (isRow(product.id))
        return false;
    m_added.prepend(product);
    notify();
    return true;
}

void PromotionsProvider::removeRow(const Product &product)
{
    // The stored price decides, not the list the row came from: an added product that already has
    // a promotion is marked for clearing instead.
    if (!product.promoPrice) {
        // Added in this visit: it goes, with its edits.
        m_added.removeIf([&](const Product &p) { return p.id == product.id; });
        m_drafts.remove(product.id);
    } else {
        m_removed.insert(product.id);
    }
    notify();
}

void PromotionsProvider::removeRowById(const QString &id)
{
    // rowById returns a copy, so removeRow can erase the row from m_added while still reading the
    // product's id.
    if (const std::optional<Product> row = rowById(id))
        removeRow(*row);
}

void PromotionsProvider::restoreRow(const QString &id)
{
    m_removed.remove(id);
    notify();
}

QCoro::Task<PromoSaveResult> PromotionsProvider::save()
{
    const QList<Product> all = rows();
    for (const Product &p : all) {
        // One row without a price stops the whole save. This loop covers all rows first, so a
        // missing price is reported even when an earlier row has an invalid one.
        if (isMissingPrice(p))
            co_return PromoSaveResult::MissingPrice;
    }
    for (const Product &p : all) {
        if (!m_removed.contains(p.id) && isInvalid(p))
            co_return PromoSaveResult::InvalidPrice;
    }
    QList<OrderedJson> entries = pendingEntries();
    if (entries.isEmpty())
        co_return PromoSaveResult::Nothing;

    // What is pending now; edits made while the save runs stay pending afterwards.
    QHash<QString, Product> addedAtStart;
    for (const Product &p : std::as_const(m_added))
        addedAtStart.insert(p.id, p);
    const QHash<QString, PromoDraft> draftsAtStart = m_drafts;
    const QSet<QString> removedAtStart = m_removed;

    // Keyed by product id for the local catalogue. Each patch names all three fields, although a
    // cleared row's entry has only the price.
    QHash<QString, OrderedJson> patches;
    for (const OrderedJson &entry : std::as_const(entries)) {
        patches.insert(entry.value(QStringLiteral("id")).toJsonValue().toString(),
                       OrderedJson::object({{QStringLiteral("promoPrice"), entry.value(QStringLiteral("promoPrice"))},
                                            {QStringLiteral("promoStartsAt"), entry.value(QStringLiteral("promoStartsAt"))},
                                            {QStringLiteral("promoEndsAt"), entry.value(QStringLiteral("promoEndsAt"))}}));
    }
    // The snapshots are captured by value because the setters can change the members while the
    // save is awaited. The callback returns the ids whose edits it dropped, each once.
    std::function<QStringList()> clearSent = [this, addedAtStart, draftsAtStart, removedAtStart] {
        QStringList cleared = dropSentDrafts(m_drafts, draftsAtStart);
        // An added product goes with its draft: one typed during the save keeps both.
        m_added.removeIf([&](const Product &p) {
            // Products added during the save are not in the snapshot and stay.
            if (!addedAtStart.contains(p.id) || m_drafts.contains(p.id))
                return false;
            if (!cleared.contains(p.id))
                cleared.append(p.id);
            return true;
        });
        for (const QString &id : removedAtStart) {
            // remove returns false for a row restored in the meantime, so that id is not reported
            // as cleared. Rows removed during the save are not visited and stay marked.
            if (m_removed.remove(id) && !cleared.contains(id))
                cleared.append(id);
        }
        return cleared;
    };
    QCoro::Task<bool> saving = saveEntries(std::move(entries), std::move(patches), std::move(clearSent));
    const bool saved = co_await std::move(saving);
    co_return saved ? PromoSaveResult::Saved : PromoSaveResult::Failed;
}

void PromotionsProvider::resetForStoreSwitch()
{
    // Edits are keyed by product id alone, so they are dropped before the new fetch; kept ones
    // would be laid over any row with the same id.
    m_added.clear();
    m_drafts.clear();
    m_removed.clear();
    resetAndFetch();
}

} // namespace tillora
