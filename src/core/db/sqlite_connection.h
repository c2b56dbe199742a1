#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace tillora {

// A failure reported by SQLite (a violated constraint, a full disk, a file that is not a
// database) or by opening and upgrading the local database. The message holds SQLite's text,
// which names tables and columns but never the bound values.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, int extendedCode, const QString &message);
    explicit DatabaseError(const QString &message); // not from SQLite itself (code 0)

    // SQLITE_* primary and extended result codes; 0 when the error is not SQLite's.
    int code() const { return m_code; }
    int extendedCode() const { return m_extendedCode; }
    bool isConstraintViolation() const;
    // The file is damaged or is not a database at all (SQLITE_CORRUPT, SQLITE_NOTADB).
    bool isFileDamaged() const;
    // The disk (or the file's size limit) has no room left for the write (SQLITE_FULL).
    bool isStorageFull() const;

private:
    int m_code = 0;
    int m_extendedCode = 0;
};

class SqliteConnection;

// One prepared statement of a connection's cache. Values are bound by position (1-based);
// the statement is reset and its bindings cleared when this handle goes away, so the next
// user of the same SQL starts clean.
class SqliteStatement {
public:
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    SqliteStatement &operator=(SqliteStatement &&) = delete;
    ~SqliteStatement();

    SqliteStatement &bind(int index, const QString &text);
    SqliteStatement &bind(int index, const QByteArray &utf8Text); // bound as TEXT
    // Bound without a copy: the bytes must outlive this handle (large payloads).
    SqliteStatement &bindUnowned(int index, QByteArrayView utf8Text);
    SqliteStatement &bind(int index, const char *text) { return bind(index, QString::fromUtf8(text)); }
    SqliteStatement &bind(int index, qint64 value);
    SqliteStatement &bind(int index, int value) { return bind(index, qint64(value)); }
    SqliteStatement &bind(int index, double value);
    SqliteStatement &bind(int index, std::nullopt_t);
    template <typename T> SqliteStatement &bind(int index, const std::optional<T> &value)
    {
        return value ? bind(index, *value) : bind(index, std::nullopt);
    }
    // Binds the values to positions 1, 2, 3 …
    template <typename... Values> SqliteStatement &bindAll(const Values &...values)
    {
        int index = 0;
        (bind(++index, values), ...);
        return *this;
    }

    // Steps once: true when a row is available, false when the statement is done.
    bool step();
    // Steps to the end (statements that return no rows).
    void run();

    bool isNull(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    QByteArray utf8(int column) const; // the text's bytes as stored
    // The same bytes without a copy; valid until the next step or until this handle goes away.
    QByteArrayView utf8View(int column) const;
    std::optional<qint64> int64OrNull(int column) const;
    std::optional<QString> textOrNull(int column) const;

private:
    friend class SqliteConnection;
    SqliteStatement(SqliteConnection *connection, sqlite3_stmt *statement);
    void check(int rc) const;

    SqliteConnection *m_connection = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

// Our own small RAII wrapper over one SQLite connection. It is used from one thread only
// (the database worker). Statements are prepared once and kept: prepare() answers the cached
// one for the same SQL text. SQL text is always a constant of the code; values are bound.
class SqliteConnection {
public:
    enum class Access { ReadWrite, ReadOnly };
    // Opens (and creates when missing) the database file. Throws DatabaseError.
    explicit SqliteConnection(const QString &filePath);
    // ReadOnly opens an existing file without ever writing it (a damaged file being read back).
    SqliteConnection(const QString &filePath, Access access);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    SqliteStatement prepare(const char *sql);
    // Runs SQL without parameters (schema statements, pragmas). Throws DatabaseError.
    void exec(const char *sql);
    // The first column of the first row of a parameterless query, as an integer.
    qint64 queryInt(const char *sql);

    qint64 lastInsertRowId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

    [[noreturn]] void fail(int rc) const;
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt *> m_statements;
};

// BEGIN IMMEDIATE … COMMIT; rolled back when it goes out of scope uncommitted (an exception
// between two statements leaves nothing half-written).
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection &connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction &) = delete;
    SqliteTransaction &operator=(const SqliteTransaction &) = delete;

    void commit();

private:
    SqliteConnection &m_connection;
    bool m_open = true;
};

} // namespace tillora
