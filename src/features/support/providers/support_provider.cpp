/*
 * Holds the client's copy of the support tickets: a list, and a single ticket with its thread.
 * Both concrete holders start a first load in their constructor, and later loads, timed or asked
 * for, go through the same load(), which hands runLoad() a request and a step that stores the
 * answer. A write catches its own failures and returns them as a value, and a successful one loads
 * again so that the server's state is what gets shown. Changes reach the bindings through
 * notify(), which dispose() silences for good.
 */
#include "support_provider.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/network/http_types.h"
#include "core/services/follow_language.h"
#include "domain/gadget_values.h"
#include "platform/error_reporter.h"

#include <QPointer>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice. After each await the holder may be gone (its screen closed), so
// a QPointer is checked before any field is touched.

namespace tillora {

// The live refresh is a child of the holder and calls back into it through a bare this. load() is
// still pure virtual while this constructor runs, so the callback may fire only once the derived
// class is built.
SupportHolder::SupportHolder(std::chrono::milliseconds livePeriod, TimerFactory &timers, AppLifecycle *lifecycle,
                             QObject *parent)
    : QObject(parent),
      m_live(new SupportLiveRefresh(
          livePeriod, [this](bool silent) { return load(silent); }, [this] { notify(); }, timers, lifecycle, this))
{
    // A failure's text is written when read: a shown one is read again, in the new language, after a switch.
    followLanguage(this, [this] {
        // With no error on show no text here depends on the language, so the switch needs no
        // notification.
        if (!m_error.isEmpty())
            notify();
    });
}

void SupportHolder::notify()
{
    // A load under way at dispose() still finishes and ends up here, so the flag has to be checked
    // at the point of emitting.
    if (!m_disposed)
        emit changed();
}

void SupportHolder::reload()
{
    // A QCoro task starts running at once and goes on after its handle is dropped, so the caller
    // need not await it.
    QCoro::Task<void> task = refresh();
    Q_UNUSED(task)
}

void SupportHolder::dispose()
{
    m_live->stopLive();
    m_disposed = true;
    disconnect(this, &SupportHolder::changed, nullptr, nullptr);
}

SupportProvider::SupportProvider(QObject *parent)
    : SupportProvider(ApiClient::client(), TimerFactory::system(), AppLifecycle::shared(), parent)
{
}

SupportProvider::SupportProvider(HttpClient &client, TimerFactory &timers, AppLifecycle *lifecycle, QObject *parent)
    : SupportHolder(kLivePeriod, timers, lifecycle, parent), m_service(client)
{
    // The first load belongs here and not in the base constructor: only now is m_service built and
    // does load() resolve to this class.
    QCoro::Task<void> first = fetch();
    Q_UNUSED(first)
}

QCoro::Task<void> SupportProvider::load(bool silent)
{
    // Both lambdas hold a bare this. runLoad() calls the first before any await and the second
    // only after checking that the holder still exists.
    return runLoad(
        silent, [this] { return m_service.getTickets(); },
        [this](QList<SupportTicket> tickets) { m_tickets = std::move(tickets); }, QStringLiteral("SupportProvider.load"));
}

QCoro::Task<std::optional<QString>> SupportProvider::createTicket(QString topicId, QString subject, QString body,
                                                                  SupportContext context, QStringList attachmentIds)
{
    QPointer<SupportProvider> self(this);
    // Cleared on every attempt, so that the flag never speaks of an earlier ticket.
    m_createFailedOutright = false;
    QString id;
    try {
        QCoro::Task<QString> creating = m_service.createTicket(std::move(topicId), std::move(subject), std::move(body),
                                                               std::move(context), std::move(attachmentIds));
        id = co_await std::move(creating);
    } catch (const HttpClientError &error) {
        ErrorReporter::report(error, QStringLiteral("SupportProvider.createTicket"));
        // No response, or a status such as 422 or 503, sets the flag. An HttpClientError carrying
        // status 200 leaves it false, and so does any other exception, caught below.
        if (self)
            self->m_createFailedOutright = !error.hasResponse() || error.statusCode() >= 400;
        co_return std::nullopt;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SupportProvider.createTicket"));
        co_return std::nullopt;
    }
    // The list is loaded again before the id is returned. fetch() swallows its own failure, so a
    // failed reload cannot turn a created ticket into a failed one.
    if (self) {
        QCoro::Task<void> reloading = fetch();
        co_await std::move(reloading);
    }
    // The id lives in the coroutine, so the caller gets it even when the holder has gone.
    co_return id;
}

QVariantList SupportProvider::qmlTickets() const
{
    return gadgetList(m_tickets);
}

SupportTicketProvider::SupportTicketProvider(QString id, QObject *parent)
    : SupportTicketProvider(std::move(id), ApiClient::client(), TimerFactory::system(), AppLifecycle::shared(),
                            parent)
{
}

SupportTicketProvider::SupportTicketProvider(QString id, HttpClient &client, TimerFactory &timers,
                                             AppLifecycle *lifecycle, QObject *parent)
    : SupportHolder(kLivePeriod, timers, lifecycle, parent), m_service(client), m_id(std::move(id))
{
    QCoro::Task<void> first = fetch();
    Q_UNUSED(first)
}

QCoro::Task<void> SupportTicketProvider::load(bool silent)
{
    return runLoad(
        silent, [this] { return m_service.getTicket(m_id); },
        [this](SupportTicketDetail detail) { m_detail = std::move(detail); },
        QStringLiteral("SupportTicketProvider.load"));
}

QCoro::Task<std::optional<QString>> SupportTicketProvider::sendReply(QString body, QStringList attachmentIds)
{
    QPointer<SupportTicketProvider> self(this);
    // Stays true through the reload further down, so sending() turns false only after the thread
    // has been asked for again.
    m_sending = true;
    notify();
    std::optional<QString> failed;
    try {
        QCoro::Task<SupportMessage> sending = m_service.addMessage(m_id, std::move(body), std::move(attachmentIds));
        co_await std::move(sending);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("SupportTicketProvider.sendReply"));
        failed = writeErrorMessage(failure, tr("support.replyFailed"));
    }
    // A failed reply changed nothing worth loading, so only a success fetches the thread.
    if (!failed && self) {
        QCoro::Task<void> reloading = fetch();
        co_await std::move(reloading);
    }
    if (self) {
        m_sending = false;
        notify();
    }
    co_return failed;
}

QCoro::Task<std::optional<QString>> SupportTicketProvider::close()
{
    QPointer<SupportTicketProvider> self(this);
    try {
        QCoro::Task<void> closing = m_service.closeTicket(m_id);
        co_await std::move(closing);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("SupportTicketProvider.close"));
        co_return writeErrorMessage(failure, tr("common.error"));
    }
    // m_detail is not edited locally: the closed status comes in with this reload.
    if (self) {
        QCoro::Task<void> reloading = fetch();
        co_await std::move(reloading);
    }
    co_return std::nullopt;
}

QVariant SupportTicketProvider::qmlDetail() const
{
    // Before the first successful load QML gets an invalid variant, which it reads as undefined.
    return m_detail ? QVariant::fromValue(*m_detail) : QVariant();
}

} // namespace tillora
