#pragma once

#include "core/db/app_database.h"
#include "core/network/shown_text.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_query.h"
#include "domain/product.h"
#include "platform/timers.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

// The stock list of the active store: one page of at most 24 products of the local catalogue,
// with a search, a stock filter ("all", "low", "out") and a sort of the page on show. Queries
// may overlap (typing, a filter, a catalogue change, a store switch): a generation counter lets
// only the newest change the page, the error and the loading flag. After dispose() nothing
// notifies and the catalogue is no longer followed.
class InventoryProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The inventory screen creates its list state.")
    Q_PROPERTY(bool hasPage READ hasPage NOTIFY changed)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY changed)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY changed)
    Q_PROPERTY(int lowStockCount READ lowStockCount NOTIFY changed)
    Q_PROPERTY(int outOfStockCount READ outOfStockCount NOTIFY changed)
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool loadedOnce READ isLoadedOnce NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(QString filter READ filter NOTIFY changed)
    Q_PROPERTY(QString sort READ sort NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)

public:
    static constexpr int kPageSize = 24;

    // The filter as given (anything but "low" and "out" queries every product); the search is
    // initialSearch when given and not empty. Starts the first query at once, then a delta sync
    // (a query again when it changed something), then follows the catalogue quietly.
    InventoryProvider(CachedProducts catalogue, QString filter, std::optional<QString> initialSearch,
                      QObject *parent = nullptr);
    // timers: where the catalogue watch's delay runs (tests fire it by hand).
    InventoryProvider(CachedProducts catalogue, QString filter, std::optional<QString> initialSearch,
                      TimerFactory &timers, QObject *parent = nullptr);
    ~InventoryProvider() override;

    QCoro::Task<void> fetch();
    QCoro::Task<void> fetch(bool silent);
    Q_INVOKABLE void refetch() { startTask(fetch()); }
    Q_INVOKABLE void resetForStoreSwitch();
    Q_INVOKABLE void setSearch(const QString &text);
    Q_INVOKABLE void setFilter(const QString &filter);
    Q_INVOKABLE void setSort(const QString &key);
    Q_INVOKABLE void setPage(int page);
    Q_INVOKABLE void dispose();

    // The page on show in the order of the sort key (ties keep the page's order); a new list on
    // every call.
    QList<Product> sortedProducts() const;
    Q_INVOKABLE QVariantList sortedRows() const;

    const std::optional<CatalogPage> &currentPage() const { return m_page; }
    bool hasPage() const { return m_page.has_value(); }
    int itemCount() const { return m_page ? int(m_page->products.size()) : 0; }
    int totalPages() const { return m_page ? m_page->totalPages : 1; }
    int totalCount() const { return m_page ? m_page->meta.totalCount : 0; }
    int lowStockCount() const { return m_page ? m_page->meta.lowStockCount : 0; }
    int outOfStockCount() const { return m_page ? m_page->meta.outOfStockCount : 0; }
    bool isLoading() const { return m_loading; }
    bool isLoadedOnce() const { return m_loadedOnce; }
    std::optional<QString> error() const { return m_error.optionalText(); }
    const QString &filter() const { return m_filter; }
    const QString &sort() const { return m_sort; }
    int page() const { return m_pageNumber; }
    const QString &search() const { return m_search; }
    int generation() const { return m_generation; }
    bool isDisposed() const { return m_disposed; }
    bool isWatching() const { return m_watch.isActive(); }

signals:
    void changed();

private:
    QCoro::Task<void> start();
    void startTask(QCoro::Task<void> task);
    void notify();
    QString errorText() const { return m_error.text(); }

    CachedProducts m_catalogue;
    CatalogWatch m_watch;
    std::optional<CatalogPage> m_page;
    bool m_loadedOnce = false;
    bool m_loading = true;
    int m_generation = 0;
    bool m_disposed = false;
    QString m_filter;
    QString m_sort = QStringLiteral("status");
    int m_pageNumber = 1;
    QString m_search;
    ShownText m_error;
};

} // namespace tillora
