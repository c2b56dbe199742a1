#pragma once

#include "core/offline/catalog_board.h"
#include "domain/json_writer.h"
#include "domain/product.h"
#include "features/products/data/products_api_service.h"

#include <QHash>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;
class TimerFactory;

// The prices typed for one product and not saved yet; none on a side means nothing typed there.
struct PriceChange {
    std::optional<double> costPrice;
    std::optional<double> sellingPrice;

    friend bool operator==(const PriceChange &, const PriceChange &) = default;
};

// The market-prices board: the store's loose goods from the local catalogue (the first 100 for
// the search text), the prices typed for them, and one bulk save of every changed price. After
// a save the same fields are written into the local catalogue, so the counter sells at the new
// prices at once. One per market-prices screen.
class MarketPricesProvider : public CatalogBoard {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The market-prices screen creates its state.")

public:
    // On the shared HTTP client and the system timers; starts loading at once.
    explicit MarketPricesProvider(CachedProducts cachedProducts, QObject *parent = nullptr);
    // timers: where the catalogue watch's delay runs (tests fire it by hand).
    MarketPricesProvider(CachedProducts cachedProducts, HttpClient &client, TimerFactory &timers,
                         QObject *parent = nullptr);

    const QList<Product> &products() const { return m_products; }
    std::optional<Product> productById(const QString &id) const;
    std::optional<PriceChange> changeOf(const QString &id) const;
    int pendingCount() const { return int(m_changes.size()); }

    // A pending price that differs from the product's own; the same price is no change.
    bool isCostChanged(const Product &product) const;
    bool isSellChanged(const Product &product) const;
    // The pending price where one is typed, else the product's own.
    double costValue(const Product &product) const;
    double sellValue(const Product &product) const;
    // Only the products of the current list count.
    bool hasChanges() const override;

    // value none withdraws that side; an entry with neither side goes.
    void setChange(const QString &productId, bool isCost, std::optional<double> value);
    // False when nothing changed (nothing sent) or the save failed (every pending price stays).
    QCoro::Task<bool> saveChanges();
    // Search "", every pending price dropped, fetched again.
    void resetForStoreSwitch();

protected:
    CachedProducts::FindOptions findOptions() const override;
    void takeFetched(QList<Product> products) override { m_products = std::move(products); }
    bool isEmpty() const override { return m_products.isEmpty(); }
    // A changed search text is fetched (the loading view shows); pending prices stay.
    void searchChanged() override;
    QCoro::Task<void> sendBulk(QList<OrderedJson> entries) override;

private:
    ProductsApiService m_api;
    QList<Product> m_products;
    QHash<QString, PriceChange> m_changes;
};

} // namespace tillora
