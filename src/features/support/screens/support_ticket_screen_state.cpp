/*
 * Runs the page of a single ticket: it turns the provider's thread into header text and list
 * entries, and carries the reply box, its photos and the closing of the ticket. setTicketId() has
 * to come first, since without a provider the actions on the ticket do nothing. Changes in the
 * provider, the photos or the language all end in the one changed signal, upon which the view
 * reads everything again. A reply shows as a pending entry from the moment it is sent until the
 * provider answers. After dispose() no answer still arriving reaches the page.
 */
#include "support_ticket_screen_state.h"

#include "core/network/api_client.h"
#include "core/router/navigator.h"
#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/widgets/app_snack_bar.h"
#include "domain/clock.h"
#include "domain/gadget_values.h"
#include "features/support/data/support_api_service.h"
#include "features/support/providers/support_provider.h"
#include "platform/app_lifecycle.h"
#include "platform/detached_task.h"
#include "platform/timers.h"
#include "support_thread.h"

#include <QCoreApplication>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice. After each await the page may be gone: a QPointer is asked first.

namespace tillora {

SupportTicketScreenState::SupportTicketScreenState(QObject *parent)
    : SupportTicketScreenState(ApiClient::client(), TimerFactory::system(), AppLifecycle::shared(),
                               Navigator::shared(), parent)
{
}

SupportTicketScreenState::SupportTicketScreenState(HttpClient &client, TimerFactory &timers, AppLifecycle *lifecycle,
                                                   LocationNavigator *navigator, QObject *parent)
    : QObject(parent), m_client(client), m_timers(timers), m_lifecycle(lifecycle), m_navigator(navigator),
      m_attachments(new SupportAttachmentList(this)), m_confirm(showConfirmationDialog)
{
    // The title, the header line and the messages' dates are written when read, in the interface language.
    followLanguage(this, &SupportTicketScreenState::changed);
    // The photos are part of the pending entry, so a change among them has to refresh the entries
    // too.
    connect(m_attachments, &SupportAttachmentList::changed, this, &SupportTicketScreenState::changed);
    followSupportAttachmentsEnabled(this, m_client, [this](bool enabled) {
        m_attachmentsEnabled = enabled;
        emit changed();
    }, QStringLiteral("SupportTicketScreen.attachmentsEnabled"));
}

SupportTicketScreenState::~SupportTicketScreenState()
{
    // The provider and the photo list are children, deleted only after this body, so dispose() can
    // still use both here.
    dispose();
}

void SupportTicketScreenState::setTicketId(const QString &id)
{
    // The first id wins: the provider is bound to it for life, so a later call, or one after
    // dispose(), is ignored.
    if (m_provider || m_disposed)
        return;
    m_id = id;
    m_provider = new SupportTicketProvider(id, m_client, m_timers, m_lifecycle, this);
    connect(m_provider, &SupportHolder::changed, this, &SupportTicketScreenState::changed);
    m_provider->startLive();
    // The provider's constructor starts loading before the connection above exists, so its first
    // notification goes unheard; this one makes up for it.
    emit changed();
}

void SupportTicketScreenState::setView(QObject *view)
{
    if (m_view == view)
        return;
    m_view = view;
    emit changed();
}

bool SupportTicketScreenState::loaded() const
{
    // Stays true once it has become so, because a failed load leaves the earlier detail in place.
    return m_provider && m_provider->detail().has_value();
}

bool SupportTicketScreenState::closed() const
{
    // False before the first answer, so a ticket still loading does not count as closed.
    return loaded() && m_provider->detail()->status == TicketStatus(TicketStatus::Value::Closed);
}

QString SupportTicketScreenState::title() const
{
    return loaded() ? m_provider->detail()->subject : tr("support.title");
}

QString SupportTicketScreenState::headerLine() const
{
    if (!loaded())
        return QString();
    const SupportTicketDetail &detail = *m_provider->detail();
    const QString language = supportDateLanguage(interfaceLanguage());
    QStringList parts;
    // A lone message gets no count, so the line is then just the opening date.
    if (detail.messages.size() > 1)
        parts.append(trCount(QStringLiteral("support.messageCount"), double(detail.messages.size()),
                             {{QStringLiteral("count"), QString::number(detail.messages.size())}}));
    parts.append(trParams(QStringLiteral("support.openedOn"),
                          {{QStringLiteral("date"), supportDayOnly(detail.createdAt, language)}}));
    return parts.join(QStringLiteral(" · "));
}

QString SupportTicketScreenState::statusWire() const
{
    return loaded() ? m_provider->detail()->status.wire() : QString();
}

QVariantList SupportTicketScreenState::entries() const
{
    QVariantList out;
    // The reply on its way comes first because the list runs from newest to oldest. It is listed
    // even before the thread has loaded, and has no day, time or gap keys.
    if (!m_pendingText.isEmpty())
        out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("pending")},
                               {QStringLiteral("body"), m_pendingText},
                               {QStringLiteral("mine"), true},
                               {QStringLiteral("attachments"), gadgetList(m_attachments->items())}});
    if (!loaded())
        return out;
    const QString language = supportDateLanguage(interfaceLanguage());
    // Read once, so that all labels of a pass agree on what today is, even around midnight.
    const QDateTime now = Clock::shared().now();
    const QList<ThreadItem> items = threadItems(m_provider->detail()->messages);
    // Grouping and day starts were worked out in server order, each against the older neighbour;
    // only the output is reversed. An entry's startsDay therefore still speaks of the message that
    // follows it in this list.
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        const SupportMessage &m = it->message;
        out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("message")},
                               {QStringLiteral("body"), m.body},
                               {QStringLiteral("mine"), !m.isFromSupport()},
                               {QStringLiteral("grouped"), it->grouped},
                               {QStringLiteral("startsDay"), it->startsDay},
                               {QStringLiteral("dayLabel"), supportDayLabel(m.createdAt, now, language)},
                               {QStringLiteral("gap"), threadGap(*it)},
                               {QStringLiteral("time"), supportTimeLabel(m.createdAt, language)},
                               {QStringLiteral("attachments"), gadgetList(m.attachments)}});
    }
    return out;
}

void SupportTicketScreenState::setReplyText(const QString &text)
{
    // Cut before comparing, so text typed past the limit leaves the kept reply as it was and emits
    // nothing.
    const QString kept = text.left(kMaxReply);
    if (kept == m_replyText)
        return;
    m_replyText = kept;
    emit changed();
}

bool SupportTicketScreenState::sending() const
{
    return m_provider && m_provider->sending();
}

void SupportTicketScreenState::send()
{
    // A non-empty m_pendingText means a reply is on its way, so one goes out at a time. Blank text
    // is refused even when photos are attached.
    if (m_replyText.trimmed().isEmpty() || !m_pendingText.isEmpty() || !m_provider)
        return;
    runDetached(runSend(), QStringLiteral("SupportTicketScreen.send"));
}

void SupportTicketScreenState::sendFromKeyboard()
{
    if (sending())
        return;
    send();
}

QCoro::Task<void> SupportTicketScreenState::runSend()
{
    const QString text = m_replyText.trimmed();
    if (text.isEmpty() || !m_pendingText.isEmpty() || !m_provider)
        co_return;
    QPointer<SupportTicketScreenState> self(this);
    QPointer<SupportTicketProvider> provider(m_provider);
    // Set before the first await, which makes it the lock against a second send as well as the
    // text of the pending entry.
    m_pendingText = text;
    // The ids are fixed now, because photos can be added or removed while the reply travels.
    const QStringList sent = m_attachments->ids();
    emit changed();
    QCoro::Task<std::optional<QString>> sending = m_provider->sendReply(text, sent);
    const std::optional<QString> failure = co_await std::move(sending);
    // A disposed page may still exist as an object, so both are checked before a field changes or
    // a message shows.
    if (!self || self->m_disposed)
        co_return;
    // Cleared on success and failure alike, or no further reply could be sent.
    self->m_pendingText.clear();
    if (!failure) {
        // Happens only on success: after a failure the text and photos are still there for another
        // try.
        self->m_replyText.clear();
        // Only what went with the reply: a photo that arrived meanwhile stays for the next one.
        self->m_attachments->removeIds(sent);
        emit self->changed();
        AppSnackBar::instance().showBrief(tr("support.replySent"));
        co_return;
    }
    emit self->changed();
    AppSnackBar::instance().showBrief(*failure);
}

void SupportTicketScreenState::askClose()
{
    // Asks nothing before the ticket has loaded or when it is already closed.
    if (!loaded() || closed())
        return;
    runDetached(runClose(), QStringLiteral("SupportTicketScreen.close"));
}

QCoro::Task<void> SupportTicketScreenState::runClose()
{
    QPointer<SupportTicketScreenState> self(this);
    ConfirmationDialogState::Options options;
    options.title = tr("support.close");
    options.message = tr("support.closeConfirm");
    options.confirmText = tr("support.close");
    options.cancelText = tr("common.cancel");
    // The dialog is attached to the view, or to this object when no view is set.
    QCoro::Task<bool> asking = m_confirm(m_view ? m_view.data() : this, std::move(options));
    const bool yes = co_await std::move(asking);
    // The user may take any time over the dialog, so the page is checked again before the ticket
    // is closed.
    if (!yes || !self || !self->shown() || !self->m_provider)
        co_return;
    QCoro::Task<std::optional<QString>> closing = self->m_provider->close();
    const std::optional<QString> failure = co_await std::move(closing);
    if (!self || !self->shown())
        co_return;
    // Success needs no message here: the provider loads the ticket again, and the new status
    // arrives through changed.
    if (failure)
        AppSnackBar::instance().showBrief(*failure);
}

void SupportTicketScreenState::back()
{
    if (m_navigator)
        m_navigator->go(QStringLiteral("/support"));
}

void SupportTicketScreenState::newTicket()
{
    // Only leads to the ticket list, where the composer lives; it does not open the composer.
    back();
}

void SupportTicketScreenState::refreshFromButton()
{
    if (!m_provider || m_provider->refreshing())
        return;
    runDetached(refreshFromServer(*this), QStringLiteral("SupportTicketScreen.refresh"));
}

void SupportTicketScreenState::retry()
{
    // Uses fetch() and not refresh(), so the loading flag shows while the retry runs.
    if (m_provider)
        runDetached(m_provider->fetch(), QStringLiteral("SupportTicketScreen.retry"));
}

QCoro::Task<void> SupportTicketScreenState::refresh()
{
    if (m_disposed || !m_provider)
        co_return;
    QCoro::Task<void> again = m_provider->refresh();
    co_await std::move(again);
}

void SupportTicketScreenState::dispose()
{
    if (m_disposed)
        return;
    // Set before anything else, so that a later call, such as the destructor's, discards no photo
    // twice and runSend() stays quiet when it resumes.
    m_disposed = true;
    // A reply on its way carries its photos; otherwise held photos are nobody's now.
    if (m_pendingText.isEmpty() && !m_attachments->isEmpty())
        runDetached(discardSupportAttachments(m_client, m_attachments->ids()),
                    QStringLiteral("SupportTicketScreen.discard"));
    // There is no provider when the page goes before it was given an id.
    if (m_provider)
        m_provider->dispose();
}

} // namespace tillora
