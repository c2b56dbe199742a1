#pragma once

#include "core/network/shown_text.h"
#include "core/offline/cached_products.h"
#include "domain/date_time.h"
#include "domain/json_writer.h"
#include "domain/product.h"
#include "features/products/data/products_api_service.h"
#include "platform/timers.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;
enum class PromoStatus;

// The owner's unsaved edit of one product's promotion. The flags tell an edit from a value
// left alone: a set price flag with no price means the field was emptied, a set schedule flag
// with no dates means the window was cleared.
struct PromoDraft {
    std::optional<double> price;
    bool priceSet = false;
    std::optional<DateTime> start;
    std::optional<DateTime> end;
    bool scheduleSet = false;

    friend bool operator==(const PromoDraft &, const PromoDraft &) = default;
};

enum class PromoSaveResult { Saved, Nothing, MissingPrice, InvalidPrice, Failed };

// The promotions screen's rows and edits: the products the owner added in this visit (newest
// first), then the catalogue's promoted products (the first 100 by name, from the local
// catalogue), each listed once. Edits are drafts per product; a save sends every changed row in
// one bulk request and writes the same fields into the local catalogue, so the sale screen sees
// them at once. One per promotions screen.
//
// Promotion windows are whole shop days held as UTC-flagged wall-clock values (a start at
// 00:00:00.000, an end at 23:59:59.999) and are compared with DateTime ==, never converted.
class PromotionsProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The promotions screen creates its state.")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY changed)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)

public:
    static constexpr int kFetchLimit = 100;

    // On the shared HTTP client and the system timers; starts loading at once.
    explicit PromotionsProvider(CachedProducts cachedProducts, QObject *parent = nullptr);
    // timers: where the catalogue watch's delay runs (tests fire it by hand).
    PromotionsProvider(CachedProducts cachedProducts, HttpClient &client, TimerFactory &timers,
                       QObject *parent = nullptr);
    ~PromotionsProvider() override;

    // Reads, computed at every call.
    QList<Product> rows() const;
    QList<Product> visibleRows() const;
    bool hasChanges() const;
    std::optional<double> priceValue(const Product &product) const;
    std::optional<DateTime> startsAtValue(const Product &product) const;
    std::optional<DateTime> endsAtValue(const Product &product) const;
    bool isCleared(const Product &product) const { return m_removed.contains(product.id); }
    bool isInvalid(const Product &product) const;
    bool isDirty(const Product &product) const;
    bool isMissingPrice(const Product &product) const;
    PromoStatus statusOf(const Product &product, const DateTime &now) const;
    // The row with this id, if it is one.
    std::optional<Product> rowById(const QString &id) const;
    bool isRow(const QString &id) const { return rowById(id).has_value(); }

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    const QString &search() const { return m_search; }
    std::optional<QString> error() const { return m_error.optionalText(); }
    bool isDisposed() const { return m_disposed; }
    std::optional<PromoDraft> draftOf(const QString &id) const;
    const QSet<QString> &removedIds() const { return m_removed; }
    // The ids whose added product, draft or removal mark the last successful save cleared.
    const QStringList &lastSaveCleared() const { return m_lastCleared; }

    // Writes.
    QCoro::Task<void> fetch();
    QCoro::Task<void> fetch(bool silent);
    Q_INVOKABLE void reload();
    void setSearch(const QString &text);
    void setPrice(const QString &id, std::optional<double> price);
    void setSchedule(const QString &id, std::optional<DateTime> start, std::optional<DateTime> end);
    bool addProduct(const Product &product);
    void removeRow(const Product &product);
    Q_INVOKABLE void removeRowById(const QString &id);
    Q_INVOKABLE void restoreRow(const QString &id);
    QCoro::Task<PromoSaveResult> save();
    Q_INVOKABLE void resetForStoreSwitch();
    // No more notifications, no catalogue watch; late work only writes fields.
    Q_INVOKABLE void dispose();

    // The bulk entries a save would send now, in row order (tests and the save).
    QList<OrderedJson> pendingEntries() const;

signals:
    void changed();

private:
    PromoDraft &draftFor(const QString &id);
    void notify();
    void fetchAfterRefresh();
    QString errorText() const { return m_error.text(); }

    ProductsApiService m_api;
    CachedProducts m_cached;
    QList<Product> m_fetched;
    QList<Product> m_added;
    QHash<QString, PromoDraft> m_drafts;
    QSet<QString> m_removed;
    bool m_loading = true;
    bool m_saving = false;
    QString m_search;
    bool m_disposed = false;
    ShownText m_error;
    int m_fetchGeneration = 0;
    QStringList m_lastCleared;
    CatalogWatch m_watch;
};

} // namespace tillora
