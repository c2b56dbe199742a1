#include "demo_support.h"

#include "demo_shop.h"
#include "fake_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace tillora::testing {

namespace {

QString stamp(const QDateTime &at)
{
    return at.toUTC().toString(Qt::ISODateWithMs);
}

FakeResponse unauthorised()
{
    return FakeResponse::error(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Please sign in again"));
}

struct Message {
    QString id;
    QString authorKind;
    QString body;
    QDateTime at;
    QJsonArray attachments;

    QJsonObject json() const
    {
        return {{"id", id}, {"authorKind", authorKind}, {"body", body}, {"createdAt", stamp(at)},
                {"attachments", attachments}};
    }
};

struct Ticket {
    QString id;
    QString topicId;
    QString category;
    QString subject;
    QString status;
    QDateTime createdAt;
    bool unread = false;
    QList<Message> messages;

    QJsonObject row() const
    {
        return {{"id", id},
                {"topicId", topicId},
                {"category", category},
                {"subject", subject},
                {"status", status},
                {"storeName", "Corner Mart - Main"},
                {"lastMessageAt", stamp(messages.isEmpty() ? createdAt : messages.last().at)},
                {"createdAt", stamp(createdAt)},
                {"messageCount", messages.size()},
                {"hasUnreadReply", unread}};
    }
    QJsonObject detail() const
    {
        QJsonArray thread;
        for (const Message &message : messages)
            thread.append(message.json());
        return {{"id", id},         {"topicId", topicId},         {"category", category},
                {"subject", subject}, {"status", status},         {"createdAt", stamp(createdAt)},
                {"messages", thread}};
    }
};

struct Desk {
    QList<Ticket> tickets;
    QHash<QString, QJsonObject> uploads;
    int next = 3;

    Ticket *find(const QString &id)
    {
        for (Ticket &ticket : tickets) {
            if (ticket.id == id)
                return &ticket;
        }
        return nullptr;
    }
    QJsonArray attachmentsOf(const QJsonValue &ids)
    {
        QJsonArray out;
        for (const QJsonValue &id : ids.toArray()) {
            if (uploads.contains(id.toString()))
                out.append(uploads.take(id.toString()));
        }
        return out;
    }
};

} // namespace

void seedDemoSupport(FakeBackend &backend)
{
    const auto desk = std::make_shared<Desk>();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    desk->tickets.append(
        {"tk-2", "bugPrinter", "bug", "The printer is not printing", "WAITING_ON_CUSTOMER", now.addDays(-1), true,
         {{"m-3", "USER", "The receipt printer stopped after the last sale.", now.addDays(-1), {}},
          {"m-4", "SUPPORT", "Could you switch the printer off and on, then print a test page?", now.addSecs(-3600),
           {}}}});
    desk->tickets.append({"tk-1", "howtoSetup", "howto", "Help setting up my shop", "RESOLVED", now.addDays(-9), false,
                          {{"m-1", "USER", "How do I add my second store?", now.addDays(-9), {}},
                           {"m-2", "SUPPORT", "Settings, then Stores, then Add store.", now.addDays(-8), {}}}});

    const auto guarded = [](auto handler) {
        return [handler](const RecordedRequest &request) {
            return DemoShop::roleOf(request).isEmpty() ? unauthorised() : handler(request);
        };
    };
    const auto missing = [] {
        return FakeResponse::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Ticket not found"));
    };

    backend.on("GET", "/support", guarded([desk](const RecordedRequest &) {
                   QJsonArray rows;
                   for (const Ticket &ticket : desk->tickets)
                       rows.append(ticket.row());
                   return FakeResponse::json(rows);
               }));
    backend.on("GET", "/support/config", guarded([](const RecordedRequest &) {
                   return FakeResponse::json(QJsonObject{{"attachments", QJsonObject{{"enabled", true}}}});
               }));
    backend.on("GET", "/support/:id", guarded([desk, missing](const RecordedRequest &request) {
                   Ticket *ticket = desk->find(request.params.value("id"));
                   if (!ticket)
                       return missing();
                   ticket->unread = false;
                   return FakeResponse::json(ticket->detail());
               }));
    backend.on("POST", "/support", guarded([desk](const RecordedRequest &request) {
                   const QJsonObject body = request.json().toObject();
                   if (!body.value("body").isString() || body.value("body").toString().trimmed().isEmpty())
                       return FakeResponse::error(400, "VALIDATION_ERROR", "Please describe the problem");
                   Ticket ticket{QStringLiteral("tk-%1").arg(desk->next++),
                                 body.value("topicId").toString(),
                                 body.value("topicId").toString().startsWith("bug") ? "bug" : "howto",
                                 body.value("subject").toString(),
                                 "OPEN",
                                 QDateTime::currentDateTimeUtc(),
                                 false,
                                 {}};
                   ticket.messages.append({ticket.id + "-m1", "USER", body.value("body").toString(),
                                           ticket.createdAt, desk->attachmentsOf(body.value("attachmentIds"))});
                   desk->tickets.prepend(ticket);
                   return FakeResponse::json(201, QJsonObject{{"id", ticket.id}});
               }));
    backend.on("POST", "/support/:id/messages", guarded([desk, missing](const RecordedRequest &request) {
                   Ticket *ticket = desk->find(request.params.value("id"));
                   if (!ticket)
                       return missing();
                   const QJsonObject body = request.json().toObject();
                   const Message message{QStringLiteral("%1-m%2").arg(ticket->id).arg(ticket->messages.size() + 1),
                                         "USER", body.value("body").toString(), QDateTime::currentDateTimeUtc(),
                                         desk->attachmentsOf(body.value("attachmentIds"))};
                   ticket->messages.append(message);
                   if (ticket->status != "CLOSED")
                       ticket->status = "OPEN";
                   return FakeResponse::json(201, message.json());
               }));
    backend.on("POST", "/support/:id/close", guarded([desk, missing](const RecordedRequest &request) {
                   Ticket *ticket = desk->find(request.params.value("id"));
                   if (!ticket)
                       return missing();
                   ticket->status = "CLOSED";
                   return FakeResponse::json(QJsonObject{{"ok", true}});
               }));
    backend.on("POST", "/support/attachments", guarded([desk](const RecordedRequest &request) {
                   const QByteArray type = request.header("content-type");
                   if (type != "image/jpeg" && type != "image/webp")
                       return FakeResponse::error(415, "UNSUPPORTED_MEDIA_TYPE", "Only photos can be attached");
                   const QString id = QStringLiteral("att-%1").arg(desk->next++);
                   const QJsonObject stored{{"id", id},
                                            {"url", "https://files.demo.tillora.test/" + id},
                                            {"contentType", QString::fromLatin1(type)},
                                            {"byteSize", request.body.size()},
                                            {"width", QJsonValue::Null},
                                            {"height", QJsonValue::Null}};
                   desk->uploads.insert(id, stored);
                   return FakeResponse::json(201, stored);
               }));
    backend.on("POST", "/support/attachments/discard", guarded([desk](const RecordedRequest &request) {
                   for (const QJsonValue &id : request.json().toObject().value("ids").toArray())
                       desk->uploads.remove(id.toString());
                   return FakeResponse::json(QJsonObject{{"ok", true}});
               }));
}

} // namespace tillora::testing
