#include "secure_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QtGlobal>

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
    if (!file.open(QIODevice::ReadOnly))
        throw SecureStoreError("cannot read the secret file: " + file.errorString().toStdString());
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject())
        throw SecureStoreError("the secret file is not a JSON object");
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            values.insert(it.key(), it.value().toString());
    }
    return values;
}

void FileSecureStore::saveAll(const QHash<QString, QString> &values)
{
    const QFileInfo info(m_filePath);
    QDir().mkpath(info.absolutePath());
    QJsonObject object;
    for (auto it = values.begin(); it != values.end(); ++it)
        object.insert(it.key(), it.value());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw SecureStoreError("cannot write the secret file: " + file.errorString().toStdString());
    // Readable by the user only before any secret is in it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    if (!file.commit())
        throw SecureStoreError("cannot write the secret file: " + file.errorString().toStdString());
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
    auto values = loadAll();
    values.insert(key, value);
    saveAll(values);
}

void FileSecureStore::removeNow(const QString &key)
{
    auto values = loadAll();
    if (values.remove(key) == 0)
        return;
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
    if (!m_primary)
        m_usingFallback = true;
}

void FallbackSecureStore::switchToFallback(const std::exception &why)
{
    if (m_usingFallback)
        return;
    m_usingFallback = true;
    qWarning("No credential store is available (%s); secrets are kept in %s, readable by this user only.",
             why.what(), qPrintable(QDir::toNativeSeparators(m_file.filePath())));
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
            std::optional<QString> left = m_file.readNow(key);
            if (left) {
                QCoro::Task<void> moving = m_primary->write(key, *left);
                co_await std::move(moving);
                m_file.removeNow(key);
            }
            co_return left;
        } catch (const SecureStoreUnavailable &e) {
            switchToFallback(e);
        }
    }
    co_return m_file.readNow(key);
}

QCoro::Task<void> FallbackSecureStore::write(QString key, QString value)
{
    if (!m_usingFallback) {
        try {
            QCoro::Task<void> writing = m_primary->write(key, value);
            co_await std::move(writing);
            // No stale copy stays behind in the file.
            m_file.removeNow(key);
            co_return;
        } catch (const SecureStoreUnavailable &e) {
            switchToFallback(e);
        }
    }
    m_file.writeNow(key, value);
}

QCoro::Task<void> FallbackSecureStore::remove(QString key)
{
    if (!m_usingFallback) {
        try {
            QCoro::Task<void> removing = m_primary->remove(key);
            co_await std::move(removing);
        } catch (const SecureStoreUnavailable &e) {
            switchToFallback(e);
        }
    }
    m_file.removeNow(key);
}

} // namespace tillora
