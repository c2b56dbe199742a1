/*
 * Keeps secrets by key in memory, in a JSON file, or in a platform store with that file behind it.
 * The file store caches nothing: each call loads the whole file, and a change writes the whole set
 * back. Its coroutines only wrap the plain readNow, writeNow and removeNow, which the fallback
 * store calls directly. The fallback store tries the platform store first; SecureStoreUnavailable
 * sets m_usingFallback, which is never cleared, while other errors from that store go to the
 * caller.
 */
#include "secure_store.h"

#include "platform/error_reporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QtGlobal>

#include <cerrno>

namespace tillora {

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<void> MemorySecureStore::write(QString key, QString value)
{
    m_values.insert(key, value);
    co_return;
}

QCoro::Task<void> MemorySecureStore::remove(QString key)
{
    m_values.remove(key);
    co_return;
}

FileSecureStore::FileSecureStore(QString filePath) : m_filePath(std::move(filePath)) {}

QHash<QString, QString> FileSecureStore::loadAll() const
{
    QHash<QString, QString> values;
    QFile file(m_filePath);
    if (!file.exists())
        return values;
    // Throws instead of answering an empty set: writeNow would otherwise save its one key over all
    // the secrets still in the file.
    if (!file.open(QIODevice::ReadOnly))
        throw SecureStoreError("cannot read the secret file: " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw SecureStoreError("cannot read the secret file: " + file.errorString().toStdString());
    // Closed before setAside renames it, since some systems refuse to rename an open file.
    file.close();
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        // What it held cannot be read back; kept aside for whoever wants to look, never here.
        setAside(parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                              : QStringLiteral("not a JSON object"));
        // Reached only when the move succeeded, as setAside throws otherwise; a later save
        // therefore cannot overwrite the damaged file.
        return values;
    }
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Entries of other types are skipped: {"a":"x","b":5} loads as "a" alone, and the next
        // save writes only that.
        if (it.value().isString())
            values.insert(it.key(), it.value().toString());
    }
    return values;
}

void FileSecureStore::setAside(const QString &why) const
{
    const QString aside = m_filePath + QStringLiteral(".corrupt");
    // QFile::rename does not replace an existing target, so an older copy has to go first.
    QFile::remove(aside);
    if (!QFile::rename(m_filePath, aside))
        throw SecureStoreError("the secret file is damaged and cannot be moved aside");
    // The damaged file may still hold readable secrets, so the copy gets the same owner-only
    // access.
    QFile::setPermissions(aside, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ErrorReporter::report(QStringLiteral("the secret file was damaged (%1); it was moved to %2")
                              .arg(why, QDir::toNativeSeparators(aside)),
                          QStringLiteral("FileSecureStore"));
}

namespace {

// Never returns, so callers need no return after it. SecureStoreFull derives from
// SecureStoreError, so a handler for the latter catches both.
[[noreturn]] void failWrite(const QFileDevice &file)
{
    const std::string message = "cannot write the secret file: " + file.errorString().toStdString();
    // Qt words a failed write with the system's own text for the error.
    if (file.errorString() == qt_error_string(ENOSPC))
        throw SecureStoreFull(message);
    throw SecureStoreError(message);
}

} // namespace

void FileSecureStore::saveAll(const QHash<QString, QString> &values)
{
    const QFileInfo info(m_filePath);
    QDir().mkpath(info.absolutePath());
    QJsonObject object;
    for (auto it = values.begin(); it != values.end(); ++it)
        object.insert(it.key(), it.value());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        failWrite(file);
    // Readable by the user only before any secret is in it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    // commit() also fails when the write before it failed, so a partly written file never replaces
    // the old one.
    if (!file.commit())
        failWrite(file);
    QFile::setPermissions(m_filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

std::optional<QString> FileSecureStore::readNow(const QString &key) const
{
    const auto values = loadAll();
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        return std::nullopt;
    return *it;
}

void FileSecureStore::writeNow(const QString &key, const QString &value)
{
    // If loading throws, nothing has been written and the file stays as it was.
    auto values = loadAll();
    values.insert(key, value);
    saveAll(values);
}

void FileSecureStore::removeNow(const QString &key)
{
    auto values = loadAll();
    // An unknown key causes no write, and a missing file is not created.
    if (values.remove(key) == 0)
        return;
    // Removing "a" from a file holding only "a" deletes the file; with "b" also there, the file is
    // rewritten with "b".
    if (values.isEmpty()) {
        QFile::remove(m_filePath);
        return;
    }
    saveAll(values);
}

QCoro::Task<std::optional<QString>> FileSecureStore::read(QString key) { co_return readNow(key); }

QCoro::Task<void> FileSecureStore::write(QString key, QString value)
{
    writeNow(key, value);
    co_return;
}

QCoro::Task<void> FileSecureStore::remove(QString key)
{
    removeNow(key);
    co_return;
}

FallbackSecureStore::FallbackSecureStore(std::unique_ptr<SecureStore> primary, QString fallbackFilePath)
    : m_primary(std::move(primary)), m_file(std::move(fallbackFilePath))
{
    // With no primary the flag is set from the start, without a warning. Each method tests it
    // before using m_primary, so the null pointer is never followed.
    if (!m_primary)
        m_usingFallback = true;
}

void FallbackSecureStore::switchToFallback(const std::exception &why)
{
    // Two calls can be awaiting the platform store when it proves unavailable; only the first to
    // get here logs the warning.
    if (m_usingFallback)
        return;
    m_usingFallback = true;
    qWarning("No credential store is available (%s); secrets are kept in %s, readable by this user only.",
             why.what(), qPrintable(QDir::toNativeSeparators(m_file.filePath())));
}

std::optional<QString> FallbackSecureStore::leftInFile(const QString &key) const
{
    try {
        return m_file.readNow(key);
    } catch (const std::exception &e) {
        ErrorReporter::report(e, QStringLiteral("FallbackSecureStore.read: the secret file"));
        return std::nullopt;
    }
}

// The text in when names the calling operation for the report: "read" gives
// "FallbackSecureStore.read: the secret file".
void FallbackSecureStore::tidyFile(const QString &key, const char *when)
{
    try {
        m_file.removeNow(key);
    } catch (const std::exception &e) {
        ErrorReporter::report(e, QStringLiteral("FallbackSecureStore.%1: the secret file").arg(QLatin1String(when)));
    }
}

QCoro::Task<std::optional<QString>> FallbackSecureStore::read(QString key)
{
    if (!m_usingFallback) {
        try {
            QCoro::Task<std::optional<QString>> reading = m_primary->read(key);
            std::optional<QString> value = co_await std::move(reading);
            if (value)
                co_return value;
            // An earlier run without a credential store may have left it in the file.
            std::optional<QString> left = leftInFile(key);
            if (left) {
                // The platform store must hold the secret before the file copy goes. If this write
                // throws SecureStoreUnavailable, the handler switches over and the last line still
                // finds the secret in the file.
                QCoro::Task<void> moving = m_primary->write(key, *left);
                co_await std::move(moving);
                tidyFile(key, "read");
            }
            co_return left;
        } catch (const SecureStoreUnavailable &e) {
            switchToFallback(e);
        }
    }
    // Here the file is the store in use, so its errors reach the caller, unlike those in
    // leftInFile.
    co_return m_file.readNow(key);
}

QCoro::Task<void> FallbackSecureStore::write(QString key, QString value)
{
    if (!m_usingFallback) {
        try {
            QCoro::Task<void> writing = m_primary->write(key, value);
            co_await std::move(writing);
            // No stale copy stays behind in the file.
            tidyFile(key, "write");
            co_return;
        } catch (const SecureStoreUnavailable &e) {
            switchToFallback(e);
        }
    }
    // Also reached right after a switch, so the call that discovers the missing platform store
    // still saves its value.
    m_file.writeNow(key, value);
}

QCoro::Task<void> FallbackSecureStore::remove(QString key)
{
    if (!m_usingFallback) {
        try {
            QCoro::Task<void> removing = m_primary->remove(key);
            co_await std::move(removing);
            // A copy left in the file would undo the removal: the next read would miss the key in
            // the platform store, find it here and move it back.
            tidyFile(key, "remove");
            co_return;
        } catch (const SecureStoreUnavailable &e) {
            switchToFallback(e);
        }
    }
    m_file.removeNow(key);
}

} // namespace tillora
