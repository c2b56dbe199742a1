#pragma once

#include "core/offline/catalog_board.h"
#include "domain/date_time.h"
#include "domain/json_writer.h"
#include "domain/product.h"
#include "features/products/data/products_api_service.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;
class TimerFactory;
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
class PromotionsProvider : public CatalogBoard {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The promotions screen creates its state.")

public:
    // On the shared HTTP client and the system timers; starts loading at once.
    explicit PromotionsProvider(CachedProducts cachedProducts, QObject *parent = nullptr);
    // timers: where the catalogue watch's delay runs (tests fire it by hand).
    PromotionsProvider(CachedProducts cachedProducts, HttpClient &client, TimerFactory &timers,
                       QObject *parent = nullptr);

    // Reads, computed at every call.
    QList<Product> rows() const;
    QList<Product> visibleRows() const;
    bool hasChanges() const override;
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

    std::optional<PromoDraft> draftOf(const QString &id) const;
    const QSet<QString> &removedIds() const { return m_removed; }

    // Writes. The search filters the rows on hand (no fetch).
    void setPrice(const QString &id, std::optional<double> price);
    void setSchedule(const QString &id, std::optional<DateTime> start, std::optional<DateTime> end);
    bool addProduct(const Product &product);
    void removeRow(const Product &product);
    Q_INVOKABLE void removeRowById(const QString &id);
    Q_INVOKABLE void restoreRow(const QString &id);
    QCoro::Task<PromoSaveResult> save();
    Q_INVOKABLE void resetForStoreSwitch();

    // The bulk entries a save would send now, in row order (tests and the save).
    QList<OrderedJson> pendingEntries() const;

protected:
    CachedProducts::FindOptions findOptions() const override;
    void takeFetched(QList<Product> products) override { m_fetched = std::move(products); }
    bool isEmpty() const override { return rows().isEmpty(); }
    QCoro::Task<void> sendBulk(QList<OrderedJson> entries) override;

private:
    PromoDraft &draftFor(const QString &id);

    ProductsApiService m_api;
    QList<Product> m_fetched;
    QList<Product> m_added;
    QHash<QString, PromoDraft> m_drafts;
    QSet<QString> m_removed;
};

} // namespace tillora
