#pragma once

#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/refresh.h"
#include "features/support/widgets/support_attachment_picker.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

namespace tillora {

class AppLifecycle;
class HttpClient;
class LocationNavigator;
class SupportTicketProvider;
class TimerFactory;

// "/support/:id": one ticket's conversation grouped by day and sender, the reply with photos,
// and closing. The reply's text is kept while it is on its way (shown as pending) and after a
// failure; on success only the photos that were sent leave the list, so one that arrived during
// the send stays for the next reply. Leaving the page discards held photos unless a reply is
// carrying them. The view (SupportTicketScreen.qml) only binds.
class SupportTicketScreenState : public QObject, public Refreshable {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(tillora::Refreshable)
    Q_PROPERTY(QString ticketId READ ticketId WRITE setTicketId NOTIFY changed)
    Q_PROPERTY(tillora::SupportTicketProvider *provider READ provider NOTIFY changed)
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool closed READ closed NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString headerLine READ headerLine NOTIFY changed)
    Q_PROPERTY(QString statusWire READ statusWire NOTIFY changed)
    // Newest first, for a list drawn from the bottom: { kind: "message" | "pending", body, mine,
    // grouped, startsDay, dayLabel, gap, time, attachments }.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    Q_PROPERTY(QString replyText READ replyText WRITE setReplyText NOTIFY changed)
    Q_PROPERTY(QString pendingText READ pendingText NOTIFY changed)
    Q_PROPERTY(tillora::SupportAttachmentList *attachments READ attachments CONSTANT)
    Q_PROPERTY(bool pickerShown READ pickerShown NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(bool remainingShown READ remainingShown NOTIFY changed)
    Q_PROPERTY(int remaining READ remaining NOTIFY changed)

public:
    static constexpr int kMaxReply = 4000;
    static constexpr int kRemainingFrom = 3600;

    using Confirm = std::function<QCoro::Task<bool>(QObject *context, ConfirmationDialogState::Options options)>;

    explicit SupportTicketScreenState(QObject *parent = nullptr);
    SupportTicketScreenState(HttpClient &client, TimerFactory &timers, AppLifecycle *lifecycle,
                             LocationNavigator *navigator, QObject *parent = nullptr);
    ~SupportTicketScreenState() override;

    QString ticketId() const { return m_id; }
    // Once: makes the holder for the route's id (its first load starts) and starts its live refresh.
    void setTicketId(const QString &id);
    SupportTicketProvider *provider() const { return m_provider; }
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    bool loaded() const;
    bool closed() const;
    QString title() const;
    QString headerLine() const;
    QString statusWire() const;
    QVariantList entries() const;
    QString replyText() const { return m_replyText; }
    void setReplyText(const QString &text);
    QString pendingText() const { return m_pendingText; }
    SupportAttachmentList *attachments() const { return m_attachments; }
    bool pickerShown() const { return m_attachmentsEnabled.value_or(false); }
    bool sending() const;
    bool remainingShown() const { return m_replyText.size() > kRemainingFrom; }
    int remaining() const { return kMaxReply - int(m_replyText.size()); }

    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

    Q_INVOKABLE void send();
    // Control+Enter (or Command+Enter) in the field: a send unless one is running.
    Q_INVOKABLE void sendFromKeyboard();
    Q_INVOKABLE void askClose();
    Q_INVOKABLE void back();
    Q_INVOKABLE void newTicket();
    Q_INVOKABLE void refreshFromButton();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void dispose();

    QCoro::Task<void> runSend();
    QCoro::Task<void> runClose();
    QCoro::Task<void> refresh() override;

signals:
    void changed();

private:
    bool shown() const { return m_view && !m_disposed; }

    HttpClient &m_client;
    TimerFactory &m_timers;
    AppLifecycle *m_lifecycle;
    LocationNavigator *m_navigator;
    QString m_id;
    SupportTicketProvider *m_provider = nullptr;
    QPointer<QObject> m_view;
    QString m_replyText;
    QString m_pendingText;
    SupportAttachmentList *m_attachments;
    std::optional<bool> m_attachmentsEnabled;
    Confirm m_confirm;
    bool m_disposed = false;
};

} // namespace tillora
