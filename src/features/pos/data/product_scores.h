#pragma once

#include "domain/product.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tillora {

class Preferences;

// Per-store sales scores on this device, for the browse order of the sale screen: every
// recorded sale adds one point to each product sold, and points lose half their weight every
// 14 days. Stored in the preference "pos_product_scores" as
// {"v": 1, "stores": {storeId: {"at": ms, "s": {productId: score}}}}, scores as of "at".
//
// Content that is not JSON, has another version or holds values of the wrong types counts as
// no scores. Reads and writes are synchronous on the preference store, so recording a sale is
// one read-change-write step on the UI thread: two sales recorded back to back both count.
class ProductScores {
public:
    static const QString kPreferenceKey; // "pos_product_scores"
    static constexpr int kVersion = 1;
    static constexpr double kHalfLifeDays = 14;
    static constexpr double kDayMs = 86400000;
    static constexpr double kMinScore = 0.05;

    // The store's scores decayed to now; empty for no or an empty store id, or no valid entry.
    static QHash<QString, double> read(const std::optional<QString> &storeId);
    static QHash<QString, double> read(const std::optional<QString> &storeId, Preferences &preferences);

    // One point per distinct non-empty product id, on top of the store's decayed scores.
    // Nothing for no or an empty store id or an empty list. Other stores' entries are written
    // back as they were read. A failed write is reported.
    static void recordSold(const std::optional<QString> &storeId, const QStringList &productIds);
    static void recordSold(const std::optional<QString> &storeId, const QStringList &productIds,
                           Preferences &preferences);

    // Every store entry of the preference, as stored.
    static QHash<QString, QJsonValue> readAll(Preferences &preferences);
    // One entry decayed to nowMs; empty when the entry is not {"at": integer, "s": object}.
    static QHash<QString, double> decay(const QJsonValue &entry, qint64 nowMs);
};

// The browse order of the grid when nothing is searched: up to 6 products created in the last
// 7 days (newest first), then products with a score above 0 (highest first, then most recently
// changed), then the rest (most recently changed first); at most 100 products. Equal keys keep
// catalogue order.
QList<Product> rankBrowseProducts(const QList<Product> &products, const QHash<QString, double> &scores);
// The same order as positions in products.
QList<qsizetype> rankBrowsePositions(const QList<Product> &products, const QHash<QString, double> &scores);
// The same, with the last time (ms since the epoch) at which the order still holds as ranked
// while the products and the scores stay as they are: a product ranked as new stops being new
// after it. The maximum of qint64 when no product is new.
QList<qsizetype> rankBrowsePositions(const QList<Product> &products, const QHash<QString, double> &scores,
                                     qint64 &holdsThroughMs);

} // namespace tillora
