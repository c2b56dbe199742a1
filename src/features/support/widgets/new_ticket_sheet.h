#pragma once

#include "core/utils/support_topics.h"
#include "domain/support_ticket.h"
#include "platform/completer.h"
#include "support_attachment_picker.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// What the new-ticket sheet answers when the user sends: the topic, the message without
// surrounding white space and the attached photos' ids in order. The photos themselves ride
// along so that a composer opened again after a failed creation shows them.
struct NewTicketDraft {
    SupportTopic topic;
    QString body;
    QStringList attachmentIds;
    QList<SupportAttachment> attachments;
};

// The composer of a new ticket: category, then topic (which fills the message with its
// template), then the message with photos. The step follows from the state. Every way out
// but Send answers nothing and discards the photos uploaded for it.
class NewTicketSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showNewTicketSheet.")
    Q_PROPERTY(QString step READ step NOTIFY changed)
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(QVariantList topics READ topics NOTIFY changed)
    Q_PROPERTY(QString subject READ subject NOTIFY changed)
    Q_PROPERTY(QString messageText READ messageText NOTIFY changed)
    Q_PROPERTY(int length READ length NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(bool tooShort READ tooShort NOTIFY changed)
    Q_PROPERTY(bool pickerShown READ pickerShown NOTIFY changed)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)
    Q_PROPERTY(tillora::SupportAttachmentList *attachments READ attachments CONSTANT)

public:
    static constexpr int kMinBody = 10;
    static constexpr int kMaxBody = 4000;

    NewTicketSheetState(HttpClient &client, std::optional<NewTicketDraft> initial, QObject *parent = nullptr);

    // "category", "topic" or "message".
    QString step() const;
    // { wire, label } in the sheet's order: bug, issue, howto, feature, other.
    QVariantList categories() const;
    // { id, label } of the chosen category, in table order.
    QVariantList topics() const;
    QString subject() const;
    QString messageText() const { return m_text; }
    int length() const { return int(m_text.size()); }
    int trimmedLength() const { return int(m_text.trimmed().size()); }
    bool canSend() const { return m_topic.has_value() && trimmedLength() >= kMinBody; }
    bool tooShort() const { return trimmedLength() < kMinBody; }
    bool pickerShown() const { return m_attachmentsEnabled.value_or(false); }
    int maxLength() const { return kMaxBody; }
    SupportAttachmentList *attachments() const { return m_attachments; }
    std::optional<SupportCategory> category() const { return m_category; }
    const std::optional<SupportTopic> &topic() const { return m_topic; }

    Q_INVOKABLE void chooseCategory(const QString &wire);
    Q_INVOKABLE void chooseTopic(const QString &id);
    // The step's back link: from the message to the topic (the text emptied, photos kept), from
    // the topic to the category.
    Q_INVOKABLE void back();
    // Kept to kMaxBody characters (longer text is cut at the end).
    Q_INVOKABLE void setMessageText(const QString &text);
    Q_INVOKABLE void send();
    // The close button, a tap outside, a drag down, back, Escape.
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void viewGone();

    Completer<std::optional<NewTicketDraft>> result() const { return m_result; }
    bool isFinished() const { return m_result.isCompleted(); }

signals:
    void changed();
    void finished();

private:
    void finish(std::optional<NewTicketDraft> answer);

    HttpClient &m_client;
    std::optional<SupportCategory> m_category;
    std::optional<SupportTopic> m_topic;
    QString m_text;
    SupportAttachmentList *m_attachments;
    std::optional<bool> m_attachmentsEnabled;
    bool m_submitted = false;
    bool m_gone = false;
    Completer<std::optional<NewTicketDraft>> m_result;
};

// Opens the composer over the window that holds `context`, at the message step of `initial`
// when given, and answers the draft on Send or nothing on any other way out.
QCoro::Task<std::optional<NewTicketDraft>> showNewTicketSheet(QObject *context, std::optional<NewTicketDraft> initial);

} // namespace tillora
