#pragma once

#include "domain/admin.h"
#include "domain/invitation.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// The organisation's administration endpoints: its stores, its staff members and the invitations that bring new
// staff in. Stateless over the shared HTTP client; nothing is caught or retried here. The list reads go through the
// client's response cache, and every successful write drops the active store's cached answers there, so the reload
// after a save reaches the server.
//
// Ids go into the path as one percent-encoded segment each; "", "." and ".." are refused before anything is sent.
class AdminApiService {
public:
    static inline const QString kStoresPath = QStringLiteral("/stores");
    static inline const QString kUsersPath = QStringLiteral("/users");
    static inline const QString kInvitationsPath = QStringLiteral("/invitations");

    AdminApiService();
    explicit AdminApiService(HttpClient &client);

    // An array; an empty body is [].
    QCoro::Task<QList<StoreData>> getStores();
    // {"name", then "address" and "phone" only when given}.
    QCoro::Task<StoreData> createStore(QString name, std::optional<QString> address, std::optional<QString> phone);
    // {"name", "address" (null when not given), "phone" (null when not given), "isActive", then "quickSaleEnabled"
    // only when given}.
    QCoro::Task<StoreData> updateStore(QString id, QString name, std::optional<QString> address,
                                       std::optional<QString> phone, bool isActive,
                                       std::optional<bool> quickSaleEnabled);
    // An array, or an object whose "data" holds it ("data" absent or null, or a body of any other kind: []).
    QCoro::Task<QList<UserData>> getUsers();
    QCoro::Task<void> deleteUser(QString id);
    // An array; an empty body is [].
    QCoro::Task<QList<InvitationData>> getInvitations();
    // {"email", "roles" (in the order given), "assignedStoreId"}.
    QCoro::Task<InvitationData> createInvitation(QString email, QStringList roles, QString assignedStoreId);
    QCoro::Task<void> resendInvitation(QString id);
    QCoro::Task<void> revokeInvitation(QString id);

private:
    HttpClient &m_client;
};

} // namespace tillora
