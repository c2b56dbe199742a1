#include "table_companions.h"

#include "app_database_p.h"
#include "sqlite_connection.h"

#include <stdexcept>
#include <string>

namespace tillora {

namespace {

template <typename T> SqlValue sqlValue(const T &value)
{
    if constexpr (std::is_same_v<T, DateTime>)
        return SqlValue(dbtime::floorSeconds(value));
    else
        return SqlValue(value);
}

template <typename T> void add(QList<ColumnValue> &values, const char *column, const std::optional<T> &value)
{
    if (value)
        values.append(ColumnValue{column, sqlValue(*value)});
}

template <typename T>
void add(QList<ColumnValue> &values, const char *column, const std::optional<std::optional<T>> &value)
{
    if (!value)
        return;
    values.append(ColumnValue{column, *value ? sqlValue(**value) : SqlValue(nullptr)});
}

void require(bool present, const char *table, const char *column)
{
    if (!present)
        throw std::invalid_argument(std::string("an insert into ") + table + " needs a value for " + column);
}

} // namespace

QList<ColumnValue> OutboxCompanion::values() const
{
    QList<ColumnValue> v;
    add(v, "id", id);
    add(v, "kind", kind);
    add(v, "endpoint", endpoint);
    add(v, "offline_sync_id", offlineSyncId);
    add(v, "store_id", storeId);
    add(v, "payload_json", payloadJson);
    add(v, "total_amount", totalAmount);
    add(v, "created_at", createdAt);
    add(v, "status", status);
    add(v, "retry_count", retryCount);
    add(v, "last_attempt_at", lastAttemptAt);
    add(v, "receipt_number", receiptNumber);
    add(v, "conflicts_json", conflictsJson);
    return v;
}

void OutboxCompanion::requireInsertable() const
{
    require(offlineSyncId.has_value(), kTable, "offline_sync_id");
    require(storeId.has_value(), kTable, "store_id");
    require(payloadJson.has_value(), kTable, "payload_json");
    require(totalAmount.has_value(), kTable, "total_amount");
    require(createdAt.has_value(), kTable, "created_at");
}

QList<ColumnValue> ProductCacheCompanion::values() const
{
    QList<ColumnValue> v;
    add(v, "store_id", storeId);
    add(v, "payload_json", payloadJson);
    add(v, "cached_at", cachedAt);
    add(v, "cursor_updated_at", cursorUpdatedAt);
    add(v, "cursor_id", cursorId);
    return v;
}

void ProductCacheCompanion::requireInsertable() const
{
    require(storeId.has_value(), kTable, "store_id");
    require(payloadJson.has_value(), kTable, "payload_json");
    require(cachedAt.has_value(), kTable, "cached_at");
}

QList<ColumnValue> ListCacheCompanion::values() const
{
    QList<ColumnValue> v;
    add(v, "store_id", storeId);
    add(v, "key", key);
    add(v, "payload_json", payloadJson);
    add(v, "cached_at", cachedAt);
    return v;
}

void ListCacheCompanion::requireInsertable() const
{
    require(storeId.has_value(), kTable, "store_id");
    require(key.has_value(), kTable, "key");
    require(payloadJson.has_value(), kTable, "payload_json");
    require(cachedAt.has_value(), kTable, "cached_at");
}

QByteArray insertSql(const char *table, const QList<ColumnValue> &values, const char *tail)
{
    QByteArray columns;
    QByteArray places;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0) {
            columns += ", ";
            places += ", ";
        }
        columns += values.at(i).column;
        places += "?" + QByteArray::number(i + 1);
    }
    QByteArray sql = QByteArray("INSERT INTO ") + table + " (" + columns + ") VALUES (" + places + ")";
    if (tail && *tail)
        sql += QByteArray(" ") + tail;
    return sql;
}

void bindValues(SqliteStatement &statement, const QList<ColumnValue> &values)
{
    int index = 0;
    for (const ColumnValue &value : values) {
        ++index;
        std::visit(
            [&statement, index](const auto &v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::nullptr_t>)
                    statement.bind(index, std::nullopt);
                else
                    statement.bind(index, v);
            },
            value.value);
    }
}

} // namespace tillora
