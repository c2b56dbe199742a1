#pragma once

#include "secure_store.h"

namespace tillora {

// The platform's credential store through QtKeychain (the desktop keyring on Linux, the
// Keychain on macOS). Throws SecureStoreUnavailable when there is no keyring service.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("tillora"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString m_service;
};

// The store the app uses: the platform's, falling back to "secrets.json" in dataDir.
std::unique_ptr<SecureStore> makePlatformSecureStore(const QString &dataDir);

} // namespace tillora
