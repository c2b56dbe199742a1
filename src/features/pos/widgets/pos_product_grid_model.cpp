#include "pos_product_grid_model.h"

#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/promo_rules.h"
#include "core/utils/shop_time.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"

#include <QCoreApplication>
#include <QSet>

#include <cmath>

namespace tillora {

namespace {

TileTint tint(QRgb surface, QRgb border, QRgb inCart, QRgb accent, QRgb name, QRgb price, QRgb badge)
{
    return TileTint{QColor::fromRgb(surface), QColor::fromRgb(border), QColor::fromRgb(inCart), QColor::fromRgb(accent),
                    QColor::fromRgb(name),    QColor::fromRgb(price),  QColor::fromRgb(badge)};
}

// More row edits than this in one catalogue change is a new list: a reset builds it faster
// than a long run of single-row signals.
constexpr qsizetype kMaxRowEdits = 64;

const QList<int> kCartRoles = {PosProductGridModel::InCartQuantityRole, PosProductGridModel::InCartTextRole,
                               PosProductGridModel::InCartRole};

} // namespace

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

int tintFamilyFor(const QString &productId)
{
    quint32 h = 0;
    for (const QChar unit : productId)
        h = h * 31u + unit.unicode();
    return int(h % 8u);
}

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
    case ProductGridState::Welcome:
        break;
    }
    return QStringLiteral("welcome");
}

int percentOff(double promoPrice, double sellingPrice)
{
    if (!(sellingPrice > 0) || !std::isfinite(promoPrice) || !std::isfinite(sellingPrice))
        return 0;
    // std::round rounds halves away from zero.
    return int(std::round(100 - promoPrice / sellingPrice * 100));
}

PosProductGridModel::PosProductGridModel(QObject *parent) : QAbstractListModel(parent)
{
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
    QObject::disconnect(m_providerConnection);
    m_provider = provider;
    if (provider)
        m_providerConnection = connect(provider, &ProductProvider::changed, this, &PosProductGridModel::readProvider);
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
    readCart();
    emit cartChanged();
}

QVariant PosProductGridModel::flashedProductId() const
{
    return m_hasFlashed ? QVariant(m_flashed) : QVariant();
}

void PosProductGridModel::setFlashedProductId(const QVariant &id)
{
    const bool has = id.isValid() && !id.isNull();
    const QString next = has ? id.toString() : QString();
    if (has == m_hasFlashed && next == m_flashed)
        return;
    const QString before = m_hasFlashed ? m_flashed : QString();
    m_flashed = next;
    m_hasFlashed = has;
    for (const QString &changed : {before, next}) {
        const qsizetype row = m_rowOf.value(changed, -1);
        if (!changed.isEmpty() && row >= 0)
            emitRow(row, {HighlightedRole});
    }
    emit flashedChanged();
}

void PosProductGridModel::setTimeZone(const QString &zone)
{
    if (zone == m_timeZone)
        return;
    m_timeZone = zone;
    refreshAll();
    emit timeZoneChanged();
}

TileTint PosProductGridModel::tint(int family) const
{
    return kTileTints[size_t(std::clamp(family, 0, int(kTileTints.size()) - 1))];
}

const Product *PosProductGridModel::productAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

void PosProductGridModel::readProvider()
{
    if (!m_provider) {
        setListing({}, false, QString(), 0, QString());
        return;
    }
    setListing(m_provider->products(), m_provider->isLoading(), m_provider->error().value_or(QString()),
               m_provider->allProductCount(), m_provider->searchQuery());
}

void PosProductGridModel::setListing(const QList<Product> &listed, bool isLoading, const QString &error,
                                     qsizetype catalogueCount, const QString &searchText)
{
    m_now = localNow(m_timeZone);
    const qsizetype before = m_rows.size();

    if (!listed.isSharedWith(m_rows)) {
        bool sameIds = listed.size() == m_rows.size();
        for (qsizetype i = 0; sameIds && i < listed.size(); ++i)
            sameIds = listed[i].id == m_rows[i].id;

        if (sameIds) {
            // Stock moved, a price was edited: only those rows repaint.
            QList<Product> previous = m_rows;
            m_rows = listed;
            for (qsizetype i = 0; i < m_rows.size(); ++i) {
                if (!(previous[i] == m_rows[i]))
                    emitRow(i, {});
            }
        } else {
            // Rows that stay keep their cells (hover, animations) when the change is small
            // and keeps their order; anything else is a new list.
            QSet<QString> nextIds;
            nextIds.reserve(listed.size());
            for (const Product &product : listed)
                nextIds.insert(product.id);
            QList<qsizetype> removed;
            for (qsizetype row = 0; row < m_rows.size(); ++row)
                if (!nextIds.contains(m_rows[row].id))
                    removed.append(row);
            const qsizetype kept = m_rows.size() - removed.size();
            const qsizetype inserted = listed.size() - kept;
            bool sameOrder = removed.size() + inserted <= kMaxRowEdits;
            if (sameOrder) {
                qsizetype at = 0;
                qsizetype removedAt = 0;
                for (qsizetype row = 0; sameOrder && row < m_rows.size(); ++row) {
                    if (removedAt < removed.size() && removed[removedAt] == row) {
                        ++removedAt;
                        continue;
                    }
                    while (at < listed.size() && listed[at].id != m_rows[row].id)
                        ++at;
                    sameOrder = at < listed.size();
                    ++at;
                }
            }
            if (!sameOrder) {
                beginResetModel();
                m_rows = listed;
                m_rowOf.clear();
                for (qsizetype i = 0; i < m_rows.size(); ++i)
                    m_rowOf.insert(m_rows[i].id, i);
                endResetModel();
            } else {
                for (qsizetype i = removed.size() - 1; i >= 0; --i) {
                    beginRemoveRows({}, int(removed[i]), int(removed[i]));
                    m_rows.removeAt(removed[i]);
                    endRemoveRows();
                }
                for (qsizetype row = 0; row < listed.size(); ++row) {
                    if (row >= m_rows.size() || m_rows[row].id != listed[row].id) {
                        beginInsertRows({}, int(row), int(row));
                        m_rows.insert(row, listed[row]);
                        endInsertRows();
                    } else if (!(m_rows[row] == listed[row])) {
                        m_rows[row] = listed[row];
                        emitRow(row, {});
                    }
                }
                // Hold the caller's list itself, so an unchanged list is recognised at once.
                m_rows = listed;
                m_rowOf.clear();
                for (qsizetype i = 0; i < m_rows.size(); ++i)
                    m_rowOf.insert(m_rows[i].id, i);
            }
        }
    }

    const ProductGridState state =
        productGridState(isLoading, listed.size(), !error.isEmpty(), catalogueCount, searchText);
    if (state != m_state || error != m_error) {
        m_state = state;
        m_error = error;
        emit stateChanged();
    }
    if (m_rows.size() != before)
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
    QSet<QString> touched;
    for (auto it = next.cbegin(); it != next.cend(); ++it)
        if (m_inCart.value(it.key(), 0) != it.value())
            touched.insert(it.key());
    for (auto it = m_inCart.cbegin(); it != m_inCart.cend(); ++it)
        if (!next.contains(it.key()))
            touched.insert(it.key());
    m_inCart = std::move(next);
    for (const QString &id : std::as_const(touched)) {
        const qsizetype row = m_rowOf.value(id, -1);
        if (row >= 0)
            emitRow(row, kCartRoles);
    }
}

void PosProductGridModel::refreshAll()
{
    m_now = localNow(m_timeZone);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

void PosProductGridModel::emitRow(qsizetype row, const QList<int> &roles)
{
    const QModelIndex at = index(int(row));
    emit dataChanged(at, at, roles);
}

bool PosProductGridModel::promoActive(const Product &product) const
{
    return promoStatus(m_now, product.promoEndsAt, product.promoPrice, product.promoStartsAt, product.sellingPrice) ==
           PromoStatus::Active;
}

QString PosProductGridModel::language() const
{
    if (Translations *translations = Translations::shared())
        return translations->locale();
    return QStringLiteral("en");
}

QString PosProductGridModel::unitText(const QString &unit) const
{
    return QCoreApplication::translate("PosProductGrid", (QStringLiteral("unit.") + unit).toUtf8().constData());
}

int PosProductGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PosProductGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Product &product = m_rows[index.row()];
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
