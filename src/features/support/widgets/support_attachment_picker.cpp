/*
 * Holds the photos attached to a support message and runs the path that adds them: pick, prepare,
 * upload, append to the host's list. The list signals its changes, and the picker state passes
 * them on because its tile and hint properties are computed from the list's count plus the uploads
 * in flight. Adding runs as a detached coroutine that can outlast the state, so after each await
 * it checks that the state still exists and is on screen.
 */
#include "support_attachment_picker.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/utils/i18n_params.h"
#include "core/widgets/app_snack_bar.h"
#include "domain/gadget_values.h"
#include "features/support/data/support_api_service.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"
#include "platform/file_dialog_image_picker.h"

#include <QCoreApplication>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice. The picker's state may be gone after any await (its view closed):
// the running pick keeps what it needs in its own frame and asks a QPointer before it touches
// the state.

namespace tillora {

void SupportAttachmentList::set(QList<SupportAttachment> items)
{
    m_items = std::move(items);
    emit changed();
}

QStringList SupportAttachmentList::ids() const
{
    QStringList out;
    for (const SupportAttachment &a : m_items)
        out.append(a.id);
    return out;
}

void SupportAttachmentList::removeIds(const QStringList &ids)
{
    QList<SupportAttachment> kept;
    for (const SupportAttachment &a : m_items) {
        if (!ids.contains(a.id))
            kept.append(a);
    }
    // Replaces the list, and so signals, only when something was dropped; ids that are not held
    // cause no change.
    if (kept.size() != m_items.size())
        set(std::move(kept));
}

QVariantList SupportAttachmentList::qmlItems() const
{
    return gadgetList(m_items);
}

SupportAttachmentPickerState::SupportAttachmentPickerState(QObject *parent)
    : SupportAttachmentPickerState(ApiClient::client(), nullptr, parent)
{
}

SupportAttachmentPickerState::SupportAttachmentPickerState(HttpClient &client, std::shared_ptr<ImagePicker> picker,
                                                           QObject *parent)
    : QObject(parent), m_client(client), m_picker(std::move(picker))
{
}

void SupportAttachmentPickerState::setList(SupportAttachmentList *list)
{
    if (m_list == list)
        return;
    // The former list is disconnected first, or its changes would keep refreshing a picker that no
    // longer shows it.
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    if (m_list)
        connect(m_list, &SupportAttachmentList::changed, this, &SupportAttachmentPickerState::changed);
    emit changed();
}

void SupportAttachmentPickerState::setDisabled(bool disabled)
{
    if (m_disabled == disabled)
        return;
    m_disabled = disabled;
    emit changed();
}

void SupportAttachmentPickerState::setCompact(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    emit changed();
}

void SupportAttachmentPickerState::setView(QObject *view)
{
    if (m_view == view)
        return;
    m_view = view;
    emit changed();
}

void SupportAttachmentPickerState::viewGone()
{
    // One-way: nothing here clears the flag, so isShown() stays false from now on even if a view
    // is set again.
    m_gone = true;
}

std::shared_ptr<ImagePicker> SupportAttachmentPickerState::imagePicker()
{
    // Created on first use rather than in the constructor, since the view it is given is normally
    // set later. Once made, the same picker is kept for later picks.
    if (!m_picker)
        m_picker = makeImagePicker(m_view ? m_view.data() : this);
    return m_picker;
}

void SupportAttachmentPickerState::say(const QString &text)
{
    if (isShown())
        AppSnackBar::instance().showBrief(text);
}

void SupportAttachmentPickerState::add()
{
    if (!showAddTile() || !addEnabled())
        return;
    runDetached(runAdd(), QStringLiteral("SupportAttachmentPicker.add"));
}

QCoro::Task<void> SupportAttachmentPickerState::runAdd()
{
    QPointer<SupportAttachmentPickerState> self(this);
    // Uploads in flight take up places too: with one photo held and none uploading, 3 - 1 - 0 lets
    // the user pick two.
    const int room = kMaxPhotos - attachmentCount() - m_inFlight;
    if (room <= 0) {
        // The limit as plain digits, whatever the interface language.
        say(trParams(QStringLiteral("support.photoMax"), {{QStringLiteral("count"), QString::number(kMaxPhotos)}}));
        co_return;
    }
    // Copied out of the state because the uploads go on using the client after the state may have
    // been destroyed.
    HttpClient *client = &m_client;
    // The platform picker outlives this state if the view closes while it is open.
    std::shared_ptr<ImagePicker> platform = imagePicker();
    PickedImages picked;
    try {
        SupportImagePicker preparing(*platform);
        QCoro::Task<PickedImages> picking = preparing.pick(room);
        picked = co_await std::move(picking);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SupportAttachmentPicker.pick"));
        if (self)
            self->say(tr("support.photoFailed"));
        co_return;
    }
    if (picked.images.isEmpty() && picked.rejected == 0)
        co_return; // cancelled
    // A mixed pick is not refused as a whole: the message reports the rejected images and the
    // accepted ones still go on to upload.
    if (picked.rejected > 0 && self)
        self->say(tr("support.photoUnsupported"));
    if (picked.images.isEmpty() || !self || !self->isShown())
        co_return;
    // The whole batch is counted before the first upload starts, which disables adding until the
    // count returns to zero. With one photo held and two picked, 1 + 2 reaches the limit and the
    // add tile disappears at once.
    self->m_inFlight += int(picked.images.size());
    emit self->changed();
    QCoro::Task<void> uploading = uploadAll(self, client, std::move(picked.images));
    co_await std::move(uploading);
}

// Static, with everything it needs passed in, so that the loop never depends on the state being
// alive. Photos go up one at a time in the order picked, which is also the order they join the
// list.
QCoro::Task<void> SupportAttachmentPickerState::uploadAll(QPointer<SupportAttachmentPickerState> self,
                                                          HttpClient *client, QList<PickedImage> images)
{
    SupportApiService service(*client);
    for (const PickedImage &image : images) {
        try {
            QCoro::Task<SupportAttachment> upload = service.uploadAttachment(image.bytes, image.mimeType);
            const SupportAttachment stored = co_await std::move(upload);
            // Joins the server's id with the bytes already in memory, so the list entry carries
            // the picked image itself.
            const SupportAttachment local = stored.withBytes(image.bytes);
            if (!self || !self->isShown()) {
                // Nobody holds it any more: the server drops it, and the rest of the pick stays.
                const QStringList ids{stored.id};
                QCoro::Task<void> discard = service.discardAttachments(ids);
                co_await std::move(discard);
                co_return;
            }
            if (self->m_list) {
                QList<SupportAttachment> next = self->m_list->items();
                next.append(local);
                self->m_list->set(std::move(next));
            }
        } catch (...) {
            // A failed upload is reported and the loop moves on, so one bad photo does not stop
            // those after it.
            const std::exception_ptr failure = std::current_exception();
            ErrorReporter::report(failure, QStringLiteral("SupportAttachmentPicker.upload"));
            if (self)
                self->say(writeErrorMessage(failure, tr("support.photoFailed")));
        }
        // Runs after success and failure alike, and after the append. With one held and two
        // uploading, the sum goes 3, 4, 3; lowering the count first would pass through 2 and
        // briefly bring back the add tile.
        if (self && self->isShown()) {
            --self->m_inFlight;
            emit self->changed();
        }
    }
}

void SupportAttachmentPickerState::remove(const QString &id)
{
    if (!m_list)
        return;
    QList<SupportAttachment> kept;
    for (const SupportAttachment &a : m_list->items()) {
        if (a.id != id)
            kept.append(a);
    }
    // The thumbnail goes at once; the server's discard runs detached and its outcome does not put
    // the photo back.
    m_list->set(std::move(kept));
    runDetached(discardSupportAttachments(m_client, QStringList{id}), QStringLiteral("SupportAttachmentPicker.remove"));
}

} // namespace tillora
