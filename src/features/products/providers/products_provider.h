#pragma once

#include "core/db/app_database.h"
#include "core/network/shown_text.h"
#include "core/offline/cached_products.h"
#include "domain/paginated.h"
#include "domain/product.h"
#include "features/products/data/products_api_service.h"
#include "platform/timers.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tillora {

class CatalogPool;
class HttpClient;

// One page of the products list answered from the cached catalogue: the page's products (name
// then id, 20 a page, the page clamped to the pages there are), how many pages, and over every
// search match before the stock filter, their count and stock value (Σ stock × selling price).
struct LocalProductsPage {
    static constexpr int kPageSize = 20;

    QList<Product> items;
    int totalPages = 1;
    int matchCount = 0;
    double stockValue = 0;

    // The matches of the lower-cased, trimmed query in the pool, for the page and the status:
    // "low" keeps 0 < stock ≤ threshold, "out" a stock of exactly 0, any other status every
    // match.
    static LocalProductsPage from(const CatalogPool &pool, const QString &query, int page, const QString &status);
};

// The products screen's list: the search text, the stock-status filter, the page, the products
// on show and the two figures (product count and stock value). A search is answered from the
// cached catalogue when it finds something there, from the server otherwise; an empty search
// always asks the server. Every load and refresh moves a generation counter, and only the
// newest may change what is shown: the answers of older ones, good or failed, are dropped. A
// change of the cached catalogue reloads quietly (300 ms after the last change), keeping the
// list on show until the new answer replaces it. One per products screen.
//
// The catalogue is the store's one shared decoded pool (CachedProducts::pool()): this holds
// the pointer it got, never a copy; "dropping the pool" lets go of it so the next load takes
// the current one.
class ProductsProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The products screen creates its list state.")
    Q_PROPERTY(QVariantList items READ qmlItems NOTIFY changed)
    Q_PROPERTY(int totalPages READ qmlTotalPages NOTIFY changed)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY changed)
    Q_PROPERTY(double totalStockValue READ totalStockValue NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)

public:
    static constexpr int kPageSize = LocalProductsPage::kPageSize;

    // status: "all", "low" or "out" (another value filters nothing here and goes to the server
    // as it is). On the shared HTTP client; starts the first load at once.
    ProductsProvider(QString status, CachedProducts cachedProducts, QObject *parent = nullptr);
    // timers: where the catalogue watch's delay runs (tests fire it by hand).
    ProductsProvider(QString status, CachedProducts cachedProducts, HttpClient &client, TimerFactory &timers,
                     QObject *parent = nullptr);
    ~ProductsProvider() override;

    QCoro::Task<void> load();
    QCoro::Task<void> load(bool silent);
    // Lets go of the pool and the local page and asks the server for the current search,
    // status and page, with the loading view.
    QCoro::Task<void> refresh();
    void setSearch(const QString &text);
    void setPage(int page);
    Q_INVOKABLE void clearStatusFilter();
    Q_INVOKABLE void resetForStoreSwitch();
    Q_INVOKABLE void reload() { startTask(refresh()); }
    // Server first; a failure there reaches the caller and nothing else runs. Then the cached
    // copy goes, and the list loads again.
    QCoro::Task<void> deleteProduct(QString id);
    // No more notifications, no catalogue watch.
    Q_INVOKABLE void dispose();

    QList<Product> items() const;
    // None when neither page is there (the screen reads 1).
    std::optional<int> totalPages() const;
    int totalCount() const;
    double totalStockValue() const;
    bool isLoading() const { return m_loading; }
    std::optional<QString> error() const { return m_error.optionalText(); }
    const QString &search() const { return m_search; }
    int page() const { return m_page; }
    const QString &status() const { return m_status; }
    int generation() const { return m_generation; }
    bool isDisposed() const { return m_disposed; }
    const std::optional<LocalProductsPage> &localPage() const { return m_localPage; }
    const std::optional<Paginated<Product>> &serverPage() const { return m_serverPage; }
    // The pool held now (tests).
    const std::shared_ptr<const CatalogPool> &pool() const { return m_pool; }

signals:
    void changed();

private:
    QCoro::Task<void> fetch(int generation, bool silent);
    QCoro::Task<std::shared_ptr<const CatalogPool>> ensurePool();
    void onCatalogChanged();
    void startTask(QCoro::Task<void> task);
    void notify();

    QVariantList qmlItems() const;
    int qmlTotalPages() const { return totalPages().value_or(1); }
    QString errorText() const { return m_error.text(); }

    ProductsApiService m_api;
    CachedProducts m_cached;
    std::optional<Paginated<Product>> m_serverPage;
    std::optional<LocalProductsPage> m_localPage;
    std::shared_ptr<const CatalogPool> m_pool;
    bool m_loading = true;
    ShownText m_error;
    int m_page = 1;
    QString m_search;
    QString m_status;
    int m_generation = 0;
    bool m_disposed = false;
    CatalogWatch m_watch;
};

} // namespace tillora
