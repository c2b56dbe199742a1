// The product cache and the list cache of AppDatabase.
//
// A store's catalogue is one JSON array of product objects. Every edit rewrites the whole
// text, but only the elements it changes are parsed and written again (keys in their stored
// order); every other element keeps its exact stored text. Each edit (read, change, write) is
// one job in one transaction on the database's single worker, so overlapping edits of one
// store (a sale's stock patch, an upsert, a delta merge) run one after the other and none is
// lost.

#include "app_database.h"

#include "app_database_p.h"
#include "domain/json_reader.h"
#include "stored_json.h"

#include <QJsonDocument>

#include <sqlite3.h>

#include <cmath>
#include <stdexcept>

namespace tillora {

namespace {

using StoredJson::Element;

std::optional<QString> textOf(const OrderedJson &value)
{
    if (value.kind() != OrderedJson::Kind::String)
        return std::nullopt;
    return value.toJsonValue().toString();
}

QByteArray listText(const QList<OrderedJson> &products)
{
    StoredJson::ArrayBuilder list;
    for (const OrderedJson &product : products) {
        if (product.kind() != OrderedJson::Kind::Object)
            throw std::invalid_argument("every element of a product list must be a JSON object");
        list.add(product.toJson());
    }
    return list.finish();
}

void saveRow(SqliteConnection &db, const QString &storeId, const QByteArray &payload, qint64 cachedAt,
             const std::optional<ProductCursor> &cursor)
{
    std::optional<QString> updatedAt;
    std::optional<QString> id;
    if (cursor) {
        updatedAt = cursor->updatedAt;
        id = cursor->id;
    }
    db.prepare("INSERT INTO product_cache (store_id, payload_json, cached_at, cursor_updated_at, cursor_id) "
               "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (store_id) DO UPDATE SET "
               "payload_json = excluded.payload_json, cached_at = excluded.cached_at, "
               "cursor_updated_at = excluded.cursor_updated_at, cursor_id = excluded.cursor_id")
        .bindAll(storeId)
        .bindUnowned(2, payload)
        .bind(3, cachedAt)
        .bind(4, updatedAt)
        .bind(5, id)
        .run();
}

const char kSelectRow[] = "SELECT payload_json, cursor_updated_at, cursor_id FROM product_cache WHERE store_id = ?1";

// The common shape of the list edits: nothing happens without a row or when its text is not a
// JSON array; otherwise the edited list is saved with the row's own cursor, cached now. The
// stored text is read in place (a catalogue can be tens of megabytes).
using ListEdit = std::function<void(const QList<Element> &, StoredJson::ArrayBuilder &)>;

bool rewriteList(JobScope &scope, const QString &storeId, qint64 now, const ListEdit &edit, int productCacheBit)
{
    SqliteTransaction transaction(scope.db);
    QByteArray edited;
    {
        SqliteStatement row = scope.db.prepare(kSelectRow);
        row.bindAll(storeId);
        if (!row.step())
            return false;
        const QByteArrayView stored = row.utf8View(0);
        const std::optional<QList<Element>> elements = StoredJson::splitArray(stored);
        if (!elements)
            return false;
        StoredJson::ArrayBuilder list(stored.size() + 256);
        edit(*elements, list);
        edited = list.finish();
    }
    scope.db.prepare("UPDATE product_cache SET payload_json = ?2, cached_at = ?3 WHERE store_id = ?1")
        .bindAll(storeId)
        .bindUnowned(2, edited)
        .bind(3, now)
        .run();
    transaction.commit();
    scope.written |= productCacheBit;
    return true;
}

// An element the edit changes: parsed with its keys in stored order. It was checked as valid
// JSON when the list was split.
OrderedJson parsed(const Element &element)
{
    return StoredJson::parse(element.text).value_or(OrderedJson());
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

// An edit that changes the products whose id is a key of byId (change gets the parsed product
// and its value) and keeps every other element's stored text as it is.
template <typename T>
ListEdit editById(const QHash<QString, T> &byId, const std::function<void(OrderedJson &, const T &)> &change)
{
    return [&byId, change](const QList<Element> &elements, StoredJson::ArrayBuilder &list) {
        for (const Element &element : elements) {
            const auto found = element.isObject && element.id ? byId.constFind(*element.id) : byId.cend();
            if (found == byId.cend()) {
                list.add(element.text);
                continue;
            }
            OrderedJson product = parsed(element);
            change(product, *found);
            list.add(product.toJson());
        }
    };
}

} // namespace

QCoro::Task<void> AppDatabase::saveProductCache(const QString &storeId, const QList<OrderedJson> &products,
                                                const std::optional<ProductCursor> &cursor)
{
    const QByteArray text = listText(products);
    const qint64 now = dbtime::floorSeconds(dbtime::now());
    auto job = run<bool>(
        [=](JobScope &scope) {
            SqliteTransaction transaction(scope.db);
            saveRow(scope.db, storeId, text, now, cursor);
            transaction.commit();
            scope.written |= int(Table::ProductCache);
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

QCoro::Task<std::optional<ProductCacheData>> AppDatabase::loadProductCache(const QString &storeId)
{
    auto job = run<std::optional<ProductCacheData>>([storeId](JobScope &scope) -> std::optional<ProductCacheData> {
        SqliteStatement row = scope.db.prepare("SELECT store_id, payload_json, cached_at, cursor_updated_at, "
                                               "cursor_id FROM product_cache WHERE store_id = ?1");
        row.bindAll(storeId);
        if (!row.step())
            return std::nullopt;
        return ProductCacheData{row.text(0), row.text(1), dbtime::fromSeconds(row.int64(2)), row.textOrNull(3),
                                row.textOrNull(4)};
    });
    co_return co_await job;
}

QCoro::Task<std::optional<QByteArray>> AppDatabase::loadProductCachePayload(const QString &storeId)
{
    auto job = run<std::optional<QByteArray>>([storeId](JobScope &scope) -> std::optional<QByteArray> {
        SqliteStatement row = scope.db.prepare("SELECT rowid FROM product_cache WHERE store_id = ?1");
        row.bindAll(storeId);
        if (!row.step())
            return std::nullopt;
        const qint64 rowId = row.int64(0);
        // Read through a blob handle: the pages are copied once, into the answer, instead of
        // into a buffer of SQLite's own first.
        sqlite3_blob *blob = nullptr;
        const int opened =
            sqlite3_blob_open(scope.db.handle(), "main", "product_cache", "payload_json", rowId, 0, &blob);
        if (opened != SQLITE_OK) {
            sqlite3_blob_close(blob);
            scope.db.fail(opened);
        }
        const int size = sqlite3_blob_bytes(blob);
        QByteArray payload(size, Qt::Uninitialized);
        const int read = sqlite3_blob_read(blob, payload.data(), size, 0);
        sqlite3_blob_close(blob);
        if (read != SQLITE_OK)
            scope.db.fail(read);
        return payload;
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
    QList<std::pair<QString, QByteArray>> incoming;
    for (const OrderedJson &product : changed) {
        if (product.kind() != OrderedJson::Kind::Object)
            continue;
        if (const std::optional<QString> id = textOf(product.value(QStringLiteral("id"))))
            incoming.append({*id, product.toJson()});
    }
    const qint64 now = dbtime::floorSeconds(dbtime::now());
    auto job = run<bool>(
        [=](JobScope &scope) {
            SqliteTransaction transaction(scope.db);
            QByteArray merged;
            {
                SqliteStatement row = scope.db.prepare(kSelectRow);
                row.bindAll(storeId);
                const bool exists = row.step();
                const std::optional<QString> storedUpdatedAt = exists ? row.textOrNull(1) : std::nullopt;
                const std::optional<QString> storedId = exists ? row.textOrNull(2) : std::nullopt;
                const std::optional<QString> fromUpdatedAt = from ? std::optional(from->updatedAt) : std::nullopt;
                const std::optional<QString> fromId = from ? std::optional(from->id) : std::nullopt;
                if (storedUpdatedAt != fromUpdatedAt || storedId != fromId)
                    return false; // another run moved the cursor: its data is newer

                // Products by id in first-seen order; a repeated id keeps its place.
                QList<QByteArrayView> texts;
                QHash<QString, qsizetype> positions;
                const auto put = [&](const QString &id, QByteArrayView text) {
                    const auto it = positions.constFind(id);
                    if (it != positions.cend()) {
                        texts[*it] = text;
                    } else {
                        positions.insert(id, texts.size());
                        texts.append(text);
                    }
                };
                const QByteArrayView stored = exists ? row.utf8View(0) : QByteArrayView();
                if (exists && from) {
                    // A stored text that does not decode starts the merge from nothing.
                    if (const auto elements = StoredJson::splitArray(stored)) {
                        for (const Element &element : *elements) {
                            if (element.isObject && element.id)
                                put(*element.id, element.text);
                        }
                    }
                }
                for (const auto &[id, text] : incoming)
                    put(id, text);
                QList<bool> kept(texts.size(), true);
                for (const QString &id : deletedIds) {
                    if (const auto it = positions.constFind(id); it != positions.cend())
                        kept[*it] = false;
                }
                StoredJson::ArrayBuilder list(stored.size() + 256);
                for (qsizetype i = 0; i < texts.size(); ++i) {
                    if (kept[i])
                        list.add(texts[i]);
                }
                merged = list.finish();
            }
            saveRow(scope.db, storeId, merged, now, to);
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
            return rewriteList(scope, storeId, now,
                               editById<double>(changes,
                                                [](OrderedJson &product, const double &change) {
                                                    const double stock = storedStock(product) + change;
                                                    product.insert(QStringLiteral("stock"), stock <= 0 ? 0.0 : stock);
                                                }),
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
            return rewriteList(scope, storeId, now,
                               editById<OrderedJson>(patches,
                                                     [](OrderedJson &product, const OrderedJson &patch) {
                                                         for (const QString &key : patch.keys())
                                                             product.insert(key, patch.value(key));
                                                     }),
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
            return rewriteList(
                scope, storeId, now,
                [&](const QList<Element> &elements, StoredJson::ArrayBuilder &list) {
                    bool replaced = false;
                    for (const Element &element : elements) {
                        if (!replaced && element.isObject && element.id == id) {
                            list.add(text);
                            replaced = true;
                        } else {
                            list.add(element.text);
                        }
                    }
                    if (!replaced)
                        list.add(text);
                },
                bit);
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
            return rewriteList(
                scope, storeId, now,
                [&](const QList<Element> &elements, StoredJson::ArrayBuilder &list) {
                    for (const Element &element : elements) {
                        if (!(element.isObject && element.id == productId))
                            list.add(element.text);
                    }
                },
                bit);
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
