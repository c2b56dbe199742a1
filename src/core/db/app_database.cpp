#include "app_database.h"

#include "app_database_p.h"
#include "db_worker.h"
#include "domain/clock.h"
#include "platform/error_reporter.h"
#include "platform/platform_host.h"
#include "stored_json.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>
#include <limits>
#include <stdexcept>

#include <unistd.h>

namespace tillora {

const QString AppDatabase::kFileName = QStringLiteral("mervo_pos.sqlite");

// --- times ---

namespace dbtime {

namespace {
qint64 microsOf(const DateTime &time)
{
    return time.toMSecsSinceEpoch() * 1000 + time.microsecond();
}
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
} // namespace

qint64 floorSeconds(const DateTime &time)
{
    return floorDiv(microsOf(time), 1000000);
}

qint64 ceilSeconds(const DateTime &time)
{
    return -floorDiv(-microsOf(time), 1000000);
}

DateTime fromSeconds(qint64 seconds)
{
    return DateTime::fromMSecsSinceEpoch(seconds * 1000);
}

DateTime now()
{
    return DateTime(Clock::shared().now());
}

} // namespace dbtime

namespace {

void requireTime(const DateTime &time, const char *what)
{
    if (time.isNull())
        throw std::invalid_argument(std::string(what) + " is not a valid time");
}

// --- schema ---

const char kCreateOutbox[] = "CREATE TABLE IF NOT EXISTS sales_outbox ("
                             "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                             "kind TEXT NOT NULL DEFAULT 'sale', "
                             "endpoint TEXT NOT NULL DEFAULT '/sync', "
                             "offline_sync_id TEXT NOT NULL UNIQUE, "
                             "store_id TEXT NOT NULL, "
                             "payload_json TEXT NOT NULL, "
                             "total_amount REAL NOT NULL, "
                             "created_at INTEGER NOT NULL, "
                             "status TEXT NOT NULL DEFAULT 'pending', "
                             "retry_count INTEGER NOT NULL DEFAULT 0, "
                             "last_attempt_at INTEGER NULL, "
                             "receipt_number TEXT NULL, "
                             "conflicts_json TEXT NULL)";

const char kCreateProductCache[] = "CREATE TABLE IF NOT EXISTS product_cache ("
                                   "store_id TEXT NOT NULL, "
                                   "payload_json TEXT NOT NULL, "
                                   "cached_at INTEGER NOT NULL, "
                                   "cursor_updated_at TEXT NULL, "
                                   "cursor_id TEXT NULL, "
                                   "PRIMARY KEY (store_id))";

// One row per cached product: its text in Product::toJson form, and its place in the store's
// list (list order is position order; positions need not be consecutive).
const char kCreateProductCacheItems[] = "CREATE TABLE IF NOT EXISTS product_cache_items ("
                                        "store_id TEXT NOT NULL, "
                                        "product_id TEXT NOT NULL, "
                                        "position INTEGER NOT NULL, "
                                        "payload_json TEXT NOT NULL, "
                                        "PRIMARY KEY (store_id, product_id))";
const char kCreateProductCacheOrder[] = "CREATE INDEX IF NOT EXISTS product_cache_items_order "
                                        "ON product_cache_items (store_id, position)";

const char kCreateListCache[] = "CREATE TABLE IF NOT EXISTS list_cache ("
                                "store_id TEXT NOT NULL, "
                                "key TEXT NOT NULL, "
                                "payload_json TEXT NOT NULL, "
                                "cached_at INTEGER NOT NULL, "
                                "PRIMARY KEY (store_id, key))";

// Version 6 keeps a store's catalogue as one row per product: each stored list moves into
// rows in list order, and the list column keeps "[]". An element that is not an object with a
// text "id" was never a readable product and stays behind; a repeated id keeps its first place
// with its last text (as a delta merge treats it). A list that does not read at all loses its
// cursor too, so the next sync fetches the whole catalogue instead of only what changed.
void moveProductListsIntoRows(SqliteConnection &db, QList<std::pair<QString, QString>> &reports)
{
    db.exec(kCreateProductCacheItems);
    db.exec(kCreateProductCacheOrder);
    QList<std::pair<QString, QByteArray>> lists;
    {
        SqliteStatement rows = db.prepare("SELECT store_id, payload_json FROM product_cache");
        while (rows.step())
            lists.append({rows.text(0), rows.utf8(1)});
    }
    for (const auto &[storeId, text] : lists) {
        const std::optional<QList<StoredJson::Element>> elements = StoredJson::splitArray(text);
        if (!elements) {
            db.prepare("UPDATE product_cache SET cursor_updated_at = NULL, cursor_id = NULL WHERE store_id = ?1")
                .bindAll(storeId)
                .run();
            reports.append({QStringLiteral("the cached catalogue of a store did not read as a list; it is fetched "
                                           "again whole"),
                            QStringLiteral("AppDatabase.open")});
        } else {
            qint64 position = 0;
            for (const StoredJson::Element &element : *elements) {
                if (!element.isObject || !element.id)
                    continue;
                db.prepare("INSERT INTO product_cache_items (store_id, product_id, position, payload_json) "
                           "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (store_id, product_id) DO UPDATE SET "
                           "payload_json = excluded.payload_json")
                    .bindAll(storeId, *element.id, position++)
                    .bindUnowned(4, element.text)
                    .run();
            }
        }
        db.prepare("UPDATE product_cache SET payload_json = '[]' WHERE store_id = ?1").bindAll(storeId).run();
    }
}

// Brings the file to the current schema in one transaction: a failed step leaves the file
// as it was. Older versions are upgraded step by step; pending rows and cached products are
// kept by every step.
void migrate(SqliteConnection &db, QList<std::pair<QString, QString>> &reports)
{
    const qint64 version = db.queryInt("PRAGMA user_version");
    if (version == AppDatabase::kSchemaVersion)
        return;
    if (version < 0 || version > AppDatabase::kSchemaVersion)
        throw DatabaseError(QStringLiteral("the local database has schema version %1, which this version of the "
                                           "app does not know (it knows up to %2)")
                                .arg(version)
                                .arg(AppDatabase::kSchemaVersion));
    SqliteTransaction transaction(db);
    if (version == 0) {
        db.exec(kCreateOutbox);
        db.exec(kCreateProductCache);
        db.exec(kCreateProductCacheItems);
        db.exec(kCreateProductCacheOrder);
        db.exec(kCreateListCache);
    } else {
        bool createdProductCache = false;
        if (version < 2) {
            db.exec(kCreateProductCache);
            createdProductCache = true;
        }
        if (version < 3) {
            db.exec("ALTER TABLE sales_outbox ADD COLUMN kind TEXT NOT NULL DEFAULT 'sale'");
            db.exec("ALTER TABLE sales_outbox ADD COLUMN endpoint TEXT NOT NULL DEFAULT '/sync'");
        }
        if (version < 4)
            db.exec(kCreateListCache);
        if (version < 5 && !createdProductCache) {
            db.exec("ALTER TABLE product_cache ADD COLUMN cursor_updated_at TEXT NULL");
            db.exec("ALTER TABLE product_cache ADD COLUMN cursor_id TEXT NULL");
        }
        if (version < 6)
            moveProductListsIntoRows(db, reports);
    }
    db.exec("PRAGMA user_version = 6");
    transaction.commit();
}

// --- the file ---

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QStringList kCompanionSuffixes = {QStringLiteral("-wal"), QStringLiteral("-shm")};

void restrictToOwner(const QString &path)
{
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, kOwnerOnly);
}

// Copies a file and flushes it to the disk, so that the original may go afterwards.
void durableCopy(const QString &from, const QString &to)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("cannot read %1: %2").arg(from, source.errorString()));
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DatabaseError(QStringLiteral("cannot write %1: %2").arg(to, target.errorString()));
    target.setPermissions(kOwnerOnly);
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            throw DatabaseError(QStringLiteral("cannot read %1: %2").arg(from, source.errorString()));
        if (target.write(chunk) != chunk.size())
            throw DatabaseError(QStringLiteral("cannot write %1: %2").arg(to, target.errorString()));
    }
    if (!target.flush() || ::fsync(target.handle()) != 0)
        throw DatabaseError(QStringLiteral("cannot write %1 to the disk").arg(to));
}

void replaceFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (!QFile::rename(from, to))
        throw DatabaseError(QStringLiteral("cannot move %1 to %2").arg(from, to));
}

// Older installs kept the file in the Documents folder. It moves once, with its companions,
// while nothing has it open: copied under temporary names, put in place with the main file
// last (its presence marks a complete move), and only then removed at the old place.
bool moveLegacyFile(const QString &target, const QString &legacyDir)
{
    if (legacyDir.isEmpty() || QFileInfo::exists(target))
        return false;
    const QString source = QDir(legacyDir).filePath(AppDatabase::kFileName);
    if (!QFileInfo(source).isFile())
        return false;

    QStringList parts = kCompanionSuffixes;
    parts.append(QString()); // the main file, last
    for (const QString &suffix : parts) {
        const QString temporary = target + suffix + QStringLiteral(".moving");
        QFile::remove(temporary);
        if (QFileInfo::exists(source + suffix))
            durableCopy(source + suffix, temporary);
    }
    for (const QString &suffix : parts) {
        const QString temporary = target + suffix + QStringLiteral(".moving");
        if (QFileInfo::exists(temporary))
            replaceFile(temporary, target + suffix);
        else
            QFile::remove(target + suffix); // a stray companion must not be applied to the moved file
    }
    for (const QString &suffix : parts)
        QFile::remove(source + suffix);
    return true;
}

} // namespace

SqliteConnection &AppDatabase::Impl::open(QList<std::pair<QString, QString>> &reports)
{
    if (connection)
        return *connection;
    const QString dir = QFileInfo(filePath).absolutePath();
    if (!ensurePrivateDir(dir))
        throw DatabaseError(QStringLiteral("cannot create the folder of the local database"));
    if (moveLegacyFile(filePath, legacyDir))
        reports.append({QStringLiteral("moved the local database from the documents folder to the app data "
                                       "folder"),
                        QStringLiteral("AppDatabase.open")});
    if (!QFileInfo::exists(filePath)) {
        // Created here, readable by the user only; SQLite gives its companions the same mode.
        QFile file(filePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw DatabaseError(QStringLiteral("cannot create the local database: %1").arg(file.errorString()));
        file.setPermissions(kOwnerOnly);
    }
    auto db = std::make_unique<SqliteConnection>(filePath);
    db->exec("PRAGMA busy_timeout = 5000");
    db->exec("PRAGMA journal_mode = WAL");
    // Each commit waits for the disk: a sale that the outbox accepted must survive a power cut,
    // not only a crash of the app (which WAL with NORMAL would already survive).
    db->exec("PRAGMA synchronous = FULL");
    migrate(*db, reports);
    restrictToOwner(filePath);
    for (const QString &suffix : kCompanionSuffixes)
        restrictToOwner(filePath + suffix);
    connection = std::move(db);
    return *connection;
}

// --- watches ---

DbWatch::DbWatch(DbWatch &&other) noexcept : m_database(other.m_database), m_id(other.m_id)
{
    other.m_database = nullptr;
    other.m_id = 0;
}

DbWatch &DbWatch::operator=(DbWatch &&other) noexcept
{
    if (this != &other) {
        cancel();
        m_database = other.m_database;
        m_id = other.m_id;
        other.m_database = nullptr;
        other.m_id = 0;
    }
    return *this;
}

DbWatch::~DbWatch()
{
    cancel();
}

void DbWatch::cancel()
{
    if (m_database && m_id)
        m_database->unsubscribe(m_id);
    m_database = nullptr;
    m_id = 0;
}

bool DbWatch::isActive() const
{
    return m_database && m_id && m_database->isSubscribed(m_id);
}

// --- the database ---

AppDatabase::AppDatabase(const QString &filePath, const QString &legacyDir, QObject *parent)
    : QObject(parent), m_filePath(filePath), m_impl(std::make_shared<Impl>()), m_worker(std::make_unique<DbWorker>())
{
    m_impl->filePath = filePath;
    m_impl->legacyDir = legacyDir;
    m_worker->start();
}

AppDatabase::~AppDatabase()
{
    // The connection is closed on its own thread, after every queued job.
    m_worker->post([impl = m_impl] { impl->connection.reset(); });
    m_worker->stop();
    m_closed = true;
    // Every job that ran left its answer in this thread's event queue, where it would die with
    // this object: its coroutine would then never resume, so its caller would never learn whether
    // the write was stored, and its frame would leak. Deliver them now, in order.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

std::exception_ptr AppDatabase::closedError()
{
    return std::make_exception_ptr(DatabaseError(QStringLiteral("the local database is closed")));
}

QString AppDatabase::filePathIn(const QString &dataDir)
{
    return QDir(dataDir).filePath(kFileName);
}

QString AppDatabase::legacyDocumentsDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void AppDatabase::post(std::function<std::any(JobScope &)> work, std::function<void(const Outcome &)> done, int tables,
                       Watched initialQueries)
{
    if (m_closed) {
        // Nothing runs any more; a watch's first query delivers nothing.
        if (done) {
            Outcome closed;
            closed.error = closedError();
            done(closed);
        }
        return;
    }
    // The watches to run again if this job writes the outbox: those subscribed by now. Later
    // subscribers run their first query after this job, so they see its effect anyway.
    Watched queries = std::move(initialQueries);
    const bool always = !queries.empty();
    if (tables & int(Table::Outbox)) {
        for (const auto &[id, subscriber] : m_subscribers)
            queries.emplace_back(id, subscriber.query);
    }
    m_worker->post([this, impl = m_impl, work = std::move(work), done = std::move(done), queries, always] {
        auto outcome = std::make_shared<Outcome>();
        SqliteConnection *db = nullptr;
        // A file that turns out damaged (at open or in a query) is put aside once per job, so
        // that the till goes on with a new one. A job that failed at open has done nothing yet
        // and runs on the new file; one that failed in its work keeps its error (its
        // transaction rolled back, a reader may have handed on part of its rows), and the jobs
        // after it use the new file.
        bool triedSetAside = false;
        const auto setAsideIfDamaged = [&](const std::exception_ptr &error) {
            try {
                std::rethrow_exception(error);
            } catch (const DatabaseError &e) {
                if (!e.isFileDamaged() || triedSetAside)
                    return false;
                triedSetAside = true;
                try {
                    outcome->setAside = impl->setAsideDamaged(e, outcome->reports);
                } catch (const std::exception &failure) {
                    outcome->reports.append({QString::fromUtf8(failure.what()), QStringLiteral("AppDatabase.setAside")});
                    db = nullptr;
                    return false;
                }
                db = impl->connection.get();
                return true;
            } catch (...) {
            }
            return false;
        };
        try {
            try {
                db = &impl->open(outcome->reports);
            } catch (...) {
                if (!setAsideIfDamaged(std::current_exception()))
                    throw;
            }
            JobScope scope{*db, 0, {}, {}, {}};
            try {
                if (work)
                    outcome->value = work(scope);
            } catch (...) {
                setAsideIfDamaged(std::current_exception());
                throw;
            }
            outcome->written = scope.written;
            outcome->reports += scope.reports;
            outcome->edits = std::move(scope.edits);
            outcome->outboxAdded = std::move(scope.outboxAdded);
        } catch (...) {
            outcome->error = std::current_exception();
        }
        const bool rerun = always || (!outcome->error && (outcome->written & int(Table::Outbox)));
        // A job that only added rows tells the watches those rows: each follows from its last
        // answer, so a sale costs its own row, not a read of every unsent one.
        const bool onlyAdded = !always && !outcome->error && !outcome->outboxAdded.isEmpty();
        if (rerun) {
            for (const auto &[id, query] : queries) {
                Outcome::WatchResult result;
                result.id = id;
                try {
                    if (!db && outcome->error)
                        std::rethrow_exception(outcome->error);
                    if (!db)
                        throw DatabaseError(QStringLiteral("the local database could not be opened again"));
                    // A file set aside meanwhile holds other rows than the last answers saw.
                    const bool follows = onlyAdded && !triedSetAside && query->follow && query->hasLast;
                    query->hasLast = false;
                    try {
                        result.value = follows ? query->follow(query->last, outcome->outboxAdded) : query->query(*db);
                    } catch (...) {
                        if (!setAsideIfDamaged(std::current_exception()))
                            throw;
                        result.value = query->query(*db);
                    }
                    query->last = result.value;
                    query->hasLast = true;
                } catch (...) {
                    result.error = std::current_exception();
                }
                outcome->watchResults.push_back(std::move(result));
            }
        }
        QMetaObject::invokeMethod(
            this,
            [this, outcome, done] {
                finishJob(*outcome);
                if (done)
                    done(*outcome);
            },
            Qt::QueuedConnection);
    });
}

void AppDatabase::finishJob(const Outcome &outcome)
{
    for (const auto &[error, context] : outcome.reports)
        ErrorReporter::report(error, context);
    if (outcome.setAside && !m_closed) {
        // Every watch shows what the new file holds.
        post([](JobScope &scope) -> std::any {
            scope.written = int(Table::Outbox);
            return {};
        },
             {}, int(Table::Outbox));
        emit fileSetAside(outcome.setAside->first, outcome.setAside->second);
    }
    if (!outcome.error && (outcome.written & int(Table::ProductCache))) {
        for (const ProductCacheEdit &edit : outcome.edits)
            emit productCacheEdited(edit);
        emit productCacheChanged();
    }
    for (const Outcome::WatchResult &result : outcome.watchResults) {
        if (m_closed)
            break; // the answers left at close go to their tasks only
        auto it = m_subscribers.find(result.id);
        if (it == m_subscribers.end())
            continue;
        if (it->second.context.isNull() && it->second.hasContext) {
            m_subscribers.erase(it);
            continue;
        }
        // Copies: a callback may cancel its own watch.
        if (result.error) {
            const ErrorHandler onError = it->second.onError;
            if (onError)
                onError(result.error);
            else
                ErrorReporter::report(result.error, QStringLiteral("AppDatabase.watch"));
        } else {
            const auto deliver = it->second.deliver;
            deliver(result.value);
        }
    }
}

namespace {

// A watch's query that can also follow added rows from its last answer (WatchQuery::follow).
struct FollowingQuery {
    std::function<std::any(SqliteConnection &)> query;
    std::function<std::any(std::any &, const QList<OutboxData> &)> follow;
    std::any operator()(SqliteConnection &db) const { return query(db); }
};

} // namespace

DbWatch AppDatabase::subscribe(QObject *context, std::function<std::any(SqliteConnection &)> query,
                               std::function<void(const std::any &)> deliver, ErrorHandler onError)
{
    const quint64 id = m_nextWatchId++;
    std::function<std::any(std::any &, const QList<OutboxData> &)> follow;
    if (const FollowingQuery *following = query.target<FollowingQuery>())
        follow = following->follow;
    auto shared = std::make_shared<const WatchQuery>(WatchQuery{std::move(query), std::move(follow), {}, false});
    Subscriber subscriber;
    subscriber.context = context;
    subscriber.hasContext = context != nullptr;
    subscriber.deliver = std::move(deliver);
    subscriber.onError = std::move(onError);
    subscriber.query = shared;
    m_subscribers.emplace(id, std::move(subscriber));
    post({}, {}, 0, Watched{{id, shared}});
    return DbWatch(this, id);
}

void AppDatabase::unsubscribe(quint64 id)
{
    m_subscribers.erase(id);
}

// --- outbox ---

namespace {

#define OUTBOX_COLUMNS                                                                                                 \
    "id, kind, endpoint, offline_sync_id, store_id, payload_json, total_amount, created_at, status, retry_count, "     \
    "last_attempt_at, receipt_number, conflicts_json"

OutboxData readOutbox(const SqliteStatement &row)
{
    OutboxData data;
    data.id = row.int64(0);
    data.kind = row.text(1);
    data.endpoint = row.text(2);
    data.offlineSyncId = row.text(3);
    data.storeId = row.text(4);
    data.payloadJson = row.text(5);
    data.totalAmount = row.real(6);
    data.createdAt = dbtime::fromSeconds(row.int64(7));
    data.status = row.text(8);
    data.retryCount = row.int64(9);
    if (const auto at = row.int64OrNull(10))
        data.lastAttemptAt = dbtime::fromSeconds(*at);
    data.receiptNumber = row.textOrNull(11);
    data.conflictsJson = row.textOrNull(12);
    return data;
}

QList<OutboxData> readAll(SqliteStatement &statement)
{
    QList<OutboxData> rows;
    while (statement.step())
        rows.append(readOutbox(statement));
    return rows;
}

std::optional<OutboxData> queryRow(SqliteConnection &db, qint64 id)
{
    SqliteStatement statement = db.prepare("SELECT " OUTBOX_COLUMNS " FROM sales_outbox WHERE id = ?1");
    statement.bindAll(id);
    if (!statement.step())
        return std::nullopt;
    return readOutbox(statement);
}

const char kMarkSyncedSql[] = "UPDATE sales_outbox SET status = 'synced', receipt_number = ?2, conflicts_json = ?3, "
                              "last_attempt_at = ?4 WHERE id = ?1";

int queryPendingCount(SqliteConnection &db)
{
    return int(db.queryInt("SELECT COUNT(*) FROM sales_outbox WHERE status = 'pending'"));
}

int queryFailedCount(SqliteConnection &db, const QString &storeId)
{
    SqliteStatement statement = db.prepare("SELECT COUNT(*) FROM sales_outbox WHERE status = 'failed' AND store_id = ?1");
    statement.bindAll(storeId);
    return statement.step() ? int(statement.int64(0)) : 0;
}

// status is one of the two fixed texts, bound like any value.
QList<OutboxData> queryOfKind(SqliteConnection &db, const QString &status, const QString &kind, const QString &storeId)
{
    SqliteStatement statement = db.prepare("SELECT " OUTBOX_COLUMNS " FROM sales_outbox "
                                           "WHERE status = ?3 AND kind = ?1 AND store_id = ?2 "
                                           "ORDER BY created_at DESC, id DESC");
    statement.bindAll(kind, storeId, status);
    return readAll(statement);
}

QList<OutboxData> queryPendingSalesSince(SqliteConnection &db, const QString &storeId, qint64 sinceSeconds)
{
    SqliteStatement statement = db.prepare("SELECT " OUTBOX_COLUMNS " FROM sales_outbox "
                                           "WHERE status = 'pending' AND kind = 'sale' AND store_id = ?1 "
                                           "AND created_at >= ?2 ORDER BY created_at, id");
    statement.bindAll(storeId, sinceSeconds);
    return readAll(statement);
}

// The rows after the added ones that `belongs` takes were put in place: a list in the order
// of (created_at, id), newest first or oldest first, as its query gives it. Added rows are the
// newest by id, and most often by time too: each is placed from the newest end.
std::any withAdded(std::any &last, const QList<OutboxData> &added, bool newestFirst,
                   const std::function<bool(const OutboxData &)> &belongs)
{
    QList<OutboxData> rows = std::move(*std::any_cast<QList<OutboxData>>(&last)); // not shared: no copy
    const auto after = [](const OutboxData &a, const OutboxData &b) {
        const qint64 ta = a.createdAt.toMSecsSinceEpoch();
        const qint64 tb = b.createdAt.toMSecsSinceEpoch();
        return ta != tb ? ta > tb : a.id > b.id;
    };
    for (const OutboxData &row : added) {
        if (!belongs(row))
            continue;
        if (newestFirst) {
            qsizetype at = 0;
            while (at < rows.size() && after(rows.at(at), row))
                ++at;
            rows.insert(at, row);
        } else {
            qsizetype at = rows.size();
            while (at > 0 && after(rows.at(at - 1), row))
                --at;
            rows.insert(at, row);
        }
    }
    return std::any(std::move(rows));
}

constexpr int kMaxAttempts = 10;

// Commits made while this lives do not wait for the disk (synchronous NORMAL under WAL);
// the connection's usual FULL comes back afterwards.
class RelaxedSync {
public:
    explicit RelaxedSync(SqliteConnection &db) : m_db(db) { m_db.exec("PRAGMA synchronous = NORMAL"); }
    ~RelaxedSync()
    {
        try {
            m_db.exec("PRAGMA synchronous = FULL");
        } catch (...) {
            // Nothing to do in a destructor; the next open sets FULL again.
        }
    }
    RelaxedSync(const RelaxedSync &) = delete;
    RelaxedSync &operator=(const RelaxedSync &) = delete;

private:
    SqliteConnection &m_db;
};

QList<OutboxData> queryRows(SqliteConnection &db, const char *sql)
{
    SqliteStatement statement = db.prepare(sql);
    return readAll(statement);
}

enum class Commit { full, relaxed };

// A write job: `body` runs inside one transaction, committed once it returned (a throw rolls it
// back), after which the watchers of the `written` tables hear of it. Commit::relaxed does not
// wait for the disk (see RelaxedSync).
template <typename Body>
auto inTransaction(int written, Commit commit, Body body)
{
    return [written, commit, body](JobScope &scope) {
        std::optional<RelaxedSync> relaxed;
        if (commit == Commit::relaxed)
            relaxed.emplace(scope.db);
        SqliteTransaction transaction(scope.db);
        auto answer = body(scope.db);
        transaction.commit();
        scope.written |= written;
        return answer;
    };
}

// What a watch hands on: its query's answer as the caller's type.
template <typename T>
std::function<void(const std::any &)> handOn(std::function<void(const T &)> on)
{
    return [on = std::move(on)](const std::any &value) { on(std::any_cast<const T &>(value)); };
}

} // namespace

namespace {

// The name a damaged file is kept under, beside the live one: "<file>.damaged-<date>-<time>",
// with a number added when a file of that name is there already.
QString asideNameFor(const QString &filePath)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = filePath + QStringLiteral(".damaged-") + stamp;
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-wal")); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

// The companions go first: a write-ahead log left at the live name would be replayed into the
// new file. On a failure whatever moved goes back.
void moveAside(const QString &filePath, const QString &aside)
{
    QStringList moved;
    const auto undo = [&] {
        for (const QString &suffix : moved)
            QFile::rename(aside + suffix, filePath + suffix);
    };
    QStringList parts = kCompanionSuffixes;
    parts.append(QString()); // the main file, last
    for (const QString &suffix : parts) {
        if (!QFileInfo::exists(filePath + suffix))
            continue;
        if (!QFile::rename(filePath + suffix, aside + suffix)) {
            undo();
            throw DatabaseError(QStringLiteral("cannot move the damaged local database aside"));
        }
        moved.append(suffix);
    }
}

// Every outbox row that still reads from the damaged file, in id order. A damaged stretch of
// the table is stepped over: the scan starts again just past the last row read (a bounded
// number of times), so the rows beyond it are still found.
QList<OutboxData> readableOutboxRows(const QString &path)
{
    QList<OutboxData> rows;
    std::unique_ptr<SqliteConnection> old;
    try {
        old = std::make_unique<SqliteConnection>(path, SqliteConnection::Access::ReadOnly);
    } catch (const DatabaseError &) {
        return rows;
    }
    // Files from before the kind and endpoint columns hold sales to "/sync" only.
    const char *const queries[] = {
        "SELECT " OUTBOX_COLUMNS " FROM sales_outbox WHERE id > ?1 ORDER BY id",
        "SELECT id, 'sale', '/sync', offline_sync_id, store_id, payload_json, total_amount, created_at, status, "
        "retry_count, last_attempt_at, receipt_number, conflicts_json FROM sales_outbox WHERE id > ?1 ORDER BY id",
    };
    const char *query = nullptr;
    for (const char *candidate : queries) {
        try {
            old->prepare(candidate);
            query = candidate;
            break;
        } catch (const DatabaseError &) {
        }
    }
    if (!query)
        return rows;
    constexpr int kMaxSkips = 10000;
    qint64 after = std::numeric_limits<qint64>::min();
    for (int skips = 0; skips <= kMaxSkips; ++skips) {
        try {
            SqliteStatement statement = old->prepare(query);
            statement.bindAll(after);
            while (statement.step()) {
                rows.append(readOutbox(statement));
                after = rows.last().id;
            }
            break;
        } catch (const DatabaseError &) {
            if (after == std::numeric_limits<qint64>::min())
                after = 0;
            ++after;
        }
    }
    return rows;
}

} // namespace

std::pair<QString, int> AppDatabase::Impl::setAsideDamaged(const DatabaseError &why,
                                                           QList<std::pair<QString, QString>> &reports)
{
    connection.reset();
    // An older install's file, had one come back meanwhile, is not what this till was using.
    legacyDir.clear();
    const QString aside = asideNameFor(filePath);
    moveAside(filePath, aside);
    SqliteConnection &fresh = open(reports);
    const QList<OutboxData> rows = readableOutboxRows(aside);
    int carried = 0;
    {
        SqliteTransaction transaction(fresh);
        for (const OutboxData &row : rows) {
            // A repeated id or sync id read from a damaged file is the same record: kept once.
            fresh.prepare("INSERT OR IGNORE INTO sales_outbox (" OUTBOX_COLUMNS ") "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)")
                .bindAll(row.id, row.kind, row.endpoint, row.offlineSyncId, row.storeId, row.payloadJson,
                         row.totalAmount, dbtime::floorSeconds(row.createdAt), row.status, row.retryCount)
                .bind(11, row.lastAttemptAt ? std::optional<qint64>(dbtime::floorSeconds(*row.lastAttemptAt))
                                            : std::nullopt)
                .bind(12, row.receiptNumber)
                .bind(13, row.conflictsJson)
                .run();
            carried += fresh.changes();
        }
        transaction.commit();
    }
    reports.append({QStringLiteral("the local database could not be read (%1); it was moved to %2 and a new one "
                                   "started with the %3 outbox rows that could still be read")
                        .arg(QString::fromUtf8(why.what()), QDir::toNativeSeparators(aside))
                        .arg(carried),
                    QStringLiteral("AppDatabase.open")});
    return {aside, carried};
}

QCoro::Task<qint64> AppDatabase::enqueue(const DateTime &createdAt, const QString &endpoint, const QString &kind,
                                         const QString &offlineSyncId, const OrderedJson &payload, double totalAmount,
                                         const QString &storeId)
{
    requireTime(createdAt, "the creation time");
    if (payload.kind() != OrderedJson::Kind::Object)
        throw std::invalid_argument("an outbox payload must be a JSON object");
    if (!std::isfinite(totalAmount))
        throw std::invalid_argument("an outbox total must be a finite number");
    OutboxCompanion row;
    row.kind = kind;
    row.endpoint = endpoint;
    row.offlineSyncId = offlineSyncId;
    row.storeId = storeId;
    row.payloadJson = QString::fromUtf8(payload.toJson());
    row.totalAmount = totalAmount;
    row.createdAt = createdAt;
    row.status = QStringLiteral("pending");
    row.retryCount = 0;
    row.requireInsertable();
    const QList<ColumnValue> values = row.values();
    const QByteArray sql = insertSql(OutboxCompanion::kTable, values, "");
    auto job = run<qint64>(
        [=](JobScope &scope) {
            SqliteTransaction transaction(scope.db);
            SqliteStatement insert = scope.db.prepare(sql.constData());
            bindValues(insert, values);
            insert.run();
            const qint64 id = scope.db.lastInsertRowId();
            // Read back inside the transaction: a failure here fails the write too, never a
            // stored row reported as failed.
            std::optional<OutboxData> added = queryRow(scope.db, id);
            transaction.commit();
            scope.written |= int(Table::Outbox);
            if (added)
                scope.outboxAdded.append(std::move(*added));
            return id;
        },
        int(Table::Outbox));
    co_return co_await job;
}

QCoro::Task<std::optional<OutboxData>> AppDatabase::rowById(qint64 id)
{
    auto job = run<std::optional<OutboxData>>([id](JobScope &scope) { return queryRow(scope.db, id); });
    co_return co_await job;
}

QCoro::Task<QList<OutboxData>> AppDatabase::pendingSales()
{
    auto job = run<QList<OutboxData>>([](JobScope &scope) {
        return queryRows(scope.db, "SELECT " OUTBOX_COLUMNS " FROM sales_outbox "
                                   "WHERE status = 'pending' ORDER BY created_at, id");
    });
    co_return co_await job;
}

QCoro::Task<int> AppDatabase::pendingCount()
{
    auto job = run<int>([](JobScope &scope) { return queryPendingCount(scope.db); });
    co_return co_await job;
}

QCoro::Task<void> AppDatabase::markSynced(qint64 id, const std::optional<QStringList> &conflicts,
                                          const std::optional<QString> &receiptNumber)
{
    std::optional<QByteArray> conflictsText;
    if (conflicts && !conflicts->isEmpty())
        conflictsText = OrderedJson::strings(*conflicts).toJson();
    const std::optional<QString> receipt = receiptNumber;
    const qint64 at = dbtime::floorSeconds(dbtime::now());
    // This commit need not wait for the disk: a delivered mark lost to a power cut only sends the
    // write again, which the server records once (by its offline sync id). The next full commit
    // (an enqueue) makes it durable too. Draining a long outbox then goes at the server's pace
    // instead of the disk's.
    auto job = run<bool>(inTransaction(int(Table::Outbox), Commit::relaxed,
                                       [=](SqliteConnection &db) {
                                           db.prepare(kMarkSyncedSql).bindAll(id, receipt, conflictsText, at).run();
                                           return true;
                                       }),
                         int(Table::Outbox));
    co_await job;
}

QCoro::Task<void> AppDatabase::markSyncedAll(const QList<SyncedMark> &marks)
{
    struct Row {
        qint64 id;
        std::optional<QString> receipt;
        std::optional<QByteArray> conflicts;
    };
    QList<Row> rows;
    rows.reserve(marks.size());
    for (const SyncedMark &mark : marks) {
        std::optional<QByteArray> conflictsText;
        if (mark.conflicts && !mark.conflicts->isEmpty())
            conflictsText = OrderedJson::strings(*mark.conflicts).toJson();
        rows.append(Row{mark.id, mark.receiptNumber, conflictsText});
    }
    const qint64 at = dbtime::floorSeconds(dbtime::now());
    auto job = run<bool>(inTransaction(int(Table::Outbox), Commit::relaxed, // as in markSynced
                                       [=](SqliteConnection &db) {
                                           for (const Row &row : rows)
                                               db.prepare(kMarkSyncedSql)
                                                   .bindAll(row.id, row.receipt, row.conflicts, at)
                                                   .run();
                                           return true;
                                       }),
                         int(Table::Outbox));
    co_await job;
}

QCoro::Task<bool> AppDatabase::markAttemptFailed(qint64 id, qint64 retryCount)
{
    const qint64 attempts = retryCount + 1;
    const bool givesUp = attempts >= kMaxAttempts;
    const QString status = givesUp ? QStringLiteral("failed") : QStringLiteral("pending");
    const qint64 at = dbtime::floorSeconds(dbtime::now());
    auto job = run<bool>(inTransaction(int(Table::Outbox), Commit::full,
                                       [=](SqliteConnection &db) {
                                           // Only a pending row: a row that was delivered meanwhile (an
                                           // immediate push racing a drain) never goes back to pending.
                                           db.prepare("UPDATE sales_outbox SET retry_count = ?2, last_attempt_at = ?3, "
                                                      "status = ?4 WHERE id = ?1 AND status = 'pending'")
                                               .bindAll(id, attempts, at, status)
                                               .run();
                                           return givesUp && db.changes() > 0;
                                       }),
                         int(Table::Outbox));
    co_return co_await job;
}

QCoro::Task<int> AppDatabase::retryFailed(const QString &storeId)
{
    auto job = run<int>(inTransaction(int(Table::Outbox), Commit::full,
                                      [=](SqliteConnection &db) {
                                          db.prepare("UPDATE sales_outbox SET status = 'pending', retry_count = 0 "
                                                     "WHERE status = 'failed' AND store_id = ?1")
                                              .bindAll(storeId)
                                              .run();
                                          return db.changes();
                                      }),
                        int(Table::Outbox));
    co_return co_await job;
}

QCoro::Task<void> AppDatabase::pruneSyncedBefore(const DateTime &time)
{
    requireTime(time, "the prune time");
    // "Before the time" as instants: a stored second s is before t when s < t, i.e. s < ceil(t).
    const qint64 before = dbtime::ceilSeconds(time);
    auto job = run<bool>(inTransaction(int(Table::Outbox), Commit::full,
                                       [=](SqliteConnection &db) {
                                           db.prepare("DELETE FROM sales_outbox WHERE status = 'synced' AND "
                                                      "last_attempt_at IS NOT NULL AND last_attempt_at < ?1")
                                               .bindAll(before)
                                               .run();
                                           return true;
                                       }),
                         int(Table::Outbox));
    co_await job;
}

QCoro::Task<int> AppDatabase::clearAll()
{
    auto job = run<int>(
        [](JobScope &scope) {
            SqliteTransaction transaction(scope.db);
            scope.db.prepare("DELETE FROM product_cache_items").run();
            scope.db.prepare("DELETE FROM product_cache").run();
            scope.db.prepare("DELETE FROM list_cache").run();
            scope.db.prepare("DELETE FROM sales_outbox").run();
            const int deleted = scope.db.changes();
            transaction.commit();
            scope.written |= int(Table::Outbox) | int(Table::ProductCache) | int(Table::ListCache);
            scope.edits.append(ProductCacheEdit{QString(), true, {}});
            return deleted;
        },
        int(Table::Outbox));
    co_return co_await job;
}

QCoro::Task<QList<OutboxData>> AppDatabase::unsentRows()
{
    auto job = run<QList<OutboxData>>([](JobScope &scope) {
        return queryRows(scope.db, "SELECT " OUTBOX_COLUMNS " FROM sales_outbox "
                                   "WHERE status IN ('pending', 'failed') ORDER BY created_at, id");
    });
    co_return co_await job;
}

QCoro::Task<void> AppDatabase::clearCaches()
{
    auto job = run<bool>(
        [](JobScope &scope) {
            SqliteTransaction transaction(scope.db);
            scope.db.prepare("DELETE FROM product_cache_items").run();
            scope.db.prepare("DELETE FROM product_cache").run();
            scope.db.prepare("DELETE FROM list_cache").run();
            transaction.commit();
            scope.written |= int(Table::ProductCache) | int(Table::ListCache);
            scope.edits.append(ProductCacheEdit{QString(), true, {}});
            return true;
        },
        0);
    co_await job;
}

DbWatch AppDatabase::watchRowById(qint64 id, QObject *context,
                                  std::function<void(const std::optional<OutboxData> &)> onRow, ErrorHandler onError)
{
    return subscribe(
        context, FollowingQuery{[id](SqliteConnection &db) { return std::any(queryRow(db, id)); },
        [id](std::any &last, const QList<OutboxData> &added) {
            for (const OutboxData &row : added) {
                if (row.id == id)
                    return std::any(std::optional<OutboxData>(row));
            }
            return last;
        }},
        handOn<std::optional<OutboxData>>(std::move(onRow)), std::move(onError));
}

DbWatch AppDatabase::watchPendingCount(QObject *context, std::function<void(int)> onCount, ErrorHandler onError)
{
    return subscribe(
        context, FollowingQuery{[](SqliteConnection &db) { return std::any(queryPendingCount(db)); },
        [](std::any &last, const QList<OutboxData> &added) {
            int count = std::any_cast<int>(last);
            for (const OutboxData &row : added)
                count += row.status == QLatin1String("pending") ? 1 : 0;
            return std::any(count);
        }},
        handOn<int>(std::move(onCount)), std::move(onError));
}

DbWatch AppDatabase::watchFailedCount(const QString &storeId, QObject *context, std::function<void(int)> onCount,
                                      ErrorHandler onError)
{
    return subscribe(
        context, FollowingQuery{[storeId](SqliteConnection &db) { return std::any(queryFailedCount(db, storeId)); },
        [storeId](std::any &last, const QList<OutboxData> &added) {
            int count = std::any_cast<int>(last);
            for (const OutboxData &row : added)
                count += row.status == QLatin1String("failed") && row.storeId == storeId ? 1 : 0;
            return std::any(count);
        }},
        handOn<int>(std::move(onCount)), std::move(onError));
}

DbWatch AppDatabase::watchPendingOfKind(const QString &kind, const QString &storeId, QObject *context,
                                        std::function<void(const QList<OutboxData> &)> onRows, ErrorHandler onError)
{
    return watchOfKind(QStringLiteral("pending"), kind, storeId, context, std::move(onRows), std::move(onError));
}

DbWatch AppDatabase::watchFailedOfKind(const QString &kind, const QString &storeId, QObject *context,
                                       std::function<void(const QList<OutboxData> &)> onRows, ErrorHandler onError)
{
    return watchOfKind(QStringLiteral("failed"), kind, storeId, context, std::move(onRows), std::move(onError));
}

DbWatch AppDatabase::watchOfKind(const QString &status, const QString &kind, const QString &storeId, QObject *context,
                                 std::function<void(const QList<OutboxData> &)> onRows, ErrorHandler onError)
{
    return subscribe(
        context,
        FollowingQuery{[status, kind, storeId](SqliteConnection &db) { return std::any(queryOfKind(db, status, kind, storeId)); },
        [status, kind, storeId](std::any &last, const QList<OutboxData> &added) {
            return withAdded(last, added, true, [&](const OutboxData &row) {
                return row.status == status && row.kind == kind && row.storeId == storeId;
            });
        }},
        handOn<QList<OutboxData>>(std::move(onRows)), std::move(onError));
}

DbWatch AppDatabase::watchPendingSalesSince(const QString &storeId, const DateTime &since, QObject *context,
                                            std::function<void(const QList<OutboxData> &)> onRows, ErrorHandler onError)
{
    requireTime(since, "the start time");
    const qint64 sinceSeconds = dbtime::ceilSeconds(since);
    return subscribe(
        context,
        FollowingQuery{[storeId, sinceSeconds](SqliteConnection &db) {
            return std::any(queryPendingSalesSince(db, storeId, sinceSeconds));
        },
        [storeId, sinceSeconds](std::any &last, const QList<OutboxData> &added) {
            return withAdded(last, added, false, [&](const OutboxData &row) {
                return row.status == QLatin1String("pending") && row.kind == QLatin1String("sale") &&
                       row.storeId == storeId && row.createdAt.toMSecsSinceEpoch() >= sinceSeconds * 1000;
            });
        }},
        handOn<QList<OutboxData>>(std::move(onRows)), std::move(onError));
}

} // namespace tillora
