/*
 * Runs the support page: it owns the ticket list's holder, leads a new ticket from the sheet to
 * the server and then opens its thread. compose() is the main path: it lends the held draft to the
 * sheet, adds the diagnostics, awaits the creation and either navigates or keeps the draft for
 * another try. The screen can be disposed of at each await, so the steps after it run only while
 * the screen is still shown. dispose() may be called by the page and again by the destructor; only
 * the first call acts.
 */
#include "support_screen_state.h"

#include "core/network/api_client.h"
#include "core/router/navigator.h"
#include "core/services/build_info.h"
#include "core/utils/i18n_params.h"
#include "core/widgets/app_snack_bar.h"
#include "features/support/providers/support_provider.h"
#include "platform/app_lifecycle.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"
#include "platform/timers.h"

#include <QCoreApplication>
#include <QLocale>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice. After each await the screen may be gone: a QPointer is asked first.

namespace tillora {

namespace {

std::optional<QString> nonEmpty(const QString &text)
{
    // Blank text counts as missing, and the rest is trimmed: " 1.2 " becomes "1.2".
    return text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text.trimmed());
}

} // namespace

SupportContext supportDiagnostics(const DiagnosticsSource &source)
{
    QString version = QStringLiteral("unknown");
    // Both halves are needed: "2.4.0" and "118" give "2.4.0+118", while one alone still gives
    // "unknown" and a report.
    if (source.version && source.buildNumber)
        version = *source.version + QLatin1Char('+') + *source.buildNumber;
    else
        ErrorReporter::report(QStringLiteral("the app's version or build number is not known"),
                              QStringLiteral("SupportScreen.diagnostics"));
    return {{QStringLiteral("appVersion"), version},
            {QStringLiteral("platform"), QString::fromLatin1(kSupportPlatform)},
            {QStringLiteral("locale"), source.deviceLanguage},
            {QStringLiteral("route"), QStringLiteral("/support")}};
}

DiagnosticsSource deviceDiagnosticsSource()
{
    return {nonEmpty(appVersion()), nonEmpty(appBuildNumber()),
            QLocale::languageToCode(QLocale::system().language())};
}

SupportScreenState::SupportScreenState(QObject *parent)
    : SupportScreenState(ApiClient::client(), TimerFactory::system(), AppLifecycle::shared(), Navigator::shared(),
                         parent)
{
}

SupportScreenState::SupportScreenState(HttpClient &client, TimerFactory &timers, AppLifecycle *lifecycle,
                                       LocationNavigator *navigator, QObject *parent)
    : QObject(parent), m_client(client), m_provider(new SupportProvider(client, timers, lifecycle, this)),
      m_navigator(navigator), m_sheet(showNewTicketSheet), m_source(deviceDiagnosticsSource)
{
    // The provider has already begun its first load in its constructor; this adds the periodic
    // ones.
    m_provider->startLive();
}

SupportScreenState::~SupportScreenState()
{
    // Has to run here, while m_provider is alive: QObject's destructor deletes the children only
    // after this body.
    dispose();
}

void SupportScreenState::setView(QObject *view)
{
    if (m_view == view)
        return;
    m_view = view;
    emit changed();
}

void SupportScreenState::openComposer()
{
    // compose() runs up to its first await within this call and sets m_composing there, so a
    // second click finds it set and opens no second sheet.
    if (m_composing || m_disposed)
        return;
    runDetached(compose(), QStringLiteral("SupportScreen.compose"));
}

QCoro::Task<void> SupportScreenState::compose()
{
    QPointer<SupportScreenState> self(this);
    QPointer<SupportProvider> provider(m_provider);
    m_composing = true;
    // The held draft goes into the sheet: from here it is the sheet's (sent, or discarded by it).
    std::optional<NewTicketDraft> initial = std::move(m_draft);
    // Moving out of an optional leaves it engaged with an emptied value, so without the reset
    // holdsDraft() would stay true.
    m_draft.reset();
    if (initial)
        emit changed();
    QCoro::Task<std::optional<NewTicketDraft>> asking = m_sheet(m_view ? m_view.data() : this, std::move(initial));
    const std::optional<NewTicketDraft> draft = co_await std::move(asking);
    if (!self)
        co_return;
    // Cleared when the sheet closes, not when the ticket is made, so the composer can be opened
    // again during the creation.
    self->m_composing = false;
    // No draft means the sheet was given up. A draft is sent only while a view is set and the
    // screen is not disposed of.
    if (!draft || !self->shown() || !provider)
        co_return;
    // The subject is the topic's text in the language in use at the moment of sending.
    const QString subject = trParams(draft->topic.subjectKey);
    const SupportContext context = supportDiagnostics(self->m_source());
    QCoro::Task<std::optional<QString>> creating =
        provider->createTicket(draft->topic.id, subject, draft->body, context, draft->attachmentIds);
    const std::optional<QString> id = co_await std::move(creating);
    if (!self || !self->shown() || !provider)
        co_return;
    // Three outcomes: an id such as "42" opens "/support/42"; an empty id shows the failure text
    // but keeps no draft, since the server did accept the request; no id at all goes on to the
    // check below.
    if (id && !id->isEmpty()) {
        AppSnackBar::instance().showBrief(trParams(QStringLiteral("support.sent")));
        if (self->m_navigator)
            self->m_navigator->go(QStringLiteral("/support/") + *id);
        co_return;
    }
    AppSnackBar::instance().showBrief(trParams(QStringLiteral("support.sendFailed")));
    // When the failure was not outright the ticket may exist, and a kept draft would invite a
    // duplicate.
    if (!id && provider->lastCreateFailedOutright()) {
        // Nothing was made: the composer opened again starts from what was typed.
        self->m_draft = draft;
        emit self->changed();
    }
}

void SupportScreenState::openTicket(const QString &id)
{
    if (m_navigator && !id.isEmpty())
        m_navigator->go(QStringLiteral("/support/") + id);
}

void SupportScreenState::refreshFromButton()
{
    // A refresh already running makes a further one pointless, so the click is dropped.
    if (m_provider->refreshing())
        return;
    runDetached(refreshFromServer(*this), QStringLiteral("SupportScreen.refresh"));
}

void SupportScreenState::retry()
{
    m_provider->reload();
}

QCoro::Task<void> SupportScreenState::refresh()
{
    if (m_disposed)
        co_return;
    QCoro::Task<void> again = m_provider->refresh();
    co_await std::move(again);
}

void SupportScreenState::dispose()
{
    if (m_disposed)
        return;
    // Set first, so that a compose() still waiting finds shown() false when it resumes.
    m_disposed = true;
    m_provider->dispose();
    // Only photos exist outside this object and need discarding; a draft of text alone just
    // disappears.
    if (m_draft && !m_draft->attachmentIds.isEmpty())
        runDetached(discardSupportAttachments(m_client, m_draft->attachmentIds),
                    QStringLiteral("SupportScreen.discardDraft"));
    m_draft.reset();
}

} // namespace tillora
