#pragma once

#include "core/network/shown_text.h"
#include "domain/support_ticket.h"
#include "features/support/data/support_api_service.h"
#include "platform/error_reporter.h"
#include "support_live_refresh.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// What both support holders share: the way a load runs (its loading flag and error text), the
// live refresh, the guarded notification and the dispose rule. Each holder brings its request,
// where the answer goes and whether it has something on show.
class SupportHolder : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

public:
    // The load with the loading flag; never fails.
    QCoro::Task<void> fetch() { return load(false); }
    // The pull, the refresh button and the retry.
    QCoro::Task<void> refresh() { return m_live->refreshNow(); }

    Q_INVOKABLE void startLive() { m_live->startLive(); }
    Q_INVOKABLE void stopLive() { m_live->stopLive(); }
    Q_INVOKABLE void reload();
    // No more notifications and no timer; answers still arriving change nothing anyone sees.
    Q_INVOKABLE void dispose();

    bool loading() const { return m_loading; }
    std::optional<QString> error() const { return m_error.optionalText(); }
    bool refreshing() const { return m_live->isRefreshing(); }
    bool isDisposed() const { return m_disposed; }
    SupportLiveRefresh &live() const { return *m_live; }

signals:
    void changed();

protected:
    SupportHolder(std::chrono::milliseconds livePeriod, TimerFactory &timers, AppLifecycle *lifecycle,
                  QObject *parent);
    // Silent: no loading flag, one notification at the end.
    virtual QCoro::Task<void> load(bool silent) = 0;
    // Whether a load's answer is on show: a failure then only reports, it sets no error text.
    virtual bool showsContent() const = 0;
    void notify();
    // A load: `ask()` makes the request, `keep` takes its answer, and a success clears the error
    // text. Every failure is reported under `where`; only one with nothing on show sets the
    // error text. After the holder is gone the answer is dropped. Never fails.
    template <typename Ask, typename Keep>
    QCoro::Task<void> runLoad(bool silent, Ask ask, Keep keep, QString where);

    bool m_loading = true;
    ShownText m_error;

private:
    QString errorText() const { return m_error.text(); }

    bool m_disposed = false;
    SupportLiveRefresh *m_live;
};

// The support screen's ticket list. Made by the screen, which starts its live refresh and
// disposes of it when it closes. Loads are not serialised: the answer that arrives last wins.
// A failed load with tickets on show only reports; with none it sets the error text.
class SupportProvider : public SupportHolder {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The support screen creates its ticket list.")
    Q_PROPERTY(QVariantList tickets READ qmlTickets NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kLivePeriod{60'000};

    // On the shared client, the event loop's timers and start-up's lifecycle; the first load
    // starts at once.
    explicit SupportProvider(QObject *parent = nullptr);
    SupportProvider(HttpClient &client, TimerFactory &timers, AppLifecycle *lifecycle, QObject *parent = nullptr);

    // The new ticket's id ("" when the server named none), or nothing when it failed (reported).
    QCoro::Task<std::optional<QString>> createTicket(QString topicId, QString subject, QString body,
                                                     SupportContext context, QStringList attachmentIds);

    const QList<SupportTicket> &tickets() const { return m_tickets; }
    // Whether the last createTicket that answered nothing failed outright: no answer came, or
    // the server answered with an error status (so it made no ticket). An answer with a success
    // status that could not be read is not outright: the ticket may exist.
    bool lastCreateFailedOutright() const { return m_createFailedOutright; }

private:
    QCoro::Task<void> load(bool silent) override;
    bool showsContent() const override { return !m_tickets.isEmpty(); }
    QVariantList qmlTickets() const;

    SupportApiService m_service;
    QList<SupportTicket> m_tickets;
    bool m_createFailedOutright = false;
};

// One ticket with its thread, for the ticket screen. A thread once shown stays shown through
// later failed loads.
class SupportTicketProvider : public SupportHolder {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The ticket screen creates its ticket state.")
    Q_PROPERTY(QString ticketId READ ticketId CONSTANT)
    Q_PROPERTY(QVariant detail READ qmlDetail NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kLivePeriod{20'000};

    explicit SupportTicketProvider(QString id, QObject *parent = nullptr);
    SupportTicketProvider(QString id, HttpClient &client, TimerFactory &timers, AppLifecycle *lifecycle,
                          QObject *parent = nullptr);

    // Nothing when sent, else the text to show.
    QCoro::Task<std::optional<QString>> sendReply(QString body, QStringList attachmentIds);
    QCoro::Task<std::optional<QString>> close();

    const QString &ticketId() const { return m_id; }
    const std::optional<SupportTicketDetail> &detail() const { return m_detail; }
    bool sending() const { return m_sending; }

private:
    QCoro::Task<void> load(bool silent) override;
    bool showsContent() const override { return m_detail.has_value(); }
    QVariant qmlDetail() const;

    SupportApiService m_service;
    QString m_id;
    std::optional<SupportTicketDetail> m_detail;
    bool m_sending = false;
};

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.
template <typename Ask, typename Keep>
QCoro::Task<void> SupportHolder::runLoad(bool silent, Ask ask, Keep keep, QString where)
{
    QPointer<SupportHolder> self(this);
    if (!silent) {
        m_loading = true;
        notify();
    }
    try {
        auto asking = ask();
        auto answer = co_await std::move(asking);
        if (!self)
            co_return;
        keep(std::move(answer));
        m_error.clear();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, where);
        if (!self)
            co_return;
        if (!showsContent())
            m_error = ShownText::failure(failure, QStringLiteral("common.error"));
    }
    if (!silent)
        m_loading = false;
    notify();
}

} // namespace tillora
