#pragma once

#include <QHash>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tillora {

// The platform has no credential store to talk to (no keyring service on this machine).
class SecureStoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The credential store answered, but refused or failed (for example access denied).
class SecureStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The secret file could not be written for want of space on the disk.
class SecureStoreFull final : public SecureStoreError {
public:
    using SecureStoreError::SecureStoreError;
};

// Where secrets live (the session token, "auth_token"). Never logged, never in the plain
// preferences.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    // Nothing when the key holds no secret.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
};

// Holds secrets for the life of the object only (tests).
class MemorySecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    const QHash<QString, QString> &contents() const { return m_values; }

private:
    QHash<QString, QString> m_values;
};

// Secrets in a JSON file readable by the user only (mode 0600), written atomically. The
// last resort when the machine has no credential store. A file that does not read as a JSON
// object is moved aside whole as "<file>.corrupt" (reported, its content never logged) and the
// store goes on empty, so that signing in again rewrites it; a file that cannot be read at all
// stays where it is and fails the call (SecureStoreError).
class FileSecureStore final : public SecureStore {
public:
    explicit FileSecureStore(QString filePath);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    const QString &filePath() const { return m_filePath; }
    std::optional<QString> readNow(const QString &key) const;
    void writeNow(const QString &key, const QString &value);
    void removeNow(const QString &key);

private:
    QHash<QString, QString> loadAll() const;
    void setAside(const QString &why) const;
    void saveAll(const QHash<QString, QString> &values);

    QString m_filePath;
};

// The platform's store first; when it turns out to be unavailable, the file store for the
// rest of the process (one warning). A secret left in the file by an earlier run without a
// credential store moves into the platform store as soon as that answers again. Once the
// platform store has answered, the file is only tidied up: a failure there is reported, never
// thrown, since the platform store holds the truth.
class FallbackSecureStore final : public SecureStore {
public:
    FallbackSecureStore(std::unique_ptr<SecureStore> primary, QString fallbackFilePath);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    bool usingFallback() const { return m_usingFallback; }

private:
    void switchToFallback(const std::exception &why);
    // Reads the file beside a working platform store: a failure is reported and reads as nothing.
    std::optional<QString> leftInFile(const QString &key) const;
    // Removes a copy from the file beside a working platform store: a failure is reported.
    void tidyFile(const QString &key, const char *when);

    std::unique_ptr<SecureStore> m_primary;
    FileSecureStore m_file;
    bool m_usingFallback = false;
};

} // namespace tillora
