/*
 * Reads support tickets, their messages and attachments from JSON and translates ticket statuses
 * to and from their wire texts. One table holds the enum value, the wire text and the label key of
 * each status, and both directions search it. A ticket detail reads its messages, and each message
 * reads its attachments, so a failure in an inner object ends the whole read. Some keys are read
 * only to check them, and their values are dropped.
 */
#include "support_ticket.h"

#include "json_reader.h"

#include <QJsonArray>

#include <array>

namespace tillora {

namespace {

struct StatusWire {
    TicketStatus::Value value;
    const char *wire;
    const char *labelKey; // "support.status." + wire, spelled out so the key check sees it
};

// Each enumerator needs a row here: a status without one would be written as OPEN and take the
// label of OPEN.
constexpr std::array<StatusWire, 5> kStatusWires{{
    {TicketStatus::Value::Open, "OPEN", QT_TR_NOOP("support.status.OPEN")},
    {TicketStatus::Value::InProgress, "IN_PROGRESS", QT_TR_NOOP("support.status.IN_PROGRESS")},
    {TicketStatus::Value::WaitingOnCustomer, "WAITING_ON_CUSTOMER", QT_TR_NOOP("support.status.WAITING_ON_CUSTOMER")},
    {TicketStatus::Value::Resolved, "RESOLVED", QT_TR_NOOP("support.status.RESOLVED")},
    {TicketStatus::Value::Closed, "CLOSED", QT_TR_NOOP("support.status.CLOSED")},
}};

const StatusWire &entryOf(TicketStatus::Value value)
{
    for (const StatusWire &s : kStatusWires) {
        if (s.value == value)
            return s;
    }
    // Reached only for a value without a row. The first row has to stay Open, to match the
    // fallback in fromWire.
    return kStatusWires[0];
}

} // namespace

TicketStatus TicketStatus::fromWire(const QString &text)
{
    // The comparison is case-sensitive, so "resolved" matches no row and reads as Open.
    for (const StatusWire &s : kStatusWires) {
        if (text == QLatin1String(s.wire))
            return s.value;
    }
    return Value::Open;
}

QString TicketStatus::wire() const
{
    return QLatin1String(entryOf(m_value).wire);
}

QString TicketStatus::labelKey() const
{
    return QLatin1String(entryOf(m_value).labelKey);
}

SupportAttachment SupportAttachment::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    SupportAttachment a;
    a.id = r.str(QStringLiteral("id"));
    a.url = r.str(QStringLiteral("url"));
    a.contentType = r.str(QStringLiteral("contentType"));
    a.byteSize = r.integer(QStringLiteral("byteSize"), 0);
    a.width = r.integerOrNull(QStringLiteral("width"));
    a.height = r.integerOrNull(QStringLiteral("height"));
    return a;
}

SupportAttachment SupportAttachment::withBytes(const QByteArray &data) const
{
    // Works on a copy, so the attachment it is called on stays as it was. byteSize is copied too
    // and does not follow the size of data.
    SupportAttachment a = *this;
    a.bytes = data;
    return a;
}

SupportMessage SupportMessage::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    SupportMessage m;
    // The value is not kept, but the call still makes a message without an id fail.
    r.str(QStringLiteral("id"));
    m.authorKind = r.str(QStringLiteral("authorKind"));
    m.body = r.str(QStringLiteral("body"));
    m.createdAt = r.date(QStringLiteral("createdAt"));
    for (const QJsonObject &row : r.objects(QStringLiteral("attachments")))
        m.attachments.append(SupportAttachment::fromJson(row));
    return m;
}

QVariantList SupportMessage::qmlAttachments() const
{
    return gadgetList(attachments);
}

SupportTicket SupportTicket::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    SupportTicket t;
    t.id = r.str(QStringLiteral("id"));
    r.str(QStringLiteral("topicId"));
    r.str(QStringLiteral("category"));
    t.subject = r.str(QStringLiteral("subject"));
    // A missing status fails the ticket, while an unknown text is accepted and becomes Open.
    t.status = TicketStatus::fromWire(r.str(QStringLiteral("status")));
    r.strOrNull(QStringLiteral("storeName"));
    r.date(QStringLiteral("lastMessageAt"));
    r.date(QStringLiteral("createdAt"));
    t.messageCount = r.integer(QStringLiteral("messageCount"), 0);
    t.hasUnreadReply = r.flag(QStringLiteral("hasUnreadReply"), false);
    return t;
}

SupportTicketDetail SupportTicketDetail::fromJson(const QJsonObject &json)
{
    const QJsonValue thread = json.value(QStringLiteral("messages"));
    const JsonReader r(json);
    SupportTicketDetail d;
    r.str(QStringLiteral("id"));
    r.str(QStringLiteral("topicId"));
    r.str(QStringLiteral("category"));
    d.subject = r.str(QStringLiteral("subject"));
    d.status = TicketStatus::fromWire(r.str(QStringLiteral("status")));
    d.createdAt = r.date(QStringLiteral("createdAt"));
    if (thread.isArray()) {
        // The elements are judged here one by one: an array of an object, a number and another
        // object gives two messages, in the order of the array.
        for (const QJsonValue &element : thread.toArray()) {
            if (element.isObject())
                d.messages.append(SupportMessage::fromJson(element.toObject()));
        }
    }
    return d;
}

QVariantList SupportTicketDetail::qmlMessages() const
{
    return gadgetList(messages);
}

} // namespace tillora
