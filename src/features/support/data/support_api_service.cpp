/*
 * Turns calls for tickets, messages and photo uploads into HTTP requests below one base path, and
 * the JSON answers into domain types. A request with a payload builds it first, hands it to the
 * client, waits, and then checks the JSON shape of the answer before reading fields; the discard
 * does not look at its answer. Around the class, free functions keep one answer on whether photos
 * may be attached, shared by the whole process, and deliver it to a callback through a detached
 * task.
 */
#include "support_api_service.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/item_read.h"
#include "core/network/response_body.h"
#include "core/network/url_encoding.h"
#include "platform/detached_task.h"
#include "domain/json_writer.h"
#include "domain/malformed_response.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <chrono>
#include <optional>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

namespace {

const QString kSupport = QStringLiteral("/support");

// The id is encoded on its own, before callers append "/messages" or "/close", so those slashes
// stay separators: id 42 leads to /support/42/messages. Both callers build the path first, so a
// refused id stops them before a request exists.
QString ticketPath(const QString &id)
{
    return itemPath(kSupport, id);
}

// Empty means no answer yet, which differs from a kept false. The value is not tied to a client,
// so one client's answer also serves callers with another. Nothing locks it, so its users must
// stay on one thread.
std::optional<bool> g_attachmentsEnabled;

} // namespace

SupportApiService::SupportApiService() : m_client(ApiClient::client()) {}

// Only a reference is kept: the client must outlive the service.
SupportApiService::SupportApiService(HttpClient &client) : m_client(client) {}

QCoro::Task<QList<SupportTicket>> SupportApiService::getTickets()
{
    QCoro::Task<ApiResponse> call = m_client.get(kSupport);
    const ApiResponse response = co_await std::move(call);
    const QJsonArray rows = arrayBody(response, "support");
    QList<SupportTicket> tickets;
    tickets.reserve(rows.size());
    for (const QJsonValue &row : rows) {
        if (row.isObject())
            tickets.append(SupportTicket::fromJson(row.toObject()));
    }
    co_return tickets;
}

QCoro::Task<SupportTicketDetail> SupportApiService::getTicket(QString id)
{
    return readItem<SupportTicketDetail>(m_client, kSupport, std::move(id), RequestOptions(), "support/:id");
}

// The parameters are taken by value so that the coroutine's frame owns them; references to a
// caller's temporaries could dangle once the call suspends.
QCoro::Task<QString> SupportApiService::createTicket(QString topicId, QString subject, QString body,
                                                     SupportContext context, QStringList attachmentIds)
{
    OrderedJson payload = OrderedJson::object();
    payload.insert(QStringLiteral("topicId"), topicId);
    payload.insert(QStringLiteral("subject"), subject);
    payload.insert(QStringLiteral("body"), body);
    // The context key is sent even without diagnostics, then as an empty object, whereas
    // attachmentIds is left out when there are none.
    OrderedJson diagnostics = OrderedJson::object();
    for (const auto &[key, value] : context)
        diagnostics.insert(key, value);
    payload.insert(QStringLiteral("context"), diagnostics);
    if (!attachmentIds.isEmpty())
        payload.insert(QStringLiteral("attachmentIds"), OrderedJson::strings(attachmentIds));
    std::optional<OrderedJson> sent(std::move(payload));
    QCoro::Task<ApiResponse> call = m_client.post(kSupport, std::move(sent));
    const ApiResponse response = co_await std::move(call);
    // A text id is returned, a missing or null one becomes "", and anything else, such as the
    // number 17, throws. The server has answered by then, so this exception does not prove that no
    // ticket was created.
    const QJsonValue id = objectBody(response, "support (create)").value(QStringLiteral("id"));
    if (id.isString())
        co_return id.toString();
    if (id.isUndefined() || id.isNull())
        co_return QString();
    throw MalformedResponseException("support (create): \"id\" is not a text");
}

QCoro::Task<SupportMessage> SupportApiService::addMessage(QString id, QString body, QStringList attachmentIds)
{
    const QString path = ticketPath(id) + QStringLiteral("/messages");
    OrderedJson payload = OrderedJson::object();
    payload.insert(QStringLiteral("body"), body);
    if (!attachmentIds.isEmpty())
        payload.insert(QStringLiteral("attachmentIds"), OrderedJson::strings(attachmentIds));
    std::optional<OrderedJson> sent(std::move(payload));
    QCoro::Task<ApiResponse> call = m_client.post(path, std::move(sent));
    const ApiResponse response = co_await std::move(call);
    co_return SupportMessage::fromJson(objectBody(response, "support/:id/messages"));
}

QCoro::Task<void> SupportApiService::closeTicket(QString id)
{
    const QString path = ticketPath(id) + QStringLiteral("/close");
    QCoro::Task<ApiResponse> call = m_client.post(path);
    const ApiResponse response = co_await std::move(call);
    objectBody(response, "support/:id/close"); // another JSON type than an object is a broken answer
}

QCoro::Task<SupportAttachment> SupportApiService::uploadAttachment(QByteArray bytes, QString contentType)
{
    RequestOptions options;
    options.method = "POST";
    options.path = kSupport + QStringLiteral("/attachments");
    // The request's own type replaces the client's JSON default.
    options.headers.set("Content-Type", contentType.toUtf8());
    // The size must be read before the bytes are moved into the body; a moved-from array need not
    // have its old length.
    options.headers.set("Content-Length", QByteArray::number(bytes.size()));
    options.body = std::move(bytes);
    options.sendTimeout = std::chrono::milliseconds(kUploadTimeoutMs);
    options.receiveTimeout = std::chrono::milliseconds(kUploadTimeoutMs);
    QCoro::Task<ApiResponse> call = m_client.request(std::move(options));
    const ApiResponse response = co_await std::move(call);
    co_return SupportAttachment::fromJson(objectBody(response, "support/attachments"));
}

QCoro::Task<void> SupportApiService::discardAttachments(QStringList ids)
{
    if (ids.isEmpty())
        co_return;
    try {
        OrderedJson payload = OrderedJson::object();
        payload.insert(QStringLiteral("ids"), OrderedJson::strings(ids));
        std::optional<OrderedJson> sent(std::move(payload));
        QCoro::Task<ApiResponse> call = m_client.post(kSupport + QStringLiteral("/attachments/discard"), std::move(sent));
        co_await std::move(call);
    } catch (...) {
        // Left-over uploads cost the server a little space; the user's screen has already gone.
    }
}

QCoro::Task<void> discardSupportAttachments(HttpClient &client, QStringList ids)
{
    // The service lives in this frame until the discard is done. Returning the inner task directly
    // would destroy the service while that task still refers to it.
    SupportApiService service(client);
    QCoro::Task<void> discard = service.discardAttachments(std::move(ids));
    co_await std::move(discard);
}

QCoro::Task<bool> SupportApiService::attachmentsEnabled()
{
    QCoro::Task<ApiResponse> call = m_client.get(kSupport + QStringLiteral("/config"));
    const ApiResponse response = co_await std::move(call);
    // A body that is no object throws, but an odd value inside it is a plain no: "enabled": 1 or
    // "true" gives false. supportAttachmentsEnabled keeps such a false, while it keeps nothing
    // after an exception.
    const QJsonValue attachments = objectBody(response, "support/config").value(QStringLiteral("attachments"));
    if (!attachments.isObject())
        co_return false;
    const QJsonValue enabled = attachments.toObject().value(QStringLiteral("enabled"));
    co_return enabled.isBool() && enabled.toBool();
}

QCoro::Task<bool> supportAttachmentsEnabled()
{
    return supportAttachmentsEnabled(ApiClient::client());
}

QCoro::Task<bool> supportAttachmentsEnabled(HttpClient &client)
{
    // Tests whether an answer exists, not what it says, so a kept false also saves the request.
    // Calls that arrive before the first answer each send their own.
    if (g_attachmentsEnabled)
        co_return *g_attachmentsEnabled;
    try {
        SupportApiService service(client);
        QCoro::Task<bool> asking = service.attachmentsEnabled();
        const bool enabled = co_await std::move(asking);
        g_attachmentsEnabled = enabled;
        co_return enabled;
    } catch (...) {
        co_return false;
    }
}

namespace {

// A plain function: its frame keeps what it needs; the owner may go while it waits.
QCoro::Task<void> applyAttachmentsEnabled(QPointer<QObject> owner, HttpClient &client, std::function<void(bool)> apply)
{
    // With a kept answer nothing here has to wait, so apply can run before
    // followSupportAttachmentsEnabled returns.
    QCoro::Task<bool> asking = supportAttachmentsEnabled(client);
    const bool enabled = co_await std::move(asking);
    // The QPointer turns null when the owner is destroyed, which keeps apply from reaching into a
    // dead object. An owner that was null from the start counts as gone too.
    if (owner)
        apply(enabled);
}

} // namespace

void followSupportAttachmentsEnabled(QObject *owner, HttpClient &client, std::function<void(bool enabled)> apply,
                                     const QString &context)
{
    runDetached(applyAttachmentsEnabled(QPointer<QObject>(owner), client, std::move(apply)), context);
}

void resetSupportAttachmentsEnabledForTests()
{
    g_attachmentsEnabled.reset();
}

} // namespace tillora
