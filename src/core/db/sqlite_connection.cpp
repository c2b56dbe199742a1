/*
 * Wraps a SQLite connection, its prepared statements and a transaction so that failures become
 * DatabaseError and resources are released by scope. The connection owns the compiled statements
 * in a map keyed by SQL text; a SqliteStatement only borrows one, and resets it when it goes away.
 * The usual path is prepare(), bind, step() or run(), then reading columns while a row is current.
 * Handles and transactions point back to the connection, so they must be gone before it is
 * destroyed.
 */
#include "sqlite_connection.h"

#include <sqlite3.h>

namespace tillora {

DatabaseError::DatabaseError(int code, int extendedCode, const QString &message)
    : std::runtime_error(message.toStdString()), m_code(code), m_extendedCode(extendedCode)
{
}

DatabaseError::DatabaseError(const QString &message) : std::runtime_error(message.toStdString()) {}

bool DatabaseError::isConstraintViolation() const
{
    // m_code holds the primary code, so one comparison covers every kind of constraint: the
    // extended code 2067 (unique) is 19 in its low byte, which is SQLITE_CONSTRAINT.
    return m_code == SQLITE_CONSTRAINT;
}

bool DatabaseError::isFileDamaged() const
{
    return m_code == SQLITE_CORRUPT || m_code == SQLITE_NOTADB;
}

bool DatabaseError::isStorageFull() const
{
    return m_code == SQLITE_FULL;
}

// --- statement ---

SqliteStatement::SqliteStatement(SqliteConnection *connection, sqlite3_stmt *statement)
    : m_connection(connection), m_statement(statement)
{
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_connection(other.m_connection), m_statement(other.m_statement)
{
    // The moved-from handle must let go, or its destructor would reset the statement while the new
    // handle is still using it.
    other.m_statement = nullptr;
}

SqliteStatement::~SqliteStatement()
{
    if (m_statement) {
        // Resetting ends a query that was left before its last row; clearing the bindings is a
        // separate step, since a reset keeps them. The statement is not finalized here because the
        // connection keeps it for the next prepare().
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
}

void SqliteStatement::check(int rc) const
{
    if (rc != SQLITE_OK)
        m_connection->fail(rc);
}

SqliteStatement &SqliteStatement::bind(int index, const QString &text)
{
    return bind(index, text.toUtf8());
}

SqliteStatement &SqliteStatement::bind(int index, const QByteArray &utf8Text)
{
    // SQLITE_TRANSIENT makes SQLite take its own copy during the call. The QString overload
    // depends on that, as it passes a temporary.
    check(sqlite3_bind_text64(m_statement, index, utf8Text.constData(), sqlite3_uint64(utf8Text.size()),
                              SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

SqliteStatement &SqliteStatement::bindUnowned(int index, QByteArrayView utf8Text)
{
    // SQLite binds NULL for a null pointer whatever the length, so a null view is passed as "" to
    // stay an empty text.
    check(sqlite3_bind_text64(m_statement, index, utf8Text.data() ? utf8Text.data() : "",
                              sqlite3_uint64(utf8Text.size()), SQLITE_STATIC, SQLITE_UTF8));
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_statement, index, value));
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, double value)
{
    check(sqlite3_bind_double(m_statement, index, value));
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, std::nullopt_t)
{
    check(sqlite3_bind_null(m_statement, index));
    return *this;
}

bool SqliteStatement::step()
{
    // Only SQLITE_ROW and SQLITE_DONE are normal outcomes here. Anything else, a busy database
    // included, leaves through fail(), which never returns.
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_connection->fail(rc);
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

bool SqliteStatement::isNull(int column) const
{
    // Ask this before reading the column as another type: SQLite leaves the reported type
    // undefined after a conversion. The OrNull readers keep that order.
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 SqliteStatement::int64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QByteArray SqliteStatement::utf8(int column) const
{
    // The text is fetched before its size, because fetching may convert the value and the byte
    // count must describe the converted form. SQL NULL gives a null pointer and so a null
    // QByteArray, while an empty text gives an empty one.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? QByteArray(data, size) : QByteArray();
}

QByteArrayView SqliteStatement::utf8View(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? QByteArrayView(data, size) : QByteArrayView();
}

QString SqliteStatement::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? QString::fromUtf8(data, size) : QString();
}

std::optional<qint64> SqliteStatement::int64OrNull(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return int64(column);
}

std::optional<QString> SqliteStatement::textOrNull(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

// --- connection ---

SqliteConnection::SqliteConnection(const QString &filePath) : SqliteConnection(filePath, Access::ReadWrite) {}

SqliteConnection::SqliteConnection(const QString &filePath, Access access)
{
    const int mode = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // SQLITE_OPEN_NOMUTEX drops SQLite's own lock on the connection, so callers must never use it
    // from two threads at once.
    const int rc = sqlite3_open_v2(filePath.toUtf8().constData(), &m_db, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. The message and code are read
        // from it before it is closed, and it is closed here because the destructor does not run
        // for a constructor that throws.
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        const int extended = m_db ? sqlite3_extended_errcode(m_db) : rc;
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw DatabaseError(rc & 0xff, extended, QStringLiteral("cannot open the local database: %1").arg(message));
    }
    // From here on calls return extended codes, which is why the throwing code masks rc with 0xff
    // to get the primary one.
    sqlite3_extended_result_codes(m_db, 1);
}

SqliteConnection::~SqliteConnection()
{
    // Statements go first: with any left unfinalized, sqlite3_close_v2 would keep the connection
    // open behind the scenes.
    for (auto &entry : m_statements)
        sqlite3_finalize(entry.second);
    sqlite3_close_v2(m_db);
}

void SqliteConnection::fail(int rc) const
{
    throw DatabaseError(rc & 0xff, sqlite3_extended_errcode(m_db),
                        QStringLiteral("SQLite error %1: %2").arg(rc).arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
}

SqliteStatement SqliteConnection::prepare(const char *sql)
{
    // The lookup compares the SQL text, not the pointer, so equal literals in different places
    // share one statement. Two live handles for the same SQL would therefore disturb each other's
    // bindings and position.
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        sqlite3_stmt *statement = nullptr;
        const int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
        // Stored only after a successful prepare, so a failed one leaves no entry and is tried
        // again next time.
        it = m_statements.emplace(sql, statement).first;
    }
    return SqliteStatement(this, it->second);
}

void SqliteConnection::exec(const char *sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // The text belongs to SQLite and must be released with sqlite3_free, so it is copied into
        // the QString first.
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        throw DatabaseError(rc & 0xff, sqlite3_extended_errcode(m_db),
                            QStringLiteral("SQLite error %1: %2").arg(rc).arg(message));
    }
}

qint64 SqliteConnection::queryInt(const char *sql)
{
    SqliteStatement statement = prepare(sql);
    // Gives 0 both when there is no row and when the value is NULL.
    return statement.step() ? statement.int64(0) : 0;
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int SqliteConnection::changes() const
{
    return sqlite3_changes(m_db);
}

// --- transaction ---

SqliteTransaction::SqliteTransaction(SqliteConnection &connection) : m_connection(connection)
{
    // IMMEDIATE takes the write lock now, so a competing writer shows up here and not halfway
    // through the work. If this throws, no transaction was opened and the destructor does not run.
    m_connection.exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction()
{
    if (m_open) {
        // ROLLBACK fails only when SQLite rolled back by itself already.
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void SqliteTransaction::commit()
{
    // m_open is cleared only after COMMIT succeeds. If it throws, the destructor still rolls back.
    m_connection.exec("COMMIT");
    m_open = false;
}

} // namespace tillora
