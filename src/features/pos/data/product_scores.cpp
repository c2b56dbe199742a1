/*
 * Keeps decaying sales scores per store in one JSON preference and works out the browse order of
 * the product grid from a score map. Recording a sale runs the whole chain: read all stores, decay
 * the one concerned to now, add the points, write everything back; reading stops after the decay.
 * The ranking half touches no preferences, as its caller passes the scores in: it splits the
 * products into new, scored and remaining ones, sorts small keys and joins the front parts.
 */
#include "product_scores.h"

#include "domain/clock.h"
#include "domain/json_writer.h"
#include "platform/error_reporter.h"
#include "platform/preferences.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tillora {

const QString ProductScores::kPreferenceKey = QStringLiteral("pos_product_scores");

namespace {

qint64 nowMs()
{
    return Clock::shared().now().toMSecsSinceEpoch();
}

// A JSON number holding a whole value that fits 64 bits.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // The bound lies just under 2^53 (about 9.007e15), where a double still holds each integer
    // exactly, so the cast neither rounds nor overflows; 3.0 passes as 3, 3.5 is refused.
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(d);
}

bool hasStore(const std::optional<QString> &storeId)
{
    return storeId && !storeId->isEmpty();
}

} // namespace

// Checks the content from the outside in and answers an empty map at the first failure. recordSold
// builds its next write on this result, so content refused here is replaced by that write.
QHash<QString, QJsonValue> ProductScores::readAll(Preferences &preferences)
{
    QHash<QString, QJsonValue> all;
    try {
        const std::optional<QString> text = preferences.getString(kPreferenceKey);
        if (!text || text->isEmpty())
            return all;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return all;
        const QJsonObject top = document.object();
        if (wholeNumber(top.value(QStringLiteral("v"))) != kVersion)
            return all;
        const QJsonValue stores = top.value(QStringLiteral("stores"));
        if (!stores.isObject())
            return all;
        const QJsonObject storesObject = stores.toObject();
        for (auto it = storesObject.begin(); it != storesObject.end(); ++it)
            all.insert(it.key(), it.value());
    } catch (const std::exception &error) {
        ErrorReporter::report(error, QStringLiteral("ProductScores.readAll"));
        all.clear();
    }
    return all;
}

// Exponential decay can be applied in steps: 14 days and then 14 more give the same factor, 0.25,
// as 28 at once. So recordSold can store decayed scores under a new time.
QHash<QString, double> ProductScores::decay(const QJsonValue &entry, qint64 now)
{
    QHash<QString, double> out;
    if (!entry.isObject())
        return out;
    const QJsonObject object = entry.toObject();
    const std::optional<qint64> at = wholeNumber(object.value(QStringLiteral("at")));
    const QJsonValue s = object.value(QStringLiteral("s"));
    if (!at || !s.isObject())
        return out;
    // An "at" later than now, as after the device clock was set back, counts as age 0; a negative
    // age would push the factor above 1 and make scores grow.
    const double ageDays = static_cast<double>(std::max<qint64>(0, now - *at)) / kDayMs;
    const double factor = ageDays == 0 ? 1.0 : std::pow(0.5, ageDays / kHalfLifeDays);
    const QJsonObject scores = s.toObject();
    for (auto it = scores.begin(); it != scores.end(); ++it) {
        if (!it.value().isDouble())
            continue;
        // A score of 4 stored 28 days ago comes out as 1. A single point falls under kMinScore
        // after about 60 days, and the store's next recorded sale no longer carries it over.
        const double x = it.value().toDouble() * factor;
        if (x >= kMinScore)
            out.insert(it.key(), x);
    }
    return out;
}

QHash<QString, double> ProductScores::read(const std::optional<QString> &storeId)
{
    return read(storeId, Preferences::shared());
}

QHash<QString, double> ProductScores::read(const std::optional<QString> &storeId, Preferences &preferences)
{
    if (!hasStore(storeId))
        return {};
    return decay(readAll(preferences).value(*storeId), nowMs());
}

void ProductScores::recordSold(const std::optional<QString> &storeId, const QStringList &productIds)
{
    recordSold(storeId, productIds, Preferences::shared());
}

void ProductScores::recordSold(const std::optional<QString> &storeId, const QStringList &productIds,
                               Preferences &preferences)
{
    if (!hasStore(storeId) || productIds.isEmpty())
        return;
    // Read, change and write without yielding to the event loop, so a second sale recorded
    // right after this one starts from what this one wrote.
    const qint64 now = nowMs();
    QHash<QString, QJsonValue> all = readAll(preferences);
    QHash<QString, double> scores = decay(all.value(*storeId), now);
    QSet<QString> seen;
    // The points count sales, not units: ids "a", "a", "b" with "a" at 1.5 give "a" 2.5 and "b" 1.
    for (const QString &id : productIds) {
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        scores[id] = scores.value(id, 0) + 1;
    }

    // A QHash has no fixed order; sorting makes the written text depend on the content alone.
    QStringList scoredIds = scores.keys();
    scoredIds.sort();
    OrderedJson s = OrderedJson::object();
    for (const QString &id : scoredIds)
        s.insert(id, scores.value(id));

    QStringList storeIds = all.keys();
    if (!storeIds.contains(*storeId))
        storeIds.append(*storeId);
    storeIds.sort();
    OrderedJson stores = OrderedJson::object();
    for (const QString &id : storeIds) {
        // The time must be the one the scores were decayed to: an earlier one would decay the same
        // days twice, a later one would skip some. Other stores keep their own times and undecayed
        // scores.
        if (id == *storeId)
            stores.insert(id, OrderedJson::object({{QStringLiteral("at"), now}, {QStringLiteral("s"), s}}));
        else
            stores.insert(id, OrderedJson::fromJsonValue(all.value(id)));
    }
    const OrderedJson document =
        OrderedJson::object({{QStringLiteral("v"), kVersion}, {QStringLiteral("stores"), stores}});
    if (!preferences.setString(kPreferenceKey, document.toJsonString()))
        ErrorReporter::report(QStringLiteral("the product scores could not be saved"),
                              QStringLiteral("ProductScores.recordSold"));
}

namespace {

constexpr int kMaxNewProducts = 6;
constexpr int kMaxBrowseProducts = 100;
constexpr qint64 kNewWindowMs = 7LL * 86400000;

// A time as one comparable number (microseconds since the epoch); the oldest possible for none.
qint64 timeKey(const DateTime &time)
{
    // The minimum sorts last in newest-first order and lies below the cutoff, so a product without
    // a creation time is not ranked as new.
    if (time.isNull())
        return std::numeric_limits<qint64>::min();
    return time.toMSecsSinceEpoch() * 1000 + time.microsecond();
}

struct RankKey {
    qint64 created;
    qint64 updated;
    double score;
    int index; // catalogue position: equal keys keep catalogue order
};

// Sorts the first `count` elements into place (the others are left in unspecified order).
template <typename Less> void sortFirst(std::vector<RankKey> &keys, qsizetype count, Less less)
{
    // partial_sort needs a middle within the range, hence the clamp. It is not stable, so each
    // comparison passed in ends with the index to keep catalogue order among equal keys.
    const auto middle = keys.begin() + std::min<qsizetype>(count, static_cast<qsizetype>(keys.size()));
    std::partial_sort(keys.begin(), middle, keys.end(), less);
}

} // namespace

QList<Product> rankBrowseProducts(const QList<Product> &products, const QHash<QString, double> &scores)
{
    QList<Product> out;
    const QList<qsizetype> positions = rankBrowsePositions(products, scores);
    out.reserve(positions.size());
    for (const qsizetype i : positions)
        out.append(products.at(i));
    return out;
}

QList<qsizetype> rankBrowsePositions(const QList<Product> &products, const QHash<QString, double> &scores)
{
    qint64 holdsThroughMs = 0;
    return rankBrowsePositions(products, scores, holdsThroughMs);
}

QList<qsizetype> rankBrowsePositions(const QList<Product> &products, const QHash<QString, double> &scores,
                                     qint64 &holdsThroughMs)
{
    // Scaled to microseconds to match timeKey. A product created exactly 7 days ago is still new,
    // and so is one dated in the future.
    const qint64 cutoff = (nowMs() - kNewWindowMs) * 1000;
    // The earliest creation time among the new products: the first to stop being new.
    qint64 oldestFresh = std::numeric_limits<qint64>::max();
    const int count = static_cast<int>(products.size());

    std::vector<RankKey> fresh;
    std::vector<RankKey> others;
    others.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Product &p = products.at(i);
        RankKey key{timeKey(p.createdAt), timeKey(p.updatedAt), 0, i};
        if (key.created >= cutoff) {
            fresh.push_back(key);
            // In the formula below, a creation key of 5000500 gives 5000 + 604800000 = 604805000
            // ms. At that time the cutoff is 5000000, still below the key; one millisecond later
            // it is 5001000 and the product is no longer new. Negative keys round down too: -1500
            // gives -2 ms.
            oldestFresh = std::min(oldestFresh, key.created);
        } else {
            others.push_back(key);
        }
    }
    // New while cutoff <= created, that is while now - window <= created / 1000 (in whole ms).
    holdsThroughMs = oldestFresh == std::numeric_limits<qint64>::max()
                         ? oldestFresh
                         : (oldestFresh >= 0 ? oldestFresh / 1000 : -((-oldestFresh + 999) / 1000)) + kNewWindowMs;

    // The newest few lead; the new products beyond them are ranked with everything else.
    sortFirst(fresh, kMaxNewProducts, [](const RankKey &a, const RankKey &b) {
        return a.created != b.created ? a.created > b.created : a.index < b.index;
    });
    const qsizetype headCount = std::min<qsizetype>(kMaxNewProducts, static_cast<qsizetype>(fresh.size()));
    if (fresh.size() > static_cast<size_t>(headCount)) {
        // Copy first, cut after, since the resize discards the tail. With 8 new products the 6
        // newest stay and 2 compete by score or last change.
        others.insert(others.end(), fresh.begin() + headCount, fresh.end());
        fresh.resize(static_cast<size_t>(headCount));
    }

    std::vector<RankKey> scored;
    std::vector<RankKey> rest;
    rest.reserve(others.size());
    for (RankKey &key : others) {
        if (!scores.isEmpty()) {
            const auto it = scores.constFind(products.at(key.index).id);
            if (it != scores.constEnd() && it.value() > 0) {
                key.score = it.value();
                scored.push_back(key);
                continue;
            }
        }
        rest.push_back(key);
    }

    const qsizetype room = kMaxBrowseProducts - headCount;
    sortFirst(scored, room, [](const RankKey &a, const RankKey &b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.updated != b.updated ? a.updated > b.updated : a.index < b.index;
    });
    const qsizetype scoredTaken = std::min<qsizetype>(room, static_cast<qsizetype>(scored.size()));
    // Scored products have first claim on the room: 6 new and 30 scored leave space for 64 others,
    // while with 6 and 120 the scored ones take all 94.
    const qsizetype restTaken = std::min<qsizetype>(room - scoredTaken, static_cast<qsizetype>(rest.size()));
    sortFirst(rest, restTaken, [](const RankKey &a, const RankKey &b) {
        return a.updated != b.updated ? a.updated > b.updated : a.index < b.index;
    });

    QList<qsizetype> out;
    out.reserve(headCount + scoredTaken + restTaken);
    // Only the sorted front of each list may be read, as sortFirst leaves what follows in no
    // defined order.
    for (qsizetype i = 0; i < headCount; ++i)
        out.append(fresh[static_cast<size_t>(i)].index);
    for (qsizetype i = 0; i < scoredTaken; ++i)
        out.append(scored[static_cast<size_t>(i)].index);
    for (qsizetype i = 0; i < restTaken; ++i)
        out.append(rest[static_cast<size_t>(i)].index);
    return out;
}

} // namespace tillora
