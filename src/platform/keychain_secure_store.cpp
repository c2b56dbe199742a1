/*
 * Reads, writes and removes secrets through QtKeychain jobs awaited as coroutines. Each of the
 * three operations builds its job as a local, sets the key and leaves starting, waiting and error
 * mapping to finish(). makePlatformSecureStore wraps this store in a FallbackSecureStore that is
 * given a file path in the data folder.
 */
#include "keychain_secure_store.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>
#include <QDir>

namespace tillora {

namespace {

// Runs a started job to its end; an error other than "not found" becomes an exception.
QCoro::Task<QKeychain::Error> finish(QKeychain::Job &job)
{
    // The jobs are locals of the calling coroutine, and QtKeychain jobs delete themselves after
    // finishing by default; that would delete an object not made with new, and error() below would
    // read it afterwards.
    job.setAutoDelete(false);
    job.start();
    auto finished = qCoro(&job, &QKeychain::Job::finished);
    co_await finished;
    const QKeychain::Error error = job.error();
    switch (error) {
    case QKeychain::NoError:
    // A missing entry is an answer, not a failure: read turns it into nullopt, while remove
    // ignores the code, so removing an absent key succeeds.
    case QKeychain::EntryNotFound:
        co_return error;
    // These three codes become SecureStoreUnavailable; others, such as AccessDenied, fall to the
    // default and become SecureStoreError.
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        throw SecureStoreUnavailable(job.errorString().toStdString());
    default:
        throw SecureStoreError(job.errorString().toStdString());
    }
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    if (co_await finish(job) == QKeychain::EntryNotFound)
        co_return std::nullopt;
    co_return job.textData();
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(value);
    co_await finish(job);
}

QCoro::Task<void> KeychainSecureStore::remove(QString key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    co_await finish(job);
}

std::unique_ptr<SecureStore> makePlatformSecureStore(const QString &dataDir)
{
    return std::make_unique<FallbackSecureStore>(std::make_unique<KeychainSecureStore>(),
                                                 QDir(dataDir).filePath(QStringLiteral("secrets.json")));
}

} // namespace tillora
