#pragma once

#include "domain/support_ticket.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>

class QObject;

namespace tillora {

class HttpClient;

// The diagnostics sent with a new ticket, as text pairs in the order they are written.
using SupportContext = QList<QPair<QString, QString>>;

// The support desk's REST client. Stateless over the shared HTTP client, so every user makes
// its own. Nothing is caught here except by discardAttachments: failures reach the caller as
// the client's exceptions, broken answers as MalformedResponseException. A ticket id is one
// percent-encoded path segment ("", "." and ".." are refused before anything is sent), so no
// id can carry the token and the store header to another endpoint. Request bodies (ticket
// texts, diagnostics, photo bytes) are never logged.
class SupportApiService {
public:
    // The one request that may run long: a photo upload over a slow counter connection.
    static constexpr int kUploadTimeoutMs = 60'000;

    SupportApiService();
    explicit SupportApiService(HttpClient &client);

    // The list in server order; elements that are not objects are skipped.
    QCoro::Task<QList<SupportTicket>> getTickets();
    QCoro::Task<SupportTicketDetail> getTicket(QString id);
    // Body "topicId", "subject", "body", "context", then "attachmentIds" when there are any.
    // The new ticket's id, "" when the answer names none.
    QCoro::Task<QString> createTicket(QString topicId, QString subject, QString body, SupportContext context,
                                      QStringList attachmentIds);
    // Body "body", then "attachmentIds" when there are any.
    QCoro::Task<SupportMessage> addMessage(QString id, QString body, QStringList attachmentIds);
    QCoro::Task<void> closeTicket(QString id);
    // The bytes as the whole body, with their own content type and 60 s to send and to answer.
    QCoro::Task<SupportAttachment> uploadAttachment(QByteArray bytes, QString contentType);
    // Lets the server drop uploads nobody sent. Nothing is sent for no ids; never fails.
    QCoro::Task<void> discardAttachments(QStringList ids);
    // True only for "attachments": {"enabled": true}.
    QCoro::Task<bool> attachmentsEnabled();

private:
    HttpClient &m_client;
};

// The discard of left-over uploads, started and left to run on its own (a view that closes
// does not wait for it): its frame holds its own service. Never fails.
QCoro::Task<void> discardSupportAttachments(HttpClient &client, QStringList ids);

// Whether photo attachments are on, asked of the server until one answer arrives and then
// kept for the rest of the process. A failure answers false and keeps nothing, so the next
// call asks again. Never fails.
QCoro::Task<bool> supportAttachmentsEnabled();
QCoro::Task<bool> supportAttachmentsEnabled(HttpClient &client);
// Asks supportAttachmentsEnabled(client) and hands the answer to apply, unless owner went first.
// context: where a failure is reported.
void followSupportAttachmentsEnabled(QObject *owner, HttpClient &client, std::function<void(bool enabled)> apply,
                                     const QString &context);
// Tests: forgets the kept answer.
void resetSupportAttachmentsEnabledForTests();

} // namespace tillora
