/*
 * Hands the local database over when a different user signs in. The two shorter claimOutboxFor
 * overloads fill in the shared preferences, the clock and an empty folder; the longest one
 * compares the stored owner id with the new one, collects the unsent rows, writes them to a JSON
 * file and clears the data. The order matters: rows are saved before anything is cleared, and the
 * new owner id is stored last. A failed save is reported rather than thrown, and it narrows what
 * gets cleared.
 */
#include "outbox_owner.h"

#include "core/db/app_database.h"
#include "core/db/stored_json.h"
#include "domain/clock.h"
#include "domain/json_writer.h"
#include "platform/error_reporter.h"
#include "platform/preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QtDebug>

#include <stdexcept>

namespace tillora {

namespace {

OrderedJson rowJson(const OutboxData &row)
{
    // The payload as it was stored (key order kept); a text that is not JSON is kept as text.
    std::optional<OrderedJson> payload = StoredJson::parse(row.payloadJson.toUtf8());
    return OrderedJson::object({
        {QStringLiteral("kind"), row.kind},
        {QStringLiteral("endpoint"), row.endpoint},
        {QStringLiteral("offlineSyncId"), row.offlineSyncId},
        {QStringLiteral("storeId"), row.storeId},
        {QStringLiteral("status"), row.status},
        {QStringLiteral("createdAt"), row.createdAt},
        {QStringLiteral("totalAmount"), row.totalAmount},
        {QStringLiteral("payload"), payload ? *payload : OrderedJson(row.payloadJson)},
    });
}

// A name in dir that no file holds yet: base.json, else base-2.json, base-3.json, …
QString freePath(const QDir &dir, const QString &base)
{
    QString path = dir.filePath(base + QStringLiteral(".json"));
    // The time stamp has whole seconds, so two saves for one owner can share a base. With
    // base.json and base-2.json present, the loop ends at base-3.json. The caller's base holds no
    // percent sign, because recoveryOwnerName replaces it, so the chained arg calls cannot take
    // part of it for a placeholder.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.json").arg(base).arg(n));
    return path;
}

// Writes the rows to a new recovery file, readable by the user only; answers its path.
// Throws when it cannot be written completely.
QString writeRecoveryFile(const QString &dirPath, const QString &ownerId, const QDateTime &now,
                          const QList<OutboxData> &rows)
{
    const QDir dir(dirPath);
    if (!dir.exists())
        throw std::runtime_error("the recovery folder does not exist");
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString path = freePath(dir, QStringLiteral("unsent-%1-%2").arg(recoveryOwnerName(ownerId), stamp));

    OrderedJson list = OrderedJson::array();
    for (const OutboxData &row : rows)
        list.append(rowJson(row));
    const OrderedJson document = OrderedJson::object({
        {QStringLiteral("ownerUserId"), ownerId},
        {QStringLiteral("savedAt"), DateTime(now)},
        {QStringLiteral("rows"), list},
    });

    // QSaveFile writes to a temporary file and gives it the final name in commit, so a throw
    // before that leaves no partial recovery file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot create the recovery file: " + file.errorString().toStdString());
    // Access is narrowed before the first byte is written, so the rows are not exposed to other
    // accounts meanwhile.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw std::runtime_error("cannot make the recovery file private");
    const QByteArray bytes = document.toJson();
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("cannot write the recovery file: " + file.errorString().toStdString());
    return path;
}

} // namespace

QString recoveryOwnerName(const QString &ownerId)
{
    QString name = ownerId;
    // Works on single UTF-16 units, so a character outside the basic plane becomes two
    // underscores. Different ids can meet in one name: a.b and a_b both give a_b, which is why the
    // file itself also holds the unchanged id.
    for (QChar &c : name) {
        const bool kept =
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!kept)
            c = QLatin1Char('_');
    }
    return name;
}

QCoro::Task<void> claimOutboxFor(QString userId, AppDatabase &database)
{
    return claimOutboxFor(std::move(userId), database, Preferences::shared(), Clock::shared());
}

QCoro::Task<void> claimOutboxFor(QString userId, AppDatabase &database, Preferences &preferences, const Clock &clock)
{
    return claimOutboxFor(std::move(userId), database, preferences, clock, QString());
}

QCoro::Task<void> claimOutboxFor(QString userId, AppDatabase &database, Preferences &preferences, const Clock &clock,
                                 QString recoveryDir)
{
    const std::optional<QString> owner = preferences.getString(kOutboxOwnerKey);
    // With no stored owner, or the same one, nothing is cleared and only the id is written below.
    if (owner && *owner != userId) {
        QPointer<AppDatabase> db(&database);
        const QList<OutboxData> unsent = co_await db->unsentRows();
        // The database may be destroyed during the wait. Throwing here leaves the old owner id
        // stored, so the next claim goes through the same steps.
        if (!db)
            throw std::runtime_error("the local database went away");
        // Having nothing to save counts as saved, which leads to the full clear.
        bool saved = unsent.isEmpty();
        if (!unsent.isEmpty()) {
            const QString dir = recoveryDir.isEmpty() ? QFileInfo(db->filePath()).absolutePath() : recoveryDir;
            try {
                const QString path = writeRecoveryFile(dir, *owner, clock.now(), unsent);
                saved = true;
                ErrorReporter::report(QStringLiteral("%1 unsent outbox rows of the previous user were saved to %2 "
                                                     "before the local data was cleared")
                                          .arg(unsent.size())
                                          .arg(path),
                                      QStringLiteral("claimOutboxFor"));
                qWarning().noquote() << "Unsent writes of the previous user saved to" << path;
            } catch (const std::exception &e) {
                ErrorReporter::report(QStringLiteral("%1 unsent outbox rows of the previous user could not be saved "
                                                     "(%2); the outbox was kept, only the caches were cleared")
                                          .arg(unsent.size())
                                          .arg(QString::fromUtf8(e.what())),
                                      QStringLiteral("claimOutboxFor"));
            }
        }
        if (saved)
            co_await db->clearAll();
        else
            co_await db->clearCaches();
    }
    // Reached only when the clearing did not throw; otherwise the old id stays and the next claim
    // tries again.
    preferences.setString(kOutboxOwnerKey, userId);
}

} // namespace tillora
