#pragma once

#include "domain/support_ticket.h"
#include "features/support/data/support_api_service.h"
#include "support_live_refresh.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// The support screen's ticket list. Made by the screen, which starts its live refresh and
// disposes of it when it closes. Loads are not serialised: the answer that arrives last wins.
// A failed load with tickets on show only reports; with none it sets the error text.
class SupportProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The support screen creates its ticket list.")
    Q_PROPERTY(QVariantList tickets READ qmlTickets NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kLivePeriod{60'000};

    // On the shared client, the event loop's timers and start-up's lifecycle; the first load
    // starts at once.
    explicit SupportProvider(QObject *parent = nullptr);
    SupportProvider(HttpClient &client, TimerFactory &timers, AppLifecycle *lifecycle, QObject *parent = nullptr);

    // The load with the loading flag; never fails.
    QCoro::Task<void> fetch();
    // The list's pull, refresh button and retry.
    QCoro::Task<void> refresh() { return m_live->refreshNow(); }
    // The new ticket's id ("" when the server named none), or nothing when it failed (reported).
    QCoro::Task<std::optional<QString>> createTicket(QString topicId, QString subject, QString body,
                                                     SupportContext context, QStringList attachmentIds);

    Q_INVOKABLE void startLive() { m_live->startLive(); }
    Q_INVOKABLE void stopLive() { m_live->stopLive(); }
    Q_INVOKABLE void reload();
    // No more notifications and no timer; answers still arriving change nothing anyone sees.
    Q_INVOKABLE void dispose();

    const QList<SupportTicket> &tickets() const { return m_tickets; }
    bool loading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }
    bool refreshing() const { return m_live->isRefreshing(); }
    bool isDisposed() const { return m_disposed; }
    SupportLiveRefresh &live() const { return *m_live; }

signals:
    void changed();

private:
    QCoro::Task<void> load(bool silent);
    void notify();
    QVariantList qmlTickets() const;
    QString errorText() const { return m_error.value_or(QString()); }

    SupportApiService m_service;
    QList<SupportTicket> m_tickets;
    bool m_loading = true;
    bool m_disposed = false;
    std::optional<QString> m_error;
    SupportLiveRefresh *m_live;
};

// One ticket with its thread, for the ticket screen. A thread once shown stays shown through
// later failed loads.
class SupportTicketProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The ticket screen creates its ticket state.")
    Q_PROPERTY(QString ticketId READ ticketId CONSTANT)
    Q_PROPERTY(QVariant detail READ qmlDetail NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kLivePeriod{20'000};

    explicit SupportTicketProvider(QString id, QObject *parent = nullptr);
    SupportTicketProvider(QString id, HttpClient &client, TimerFactory &timers, AppLifecycle *lifecycle,
                          QObject *parent = nullptr);

    QCoro::Task<void> fetch();
    QCoro::Task<void> refresh() { return m_live->refreshNow(); }
    // Nothing when sent, else the text to show.
    QCoro::Task<std::optional<QString>> sendReply(QString body, QStringList attachmentIds);
    QCoro::Task<std::optional<QString>> close();

    Q_INVOKABLE void startLive() { m_live->startLive(); }
    Q_INVOKABLE void stopLive() { m_live->stopLive(); }
    Q_INVOKABLE void reload();
    Q_INVOKABLE void dispose();

    const QString &ticketId() const { return m_id; }
    const std::optional<SupportTicketDetail> &detail() const { return m_detail; }
    bool loading() const { return m_loading; }
    bool sending() const { return m_sending; }
    const std::optional<QString> &error() const { return m_error; }
    bool refreshing() const { return m_live->isRefreshing(); }
    bool isDisposed() const { return m_disposed; }
    SupportLiveRefresh &live() const { return *m_live; }

signals:
    void changed();

private:
    QCoro::Task<void> load(bool silent);
    void notify();
    QVariant qmlDetail() const;
    QString errorText() const { return m_error.value_or(QString()); }

    SupportApiService m_service;
    QString m_id;
    std::optional<SupportTicketDetail> m_detail;
    bool m_loading = true;
    bool m_sending = false;
    bool m_disposed = false;
    std::optional<QString> m_error;
    SupportLiveRefresh *m_live;
};

} // namespace tillora
