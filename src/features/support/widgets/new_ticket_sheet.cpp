/*
 * Walks the user through composing a support ticket and hands the finished draft to whoever awaits
 * showNewTicketSheet. Choices narrow in one direction: a category yields its topics, and a topic
 * fills the message text. All exits, whether sending, dismissing or losing the view, meet in
 * finish(), which completes the shared result a single time and lets later calls fall through. The
 * awaiting coroutine resumes from that result, so it gets an answer even when the view is
 * destroyed without a choice.
 */
#include "new_ticket_sheet.h"

#include "core/network/api_client.h"
#include "core/utils/i18n_params.h"
#include "features/support/data/support_api_service.h"
#include "platform/detached_task.h"
#include "platform/dialog_host.h"

#include <QCoreApplication>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

namespace {

// The sheet's own order (the topic table keeps another).
constexpr SupportCategory kSheetOrder[] = {SupportCategory::bug, SupportCategory::issue, SupportCategory::howto,
                                           SupportCategory::feature, SupportCategory::other};

} // namespace

NewTicketSheetState::NewTicketSheetState(HttpClient &client, std::optional<NewTicketDraft> initial, QObject *parent)
    : QObject(parent), m_client(client), m_attachments(new SupportAttachmentList(this))
{
    // A reopened draft restores the category along with the topic, so going back from the message
    // lands on that category's topics rather than on an empty list.
    if (initial) {
        m_category = initial->topic.category;
        m_topic = initial->topic;
        m_text = initial->body.left(kMaxBody);
        m_attachments->set(initial->attachments);
    }
    connect(m_attachments, &SupportAttachmentList::changed, this, &NewTicketSheetState::changed);
    // Until the first answer arrives m_attachmentsEnabled stays empty, which pickerShown() reads
    // as false, so the photo row is hidden meanwhile.
    followSupportAttachmentsEnabled(this, m_client, [this](bool enabled) {
        m_attachmentsEnabled = enabled;
        emit changed();
    }, QStringLiteral("NewTicketSheet.attachmentsEnabled"));
}

QString NewTicketSheetState::step() const
{
    // The topic is tested first because the category is still set at the message step; testing the
    // category first could not tell the last two steps apart.
    if (m_topic)
        return QStringLiteral("message");
    if (!m_category)
        return QStringLiteral("category");
    return QStringLiteral("topic");
}

QVariantList NewTicketSheetState::categories() const
{
    QVariantList out;
    for (const SupportCategory category : kSheetOrder) {
        // "support.category." followed by the wire name ("BUG", …).
        static const QString labelPrefix = QStringLiteral("support.category.");
        const QString wire = SupportCategoryWire::wire(category);
        out.append(
            QVariantMap{{QStringLiteral("wire"), wire}, {QStringLiteral("label"), trParams(labelPrefix + wire)}});
    }
    return out;
}

QVariantList NewTicketSheetState::topics() const
{
    QVariantList out;
    if (!m_category)
        return out;
    for (const SupportTopic &topic : topicsForCategory(*m_category))
        out.append(
            QVariantMap{{QStringLiteral("id"), topic.id}, {QStringLiteral("label"), trParams(topic.subjectKey)}});
    return out;
}

QString NewTicketSheetState::subject() const
{
    return m_topic ? trParams(m_topic->subjectKey) : QString();
}

// Matches the wire name against the sheet's own categories; an unknown name leaves the state as it
// was and emits nothing.
void NewTicketSheetState::chooseCategory(const QString &wire)
{
    for (const SupportCategory category : kSheetOrder) {
        if (SupportCategoryWire::wire(category) == wire) {
            m_category = category;
            emit changed();
            return;
        }
    }
}

void NewTicketSheetState::chooseTopic(const QString &id)
{
    if (!m_category)
        return;
    for (const SupportTopic &topic : topicsForCategory(*m_category)) {
        if (topic.id == id) {
            m_topic = topic;
            // Choosing a topic replaces the whole message with the translated template, cut to the
            // same limit as typed text.
            m_text = trParams(topic.templateKey).left(kMaxBody);
            emit changed();
            return;
        }
    }
}

void NewTicketSheetState::back()
{
    if (m_topic) {
        m_topic.reset();
        m_text.clear();
    } else {
        m_category.reset();
    }
    emit changed();
}

void NewTicketSheetState::setMessageText(const QString &text)
{
    // Cut before comparing, so the test is against what would be stored: with 4000 characters
    // held, one more typed at the end gives the same text and emits no change.
    const QString kept = text.left(kMaxBody);
    if (kept == m_text)
        return;
    m_text = kept;
    emit changed();
}

void NewTicketSheetState::send()
{
    // canSend() also guarantees that m_topic holds a value, which the dereference below relies on.
    // It counts trimmed characters: nine letters padded with spaces stay below the minimum of ten.
    if (!canSend() || isFinished())
        return;
    // Must be set before finish(), which would otherwise discard the very photos the draft is
    // carrying.
    m_submitted = true;
    finish(NewTicketDraft{*m_topic, m_text.trimmed(), m_attachments->ids(), m_attachments->items()});
}

void NewTicketSheetState::dismiss()
{
    finish(std::nullopt);
}

void NewTicketSheetState::viewGone()
{
    // Set before finish() so that no finished() signal is emitted for a view that no longer
    // exists.
    m_gone = true;
    finish(std::nullopt);
}

void NewTicketSheetState::finish(std::optional<NewTicketDraft> answer)
{
    // Destroying the view after a send or a dismissal arrives here again; without this check the
    // photos could be discarded twice and the result completed twice.
    if (isFinished())
        return;
    // Unsent photos are nobody's: the server may drop them (not waited for; never fails).
    if (!m_submitted && !m_attachments->isEmpty())
        runDetached(discardSupportAttachments(m_client, m_attachments->ids()), QStringLiteral("NewTicketSheet.discard"));
    m_result.complete(std::move(answer));
    if (!m_gone)
        emit finished();
}

QCoro::Task<std::optional<NewTicketDraft>> showNewTicketSheet(QObject *context, std::optional<NewTicketDraft> initial)
{
    auto *state = new NewTicketSheetState(ApiClient::client(), std::move(initial));
    // The handle is copied into this coroutine's frame, so the await below does not reach through
    // the state pointer.
    const Completer<std::optional<NewTicketDraft>> answer = state->result();
    QObject *view = openDialogView(context, QStringLiteral("features/support/widgets/NewTicketSheet.qml"), state,
                                   QStringLiteral("showNewTicketSheet"));
    if (!view)
        co_return std::nullopt;
    // Covers a view destroyed without send() or dismiss(); otherwise the await below would never
    // resume.
    QObject::connect(view, &QObject::destroyed, state, [state] { state->viewGone(); });
    const std::optional<NewTicketDraft> result = co_await answer;
    co_return result;
}

} // namespace tillora
