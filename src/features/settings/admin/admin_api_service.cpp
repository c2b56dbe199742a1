/*
 * Sends the administration requests for stores, staff and invitations and turns the answers into
 * records. Each method is a coroutine that prepares its path or body, passes it to the HTTP
 * client, waits, and then parses the answer or, for deletions and invitation actions, drops it.
 * Arguments are taken by value so that the coroutine owns them while it is suspended, even after
 * the caller's own copies are gone. A failure surfaces where the caller awaits the task.
 */
#include "admin_api_service.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/response_body.h"
#include "core/network/url_encoding.h"
#include "domain/json_writer.h"
#include "domain/malformed_response.h"

namespace tillora {

namespace {

// The id is encoded as one segment: "a/b" gives "/stores/a%2Fb", so a slash in an id cannot lead
// to another endpoint.
QString storePath(const QString &id)
{
    return AdminApiService::kStoresPath + QLatin1Char('/') + pathSegment(id);
}

// Only the id is encoded. The action is appended as it is and must be a plain path word: id "7"
// with "resend" gives "/invitations/7/resend".
QString invitationPath(const QString &id, const char *action)
{
    return AdminApiService::kInvitationsPath + QLatin1Char('/') + pathSegment(id) + QLatin1Char('/')
           + QLatin1String(action);
}

// The staff members of a "/users" answer in either of its shapes.
QList<UserData> usersOfAnswer(const QJsonValue &body)
{
    // Starts empty, so a body that holds no list falls through to an empty result.
    QJsonArray list;
    if (body.isArray()) {
        list = body.toArray();
    } else if (body.isObject()) {
        // A missing key reads as undefined, which is distinct from null; both mean no members. A
        // "data" of another kind, such as a string, throws, so that a malformed answer is not
        // mistaken for an empty staff list.
        const QJsonValue data = body.toObject().value(QStringLiteral("data"));
        if (data.isArray())
            list = data.toArray();
        else if (!data.isNull() && !data.isUndefined())
            throw MalformedResponseException(QStringLiteral("users: \"data\" is not a list"));
    }
    return recordsOf<UserData>(list, "users");
}

} // namespace

AdminApiService::AdminApiService() : m_client(ApiClient::client()) {}

// Only a reference is kept, so the client must outlive this service.
AdminApiService::AdminApiService(HttpClient &client) : m_client(client) {}

QCoro::Task<QList<StoreData>> AdminApiService::getStores()
{
    // A QCoro task starts running when it is called, so the request is already under way here and
    // the co_await below waits for its result.
    QCoro::Task<ApiResponse> call = m_client.get(kStoresPath);
    const ApiResponse response = co_await std::move(call);
    co_return recordsOf<StoreData>(arrayBody(response, "stores"), "stores");
}

QCoro::Task<StoreData> AdminApiService::createStore(QString name, std::optional<QString> address,
                                                    std::optional<QString> phone)
{
    // An address or phone not given leaves its key out, while an empty string counts as given and
    // is sent.
    OrderedJson body = OrderedJson::object({{QStringLiteral("name"), name}});
    if (address)
        body.insert(QStringLiteral("address"), *address);
    if (phone)
        body.insert(QStringLiteral("phone"), *phone);
    QCoro::Task<ApiResponse> call = m_client.post(kStoresPath, std::move(body));
    const ApiResponse response = co_await std::move(call);
    co_return StoreData::fromJson(objectBody(response, "stores"));
}

QCoro::Task<StoreData> AdminApiService::updateStore(QString id, QString name, std::optional<QString> address,
                                                    std::optional<QString> phone, bool isActive,
                                                    std::optional<bool> quickSaleEnabled)
{
    // Held in a local so that the string lives in the coroutine's frame until the request has
    // finished.
    const QString path = storePath(id);
    // Unlike in createStore(), a missing address or phone is still sent, as null, so a caller
    // changing only the name should pass the current values along.
    OrderedJson body = OrderedJson::object({{QStringLiteral("name"), name},
                                            {QStringLiteral("address"), address},
                                            {QStringLiteral("phone"), phone},
                                            {QStringLiteral("isActive"), isActive}});
    // Three cases: true and false are both sent, and only an absent value leaves the key out.
    if (quickSaleEnabled)
        body.insert(QStringLiteral("quickSaleEnabled"), *quickSaleEnabled);
    QCoro::Task<ApiResponse> call = m_client.put(path, std::move(body));
    const ApiResponse response = co_await std::move(call);
    co_return StoreData::fromJson(objectBody(response, "stores/:id"));
}

QCoro::Task<QList<UserData>> AdminApiService::getUsers()
{
    QCoro::Task<ApiResponse> call = m_client.get(kUsersPath);
    const ApiResponse response = co_await std::move(call);
    // The raw body is passed on instead of going through arrayBody(), because this answer may also
    // be an object.
    co_return usersOfAnswer(response.data);
}

QCoro::Task<void> AdminApiService::deleteUser(QString id)
{
    const QString path = kUsersPath + QLatin1Char('/') + pathSegment(id);
    QCoro::Task<ApiResponse> call = m_client.del(path);
    // The answer is not read; completing without an exception is the caller's sign of success.
    co_await std::move(call);
}

QCoro::Task<QList<InvitationData>> AdminApiService::getInvitations()
{
    QCoro::Task<ApiResponse> call = m_client.get(kInvitationsPath);
    const ApiResponse response = co_await std::move(call);
    co_return recordsOf<InvitationData>(arrayBody(response, "invitations"), "invitations");
}

QCoro::Task<InvitationData> AdminApiService::createInvitation(QString email, QStringList roles,
                                                              QString assignedStoreId)
{
    // All three keys go into every request, even when a value is empty.
    OrderedJson body = OrderedJson::object({{QStringLiteral("email"), email},
                                            {QStringLiteral("roles"), OrderedJson::strings(roles)},
                                            {QStringLiteral("assignedStoreId"), assignedStoreId}});
    QCoro::Task<ApiResponse> call = m_client.post(kInvitationsPath, std::move(body));
    const ApiResponse response = co_await std::move(call);
    co_return InvitationData::fromJson(objectBody(response, "invitations"));
}

QCoro::Task<void> AdminApiService::resendInvitation(QString id)
{
    const QString path = invitationPath(id, "resend");
    // Sent without a body, since the path already names both the invitation and the action.
    QCoro::Task<ApiResponse> call = m_client.post(path);
    co_await std::move(call);
}

QCoro::Task<void> AdminApiService::revokeInvitation(QString id)
{
    // Revoking is a POST to an action path, unlike deleteUser(), which uses the DELETE method on
    // the record itself.
    const QString path = invitationPath(id, "revoke");
    QCoro::Task<ApiResponse> call = m_client.post(path);
    co_await std::move(call);
}

} // namespace tillora
