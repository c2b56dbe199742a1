/*
 * Answers the support endpoints of the fake back-end from an in-memory desk of tickets, seeded
 * with two threads. The route handlers share one desk, so what one request posts, closes or reads
 * shows in the answers to later ones. A photo arrives in two steps: its upload is stored under a
 * new id, then a ticket or reply claims it by that id. Routes other than the picture download
 * answer 401 without a demo token. Times are kept as real instants and moved to the shop's clock
 * as an answer is written.
 */
#include "demo_support.h"

#include "demo_shop.h"
#include "fake_backend.h"

#include <QBuffer>
#include <QDateTime>
#include <QTimeZone>
#include <QImage>
#include <QPainter>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <memory>

namespace tillora::testing {

namespace {

// Stands for the server's address in the seeded photo's url until a thread is read.
constexpr const char *kBase = "{base}";


// A real instant written as the shop back-end writes its times: the shop's wall clock with a "Z".
QString stamp(const QDateTime &at)
{
    // The offset is added to the UTC time, which keeps its "Z": 06:30 UTC is written as 12:30Z for
    // Asia/Dhaka (21600 seconds) and as 14:30Z for Asia/Singapore (28800). The stored instant
    // stays the same for both.
    return at.toUTC().addSecs(DemoShop::clockOffsetSecs()).toString(Qt::ISODateWithMs);
}

FakeResponse unauthorised()
{
    return FakeResponse::error(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Please sign in again"));
}

// Built from brace lists in field order, as Ticket is, so moving a field means changing those
// lists too.
struct Message {
    QString id;
    QString authorKind;
    QString body;
    QDateTime at;
    // Whole attachment objects as the upload answered them, not ids.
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
    // True just for a seeded ticket, until its thread is first read.
    bool unread = false;
    QList<Message> messages;

    // The entry for the ticket list, without the messages' text. Messages are appended as they
    // come, so the last one dates the ticket; without messages its creation time is used.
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
    // Attachment urls are passed on as stored, so the seeded photo's still holds the placeholder,
    // which the thread route fills in.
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
    // Photos received but not yet part of a message, by id; joining a message or being discarded
    // takes them out.
    QHash<QString, QJsonObject> uploads;
    // Every photo received, served back at its url (also after it joined a message).
    QHash<QString, QPair<QByteArray, QByteArray>> files; // id → (type, bytes)
    // One counter numbers both tickets and photos, starting past the seeded tk-1 and tk-2: a first
    // upload becomes att-3 and a ticket opened after it tk-4.
    int next = 3;

    // The pointer leads into the list and may dangle once a ticket is added, so use it within one
    // request. Null for an unknown id.
    Ticket *find(const QString &id)
    {
        for (Ticket &ticket : tickets) {
            if (ticket.id == id)
                return &ticket;
        }
        return nullptr;
    }
    // Claims uploads in the order of the ids. Taking each one out means that a photo joins one
    // message at most: an unknown, repeated or already claimed id is skipped, and a missing list
    // gives no attachments.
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
    // A photo of the demo shop's printer error, served like an upload.
    QImage picture(480, 320, QImage::Format_RGB32);
    picture.fill(QColor(226, 232, 240));
    {
        // The painter's block ends the drawing before the picture is encoded.
        QPainter painter(&picture);
        painter.fillRect(QRect(60, 60, 360, 200), QColor(37, 99, 235));
        painter.fillRect(QRect(100, 120, 280, 24), Qt::white);
        painter.fillRect(QRect(100, 170, 200, 24), Qt::white);
    }
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    picture.save(&jpeg, "JPEG", 85);
    // The server's address is known only once it listens: the seeded photo's url is completed
    // when a thread is read.
    FakeBackend *server = &backend;
    const QString photoId = QStringLiteral("att-demo-1");
    // Entered in files but not in uploads: it already belongs to a message, so no new one can
    // claim it.
    desk->files.insert(photoId, {QByteArrayLiteral("image/jpeg"), jpeg.data()});
    const QJsonObject photo{{"id", photoId},
                            {"url", QString(kBase) + "/support/files/" + photoId},
                            {"contentType", "image/jpeg"},
                            {"byteSize", jpeg.data().size()},
                            {"width", picture.width()},
                            {"height", picture.height()}};

    // Yesterday's question, and two replies of the support team today, two minutes apart (one
    // group), the second with a photo.
    // An hour ago, or the shop's midnight when that was less than an hour ago: the replies are
    // today's on the shop's clock (Asia/Dhaka) whatever the hour.
    const QTimeZone shopZone(QByteArrayLiteral("Asia/Dhaka"));
    const QDateTime shopMidnight = QDateTime(now.toTimeZone(shopZone).date(), QTime(0, 0), shopZone).toUTC();
    // The later of the two: at 15:00 shop time the reply is from 14:00, but at 00:20 an hour ago
    // would be 23:20 yesterday, so 00:00 is used.
    const QDateTime replied = std::max(now.addSecs(-3600), shopMidnight);
    // The list is served in this order, newest ticket first; new tickets are put in front.
    desk->tickets.append(
        {"tk-2", "bug.printer", "BUG", "The printer is not printing", "WAITING_ON_CUSTOMER", now.addDays(-1), true,
         {{"m-3", "USER", "The receipt printer stopped after the last sale.", now.addDays(-1), {}},
          {"m-4", "SUPPORT", "Could you switch the printer off and on, then print a test page?", replied, {}},
          {"m-5", "SUPPORT", "If it still fails, check that the settings look like this:", replied.addSecs(120),
           QJsonArray{photo}}}});
    desk->tickets.append({"tk-1", "howto.setup", "HOWTO", "Help setting up my shop", "RESOLVED", now.addDays(-9),
                          false,
                          {{"m-1", "USER", "How do I add my second store?", now.addDays(-9), {}},
                           {"m-2", "SUPPORT", "Settings, then Stores, then Add store.", now.addDays(-8), {}}}});

    // Checks for a demo token before the handler runs, so a request without one changes nothing on
    // the desk.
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
    backend.on("GET", "/support/:id", guarded([desk, missing, server](const RecordedRequest &request) {
                   Ticket *ticket = desk->find(request.params.value("id"));
                   if (!ticket)
                       return missing();
                   // Reading the thread marks it as read, so the next list shows no unread reply
                   // for it.
                   ticket->unread = false;
                   QJsonObject detail = ticket->detail();
                   QJsonArray messages;
                   // JSON values are copies, so each changed file, message and array has to be put
                   // back into its parent for the new url to reach the answer.
                   for (const QJsonValue &m : detail.value("messages").toArray()) {
                       QJsonObject message = m.toObject();
                       QJsonArray files;
                       for (const QJsonValue &a : message.value("attachments").toArray()) {
                           QJsonObject file = a.toObject();
                           // Uploaded photos were stored with their full address and pass through
                           // unchanged.
                           file["url"] = file.value("url").toString().replace(kBase, server->baseUrl());
                           files.append(file);
                       }
                       message["attachments"] = files;
                       messages.append(message);
                   }
                   detail["messages"] = messages;
                   return FakeResponse::json(detail);
               }));
    backend.on("POST", "/support", guarded([desk](const RecordedRequest &request) {
                   const QJsonObject body = request.json().toObject();
                   // Refused before any photo is claimed, so the uploads are still there when the
                   // customer tries again. A text of spaces alone counts as empty.
                   if (!body.value("body").isString() || body.value("body").toString().trimmed().isEmpty())
                       return FakeResponse::error(400, "VALIDATION_ERROR", "Please describe the problem");
                   // The category is the topic's part before the first dot in capitals:
                   // "bug.printer" gives "BUG". A topic without a dot is used whole.
                   Ticket ticket{QStringLiteral("tk-%1").arg(desk->next++),
                                 body.value("topicId").toString(),
                                 body.value("topicId").toString().section('.', 0, 0).toUpper(),
                                 body.value("subject").toString(),
                                 "OPEN",
                                 QDateTime::currentDateTimeUtc(),
                                 false,
                                 {}};
                   // The first message shares the ticket's creation time, so the new row's last
                   // message and creation times agree.
                   ticket.messages.append({ticket.id + "-m1", "USER", body.value("body").toString(),
                                           ticket.createdAt, desk->attachmentsOf(body.value("attachmentIds"))});
                   // The list keeps a copy, so the message has to be in the ticket before this.
                   desk->tickets.prepend(ticket);
                   return FakeResponse::json(201, QJsonObject{{"id", ticket.id}});
               }));
    backend.on("POST", "/support/:id/messages", guarded([desk, missing](const RecordedRequest &request) {
                   Ticket *ticket = desk->find(request.params.value("id"));
                   if (!ticket)
                       return missing();
                   const QJsonObject body = request.json().toObject();
                   // Numbered by its place in the thread: the seeded tk-2 has three messages, so
                   // its next is tk-2-m4. Messages are not removed, so the number is not used
                   // twice.
                   const Message message{QStringLiteral("%1-m%2").arg(ticket->id).arg(ticket->messages.size() + 1),
                                         "USER", body.value("body").toString(), QDateTime::currentDateTimeUtc(),
                                         desk->attachmentsOf(body.value("attachmentIds"))};
                   ticket->messages.append(message);
                   // A reply reopens a waiting or resolved ticket; a closed one takes the message
                   // but stays closed.
                   if (ticket->status != "CLOSED")
                       ticket->status = "OPEN";
                   return FakeResponse::json(201, message.json());
               }));
    backend.on("POST", "/support/:id/close", guarded([desk, missing](const RecordedRequest &request) {
                   Ticket *ticket = desk->find(request.params.value("id"));
                   if (!ticket)
                       return missing();
                   // Closing a closed ticket again gives the same answer.
                   ticket->status = "CLOSED";
                   return FakeResponse::json(QJsonObject());
               }));
    backend.on("POST", "/support/attachments", guarded([desk, server](const RecordedRequest &request) {
                   const QByteArray type = request.header("content-type");
                   // The type is compared whole, so one with parameters after it is refused too.
                   // The request's body is the photo's bytes themselves, not a form.
                   if (type != "image/jpeg" && type != "image/webp")
                       return FakeResponse::error(415, "UNSUPPORTED_MEDIA_TYPE", "Only photos can be attached");
                   const QString id = QStringLiteral("att-%1").arg(desk->next++);
                   // The url can be complete here, since the server is already listening when an
                   // upload arrives. The picture is not decoded, so its size in pixels is null.
                   const QJsonObject stored{{"id", id},
                                            {"url", server->baseUrl() + "/support/files/" + id},
                                            {"contentType", QString::fromLatin1(type)},
                                            {"byteSize", request.body.size()},
                                            {"width", QJsonValue::Null},
                                            {"height", QJsonValue::Null}};
                   // Kept twice: this entry goes when a message claims the photo, while the bytes
                   // stay to be served at its url.
                   desk->uploads.insert(id, stored);
                   desk->files.insert(id, {type, request.body});
                   return FakeResponse::json(201, stored);
               }));
    // The pictures themselves, fetched like any file server's: no sign-in needed.
    backend.on("GET", "/support/files/:id", [desk](const RecordedRequest &request) {
        const auto file = desk->files.constFind(request.params.value("id"));
        if (file == desk->files.cend())
            return FakeResponse::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such file"));
        FakeResponse response;
        response.body = file->second;
        // Sent back with the type it was uploaded with.
        response.withHeader("Content-Type", file->first);
        return response;
    });
    backend.on("POST", "/support/attachments/discard", guarded([desk](const RecordedRequest &request) {
                   // Ids that are not on the desk are passed over, and the answer is the same.
                   for (const QJsonValue &id : request.json().toObject().value("ids").toArray()) {
                       desk->uploads.remove(id.toString());
                       desk->files.remove(id.toString());
                   }
                   return FakeResponse::json(QJsonObject());
               }));
}

} // namespace tillora::testing
