#pragma once

#include "domain/date_time.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>
#include <variant>

namespace tillora {

class SqliteStatement;

// A value as bound to a statement: null, an integer, a real or a text.
using SqlValue = std::variant<std::nullptr_t, qint64, double, QString>;

// A present value of a change set, with its column.
struct ColumnValue {
    const char *column = nullptr;
    SqlValue value;

    friend bool operator==(const ColumnValue &a, const ColumnValue &b)
    {
        return QByteArrayView(a.column) == QByteArrayView(b.column) && a.value == b.value;
    }
};

// Change sets of the three tables, for inserts and partial updates: one optional value per
// column; only present values are written. A nullable column's value may be present and null
// (an inner nothing). Date-times are written as whole seconds, like every stored time.
//
// The column names come from these types alone, never from input: the statements built from
// them bind every value.

struct OutboxCompanion {
    static constexpr const char *kTable = "sales_outbox";

    std::optional<qint64> id;
    std::optional<QString> kind;
    std::optional<QString> endpoint;
    std::optional<QString> offlineSyncId;
    std::optional<QString> storeId;
    std::optional<QString> payloadJson;
    std::optional<double> totalAmount;
    std::optional<DateTime> createdAt;
    std::optional<QString> status;
    std::optional<qint64> retryCount;
    std::optional<std::optional<DateTime>> lastAttemptAt;
    std::optional<std::optional<QString>> receiptNumber;
    std::optional<std::optional<QString>> conflictsJson;

    // The present values, in column order.
    QList<ColumnValue> values() const;
    // Throws std::invalid_argument naming the first column an insert needs and lacks
    // (offline_sync_id, store_id, payload_json, total_amount, created_at).
    void requireInsertable() const;

    friend bool operator==(const OutboxCompanion &, const OutboxCompanion &) = default;
};

struct ProductCacheCompanion {
    static constexpr const char *kTable = "product_cache";

    std::optional<QString> storeId;
    std::optional<QString> payloadJson;
    std::optional<DateTime> cachedAt;
    std::optional<std::optional<QString>> cursorUpdatedAt;
    std::optional<std::optional<QString>> cursorId;

    QList<ColumnValue> values() const;
    // Required for an insert: store_id, payload_json, cached_at.
    void requireInsertable() const;

    friend bool operator==(const ProductCacheCompanion &, const ProductCacheCompanion &) = default;
};

struct ListCacheCompanion {
    static constexpr const char *kTable = "list_cache";

    std::optional<QString> storeId;
    std::optional<QString> key;
    std::optional<QString> payloadJson;
    std::optional<DateTime> cachedAt;

    QList<ColumnValue> values() const;
    // Required for an insert: all four columns.
    void requireInsertable() const;

    friend bool operator==(const ListCacheCompanion &, const ListCacheCompanion &) = default;
};

// "INSERT INTO <table> (a, b) VALUES (?1, ?2)" for the values, then `tail` (an ON CONFLICT
// clause of the caller's, or nothing).
QByteArray insertSql(const char *table, const QList<ColumnValue> &values, const char *tail);
// Binds the values to positions 1, 2, 3 …
void bindValues(SqliteStatement &statement, const QList<ColumnValue> &values);

} // namespace tillora
