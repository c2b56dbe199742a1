#pragma once

#include "core/network/shown_text.h"
#include "core/offline/cached_products.h"
#include "domain/json_writer.h"
#include "domain/product.h"
#include "features/products/data/products_api_service.h"
#include "platform/timers.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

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
class MarketPricesProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The market-prices screen creates its state.")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)

public:
    static constexpr int kFetchLimit = 100;

    // On the shared HTTP client and the system timers; starts loading at once.
    explicit MarketPricesProvider(CachedProducts cachedProducts, QObject *parent = nullptr);
    // timers: where the catalogue watch's delay runs (tests fire it by hand).
    MarketPricesProvider(CachedProducts cachedProducts, HttpClient &client, TimerFactory &timers,
                         QObject *parent = nullptr);
    ~MarketPricesProvider() override;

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
    bool hasChanges() const;

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    const QString &search() const { return m_search; }
    std::optional<QString> error() const { return m_error.optionalText(); }
    bool isDisposed() const { return m_disposed; }
    // The ids whose entries the last successful save removed.
    const QStringList &lastSaveCleared() const { return m_lastCleared; }

    QCoro::Task<void> fetch();
    QCoro::Task<void> fetch(bool silent);
    Q_INVOKABLE void reload();
    // A changed text is stored and fetched (the loading view shows); pending prices stay.
    void setSearch(const QString &text);
    // value none withdraws that side; an entry with neither side goes.
    void setChange(const QString &productId, bool isCost, std::optional<double> value);
    // False when nothing changed (nothing sent) or the save failed (every pending price stays).
    QCoro::Task<bool> saveChanges();
    // Search "", every pending price dropped, fetched again.
    void resetForStoreSwitch();
    // No more notifications, no catalogue watch; late work only writes fields.
    void dispose();

signals:
    void changed();

private:
    void notify();
    QString errorText() const { return m_error.text(); }

    ProductsApiService m_api;
    QList<Product> m_products;
    bool m_loading = true;
    bool m_saving = false;
    QString m_search;
    QHash<QString, PriceChange> m_changes;
    bool m_disposed = false;
    ShownText m_error;
    CachedProducts m_cached;
    int m_fetchGeneration = 0;
    QStringList m_lastCleared;
    CatalogWatch m_watch;
};

} // namespace tillora
