#pragma once

#include "core/network/completer.h"
#include "core/sync/stock_delta.h"
#include "core/utils/debouncer.h"
#include "features/pos/data/pos_api_service.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tillora {

class AppDatabase;
class CatalogPool;
class CatalogEvents;
class HttpClient;
class Preferences;

// One run of the catalogue sync as its callers see it. Copies share the run; every caller
// that joined the same run holds the same one (sameAs).
class ProductSyncRun {
public:
    bool isFinished() const { return m_done.isCompleted(); }
    bool sameAs(const ProductSyncRun &other) const { return m_done.sameAs(other.m_done); }
    // Completes when the run ends; rethrows what made it fail.
    QCoro::Task<void> wait() const;

private:
    friend class ProductProvider;
    void finish(std::exception_ptr failure) { m_done.complete(failure); }

    Completer<std::exception_ptr> m_done;
};

// The sale screen's view of the active store's catalogue. It shows the cached catalogue at
// once, brings it up to date by cursor-based delta sync, and answers what the product grid
// shows: the browse order when nothing is searched, the local matches of the search text, or
// the server's matches when nothing local matches. One per sale screen.
//
// Syncs never overlap: a request during a run joins it and asks for one silent run more.
// A store switch moves a generation counter, so a run that began for the old store drops its
// results; a search counter drops the answers of older server searches.
class ProductProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sale screen creates its catalogue state.")
    Q_PROPERTY(QVariantList products READ qmlProducts NOTIFY changed)
    Q_PROPERTY(int productCount READ productCount NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(int looseCount READ looseCount NOTIFY changed)
    Q_PROPERTY(int allProductCount READ allProductCount NOTIFY changed)
    Q_PROPERTY(int baseCount READ baseCount NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY changed)
    Q_PROPERTY(bool looseOnly READ looseOnly WRITE setLooseOnly NOTIFY changed)

public:
    static constexpr int kMaxSyncPages = 50;
    static constexpr std::chrono::milliseconds kSearchDelay{1000};
    static constexpr int kMinServerQuery = 2;
    static const QString kActiveStoreKey; // "active_store_id"

    // On the shared HTTP client and preferences. Starts the first sync at once.
    explicit ProductProvider(AppDatabase *database, QObject *parent = nullptr);
    // timers: where the search delay and the live stream's reconnects run (tests drive them).
    ProductProvider(AppDatabase *database, HttpClient &client, Preferences &preferences,
                    TimerFactory &timers = TimerFactory::system(), QObject *parent = nullptr);
    ~ProductProvider() override;

    // Runs a sync, or joins the one running (which then runs once more, silently).
    ProductSyncRun fetchProducts(bool silent = false);
    // Forgets the catalogue and loads the active store's.
    ProductSyncRun reloadForStoreSwitch();
    // The grid's retry.
    Q_INVOKABLE void retry() { fetchProducts(); }

    void setSearchQuery(const QString &text);
    void setLooseOnly(bool looseOnly);

    // A write recorded on this device moved stock. False only without changes to apply (the
    // caller then syncs). Changes of another store than storeId are ignored (true).
    bool applyStockDelta(const std::optional<StockDelta> &delta, const std::optional<QString> &storeId);

    // The loaded catalogue first, then the server; nothing when neither knows it.
    QCoro::Task<std::optional<Product>> getProductById(QString id);
    // Barcodes compare without regard to case.
    QCoro::Task<std::optional<Product>> getProductByBarcode(QString code);
    // The first loaded product whose barcode matches the trimmed code in any case (the index
    // of the loaded catalogue; no request).
    std::optional<Product> findLoadedByBarcode(const QString &code) const;

    // The live change stream ("/products/events"): every change it announces runs a silent
    // sync.
    void startLive();
    void stopLive();
    bool isLive() const;
    // Ends the provider: no more notifications, no pending search, no live stream.
    Q_INVOKABLE void dispose();

    // What the grid shows.
    QList<Product> products() const;
    bool isLoading() const;
    int looseCount() const { return m_looseCount; }
    const QList<Product> &allProducts() const { return m_all; }
    int allProductCount() const { return static_cast<int>(m_all.size()); }
    const std::optional<QString> &error() const { return m_error; }
    const QString &searchQuery() const { return m_searchQuery; }
    bool looseOnly() const { return m_looseOnly; }
    int baseCount() const { return m_baseCount; }
    int productCount() const { return static_cast<int>(products().size()); }
    const std::optional<ProductSyncCursor> &cursor() const { return m_cursor; }
    bool isSearching() const { return m_searching; }
    bool isDisposed() const { return m_disposed; }
    bool isSyncRunning() const { return m_running.has_value(); }
    // Whether the shown catalogue has its own list and search keys: a cached catalogue shows
    // first on the shared pool's list, and they follow off the UI thread.
    bool isIndexed() const { return m_keys.size() == m_all.size() && !m_sharesPool; }
    int generation() const { return m_generation; }

signals:
    void changed();

private:
    // Per product, computed once per catalogue change: what search compares.
    struct SearchKeys {
        // Lower-cased name, lower-cased SKU and the barcode as stored, joined by a separator
        // that a typed query never holds, so that one search covers all three.
        QString text;
        qsizetype nameLength = 0;
        qsizetype skuLength = 0;
        bool isLooseGood = false;
    };
    // A catalogue with its search keys (parallel to products), its count of loose goods, and
    // the first position of every id and of every lower-cased barcode (an empty barcode is
    // never looked up).
    struct IndexedCatalog {
        QList<Product> products;
        QList<SearchKeys> keys;
        int looseCount = 0;
        QHash<QString, qsizetype> byId;
        QHash<QString, qsizetype> byBarcode;
    };
    struct CachedCatalog {
        // Shares the pool's list and look-ups: the first page shows at once, and the screen's
        // own list and search keys follow (completeIndex).
        IndexedCatalog catalog;
        std::optional<ProductSyncCursor> cursor;
        // The browse order of the catalogue under the scores below, ranked beside the
        // indexing: the grid's first page without a ranking on the UI thread.
        QList<qsizetype> browse;
        QHash<QString, double> rankedWith;
    };
    // Safe on any thread; the keys are built on up to `threads` threads. The look-ups are
    // built too unless given (a pool's, for the same list).
    static IndexedCatalog indexCatalog(QList<Product> products, int threads = 1,
                                       const CatalogPool *lookups = nullptr);
    // The search keys of the products, on up to `threads` threads; safe on any thread.
    static QList<SearchKeys> searchKeys(const QList<Product> &products, int threads, int *looseCount = nullptr);
    // Gives the catalogue shown (still the pool's list) a list of its own and its search keys,
    // built off the UI thread; dropped when the catalogue was replaced meanwhile.
    QCoro::Task<void> completeIndex(QList<Product> shown, int version);

    QCoro::Task<void> runSyncs(ProductSyncRun run, bool silent);
    QCoro::Task<void> syncOnce(bool silent);
    QCoro::Task<std::optional<CachedCatalog>> loadCached(QString storeId);
    void saveCache(const QString &storeId);
    void saveDelta(const QString &storeId, QList<OrderedJson> changed, QStringList deletedIds,
                   const ProductSyncCursor &from);
    void patchCache(const StockDelta &delta);
    QCoro::Task<void> serverSearch(int token, QString query, std::optional<bool> looseOnly);
    void startServerSearch(int token);

    void setAllProducts(QList<Product> products);
    void setAllProducts(IndexedCatalog catalog);
    // ranked: the browse order already computed for the current catalogue and scores.
    void applyLocalFilter(std::optional<QList<qsizetype>> ranked = std::nullopt);
    const QList<Product> &localResult() const;
    qsizetype localCount() const;
    bool shouldSearchServer() const;
    QCoro::Task<std::optional<QString>> readActiveStore() const;
    void notify();

    QVariantList qmlProducts() const;
    QString errorText() const { return m_error.value_or(QString()); }

    std::optional<ProductSyncCursor> m_cursor;
    QPointer<AppDatabase> m_database;
    PosApiService m_api;
    Preferences &m_preferences;
    QList<Product> m_all;
    QList<SearchKeys> m_keys; // parallel to m_all
    QHash<QString, qsizetype> m_byId;
    QHash<QString, qsizetype> m_byBarcode;
    // The local result: the catalogue positions of the browse list or of the search matches,
    // in the order shown, turned into products when first read; m_resultOf[i] is where
    // catalogue position i stands in it (-1: not in it), so a stock change updates only its own
    // products.
    mutable QList<Product> m_localResult;
    QList<qsizetype> m_matches;
    QList<qsizetype> m_resultOf;
    mutable bool m_matchesPending = false;
    QList<Product> m_serverResults;
    int m_baseCount = 0;
    int m_looseCount = 0;
    QHash<QString, double> m_scores;
    std::optional<QString> m_scoresStore;
    bool m_scoresLoaded = false;
    bool m_loading = false;
    bool m_searching = false;
    std::optional<QString> m_error;
    QString m_searchQuery;
    bool m_looseOnly = false;
    Debouncer m_searchDelay;
    int m_searchCounter = 0;
    bool m_disposed = false;
    HttpClient &m_client;
    TimerFactory &m_timers;
    std::unique_ptr<CatalogEvents> m_live;
    std::optional<ProductSyncRun> m_running;
    bool m_again = false;
    int m_generation = 0;
    int m_catalogVersion = 0; // moves with every catalogue set
    bool m_sharesPool = false; // m_all is still the pool's list
};

} // namespace tillora
