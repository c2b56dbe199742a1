#pragma once

#include "core/network/shown_text.h"
#include "core/offline/cached_products.h"
#include "core/sync/stock_delta.h"
#include "core/utils/debouncer.h"
#include "features/pos/data/pos_api_service.h"
#include "platform/completer.h"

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
class CatalogEvents;
class RingGate;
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
    // The same product where it stands in allProducts(), or null: the scanner's road, which
    // reads it at once and needs neither a coroutine nor a copy. The pointer holds until the
    // catalogue next changes (a sync, a stock delta), so it is not kept.
    const Product *loadedByBarcode(const QString &code) const { return m_pool->atBarcode(code); }

    // The live change stream ("/products/events"): every change it announces runs a silent
    // sync.
    void startLive();
    void stopLive();
    bool isLive() const;
    // Ends the provider: no more notifications, no pending search, no live stream.
    Q_INVOKABLE void dispose();

    // What the grid shows.
    QList<Product> products() const;
    // The same without gathering it: the server's answers when products() gives them,
    // otherwise the positions in pool()->products() of what it gives, in its order (a search's
    // ascend).
    bool showsServerResults() const { return shouldSearchServer() && !m_serverResults.isEmpty(); }
    const QList<Product> &serverResults() const { return m_serverResults; }
    const QList<qsizetype> &localPositions() const { return m_matches; }
    const std::shared_ptr<const CatalogPool> &pool() const { return m_pool; }
    bool isLoading() const;
    int looseCount() const { return m_looseCount; }
    // The loaded catalogue: the store's one decoded catalogue, shared with every other reader
    // of the product cache (CachedProducts) and changed in place by sales and syncs.
    const QList<Product> &allProducts() const { return m_pool->products(); }
    int allProductCount() const { return static_cast<int>(m_pool->size()); }
    // The first loaded product with the id (no request).
    std::optional<Product> findLoaded(const QString &id) const { return m_pool->byId(id); }
    std::optional<QString> error() const { return m_error.optionalText(); }
    const QString &searchQuery() const { return m_searchQuery; }
    bool looseOnly() const { return m_looseOnly; }
    int baseCount() const { return m_baseCount; }
    // products().size(), without gathering them.
    int productCount() const;
    const std::optional<ProductSyncCursor> &cursor() const { return m_cursor; }
    bool isSearching() const { return m_searching; }
    bool isDisposed() const { return m_disposed; }
    bool isSyncRunning() const { return m_running.has_value(); }
    int generation() const { return m_generation; }

signals:
    void changed();

private:
    struct CachedCatalog {
        std::shared_ptr<const CatalogPool> pool;
        std::optional<ProductSyncCursor> cursor;
        int looseCount = 0;
        quint64 revision = 0; // of the pool, when the browse order was ranked
        // The browse order of the catalogue under the scores below, ranked off the UI thread:
        // the grid's first page without a ranking on it.
        QList<qsizetype> browse;
        qint64 holdsThroughMs = 0; // rankBrowsePositions
        QHash<QString, double> rankedWith;
    };
    // The browse order last ranked, with what it was ranked on.
    struct BrowseOrder {
        std::weak_ptr<const CatalogPool> pool;
        quint64 revision = 0;
        quint64 scores = 0; // m_scoresVersion
        bool looseOnly = false;
        qint64 rankedAtMs = 0;
        qint64 holdsThroughMs = 0;
        QList<qsizetype> positions;
    };

    QCoro::Task<void> runSyncs(ProductSyncRun run, bool silent);
    QCoro::Task<void> syncOnce(bool silent);
    QCoro::Task<std::optional<CachedCatalog>> loadCached(QString storeId);
    void saveCache(const QString &storeId);
    void saveDelta(const QString &storeId, QList<OrderedJson> changed, QStringList deletedIds,
                   const ProductSyncCursor &from, CatalogAhead ahead);
    void patchCache(const StockDelta &delta, CatalogAhead ahead);
    QCoro::Task<void> serverSearch(int token, QString query, std::optional<bool> looseOnly);
    void startServerSearch(int token);

    // Shows the catalogue: the store's pool (or one of this screen's own without a store), as
    // read here at the revision given.
    void setPool(std::shared_ptr<const CatalogPool> pool, int looseCount, quint64 revision);
    // Follows what changed in the pool since it was last read here (a sale, a sync, another
    // screen's cache write): only the changed products when nothing else moved, otherwise
    // filtered again. True when anything changed.
    bool catchUp();
    void applyLocalFilter();
    // ranked: the browse order already computed for the current catalogue and scores, holding
    // through the time given (rankBrowsePositions).
    void applyLocalFilter(std::optional<QList<qsizetype>> ranked, qint64 holdsThroughMs);
    // The browse order of the catalogue now, ranked again only when what it ranks by changed.
    QList<qsizetype> browseOrder();
    void keepBrowseOrder(QList<qsizetype> positions, qint64 holdsThroughMs);
    // Where the catalogue position stands in the local result; -1 when not in it.
    qsizetype shownIndexOf(qsizetype position) const;
    const QList<Product> &localResult() const;
    qsizetype localCount() const;
    bool shouldSearchServer() const;
    QCoro::Task<std::optional<QString>> readActiveStore() const;
    void notify();

    QVariantList qmlProducts() const;
    QString errorText() const { return m_error.text(); }

    std::optional<ProductSyncCursor> m_cursor;
    QPointer<AppDatabase> m_database;
    PosApiService m_api;
    Preferences &m_preferences;
    std::shared_ptr<const CatalogPool> m_pool; // never null
    quint64 m_poolRevision = 0;               // what this screen has read of it
    // The local result: the catalogue positions of the browse list or of the search matches,
    // in the order shown (a search's ascend), turned into products when first asked for them
    // (the grid reads the positions themselves); a stock change updates only its own products.
    mutable QList<Product> m_localResult;
    QList<qsizetype> m_matches;
    mutable bool m_matchesPending = false;
    // m_localResult is the pool's own list (a search that matched every product): a change of
    // the pool gathers it again instead of changing it.
    mutable bool m_resultIsPool = false;
    QList<Product> m_serverResults;
    int m_baseCount = 0;
    int m_looseCount = 0;
    QHash<QString, double> m_scores;
    quint64 m_scoresVersion = 0; // moves with every read of m_scores
    BrowseOrder m_browse;
    std::optional<QString> m_scoresStore;
    bool m_scoresLoaded = false;
    bool m_loading = false;
    bool m_searching = false;
    ShownText m_error;
    QString m_searchQuery;
    bool m_looseOnly = false;
    Debouncer m_searchDelay;
    int m_searchCounter = 0;
    bool m_disposed = false;
    HttpClient &m_client;
    TimerFactory &m_timers;
    // Before the stream, which rings into it, so that it outlives the stream.
    std::unique_ptr<RingGate> m_liveGate; // a burst of changes costs a few syncs, the last one always
    std::unique_ptr<CatalogEvents> m_live;
    std::optional<ProductSyncRun> m_running;
    bool m_again = false;
    int m_generation = 0;
};

} // namespace tillora
