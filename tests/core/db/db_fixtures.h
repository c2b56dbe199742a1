#pragma once

// Raw access to a database file, for writing old versions and checking what was stored.

#include "core/db/sqlite_connection.h"

#include <QString>
#include <QStringList>

namespace tillora::testing {

struct ColumnInfo {
    QString name;
    QString type;
    bool notNull = false;
    QString defaultValue; // SQL text, empty when none
    int primaryKey = 0;   // position in the primary key, 0 when not part of it

    friend bool operator==(const ColumnInfo &, const ColumnInfo &) = default;
};

inline QList<ColumnInfo> columnsOf(SqliteConnection &db, const QString &table)
{
    // Table names are constants of the tests.
    const QByteArray sql = "PRAGMA table_info(" + table.toUtf8() + ")";
    SqliteStatement statement = db.prepare(sql.constData());
    QList<ColumnInfo> columns;
    while (statement.step())
        columns.append({statement.text(1), statement.text(2), statement.int64(3) != 0,
                        statement.isNull(4) ? QString() : statement.text(4), int(statement.int64(5))});
    return columns;
}

inline QStringList tablesOf(SqliteConnection &db)
{
    SqliteStatement statement =
        db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid");
    QStringList names;
    while (statement.step())
        names.append(statement.text(0));
    return names;
}

// The outbox as the first released version created it.
constexpr char kOutboxV1[] = "CREATE TABLE sales_outbox (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                             "offline_sync_id TEXT NOT NULL UNIQUE, store_id TEXT NOT NULL, "
                             "payload_json TEXT NOT NULL, total_amount REAL NOT NULL, created_at INTEGER NOT NULL, "
                             "status TEXT NOT NULL DEFAULT 'pending', retry_count INTEGER NOT NULL DEFAULT 0, "
                             "last_attempt_at INTEGER NULL, receipt_number TEXT NULL, conflicts_json TEXT NULL)";
constexpr char kProductCacheV2[] = "CREATE TABLE product_cache (store_id TEXT NOT NULL, payload_json TEXT NOT NULL, "
                                   "cached_at INTEGER NOT NULL, PRIMARY KEY (store_id))";
constexpr char kKindV3[] = "ALTER TABLE sales_outbox ADD COLUMN kind TEXT NOT NULL DEFAULT 'sale'";
constexpr char kEndpointV3[] = "ALTER TABLE sales_outbox ADD COLUMN endpoint TEXT NOT NULL DEFAULT '/sync'";
constexpr char kListCacheV4[] = "CREATE TABLE list_cache (store_id TEXT NOT NULL, key TEXT NOT NULL, "
                                "payload_json TEXT NOT NULL, cached_at INTEGER NOT NULL, PRIMARY KEY (store_id, key))";

constexpr char kCursorUpdatedAtV5[] = "ALTER TABLE product_cache ADD COLUMN cursor_updated_at TEXT NULL";
constexpr char kCursorIdV5[] = "ALTER TABLE product_cache ADD COLUMN cursor_id TEXT NULL";

// Writes the schema of an older version (1 to 5), as those versions left it.
inline void writeOldSchema(SqliteConnection &db, int version)
{
    db.exec(kOutboxV1);
    if (version >= 2)
        db.exec(kProductCacheV2);
    if (version >= 3) {
        db.exec(kKindV3);
        db.exec(kEndpointV3);
    }
    if (version >= 4)
        db.exec(kListCacheV4);
    if (version >= 5) {
        db.exec(kCursorUpdatedAtV5);
        db.exec(kCursorIdV5);
    }
    db.exec(QByteArray("PRAGMA user_version = " + QByteArray::number(version)).constData());
}

} // namespace tillora::testing
