// The product cache and the list cache of AppDatabase.
//
// A store's catalogue is one row per product (product_cache_items) beside the store's row
// (product_cache: when it was cached, and its delta cursor). Every edit reads and writes only
// the products it names, so a sale's stock patch costs one product whatever the size of the
// catalogue; only a full replace rewrites the store's rows. A product an edit changes is parsed
// and written again with its keys in their stored order; every other keeps its exact text.
// Each edit is one job in one transaction on the database's single worker, so overlapping
// edits of one store (a sale's stock patch, an upsert, a delta merge) run one after the other
// and none is lost. Each write hands the products it changed, as stored, to the readers that
// keep a decoded copy (productCacheEdited).

#include "app_database.h"

#include "app_database_p.h"
#include "domain/json_reader.h"
#include "stored_json.h"

#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tillora {

namespace {

std::optional<QString> textOf(const OrderedJson &value)
{
    if (value.kind() != OrderedJson::Kind::String)
        return std::nullopt;
    return value.toJsonValue().toString();
}

// A product of a list to store: its id and text.
struct Incoming {
    QString id;
    QByteArray text;
};

void saveStoreRow(SqliteConnection &db, const QString &storeId, qint64 cachedAt,
                  const std::optional<ProductCursor> &cursor)
{
    std::optional<QString> updatedAt;
    std::optional<QString> id;
    if (cursor) {
        updatedAt = cursor->updatedAt;
        id = cursor->id;
    }
    db.prepare("INSERT INTO product_cache (store_id, payload_json, cached_at, cursor_updated_at, cursor_id) "
               "VALUES (?1, '[]', ?2, ?3, ?4) ON CONFLICT (store_id) DO UPDATE SET "
               "payload_json = '[]', cached_at = excluded.cached_at, "
               "cursor_updated_at = excluded.cursor_updated_at, cursor_id = excluded.cursor_id")
        .bindAll(storeId, cachedAt, updatedAt, id)
        .run();
}

bool hasStoreRow(SqliteConnection &db, const QString &storeId)
{
    SqliteStatement row = db.prepare("SELECT 1 FROM product_cache WHERE store_id = ?1");
    row.bindAll(storeId);
    return row.step();
}

void touchStoreRow(SqliteConnection &db, const QString &storeId, qint64 now)
{
    db.prepare("UPDATE product_cache SET cached_at = ?2 WHERE store_id = ?1").bindAll(storeId, now).run();
}

std::optional<QByteArray> storedProduct(SqliteConnection &db, const QString &storeId, const QString &productId)
{
    SqliteStatement row =
        db.prepare("SELECT payload_json FROM product_cache_items WHERE store_id = ?1 AND product_id = ?2");
    row.bindAll(storeId, productId);
    if (!row.step())
        return std::nullopt;
    return row.utf8(0);
}

// The place after the store's last product.
qint64 nextPosition(SqliteConnection &db, const QString &storeId)
{
    SqliteStatement row =
        db.prepare("SELECT COALESCE(MAX(position) + 1, 0) FROM product_cache_items WHERE store_id = ?1");
    row.bindAll(storeId);
    row.step();
    return row.int64(0);
}

void updateProduct(SqliteConnection &db, const QString &storeId, const QString &productId, const QByteArray &text)
{
    db.prepare("UPDATE product_cache_items SET payload_json = ?3 WHERE store_id = ?1 AND product_id = ?2")
        .bindAll(storeId, productId)
        .bindUnowned(3, text)
        .run();
}

void insertProduct(SqliteConnection &db, const QString &storeId, const QString &productId, qint64 position,
                   QByteArrayView text)
{
    db.prepare("INSERT INTO product_cache_items (store_id, product_id, position, payload_json) "
               "VALUES (?1, ?2, ?3, ?4)")
        .bindAll(storeId, productId, position)
        .bindUnowned(4, text)
        .run();
}

// Replaces the store's products with the list, in its order; a repeated id keeps its first
// place with its last text.
void replaceProducts(JobScope &scope, const QString &storeId, const QList<Incoming> &products)
{
    scope.db.prepare("DELETE FROM product_cache_items WHERE store_id = ?1").bindAll(storeId).run();
    qint64 position = 0;
    for (const Incoming &product : products) {
        scope.db
            .prepare("INSERT INTO product_cache_items (store_id, product_id, position, payload_json) "
                     "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (store_id, product_id) DO UPDATE SET "
                     "payload_json = excluded.payload_json")
            .bindAll(storeId, product.id, position++)
            .bindUnowned(4, product.text)
            .run();
    }
    scope.edits.append(ProductCacheEdit{storeId, true, {}});
}

// A stored product an edit changes: parsed with its keys in stored order; none when its text
// does not read as an object (a damaged row is left as it is).
std::optional<OrderedJson> parsedObject(const QByteArray &text)
{
    std::optional<OrderedJson> value = StoredJson::parse(text);
    if (!value || value->kind() != OrderedJson::Kind::Object)
        return std::nullopt;
    return value;
}

// The stock figure of a stored product: a number as it is; anything else through its text
// form, and 0 when that is not a number (an absent stock is 0 too).
double storedStock(const OrderedJson &product)
{
    const OrderedJson stock = product.value(QStringLiteral("stock"));
    switch (stock.kind()) {
    case OrderedJson::Kind::Integer:
    case OrderedJson::Kind::Double: return stock.toJsonValue().toDouble();
    case OrderedJson::Kind::String: return JsonReader::parseNumberText(stock.toJsonValue().toString()).value_or(0.0);
    default: return 0.0; // absent, null, a flag ("true" is not a number), a list or an object
    }
}

// The common shape of the per-product edits: nothing happens without the store's row;
// otherwise each named product the cache holds is changed and written back, and when any was,
// the row's time becomes now (its cursor stays).
template <typename T>
bool editProducts(JobScope &scope, const QString &storeId, qint64 now, const QHash<QString, T> &byId,
                  const std::function<void(OrderedJson &, const T &)> &change, int productCacheBit)
{
    SqliteTransaction transaction(scope.db);
    if (!hasStoreRow(scope.db, storeId))
        return false;
    ProductCacheEdit edit{storeId, false, {}};
    for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
        const std::optional<QByteArray> stored = storedProduct(scope.db, storeId, it.key());
        if (!stored)
            continue;
        std::optional<OrderedJson> product = parsedObject(*stored);
        if (!product)
            continue;
        change(*product, it.value());
        const QByteArray text = product->toJson();
        updateProduct(scope.db, storeId, it.key(), text);
        edit.products.append({it.key(), text});
    }
    if (edit.products.isEmpty())
        return false;
    touchStoreRow(scope.db, storeId, now);
    transaction.commit();
    scope.written |= productCacheBit;
    scope.edits.append(std::move(edit));
    return true;
}

} // namespace

QCoro::Task<void> AppDatabase::saveProductCache(const QString &storeId, const QList<OrderedJson> &products,
                                                const std::optional<ProductCursor> &cursor)
{
    QList<Incoming> incoming;
    incoming.reserve(products.size());
    int withoutId = 0;
    for (const OrderedJson &product : products) {
        if (product.kind() != OrderedJson::Kind::Object)
            throw std::invalid_argument("every element of a product list must be a JSON object");
        if (const std::optional<QString> id = textOf(product.value(QStringLiteral("id"))))
            incoming.append(Incoming{*id, product.toJson()});
        else
            ++withoutId;
    }
    const qint64 now = dbtime::floorSeconds(dbtime::now());
    auto job = run<bool>(
        [=](JobScope &scope) {
            SqliteTransaction transaction(scope.db);
            saveStoreRow(scope.db, storeId, now, cursor);
            replaceProducts(scope, storeId, incoming);
            transaction.commit();
            scope.written |= int(Table::ProductCache);
            if (withoutId > 0)
                scope.reports.append({QStringLiteral("%1 product(s) without a text id were not cached").arg(withoutId),
                                      QStringLiteral("AppDatabase.saveProductCache")});
            return true;
        },
        int(Table::ProductCache));
    co_await job;
}

// Not coroutines: the JSON forms are handed over before the first suspension.
QCoro::Task<void> AppDatabase::saveProductCache(const QString &storeId, const QList<Product> &products,
                                                const std::optional<ProductCursor> &cursor)
{
    QList<OrderedJson> list;
    list.reserve(products.size());
    for (const Product &product : products)
        list.append(product.toJson());
    return saveProductCache(storeId, list, cursor);
}

QCoro::Task<void> AppDatabase::patchProductCache(const QString &storeId, const Product &product)
{
    return patchProductCache(storeId, product.toJson());
}

namespace {

// The store's products in list order, joined into one JSON list text.
QByteArray storedList(SqliteConnection &db, const QString &storeId)
{
    SqliteStatement rows =
        db.prepare("SELECT payload_json FROM product_cache_items WHERE store_id = ?1 ORDER BY position");
    rows.bindAll(storeId);
    // Room for the whole file at once, never grown: growing a buffer of tens of megabytes
    // copies it into fresh memory again and again. Room that is never written costs nothing.
    const qint64 fileBytes = db.queryInt("PRAGMA page_count") * db.queryInt("PRAGMA page_size");
    StoredJson::ArrayBuilder list(qsizetype(std::min<qint64>(fileBytes, qint64(1) << 31)));
    while (rows.step())
        list.add(rows.utf8View(0));
    return list.finish();
}

} // namespace

QCoro::Task<std::optional<ProductCacheData>> AppDatabase::loadProductCache(const QString &storeId)
{
    auto job = run<std::optional<ProductCacheData>>([storeId](JobScope &scope) -> std::optional<ProductCacheData> {
        SqliteStatement row = scope.db.prepare("SELECT store_id, cached_at, cursor_updated_at, cursor_id "
                                               "FROM product_cache WHERE store_id = ?1");
        row.bindAll(storeId);
        if (!row.step())
            return std::nullopt;
        return ProductCacheData{row.text(0), QString::fromUtf8(storedList(scope.db, storeId)),
                                dbtime::fromSeconds(row.int64(1)), row.textOrNull(2), row.textOrNull(3)};
    });
    co_return co_await job;
}

QCoro::Task<std::optional<QByteArray>> AppDatabase::loadProductCachePayload(const QString &storeId)
{
    auto job = run<std::optional<QByteArray>>([storeId](JobScope &scope) -> std::optional<QByteArray> {
        if (!hasStoreRow(scope.db, storeId))
            return std::nullopt;
        return storedList(scope.db, storeId);
    });
    co_return co_await job;
}

QCoro::Task<bool> AppDatabase::readProductRows(const QString &storeId, std::function<void(QByteArrayView)> onRow)
{
    return readProductRows(storeId, [](qsizetype) {}, std::move(onRow));
}

QCoro::Task<bool> AppDatabase::readProductRows(const QString &storeId, std::function<void(qsizetype)> onCount,
                                               std::function<void(QByteArrayView)> onRow)
{
    auto job = run<bool>([storeId, onCount = std::move(onCount), onRow = std::move(onRow)](JobScope &scope) {
        if (!hasStoreRow(scope.db, storeId))
            return false;
        // Counted on the store's index, in the same job: no write comes between.
        SqliteStatement count = scope.db.prepare("SELECT count(*) FROM product_cache_items WHERE store_id = ?1");
        count.bindAll(storeId);
        onCount(count.step() ? count.int64(0) : 0);
        SqliteStatement rows =
            scope.db.prepare("SELECT payload_json FROM product_cache_items WHERE store_id = ?1 ORDER BY position");
        rows.bindAll(storeId);
        while (rows.step())
            onRow(rows.utf8View(0));
        return true;
    });
    co_return co_await job;
}

QCoro::Task<std::optional<ProductCursor>> AppDatabase::loadProductCursor(const QString &storeId)
{
    auto job = run<std::optional<ProductCursor>>([storeId](JobScope &scope) -> std::optional<ProductCursor> {
        SqliteStatement row =
            scope.db.prepare("SELECT cursor_updated_at, cursor_id FROM product_cache WHERE store_id = ?1");
        row.bindAll(storeId);
        if (!row.step() || row.isNull(0) || row.isNull(1))
            return std::nullopt;
        return ProductCursor{row.text(1), row.text(0)};
    });
    co_return co_await job;
}

QCoro::Task<bool> AppDatabase::applyProductDelta(const QString &storeId, const QList<OrderedJson> &changed,
                                                 const QStringList &deletedIds,
                                                 const std::optional<ProductCursor> &from,
                                                 const std::optional<ProductCursor> &to)
{
    // Changed products without a text "id" are skipped.
    QList<Incoming> incoming;
    for (const OrderedJson &product : changed) {
        if (product.kind() != OrderedJson::Kind::Object)
            continue;
        if (const std::optional<QString> id = textOf(product.value(QStringLiteral("id"))))
            incoming.append(Incoming{*id, product.toJson()});
    }
    const qint64 now = dbtime::floorSeconds(dbtime::now());
    auto job = run<bool>(
        [=](JobScope &scope) {
            SqliteTransaction transaction(scope.db);
            bool exists = false;
            {
                SqliteStatement row =
                    scope.db.prepare("SELECT cursor_updated_at, cursor_id FROM product_cache WHERE store_id = ?1");
                row.bindAll(storeId);
                exists = row.step();
                const std::optional<QString> storedUpdatedAt = exists ? row.textOrNull(0) : std::nullopt;
                const std::optional<QString> storedId = exists ? row.textOrNull(1) : std::nullopt;
                const std::optional<QString> fromUpdatedAt = from ? std::optional(from->updatedAt) : std::nullopt;
                const std::optional<QString> fromId = from ? std::optional(from->id) : std::nullopt;
                if (storedUpdatedAt != fromUpdatedAt || storedId != fromId)
                    return false; // another run moved the cursor: its data is newer
            }
            saveStoreRow(scope.db, storeId, now, to);
            if (!(exists && from)) {
                // From no cursor: the delta is the whole catalogue.
                const QSet<QString> deleted(deletedIds.cbegin(), deletedIds.cend());
                QList<Incoming> kept;
                for (const Incoming &product : incoming) {
                    if (!deleted.contains(product.id))
                        kept.append(product);
                }
                replaceProducts(scope, storeId, kept);
            } else {
                // Merged by id: a known product keeps its place, a new one goes to the end; only
                // these rows are written.
                ProductCacheEdit edit{storeId, false, {}};
                qint64 next = nextPosition(scope.db, storeId);
                for (const Incoming &product : incoming) {
                    if (storedProduct(scope.db, storeId, product.id)) {
                        updateProduct(scope.db, storeId, product.id, product.text);
                    } else {
                        insertProduct(scope.db, storeId, product.id, next++, product.text);
                    }
                    edit.products.append({product.id, product.text});
                }
                for (const QString &id : deletedIds) {
                    scope.db.prepare("DELETE FROM product_cache_items WHERE store_id = ?1 AND product_id = ?2")
                        .bindAll(storeId, id)
                        .run();
                    if (scope.db.changes() > 0)
                        edit.products.append({id, std::nullopt});
                }
                scope.edits.append(std::move(edit));
            }
            transaction.commit();
            scope.written |= int(Table::ProductCache);
            return true;
        },
        int(Table::ProductCache));
    co_return co_await job;
}

QCoro::Task<void> AppDatabase::patchProductStock(const QString &storeId, const QHash<QString, double> &changes)
{
    for (const double change : changes) {
        if (!std::isfinite(change))
            throw std::invalid_argument("a stock change must be a finite number");
    }
    if (changes.isEmpty())
        co_return;
    const qint64 now = dbtime::floorSeconds(dbtime::now());
    const int bit = int(Table::ProductCache);
    auto job = run<bool>(
        [=](JobScope &scope) {
            return editProducts<double>(
                scope, storeId, now, changes,
                [](OrderedJson &product, const double &change) {
                    const double stock = storedStock(product) + change;
                    product.insert(QStringLiteral("stock"), stock <= 0 ? 0.0 : stock);
                },
                bit);
        },
        bit);
    co_await job;
}

QCoro::Task<void> AppDatabase::patchProductFields(const QString &storeId, const QHash<QString, OrderedJson> &patches)
{
    for (const OrderedJson &patch : patches) {
        if (patch.kind() != OrderedJson::Kind::Object)
            throw std::invalid_argument("a field patch must be a JSON object");
    }
    if (patches.isEmpty())
        co_return;
    const qint64 now = dbtime::floorSeconds(dbtime::now());
    const int bit = int(Table::ProductCache);
    auto job = run<bool>(
        [=](JobScope &scope) {
            return editProducts<OrderedJson>(
                scope, storeId, now, patches,
                [](OrderedJson &product, const OrderedJson &patch) {
                    for (const QString &key : patch.keys())
                        product.insert(key, patch.value(key));
                },
                bit);
        },
        bit);
    co_await job;
}

QCoro::Task<void> AppDatabase::patchProductCache(const QString &storeId, const OrderedJson &product)
{
    if (product.kind() != OrderedJson::Kind::Object)
        co_return;
    const std::optional<QString> id = textOf(product.value(QStringLiteral("id")));
    if (!id)
        co_return;
    const QByteArray text = product.toJson();
    const qint64 now = dbtime::floorSeconds(dbtime::now());
    const int bit = int(Table::ProductCache);
    auto job = run<bool>(
        [=](JobScope &scope) {
            SqliteTransaction transaction(scope.db);
            if (!hasStoreRow(scope.db, storeId))
                return false;
            if (storedProduct(scope.db, storeId, *id))
                updateProduct(scope.db, storeId, *id, text);
            else
                insertProduct(scope.db, storeId, *id, nextPosition(scope.db, storeId), text);
            touchStoreRow(scope.db, storeId, now);
            transaction.commit();
            scope.written |= bit;
            scope.edits.append(ProductCacheEdit{storeId, false, {{*id, text}}});
            return true;
        },
        bit);
    co_await job;
}

QCoro::Task<void> AppDatabase::removeFromProductCache(const QString &storeId, const QString &productId)
{
    const qint64 now = dbtime::floorSeconds(dbtime::now());
    const int bit = int(Table::ProductCache);
    auto job = run<bool>(
        [=](JobScope &scope) {
            SqliteTransaction transaction(scope.db);
            scope.db.prepare("DELETE FROM product_cache_items WHERE store_id = ?1 AND product_id = ?2")
                .bindAll(storeId, productId)
                .run();
            if (scope.db.changes() == 0)
                return false;
            touchStoreRow(scope.db, storeId, now);
            transaction.commit();
            scope.written |= bit;
            scope.edits.append(ProductCacheEdit{storeId, false, {{productId, std::nullopt}}});
            return true;
        },
        bit);
    co_await job;
}

QCoro::Task<void> AppDatabase::saveList(const QString &storeId, const QString &key, const OrderedJson &list)
{
    if (list.kind() != OrderedJson::Kind::Array)
        throw std::invalid_argument("a cached list must be a JSON array");
    ListCacheCompanion row;
    row.storeId = storeId;
    row.key = key;
    row.payloadJson = QString::fromUtf8(list.toJson());
    row.cachedAt = dbtime::now();
    row.requireInsertable();
    const QList<ColumnValue> values = row.values();
    const QByteArray sql = insertSql(ListCacheCompanion::kTable, values,
                                     "ON CONFLICT (store_id, key) DO UPDATE SET payload_json = excluded.payload_json, "
                                     "cached_at = excluded.cached_at");
    auto job = run<bool>(
        [=](JobScope &scope) {
            SqliteTransaction transaction(scope.db);
            SqliteStatement upsert = scope.db.prepare(sql.constData());
            bindValues(upsert, values);
            upsert.run();
            transaction.commit();
            scope.written |= int(Table::ListCache);
            return true;
        },
        int(Table::ListCache));
    co_await job;
}

QCoro::Task<std::optional<QJsonArray>> AppDatabase::loadList(const QString &storeId, const QString &key)
{
    auto job = run<std::optional<QJsonArray>>([storeId, key](JobScope &scope) -> std::optional<QJsonArray> {
        SqliteStatement row = scope.db.prepare("SELECT payload_json FROM list_cache WHERE store_id = ?1 AND key = ?2");
        row.bindAll(storeId, key);
        if (!row.step())
            return std::nullopt;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(row.utf8(0), &error);
        if (error.error != QJsonParseError::NoError || !doc.isArray()) {
            scope.reports.append({error.error != QJsonParseError::NoError
                                      ? QStringLiteral("the cached list is not valid JSON: %1").arg(error.errorString())
                                      : QStringLiteral("the cached value is not a JSON list"),
                                  QStringLiteral("AppDatabase.loadList key=") + key});
            return std::nullopt;
        }
        return doc.array();
    });
    co_return co_await job;
}

} // namespace tillora
