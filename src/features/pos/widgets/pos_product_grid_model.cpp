/*
 * Presents products as list rows for the sale screen's grid, with prices, stock, promotion and
 * cart quantity turned into display values on request. Rows come in one of two forms: a product
 * list of the model's own in m_own, or positions into a shared catalogue pool in m_pool and
 * m_positions. A provider change runs through readProvider() and setListing(), which compares new
 * rows with old ones and signals small edits singly or a reset. The position helpers depend on the
 * pool revision stored at the last listing, so m_positions, m_revision and m_ascending have to
 * change together. Cart changes take a separate path that repaints just the touched rows.
 */
#include "pos_product_grid_model.h"

#include "core/offline/catalog_pool.h"
#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/promo_rules.h"
#include "core/utils/shop_time.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tillora {

namespace {

// The arguments follow the field order of TileTint. QColor::fromRgb ignores the alpha byte, so the
// plain six-digit values in the table below come out opaque.
TileTint tint(QRgb surface, QRgb border, QRgb inCart, QRgb accent, QRgb name, QRgb price, QRgb badge)
{
    return TileTint{QColor::fromRgb(surface), QColor::fromRgb(border), QColor::fromRgb(inCart), QColor::fromRgb(accent),
                    QColor::fromRgb(name),    QColor::fromRgb(price),  QColor::fromRgb(badge)};
}

// More row edits than this in one catalogue change is a new list: a reset builds it faster
// than a long run of single-row signals.
constexpr qsizetype kMaxRowEdits = 64;

// These are the roles data() answers from m_inCart. A new role that reads m_inCart has to be added
// here, or its cells stay stale after a cart change.
const QList<int> kCartRoles = {PosProductGridModel::InCartQuantityRole, PosProductGridModel::InCartTextRole,
                               PosProductGridModel::InCartRole};

} // namespace

// The position in this table is the tint family that tintFamilyFor() returns, so reordering the
// entries recolours the products. A different number of entries also needs the modulus there
// changed.
const std::array<TileTint, 8> kTileTints = {
    // sky
    tint(0xF0F9FF, 0xBAE6FD, 0xE0F2FE, 0x0EA5E9, 0x082F49, 0x0369A1, 0x0284C7),
    // emerald
    tint(0xECFDF5, 0xA7F3D0, 0xD1FAE5, 0x10B981, 0x022C22, 0x047857, 0x059669),
    // amber
    tint(0xFFFBEB, 0xFDE68A, 0xFEF3C7, 0xF59E0B, 0x451A03, 0xB45309, 0xD97706),
    // violet
    tint(0xF5F3FF, 0xDDD6FE, 0xEDE9FE, 0x8B5CF6, 0x2E1065, 0x6D28D9, 0x7C3AED),
    // rose
    tint(0xFFF1F2, 0xFECDD3, 0xFFE4E6, 0xF43F5E, 0x4C0519, 0xBE123C, 0xE11D48),
    // teal
    tint(0xF0FDFA, 0x99F6E4, 0xCCFBF1, 0x14B8A6, 0x042F2E, 0x0F766E, 0x0D9488),
    // orange
    tint(0xFFF7ED, 0xFED7AA, 0xFFEDD5, 0xF97316, 0x431407, 0xC2410C, 0xEA580C),
    // indigo
    tint(0xEEF2FF, 0xC7D2FE, 0xE0E7FF, 0x6366F1, 0x1E1B4B, 0x4338CA, 0x4F46E5),
};

// Derives the colour from the id alone, so a product keeps its tint wherever it is listed. For
// "ab": 97, then 97 * 31 + 98 = 3105, and 3105 % 8 = 1, the emerald entry. Unsigned arithmetic
// wraps, so long ids do not overflow into undefined behaviour.
int tintFamilyFor(const QString &productId)
{
    quint32 h = 0;
    for (const QChar unit : productId)
        h = h * 31u + unit.unicode();
    return int(h % 8u);
}

// The order of the tests is the priority. Loading hides rows that are already listed, and listed
// rows win over an error, so a failed refresh with rows left still shows the grid. With nothing
// listed, no error and 120 products in the catalogue the answer is NoResults; Welcome needs an
// empty catalogue and an empty search.
ProductGridState productGridState(bool isLoading, qsizetype listed, bool hasError, qsizetype catalogueCount,
                                  const QString &searchText)
{
    if (isLoading)
        return ProductGridState::Loading;
    if (listed > 0)
        return ProductGridState::Grid;
    if (hasError)
        return ProductGridState::Error;
    if (catalogueCount > 0 || !searchText.isEmpty())
        return ProductGridState::NoResults;
    return ProductGridState::Welcome;
}

QString productGridStateName(ProductGridState state)
{
    switch (state) {
    case ProductGridState::Loading:
        return QStringLiteral("loading");
    case ProductGridState::Grid:
        return QStringLiteral("grid");
    case ProductGridState::Error:
        return QStringLiteral("error");
    case ProductGridState::NoResults:
        return QStringLiteral("noResults");
    // Welcome shares the return after the switch, which also gives any value outside the enum a
    // name. Having no default lets a compiler warn when a new state is not handled.
    case ProductGridState::Welcome:
        break;
    }
    return QStringLiteral("welcome");
}

int percentOff(double promoPrice, double sellingPrice)
{
    // Written as a negated comparison so that a NaN selling price is refused too. It also keeps
    // the division below away from zero. A promo of 87.5 on 100 leaves 12.5 and gives 13; a promo
    // above the selling price gives a negative result, which the promo texts treat as no
    // promotion.
    if (!(sellingPrice > 0) || !std::isfinite(promoPrice) || !std::isfinite(sellingPrice))
        return 0;
    // std::round rounds halves away from zero.
    return int(std::round(100 - promoPrice / sellingPrice * 100));
}

PosProductGridModel::PosProductGridModel(QObject *parent) : QAbstractListModel(parent)
{
    // Texts are formatted when data() is called, so a new language needs only a repaint and no new
    // listing. If there is no shared translations object at this moment, the connection is not
    // made later.
    if (Translations *translations = Translations::shared())
        connect(translations, &Translations::localeChanged, this, &PosProductGridModel::refreshAll);
}

ProductProvider *PosProductGridModel::products() const
{
    return m_provider;
}

CartProvider *PosProductGridModel::cart() const
{
    return m_cart;
}

void PosProductGridModel::setProducts(ProductProvider *provider)
{
    if (provider == m_provider)
        return;
    // Drops only the connection kept from the previous provider; without this the old provider
    // would go on triggering readProvider().
    QObject::disconnect(m_providerConnection);
    m_provider = provider;
    if (provider)
        m_providerConnection = connect(provider, &ProductProvider::changed, this, &PosProductGridModel::readProvider);
    // The rows are read before productsChanged() goes out, so its listeners already find the new
    // listing. A null provider lists nothing.
    readProvider();
    emit productsChanged();
}

void PosProductGridModel::setCart(CartProvider *cart)
{
    if (cart == m_cart)
        return;
    QObject::disconnect(m_cartConnection);
    m_cart = cart;
    if (cart)
        m_cartConnection = connect(cart, &CartProvider::changed, this, &PosProductGridModel::readCart);
    // Recomputes the quantities at once, because the new cart may not signal until its next
    // change. A null cart empties them.
    readCart();
    emit cartChanged();
}

QVariant PosProductGridModel::flashedProductId() const
{
    // An invalid QVariant stands for no flashed product and reaches QML as undefined.
    return m_hasFlashed ? QVariant(m_flashed) : QVariant();
}

void PosProductGridModel::setFlashedProductId(const QVariant &id)
{
    // Undefined and null from QML both mean no flashed product.
    const bool has = id.isValid() && !id.isNull();
    const QString next = has ? id.toString() : QString();
    if (has == m_hasFlashed && next == m_flashed)
        return;
    // The old id is saved before being overwritten, since both the row losing the highlight and
    // the row gaining it need a repaint. An id that is not listed has no row and is skipped.
    const QString before = m_hasFlashed ? m_flashed : QString();
    m_flashed = next;
    m_hasFlashed = has;
    for (const QString &changed : {before, next}) {
        const qsizetype row = changed.isEmpty() ? -1 : rowOf(changed);
        if (row >= 0)
            emitRow(row, {HighlightedRole});
    }
    emit flashedChanged();
}

void PosProductGridModel::setTimeZone(const QString &zone)
{
    if (zone == m_timeZone)
        return;
    m_timeZone = zone;
    // The zone decides the local time against which promotions are judged, so prices and promo
    // badges may change in any row.
    refreshAll();
    emit timeZoneChanged();
}

TileTint PosProductGridModel::tint(int family) const
{
    // Out-of-range families are pulled to the nearest end: -1 uses entry 0 and 9 uses entry 7.
    return kTileTints[size_t(std::clamp(family, 0, int(kTileTints.size()) - 1))];
}

// Returns a pointer into m_own or the pool, so it must not be kept across a listing change. Null
// means there is nothing to read for that row now, and data() then answers with an empty value.
const Product *PosProductGridModel::productAt(int row) const
{
    if (row < 0 || row >= count())
        return nullptr;
    if (!m_pool)
        return &m_own[row];
    // After a move in the catalogue a stored position may lead to a different product, so rows
    // read as empty until the next listing arrives.
    if (movedSinceRead())
        return nullptr;
    const qsizetype at = m_positions[row];
    return at >= 0 && at < m_pool->size() ? &m_pool->products()[at] : nullptr;
}

// Searches the model's own list one by one, but asks the pool for the product's position and then
// looks for the row showing it. The result is -1 when the product is not listed or the positions
// can't be relied on.
int PosProductGridModel::rowOf(const QString &productId) const
{
    if (!m_pool) {
        for (qsizetype row = 0; row < m_own.size(); ++row) {
            if (m_own[row].id == productId)
                return int(row);
        }
        return -1;
    }
    if (movedSinceRead())
        return -1;
    const qsizetype at = m_pool->indexOf(productId);
    return at < 0 ? -1 : int(rowOfPosition(at));
}

qsizetype PosProductGridModel::rowOfPosition(qsizetype position) const
{
    if (m_ascending) {
        // The binary search finds the first position not below the wanted one, so equality still
        // has to be tested. In {2, 5, 9}, 5 gives row 1, while 6 lands on 9 and gives -1.
        const auto it = std::lower_bound(m_positions.cbegin(), m_positions.cend(), position);
        return it != m_positions.cend() && *it == position ? it - m_positions.cbegin() : -1;
    }
    return m_positions.indexOf(position); // not ascending: the browse list, at most a hundred
}

bool PosProductGridModel::movedSinceRead() const
{
    // Positions stay good across changes in place (stock, prices); anything else may have
    // moved them until the catalogue state lists the rows again.
    if (!m_pool || m_pool->revision() == m_revision)
        return false;
    // data() reaches this for each cell value, so the answer is kept per pool revision and the
    // pool is asked again only after another change.
    if (m_checkedRevision != m_pool->revision()) {
        m_checkedRevision = m_pool->revision();
        m_moved = !m_pool->changedInPlaceSince(m_revision).has_value();
    }
    return m_moved;
}

void PosProductGridModel::readProvider()
{
    if (!m_provider) {
        setListing(QList<Product>(), false, QString(), 0, QString());
        return;
    }
    const QString error = m_provider->error().value_or(QString());
    // Server results carry their own products, while local results are just positions into the
    // pool. The two setListing() overloads follow from this.
    if (m_provider->showsServerResults())
        setListing(m_provider->serverResults(), m_provider->isLoading(), error, m_provider->allProductCount(),
                   m_provider->searchQuery());
    else
        setListing(m_provider->pool(), m_provider->localPositions(), m_provider->isLoading(), error,
                   m_provider->allProductCount(), m_provider->searchQuery());
}

void PosProductGridModel::setListing(const QList<Product> &listed, bool isLoading, const QString &error,
                                     qsizetype catalogueCount, const QString &searchText)
{
    // Promotions are judged against this stored time, so all rows of a listing agree. It moves on
    // with a listing, a time zone change or a language change, not by itself between them.
    m_now = localNow(m_timeZone);
    const qsizetype before = count();
    if (m_pool) {
        // From the catalogue's rows to rows of their own: a new list, unless nothing was shown.
        if (before > 0)
            beginResetModel();
        m_pool.reset();
        m_positions.clear();
        m_keptIds.clear();
        m_own = listed;
        if (before > 0)
            endResetModel();
        else
            followOwn(listed);
    } else if (!listed.isSharedWith(m_own)) {
        followOwn(listed);
    }
    finishListing(before, listed.size(), isLoading, error, catalogueCount, searchText);
}

void PosProductGridModel::followOwn(const QList<Product> &listed)
{
    // Compares ids only, row by row. Equal ids in equal order mean that no row was added, removed
    // or moved, so the contents can be swapped without insert or remove signals.
    bool sameIds = listed.size() == m_own.size();
    for (qsizetype i = 0; sameIds && i < listed.size(); ++i)
        sameIds = listed[i].id == m_own.at(i).id;

    if (sameIds) {
        // Stock moved, a price was edited: only those rows repaint.
        QList<Product> previous = m_own;
        // The new list is in place before the first signal, because views read data() back while
        // handling it. The old one stays in a local copy for the comparison.
        m_own = listed;
        for (qsizetype i = 0; i < m_own.size(); ++i) {
            if (!(previous.at(i) == m_own.at(i)))
                emitRow(i, {});
        }
        return;
    }
    // Rows that stay keep their cells (hover, animations) when the change is small and keeps
    // their order; anything else is a new list.
    QSet<QString> nextIds;
    nextIds.reserve(listed.size());
    for (const Product &product : listed)
        nextIds.insert(product.id);
    QList<qsizetype> removed;
    for (qsizetype row = 0; row < m_own.size(); ++row)
        if (!nextIds.contains(m_own.at(row).id))
            removed.append(row);
    // Counts the edits needed. From A B C to A C D, one row goes, two stay and one comes, which
    // makes two edits.
    const qsizetype kept = m_own.size() - removed.size();
    const qsizetype inserted = listed.size() - kept;
    bool sameOrder = removed.size() + inserted <= kMaxRowEdits;
    if (sameOrder) {
        // Walks both lists once and looks for each staying row behind the previous match. From A B
        // C to C A, B goes, A is found at 1, and nothing is left for C, so the order has changed
        // and the model is reset.
        qsizetype at = 0;
        qsizetype removedAt = 0;
        for (qsizetype row = 0; sameOrder && row < m_own.size(); ++row) {
            if (removedAt < removed.size() && removed[removedAt] == row) {
                ++removedAt;
                continue;
            }
            while (at < listed.size() && listed[at].id != m_own.at(row).id)
                ++at;
            sameOrder = at < listed.size();
            ++at;
        }
    }
    if (!sameOrder) {
        beginResetModel();
        m_own = listed;
        endResetModel();
        return;
    }
    // Removing from the bottom up keeps the remaining row numbers in the removed list valid.
    for (qsizetype i = removed.size() - 1; i >= 0; --i) {
        beginRemoveRows({}, int(removed[i]), int(removed[i]));
        m_own.removeAt(removed[i]);
        endRemoveRows();
    }
    // What is left in m_own now appears in the same order in the new list, so a differing id at a
    // row means the new product is missing there. Continuing the example, A C matches rows 0 and 1
    // and D is inserted at row 2.
    for (qsizetype row = 0; row < listed.size(); ++row) {
        if (row >= m_own.size() || m_own.at(row).id != listed[row].id) {
            beginInsertRows({}, int(row), int(row));
            m_own.insert(row, listed[row]);
            endInsertRows();
        } else if (!(m_own.at(row) == listed.at(row))) {
            m_own[row] = listed[row];
            emitRow(row, {});
        }
    }
    // Hold the caller's list itself, so an unchanged list is recognised at once.
    m_own = listed;
}

void PosProductGridModel::setListing(const std::shared_ptr<const CatalogPool> &pool, const QList<qsizetype> &positions,
                                     bool isLoading, const QString &error, qsizetype catalogueCount,
                                     const QString &searchText)
{
    m_now = localNow(m_timeZone);
    const qsizetype before = count();
    if (!pool) {
        // Without a pool there are no products to point at, so this becomes an empty listing of
        // the model's own.
        setListing(QList<Product>(), isLoading, error, catalogueCount, searchText);
        return;
    }
    if (!m_pool && before > 0) {
        // Visible rows of the model's own are not matched against catalogue rows; the change of
        // storage is announced as a reset.
        resetTo(pool, positions);
    } else {
        if (!m_pool) {
            // Nothing shown: the catalogue's rows take over at once.
            m_own.clear();
            m_pool = pool;
            m_revision = pool->revision();
            m_positions.clear();
            m_keptIds.clear();
        }
        followPool(pool, positions);
    }
    // followPool() can leave m_ascending off and the kept ids out of date, so both are worked out
    // again from the final positions.
    readPositions();
    finishListing(before, positions.size(), isLoading, error, catalogueCount, searchText);
}

namespace {

// For each old row: the new row it stays as, or -1 when it goes; none when more than a few rows
// change or the rows that stay change their order (then the list is a new one).
template <typename OldKey, typename NewKey, typename Listed>
std::optional<QList<qsizetype>> matchRows(qsizetype oldCount, qsizetype newCount, OldKey oldKey, NewKey newKey,
                                          Listed isListed)
{
    // Zero is only a mark for a row that stays; the second loop replaces it with the real new row.
    // With old keys 3, 7, 9 and new keys 3, 9, 12 the result is 0, -1, 1.
    QList<qsizetype> stays(oldCount, -1);
    qsizetype removed = 0;
    for (qsizetype row = 0; row < oldCount; ++row) {
        if (isListed(oldKey(row)))
            stays[row] = 0;
        else
            ++removed;
    }
    const qsizetype kept = oldCount - removed;
    // Removed and added rows count together. In the example that is 1 removed plus 3 - 2 = 1
    // added.
    if (removed + (newCount - kept) > kMaxRowEdits)
        return std::nullopt;
    qsizetype at = 0;
    for (qsizetype row = 0; row < oldCount; ++row) {
        if (stays[row] < 0)
            continue;
        // The search never steps back, so a staying row that now stands before an earlier match is
        // not found, and the function gives up.
        while (at < newCount && !(newKey(at) == oldKey(row)))
            ++at;
        if (at >= newCount)
            return std::nullopt;
        stays[row] = at++;
    }
    return stays;
}

} // namespace

// Brings the shown rows to the new positions in the cheapest way that is still correct: a repaint
// when the rows are the same, single removals and inserts when few differ, otherwise a reset.
// Needs m_pool set and a non-null pool.
void PosProductGridModel::followPool(const std::shared_ptr<const CatalogPool> &pool, const QList<qsizetype> &positions)
{
    const bool samePool = pool == m_pool;
    // Holds the positions edited in place since the last listing, and stays empty when the
    // catalogue is another one or its rows moved. It has to be asked before m_revision is updated
    // below.
    const std::optional<QList<qsizetype>> inPlace =
        samePool ? m_pool->changedInPlaceSince(m_revision) : std::optional<QList<qsizetype>>();
    const qsizetype oldCount = m_positions.size();
    const qsizetype newCount = positions.size();

    if (inPlace && (positions.isSharedWith(m_positions) || positions == m_positions)) {
        // The same rows; stock moved, a price was edited: only those rows repaint.
        m_positions = positions;
        // Stored before the signals, otherwise movedSinceRead() would keep comparing with the
        // older revision while views read the cells.
        m_revision = pool->revision();
        QList<qsizetype> rows;
        // An edited product that is not listed has no row and drops out here.
        for (const qsizetype at : *inPlace) {
            if (const qsizetype row = rowOfPosition(at); row >= 0)
                rows.append(row);
        }
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        // Many edited rows are cheaper to announce as one range, even though unchanged rows
        // between them repaint too.
        if (rows.size() > kMaxRowEdits) {
            emit dataChanged(index(0), index(int(m_positions.size()) - 1));
        } else {
            for (const qsizetype row : std::as_const(rows))
                emitRow(row, {});
        }
        return;
    }
    // The difference in length alone already needs more edits than allowed, so the reset comes
    // before the lookups are built.
    if (std::abs(newCount - oldCount) > kMaxRowEdits) {
        resetTo(pool, positions);
        return;
    }

    // Which old rows stay, and which of those show a changed product.
    std::optional<QList<qsizetype>> stays;
    QList<bool> changed(oldCount, false);
    const QList<Product> &now = pool->products();
    if (inPlace) {
        // The same catalogue, nothing moved: a position is a product.
        std::vector<bool> listed(size_t(pool->size()), false);
        for (const qsizetype at : positions)
            listed[size_t(at)] = true;
        // The lookup table makes the test for a listed position constant in time, where searching
        // the positions for each old row would grow with both lists.
        stays = matchRows(
            oldCount, newCount, [this](qsizetype row) { return m_positions.at(row); },
            [&positions](qsizetype row) { return positions[row]; },
            [&listed](qsizetype at) { return at >= 0 && at < qsizetype(listed.size()) && listed[size_t(at)]; });
        if (stays) {
            // A staying row needs a repaint only if its product is among the positions edited in
            // place.
            std::vector<bool> touched(size_t(pool->size()), false);
            for (const qsizetype at : *inPlace)
                touched[size_t(at)] = true;
            for (qsizetype row = 0; row < oldCount; ++row)
                changed[row] = touched[size_t(m_positions.at(row))];
        }
    } else {
        // Positions moved or another catalogue came: the old rows are known by their ids, when
        // those are still to be had.
        const bool oldReadable = !samePool && !movedSinceRead();
        // The kept ids are usable only if there is one for each old row; readPositions() leaves
        // them out for long lists.
        const bool kept = m_keptIds.size() == oldCount;
        if (oldReadable || kept) {
            QSet<QString> nextIds;
            nextIds.reserve(newCount);
            for (const qsizetype at : positions)
                nextIds.insert(now.at(at).id);
            // Prefers the kept copy. Without it the old pool is readable, as the enclosing
            // condition requires one of the two.
            const auto oldId = [&](qsizetype row) -> const QString & {
                return kept ? m_keptIds[row] : m_pool->products().at(m_positions.at(row)).id;
            };
            // Positions from two catalogue states can't be compared, so the rows are matched by
            // product id here.
            stays = matchRows(
                oldCount, newCount, oldId, [&](qsizetype row) -> const QString & { return now.at(positions[row]).id; },
                [&nextIds](const QString &id) { return nextIds.contains(id); });
            if (stays) {
                for (qsizetype row = 0; row < oldCount; ++row) {
                    // Where the old product can't be read there is nothing to compare with, so the
                    // row is repainted to be sure.
                    if ((*stays)[row] >= 0)
                        changed[row] = !oldReadable || !(m_pool->products().at(m_positions.at(row)) ==
                                                         now.at(positions[(*stays)[row]]));
                }
            }
        }
    }
    if (!stays) {
        resetTo(pool, positions);
        return;
    }

    // The rows that stay read their products where they stand now; those that go read nothing
    // until they are removed.
    QList<qsizetype> working(oldCount, -1);
    for (qsizetype row = 0; row < oldCount; ++row) {
        if ((*stays)[row] >= 0)
            working[row] = positions[(*stays)[row]];
    }
    // The pool may be replaced only now, since the comparisons above still read old products
    // through m_pool. From here on the working positions belong to the new pool.
    m_pool = pool;
    m_revision = pool->revision();
    m_positions = std::move(working);
    // The working list contains -1 entries and is only partly filled, so a binary search could
    // miss rows. Lookups made while the signals run use the linear search.
    m_ascending = false;
    // Bottom up, so that a removal does not shift the rows still to be visited.
    for (qsizetype row = oldCount - 1; row >= 0; --row) {
        if ((*stays)[row] >= 0)
            continue;
        beginRemoveRows({}, int(row), int(row));
        m_positions.removeAt(row);
        endRemoveRows();
    }
    // The staying positions already stand in their new order, so the first mismatch at a row is
    // exactly where a new position belongs.
    for (qsizetype row = 0; row < newCount; ++row) {
        if (row >= m_positions.size() || m_positions.at(row) != positions[row]) {
            beginInsertRows({}, int(row), int(row));
            m_positions.insert(row, positions[row]);
            endInsertRows();
        }
    }
    // Hold the caller's list itself, so an unchanged list is recognised at once.
    m_positions = positions;
    // Repaints come last and use the new row numbers, which are valid only once all removals and
    // inserts are done.
    for (qsizetype row = 0; row < oldCount; ++row) {
        if ((*stays)[row] >= 0 && changed[row])
            emitRow((*stays)[row], {});
    }
}

void PosProductGridModel::resetTo(const std::shared_ptr<const CatalogPool> &pool, const QList<qsizetype> &positions)
{
    beginResetModel();
    m_own.clear();
    m_pool = pool;
    m_revision = pool->revision();
    m_positions = positions;
    // Has to happen before endResetModel(), because views read rows again at once and
    // rowOfPosition() depends on m_ascending.
    readPositions();
    endResetModel();
}

void PosProductGridModel::readPositions()
{
    // Decides how rowOfPosition() searches: binary for sorted positions, linear for others.
    m_ascending = std::is_sorted(m_positions.cbegin(), m_positions.cend());
    // The positions match the pool at this revision, so the cached answer of movedSinceRead()
    // starts again as not moved.
    m_checkedRevision = m_revision;
    m_moved = false;
    // A few hundred ids cost nothing beside the cells; a search's many rows are not copied.
    constexpr qsizetype kKeptIds = 4 * kMaxRowEdits;
    // The ids let followPool() recognise the old rows after the catalogue has moved under them.
    // The limit is 4 * 64 = 256 rows; longer lists keep none.
    m_keptIds.clear();
    if (m_positions.size() <= kKeptIds) {
        const QList<Product> &all = m_pool->products();
        m_keptIds.reserve(m_positions.size());
        for (const qsizetype at : std::as_const(m_positions))
            m_keptIds.append(all.at(at).id);
    }
}

// Shared end of both listings. The caller passes the row count taken before its changes, and
// signals go out only for a state, error or count that differs.
void PosProductGridModel::finishListing(qsizetype before, qsizetype listed, bool isLoading, const QString &error,
                                        qsizetype catalogueCount, const QString &searchText)
{
    const ProductGridState state = productGridState(isLoading, listed, !error.isEmpty(), catalogueCount, searchText);
    if (state != m_state || error != m_error) {
        m_state = state;
        m_error = error;
        emit stateChanged();
    }
    if (count() != before)
        emit countChanged();
}

void PosProductGridModel::readCart()
{
    QHash<QString, double> next;
    if (m_cart) {
        // The first line of a product is its quantity, as the cart itself answers it.
        for (const CartItem &line : m_cart->items()) {
            if (line.productId && !next.contains(*line.productId))
                next.insert(*line.productId, line.quantity);
        }
    }
    // Collects the products whose quantity differs, then those that left the cart. From A 1, B 2
    // to A 3, both A and B are touched.
    QSet<QString> touched;
    for (auto it = next.cbegin(); it != next.cend(); ++it)
        if (m_inCart.value(it.key(), 0) != it.value())
            touched.insert(it.key());
    for (auto it = m_inCart.cbegin(); it != m_inCart.cend(); ++it)
        if (!next.contains(it.key()))
            touched.insert(it.key());
    // Replaced before the repaints, so that cells asked again during the signal get the new
    // quantities.
    m_inCart = std::move(next);
    for (const QString &id : std::as_const(touched)) {
        const qsizetype row = rowOf(id);
        if (row >= 0)
            emitRow(row, kCartRoles);
    }
}

void PosProductGridModel::refreshAll()
{
    // The time is renewed first, so the repainted cells judge promotions by the current local
    // time.
    m_now = localNow(m_timeZone);
    if (count() > 0)
        emit dataChanged(index(0), index(count() - 1));
}

// An empty role list tells views that any role of the row may have changed.
void PosProductGridModel::emitRow(qsizetype row, const QList<int> &roles)
{
    const QModelIndex at = index(int(row));
    emit dataChanged(at, at, roles);
}

bool PosProductGridModel::promoActive(const Product &product) const
{
    // Callers dereference promoPrice after a true answer, so they rely on Active being reported
    // only for a product that has a promo price.
    return promoStatus(m_now, product.promoEndsAt, product.promoPrice, product.promoStartsAt, product.sellingPrice) ==
           PromoStatus::Active;
}

QString PosProductGridModel::language() const
{
    return Translations::currentLocale();
}

QString PosProductGridModel::unitText(const QString &unit) const
{
    // The key is put together at run time, such as "unit.kg" for "kg". QCoreApplication::translate
    // returns the key itself when no translation is found, so a new unit needs an entry in the
    // PosProductGrid context.
    return QCoreApplication::translate("PosProductGrid", (QStringLiteral("unit.") + unit).toUtf8().constData());
}

int PosProductGridModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant PosProductGridModel::data(const QModelIndex &index, int role) const
{
    // Covers invalid indexes, rows out of range, rows about to be removed and a catalogue that
    // moved since the last listing.
    const Product *const row = index.isValid() ? productAt(index.row()) : nullptr;
    if (!row)
        return {};
    const Product &product = *row;
    const auto outOfStockText = [] {
        return QCoreApplication::translate("PosProductGrid", "product.out_of_stock");
    };
    switch (role) {
    case ProductIdRole:
        return product.id;
    case NameRole:
        return product.name;
    case ImageUrlRole:
        return product.imageUrl.value_or(QString());
    case PriceTextRole:
        return formatMoney(promoActive(product) ? *product.promoPrice : product.sellingPrice, language());
    case ListPriceTextRole:
        return formatMoney(product.sellingPrice, language());
    case PromoActiveRole:
        return promoActive(product);
    case PercentOffRole:
        return promoActive(product) ? percentOff(*product.promoPrice, product.sellingPrice) : 0;
    case ShortPromoTextRole: {
        const int pct = promoActive(product) ? percentOff(*product.promoPrice, product.sellingPrice) : 0;
        // A discount that rounds to zero, such as 99.8 on 100, shows no badge although the promo
        // price still applies.
        return pct > 0 ? QStringLiteral("\u2212") + formatNumber(pct, language()) + QLatin1Char('%') : QString();
    }
    case LongPromoTextRole: {
        const int pct = promoActive(product) ? percentOff(*product.promoPrice, product.sellingPrice) : 0;
        return pct > 0 ? trParams(QStringLiteral("promo.percentOff"), {{QStringLiteral("pct"), QString::number(pct)}})
                       : QString();
    }
    case OutOfStockRole:
        return isOutOfStock(product.stock);
    case LowStockRole:
        return isLowStock(product.stock);
    case StockFillRole:
        // The bar shrinks only for low stock: 4 left fills 0.4 of it. A stock that is not low
        // fills it completely, and a negative one is held at 0.
        return isLowStock(product.stock) ? std::clamp(product.stock / 10, 0.0, 1.0) : 1.0;
    case StockTagTextRole:
        if (isOutOfStock(product.stock))
            return outOfStockText().toUpper();
        return formatNumber(product.stock, language()) + QLatin1Char(' ') + unitText(product.unit).toUpper();
    case RowStockTextRole:
        if (isOutOfStock(product.stock))
            return outOfStockText();
        return formatNumber(product.stock, language()) + QLatin1Char(' ') + unitText(product.unit);
    case StockNumberTextRole:
        return isOutOfStock(product.stock) ? outOfStockText() : formatNumber(product.stock, language());
    case InCartQuantityRole:
        // A product that is not in the cart reads as 0, which matches the default used when
        // readCart() looks for changes.
        return m_inCart.value(product.id, 0);
    case InCartTextRole:
        return formatNumber(m_inCart.value(product.id, 0), language());
    case InCartRole:
        return m_inCart.value(product.id, 0) > 0;
    case HighlightedRole:
        return m_hasFlashed && m_flashed == product.id;
    case TintFamilyRole:
        return tintFamilyFor(product.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> PosProductGridModel::roleNames() const
{
    // Delegates bind to these names, so renaming one breaks its bindings without a compile error.
    // A role handled in data() but left out here can't be reached by name from QML.
    return {
        {ProductIdRole, "productId"},
        {NameRole, "name"},
        {ImageUrlRole, "imageUrl"},
        {PriceTextRole, "priceText"},
        {ListPriceTextRole, "listPriceText"},
        {PromoActiveRole, "promoActive"},
        {PercentOffRole, "percentOff"},
        {ShortPromoTextRole, "shortPromoText"},
        {LongPromoTextRole, "longPromoText"},
        {OutOfStockRole, "outOfStock"},
        {LowStockRole, "lowStock"},
        {StockFillRole, "stockFill"},
        {StockTagTextRole, "stockTagText"},
        {RowStockTextRole, "rowStockText"},
        {StockNumberTextRole, "stockNumberText"},
        {InCartQuantityRole, "inCartQuantity"},
        {InCartTextRole, "inCartText"},
        {InCartRole, "inCart"},
        {HighlightedRole, "highlighted"},
        {TintFamilyRole, "tintFamily"},
    };
}

} // namespace tillora
