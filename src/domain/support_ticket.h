#pragma once

#include "date_time.h"
#include "gadget_values.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace tillora {

// The state of a support ticket, with its wire value and the translation key of its label.
class TicketStatus {
    Q_GADGET
    Q_PROPERTY(Value value READ value CONSTANT)
    Q_PROPERTY(QString wire READ wire CONSTANT)
    Q_PROPERTY(QString labelKey READ labelKey CONSTANT)

public:
    enum class Value { Open, InProgress, WaitingOnCustomer, Resolved, Closed };
    Q_ENUM(Value)

    TicketStatus() = default;
    TicketStatus(Value value) : m_value(value) {}

    // The status whose wire value equals the text exactly; open for anything else.
    static TicketStatus fromWire(const QString &text);

    Value value() const { return m_value; }
    // "OPEN", "IN_PROGRESS", "WAITING_ON_CUSTOMER", "RESOLVED", "CLOSED".
    QString wire() const;
    // "support.status." followed by the wire value.
    QString labelKey() const;

    bool operator==(const TicketStatus &) const = default;

private:
    Value m_value = Value::Open;
};

// A file attached to a support message.
struct SupportAttachment {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString url MEMBER url CONSTANT)
    Q_PROPERTY(QString contentType MEMBER contentType CONSTANT)
    Q_PROPERTY(qint64 byteSize MEMBER byteSize CONSTANT)
    Q_PROPERTY(QVariant width READ qmlWidth CONSTANT)
    Q_PROPERTY(QVariant height READ qmlHeight CONSTANT)
    Q_PROPERTY(QVariant bytes READ qmlBytes CONSTANT)

public:
    QString id;
    QString url;
    QString contentType; // a media type
    qint64 byteSize = 0;
    std::optional<qint64> width;
    std::optional<qint64> height;
    // Never read from JSON: the data of a file the user just picked, to preview it without a
    // download.
    std::optional<QByteArray> bytes;

    static SupportAttachment fromJson(const QJsonObject &json);
    // This attachment holding the picked file's data.
    SupportAttachment withBytes(const QByteArray &data) const;

    bool operator==(const SupportAttachment &) const = default;

private:
    QVariant qmlWidth() const { return gadgetValue(width); }
    QVariant qmlHeight() const { return gadgetValue(height); }
    QVariant qmlBytes() const { return gadgetValue(bytes); }
};

// One message of a ticket's thread.
struct SupportMessage {
    Q_GADGET
    Q_PROPERTY(QString authorKind MEMBER authorKind CONSTANT)
    Q_PROPERTY(QString body MEMBER body CONSTANT)
    Q_PROPERTY(QDateTime createdAt READ qmlCreatedAt CONSTANT)
    Q_PROPERTY(QVariantList attachments READ qmlAttachments CONSTANT)
    Q_PROPERTY(bool isFromSupport READ isFromSupport CONSTANT)

public:
    QString authorKind; // "SUPPORT" for the support team, anything else the user's side
    QString body;
    DateTime createdAt;
    QList<SupportAttachment> attachments;

    static SupportMessage fromJson(const QJsonObject &json);

    bool isFromSupport() const { return authorKind == QLatin1String("SUPPORT"); }

    bool operator==(const SupportMessage &) const = default;

private:
    QDateTime qmlCreatedAt() const { return gadgetValue(createdAt); }
    QVariantList qmlAttachments() const;
};

// A row of the ticket list. Its two time stamps are required, though not kept.
struct SupportTicket {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString subject MEMBER subject CONSTANT)
    Q_PROPERTY(tillora::TicketStatus status MEMBER status CONSTANT)
    Q_PROPERTY(qint64 messageCount MEMBER messageCount CONSTANT)
    Q_PROPERTY(bool hasUnreadReply MEMBER hasUnreadReply CONSTANT)

public:
    QString id;
    QString subject;
    TicketStatus status;
    qint64 messageCount = 0;
    bool hasUnreadReply = false; // a reply is waiting unread

    static SupportTicket fromJson(const QJsonObject &json);

    bool operator==(const SupportTicket &) const = default;
};

// One ticket with its thread, oldest message first.
struct SupportTicketDetail {
    Q_GADGET
    Q_PROPERTY(QString subject MEMBER subject CONSTANT)
    Q_PROPERTY(tillora::TicketStatus status MEMBER status CONSTANT)
    Q_PROPERTY(QDateTime createdAt READ qmlCreatedAt CONSTANT)
    Q_PROPERTY(QVariantList messages READ qmlMessages CONSTANT)

public:
    QString subject;
    TicketStatus status;
    DateTime createdAt;
    QList<SupportMessage> messages;

    // A "messages" value that is not an array gives no messages, and elements that are not
    // objects are skipped; a message object that fails its reading fails the detail.
    static SupportTicketDetail fromJson(const QJsonObject &json);

    bool operator==(const SupportTicketDetail &) const = default;

private:
    QDateTime qmlCreatedAt() const { return gadgetValue(createdAt); }
    QVariantList qmlMessages() const;
};

} // namespace tillora
