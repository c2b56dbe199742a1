/*
 * Turns the change sets of three tables into column and value lists, and builds and binds INSERT
 * statements from such lists. Each table has one eachColumn overload that walks its columns in
 * order; values() goes through it to collect what is present, and requireInsertable() goes through
 * it to find a needed column without a value. insertSql and bindValues have to be given the same
 * list, because placeholder ?n and binding position n both come from a value's place in it.
 */
#include "table_companions.h"

#include "app_database_p.h"
#include "sqlite_connection.h"

#include <stdexcept>
#include <string>

namespace tillora {

namespace {

// The branch is chosen at compile time, so floorSeconds is applied to date-times alone and any
// other type goes into the variant unchanged.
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

// Chosen over the overload above for nullable columns, which have three states: an outer nothing
// leaves the column out of the statement, an inner nothing writes NULL, and a value writes that
// value. Merging the first two would make a partial update erase columns it did not mean to touch.
template <typename T>
void add(QList<ColumnValue> &values, const char *column, const std::optional<std::optional<T>> &value)
{
    if (!value)
        return;
    values.append(ColumnValue{column, *value ? sqlValue(**value) : SqlValue(nullptr)});
}

// Whether an insert must give the column a value.
enum class Insert { needs, mayOmit };

// Each table's columns once, in column order: the name, the change set's value and whether an
// insert needs it. Both the written values and the insert check are read from these lists.
template <typename Visit> void eachColumn(const OutboxCompanion &c, Visit &&visit)
{
    visit("id", c.id, Insert::mayOmit);
    visit("kind", c.kind, Insert::mayOmit);
    visit("endpoint", c.endpoint, Insert::mayOmit);
    visit("offline_sync_id", c.offlineSyncId, Insert::needs);
    visit("store_id", c.storeId, Insert::needs);
    visit("payload_json", c.payloadJson, Insert::needs);
    visit("total_amount", c.totalAmount, Insert::needs);
    visit("created_at", c.createdAt, Insert::needs);
    visit("status", c.status, Insert::mayOmit);
    visit("retry_count", c.retryCount, Insert::mayOmit);
    visit("last_attempt_at", c.lastAttemptAt, Insert::mayOmit);
    visit("receipt_number", c.receiptNumber, Insert::mayOmit);
    visit("conflicts_json", c.conflictsJson, Insert::mayOmit);
}

template <typename Visit> void eachColumn(const ProductCacheCompanion &c, Visit &&visit)
{
    visit("store_id", c.storeId, Insert::needs);
    visit("payload_json", c.payloadJson, Insert::needs);
    visit("cached_at", c.cachedAt, Insert::needs);
    visit("cursor_updated_at", c.cursorUpdatedAt, Insert::mayOmit);
    visit("cursor_id", c.cursorId, Insert::mayOmit);
}

template <typename Visit> void eachColumn(const ListCacheCompanion &c, Visit &&visit)
{
    visit("store_id", c.storeId, Insert::needs);
    visit("key", c.key, Insert::needs);
    visit("payload_json", c.payloadJson, Insert::needs);
    visit("cached_at", c.cachedAt, Insert::needs);
}

template <typename Companion> QList<ColumnValue> presentValues(const Companion &companion)
{
    QList<ColumnValue> values;
    eachColumn(companion, [&values](const char *column, const auto &value, Insert) { add(values, column, value); });
    return values;
}

// Columns are visited in order, so the first needed column that lacks a value is named.
template <typename Companion> void requireInsertColumns(const Companion &companion)
{
    // Only the outer optional is checked, which is enough because the columns marked needs are not
    // nullable. A ProductCacheCompanion with just storeId set throws "an insert into product_cache
    // needs a value for payload_json".
    eachColumn(companion, [](const char *column, const auto &value, Insert insert) {
        if (insert == Insert::needs && !value.has_value())
            throw std::invalid_argument(std::string("an insert into ") + Companion::kTable + " needs a value for " +
                                        column);
    });
}

} // namespace

QList<ColumnValue> OutboxCompanion::values() const
{
    return presentValues(*this);
}

void OutboxCompanion::requireInsertable() const
{
    requireInsertColumns(*this);
}

QList<ColumnValue> ProductCacheCompanion::values() const
{
    return presentValues(*this);
}

void ProductCacheCompanion::requireInsertable() const
{
    requireInsertColumns(*this);
}

QList<ColumnValue> ListCacheCompanion::values() const
{
    return presentValues(*this);
}

void ListCacheCompanion::requireInsertable() const
{
    requireInsertColumns(*this);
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
        // SQLite numbers parameters from 1, so the value at index 0 becomes ?1. Explicit numbers
        // also let the tail refer to an inserted value again, for example ?2 in an update clause,
        // without binding it twice.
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
        // The type held by the variant selects the bind overload; a null is passed on as
        // std::nullopt.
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
