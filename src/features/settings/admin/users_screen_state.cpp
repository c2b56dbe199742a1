/*
 * Lists the organisation's staff and invitations and runs the invite, resend, revoke and delete
 * actions. runLoad() reads users, stores and invitations together and replaces the three lists
 * only when all three reads succeed; the stores name a member's branch and fill the invite dialog.
 * Resend, revoke and delete find their row by id and work on a copy, as a reload may replace the
 * lists meanwhile. Revoke and delete send their request from inside the confirmation dialog,
 * through confirmedWrite(). A sent invitation, a revocation and a deletion each lead to a new
 * load; a resend does not.
 */
#include "users_screen_state.h"

#include "admin_api_service.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/services/follow_language.h"
#include "core/utils/i18n_params.h"
#include "core/widgets/app_toast.h"
#include "platform/detached_task.h"
#include "platform/dialog_host.h"
#include "platform/error_reporter.h"

namespace tillora {

namespace {

// Compared exactly, case included, with the role names held in UserData::roles.
const QString kOwner = QStringLiteral("OWNER");

QVariantList pillsValue(const QList<CardPill> &pills)
{
    QVariantList out;
    out.reserve(pills.size());
    for (const CardPill &pill : pills)
        out.append(QVariantMap{{QStringLiteral("text"), pill.text}, {QStringLiteral("tone"), pill.tone}});
    return out;
}

// The request a confirmation runs: a failure shows its toast (while the page is there) and fails the confirm, so the
// dialog stays open. Everything it needs comes in by value: the dialog may outlive the page.
QCoro::Task<void> confirmedWrite(HttpClient *client, QString id, bool revoking, QString fallback,
                                 QPointer<QObject> page)
{
    // The client comes as a plain pointer, without a guard like the page's, so it has to outlive
    // the dialog.
    AdminApiService api(*client);
    try {
        if (revoking) {
            QCoro::Task<void> revoke = api.revokeInvitation(id);
            co_await std::move(revoke);
        } else {
            QCoro::Task<void> remove = api.deleteUser(id);
            co_await std::move(remove);
        }
    } catch (...) {
        // The page guard covers the toast alone; the exception is passed on either way.
        if (page)
            AppToast::instance().error(writeErrorMessage(std::current_exception(), fallback));
        throw;
    }
}

} // namespace

// The key is the lower-cased wire name: "OWNER" looks up "staff.owner". A role without a
// translation is shown by its wire name, so a role unknown to the app still gets a label.
QString staffRoleLabel(const QString &wire)
{
    return translationOf(QStringLiteral("staff.") + wire.toLower()).value_or(wire);
}

// An empty result has two meanings: no branch is assigned, or the assigned id is not among the
// stores. staffChips() tests assignedStoreId itself to tell them apart.
std::optional<StoreData> branchOf(const UserData &member, const QList<StoreData> &stores)
{
    if (!member.assignedStoreId)
        return std::nullopt;
    for (const StoreData &store : stores) {
        if (store.id == *member.assignedStoreId)
            return store;
    }
    return std::nullopt;
}

// Text and tone change at different limits. With 3 days left the pill gives the count in amber,
// with 1 it still gives the count but in rose, and with 0 or less it says "expires today" in rose.
CardPill expiryPill(qint64 daysLeft)
{
    CardPill pill;
    pill.text = daysLeft > 0 ? trParams(QStringLiteral("invite.expiresIn"), {{QStringLiteral("count"), QString::number(daysLeft)}})
                             : QObject::tr("invite.expiresToday");
    pill.tone = daysLeft > 1 ? QStringLiteral("amber") : QStringLiteral("rose");
    return pill;
}

// The order is fixed: roles, then the branch if there is one, then the expiry, which is always
// present. Two roles and a store name give four pills.
QList<CardPill> invitationPills(const InvitationData &invitation, qint64 daysLeft)
{
    QList<CardPill> pills;
    for (const QString &role : invitation.roles)
        pills.append({staffRoleLabel(role), QStringLiteral("indigo")});
    if (invitation.storeName)
        pills.append({*invitation.storeName, QStringLiteral("blue")});
    pills.append(expiryPill(daysLeft));
    return pills;
}

// Roles come first, then the branch, then the status, so a member without roles or a branch still
// has one chip.
QList<CardPill> staffChips(const UserData &member, const QList<StoreData> &stores)
{
    QList<CardPill> chips;
    for (const QString &role : member.roles)
        chips.append({staffRoleLabel(role), QStringLiteral("indigo")});
    if (member.assignedStoreId) {
        const std::optional<StoreData> store = branchOf(member, stores);
        // An assigned store that is not in the list gets the general word for a branch, so the
        // member still shows as assigned to one.
        chips.append({store ? store->name : QObject::tr("staff.branch"), QStringLiteral("blue")});
    }
    chips.append(member.isActive ? CardPill{QObject::tr("status.active"), QStringLiteral("green")}
                                 : CardPill{QObject::tr("status.disabled"), QStringLiteral("rose")});
    return chips;
}

// --- SettingsUsersScreenState --------------------------------------------------------------------------------------

SettingsUsersScreenState::SettingsUsersScreenState(QObject *parent)
    : SettingsUsersScreenState(ApiClient::client(), parent)
{
}

SettingsUsersScreenState::SettingsUsersScreenState(HttpClient &client, QObject *parent)
    : AdminListState(QStringLiteral("SettingsUsersScreen.load"), parent), m_client(client),
      m_openInvite(&showInviteStaffDialog), m_confirm(&showConfirmationDialog)
{
    // Its texts (a load's failure among them) are written when read: a switch has the view read them again.
    followLanguage(this, &SettingsUsersScreenState::changed);
}

// Built anew on each read, so the days left and the translated pills are current whenever
// changed() has the view read the cards again.
QVariantList SettingsUsersScreenState::invitationCards() const
{
    QVariantList out;
    out.reserve(m_invitations.size());
    for (const InvitationData &invitation : m_invitations) {
        // Without a name the email becomes the title and the email line stays empty, so the
        // address does not appear twice on the card.
        const bool named = invitation.name.has_value();
        out.append(QVariantMap{
            {QStringLiteral("id"), invitation.id},
            {QStringLiteral("title"), named ? *invitation.name : invitation.email},
            {QStringLiteral("email"), named ? invitation.email : QString()},
            {QStringLiteral("named"), named},
            {QStringLiteral("pills"), pillsValue(invitationPills(invitation, invitation.daysLeft()))},
            {QStringLiteral("resending"), m_resendingId && *m_resendingId == invitation.id},
        });
    }
    return out;
}

QVariantList SettingsUsersScreenState::userCards() const
{
    QVariantList out;
    out.reserve(m_users.size());
    for (const UserData &member : m_users) {
        // One OWNER entry among the roles is enough to make a member not deletable, whatever other
        // roles there are. The chips take branch names from m_stores, which comes from the same
        // load as the members.
        out.append(QVariantMap{
            {QStringLiteral("id"), member.id},
            {QStringLiteral("name"), member.name},
            {QStringLiteral("email"), member.email},
            {QStringLiteral("active"), member.isActive},
            {QStringLiteral("deletable"), !member.roles.contains(kOwner)},
            {QStringLiteral("chips"), pillsValue(staffChips(member, m_stores))},
        });
    }
    return out;
}

// Returns a copy, so a caller can keep it across an await while a reload replaces m_invitations.
std::optional<InvitationData> SettingsUsersScreenState::invitationById(const QString &id) const
{
    for (const InvitationData &invitation : m_invitations) {
        if (invitation.id == id)
            return invitation;
    }
    return std::nullopt;
}

QCoro::Task<void> SettingsUsersScreenState::runLoad()
{
    // Checked once, after the last await; until then the answers are gathered in locals and no
    // member is written.
    QPointer<SettingsUsersScreenState> self(this);
    AdminApiService api(m_client);
    // All three start at once; each is awaited to its end, so none is left running unanswered.
    QCoro::Task<QList<UserData>> usersCall = api.getUsers();
    QCoro::Task<QList<StoreData>> storesCall = api.getStores();
    QCoro::Task<QList<InvitationData>> invitationsCall = api.getInvitations();
    std::exception_ptr failure;
    // Reports each failure but keeps only the first for the page. If the stores and the
    // invitations both fail, the page shows the stores' failure, because that call is awaited
    // first, whichever failed earlier.
    const auto failed = [&failure](std::exception_ptr error) {
        ErrorReporter::report(error, QStringLiteral("SettingsUsersScreen.load"));
        if (!failure)
            failure = error;
    };
    QList<UserData> users;
    QList<StoreData> stores;
    QList<InvitationData> invitations;
    // Each await has its own try. In a shared one, the first exception would skip the awaits that
    // follow, and their failures would go unreported.
    try {
        users = co_await std::move(usersCall);
    } catch (...) {
        failed(std::current_exception());
    }
    try {
        stores = co_await std::move(storesCall);
    } catch (...) {
        failed(std::current_exception());
    }
    try {
        invitations = co_await std::move(invitationsCall);
    } catch (...) {
        failed(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure) {
        // Whether rows are held is judged by the staff list alone; the invitations do not count.
        self->loadFailed(failure, !self->m_users.isEmpty());
        co_return;
    }
    // Replaced together and only after three good answers, so staff, branches and invitations on
    // screen belong to the same load.
    self->m_users = std::move(users);
    self->m_stores = std::move(stores);
    self->m_invitations = std::move(invitations);
    self->loaded();
}

void SettingsUsersScreenState::openInvite()
{
    runDetached(runInvite(), QStringLiteral("SettingsUsersScreen.openInvite"));
}

QCoro::Task<void> SettingsUsersScreenState::runInvite()
{
    QPointer<SettingsUsersScreenState> self(this);
    // The dialog works with the stores held now; a reload while it is open does not change its
    // choices. Before the first successful load this list is empty.
    QCoro::Task<std::optional<InvitationData>> dialog = m_openInvite(m_view.data(), m_stores);
    const std::optional<InvitationData> sent = co_await std::move(dialog);
    // No value means the dialog closed without sending an invitation, so there is nothing to
    // announce or reload.
    if (!sent || !self)
        co_return;
    AppToast::instance().success(trParams(QStringLiteral("invite.sent"), {{QStringLiteral("email"), sent->email}}));
    self->load();
}

void SettingsUsersScreenState::resend(const QString &invitationId)
{
    // An id that is no longer in the list, for example after a reload, does nothing.
    std::optional<InvitationData> invitation = invitationById(invitationId);
    if (!invitation)
        return;
    runDetached(runResend(std::move(*invitation)), QStringLiteral("SettingsUsersScreen.resend"));
}

QCoro::Task<void> SettingsUsersScreenState::runResend(InvitationData invitation)
{
    QPointer<SettingsUsersScreenState> self(this);
    AdminApiService api(m_client);
    // invitationCards() compares this id with each invitation to mark the card being resent. There
    // is room for one id, so at most one card is marked.
    m_resendingId = invitation.id;
    // Emitted before the request starts, so the mark shows while it runs.
    emit changed();
    try {
        QCoro::Task<void> sending = api.resendInvitation(invitation.id);
        co_await std::move(sending);
        if (self)
            AppToast::instance().success(
                trParams(QStringLiteral("invite.resent"), {{QStringLiteral("email"), invitation.email}}));
    } catch (...) {
        // Reported with or without the page; the toast below needs the page to be there.
        ErrorReporter::report(std::current_exception(), QStringLiteral("SettingsUsersScreen.resend"));
        if (self)
            AppToast::instance().error(writeErrorMessage(std::current_exception(), tr("common.failed")));
    }
    if (!self)
        co_return;
    // Reached after success and failure alike, since the catch does not rethrow. Without this
    // reset the card would stay marked as resending.
    self->m_resendingId.reset();
    emit self->changed();
}

void SettingsUsersScreenState::revoke(const QString &invitationId)
{
    std::optional<InvitationData> invitation = invitationById(invitationId);
    if (!invitation)
        return;
    runDetached(runRevoke(std::move(*invitation)), QStringLiteral("SettingsUsersScreen.revoke"));
}

QCoro::Task<void> SettingsUsersScreenState::runRevoke(InvitationData invitation)
{
    QPointer<SettingsUsersScreenState> self(this);
    ConfirmationDialogState::Options options;
    options.title = tr("invite.revokeTitle");
    options.message = trParams(QStringLiteral("invite.revokeConfirm"), {{QStringLiteral("email"), invitation.email}});
    options.confirmText = tr("invite.revokeCta");
    options.cancelText = tr("invite.keepIt");
    options.variant = ConfirmationDialogState::Variant::Destructive;
    HttpClient *client = &m_client;
    const QString id = invitation.id;
    const QString fallback = tr("common.failed");
    const QPointer<QObject> page(this);
    // Captures copies and a guarded page, not this, so the callback can still run after the page
    // is destroyed. The true selects revoking in confirmedWrite().
    options.onConfirm = [client, id, fallback, page] { return confirmedWrite(client, id, true, fallback, page); };
    QCoro::Task<bool> asking = m_confirm(m_view.data(), std::move(options));
    // The request runs inside the dialog and a failed one keeps it open, so true means that the
    // invitation has been revoked, not merely that the button was pressed.
    const bool revoked = co_await std::move(asking);
    if (!revoked || !self)
        co_return;
    AppToast::instance().success(tr("invite.revoked"));
    self->load();
}

void SettingsUsersScreenState::confirmDelete(const QString &userId)
{
    // std::as_const keeps the loop from detaching the implicitly shared list, which would copy it.
    for (const UserData &member : std::as_const(m_users)) {
        if (member.id == userId) {
            // runDelete() takes the member by value, so its copy stays valid when m_users is
            // replaced.
            runDetached(runDelete(member), QStringLiteral("SettingsUsersScreen.delete"));
            return;
        }
    }
}

QCoro::Task<void> SettingsUsersScreenState::runDelete(UserData member)
{
    QPointer<SettingsUsersScreenState> self(this);
    ConfirmationDialogState::Options options;
    options.title = tr("common.delete");
    options.message = trParams(QStringLiteral("staff.deleteConfirm"), {{QStringLiteral("name"), member.name}});
    options.confirmText = tr("common.delete");
    options.cancelText = tr("common.cancel");
    options.variant = ConfirmationDialogState::Variant::Destructive;
    HttpClient *client = &m_client;
    const QString id = member.id;
    const QString fallback = tr("staff.deleteFailed");
    const QPointer<QObject> page(this);
    // The same course as in runRevoke(), with false to have confirmedWrite() delete the user.
    options.onConfirm = [client, id, fallback, page] { return confirmedWrite(client, id, false, fallback, page); };
    QCoro::Task<bool> asking = m_confirm(m_view.data(), std::move(options));
    const bool deleted = co_await std::move(asking);
    if (!deleted || !self)
        co_return;
    // Success shows no toast here, unlike a revocation; the reloaded list is the only sign.
    self->load();
}

// --- InviteStaffDialogState ----------------------------------------------------------------------------------------

InviteStaffDialogState::InviteStaffDialogState(HttpClient &client, QList<StoreData> stores, QObject *parent)
    : DialogFormState(parent), m_client(client), m_stores(std::move(stores))
{
}

void InviteStaffDialogState::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    // Kept as typed, spaces included; runSubmit() trims it.
    m_email = email;
    emit changed();
}

QVariantList InviteStaffDialogState::roleOptions() const
{
    // Paired with kRoles by position, so a role added or moved there needs the same change here;
    // with more roles than labels the loop would read past the end of this array. QT_TR_NOOP only
    // marks the texts, and tr() translates them on each read.
    static const char *const kLabels[] = {QT_TR_NOOP("staff.cashier"), QT_TR_NOOP("staff.stockManager"),
                                          QT_TR_NOOP("staff.admin")};
    QVariantList out;
    for (int i = 0; i < kRoles.size(); ++i)
        out.append(QVariantMap{{QStringLiteral("role"), kRoles.at(i)}, {QStringLiteral("label"), tr(kLabels[i])}});
    return out;
}

QVariantList InviteStaffDialogState::storeOptions() const
{
    // The first row is the prompt, with an empty value. It moves each store down by one, which
    // shownStoreIndex() has to match.
    QVariantList out{QVariantMap{{QStringLiteral("value"), QString()}, {QStringLiteral("text"), tr("staff.selectStore")}}};
    for (const StoreData &store : m_stores)
        out.append(QVariantMap{{QStringLiteral("value"), store.id}, {QStringLiteral("text"), store.name}});
    return out;
}

// A single store counts as chosen without a pick, while m_storeId stays empty. With two or more
// stores the result is "" until one is picked.
QString InviteStaffDialogState::shownStoreId() const
{
    if (!m_storeId.isEmpty())
        return m_storeId;
    return m_stores.size() == 1 ? m_stores.first().id : QString();
}

// Row 0 is the prompt of storeOptions(), so the store at position 2 of m_stores gives row 3. An id
// that is not in the list falls back to the prompt.
int InviteStaffDialogState::shownStoreIndex() const
{
    const QString shown = shownStoreId();
    if (shown.isEmpty())
        return 0;
    for (int i = 0; i < m_stores.size(); ++i) {
        if (m_stores.at(i).id == shown)
            return i + 1;
    }
    return 0;
}

void InviteStaffDialogState::toggleRole(const QString &role, bool selected)
{
    // Only roles that roleOptions() offers are taken, so m_roles cannot come to hold another one
    // through this method.
    if (!kRoles.contains(role))
        return;
    // Roles are kept in the order they were picked and without duplicates: selecting one that is
    // already held changes nothing and emits nothing.
    if (selected && !m_roles.contains(role))
        m_roles.append(role);
    else if (!selected)
        m_roles.removeAll(role);
    else
        return;
    emit changed();
}

void InviteStaffDialogState::setStore(const QString &storeId)
{
    if (storeId == m_storeId)
        return;
    // An empty id takes the choice back; a single store is then shown as chosen again.
    m_storeId = storeId;
    emit changed();
}

void InviteStaffDialogState::submit()
{
    runDetached(runSubmit(), QStringLiteral("InviteStaffDialog.submit"));
}

QCoro::Task<void> InviteStaffDialogState::runSubmit()
{
    if (!beginSubmit())
        co_return;
    // The same rule as in shownStoreId(), so the store on screen is the one that is sent.
    QString store = m_storeId;
    if (store.isEmpty() && m_stores.size() == 1)
        store = m_stores.first().id;
    const QString email = m_email.trimmed();
    // A missing email or store is named before a missing role, so with everything empty the user
    // sees the "all fields" text first. Both refusals come before markBusy().
    if (email.isEmpty() || store.isEmpty()) {
        refuse(QStringLiteral("staff.allFieldsRequired"));
        co_return;
    }
    if (m_roles.isEmpty()) {
        refuse(QStringLiteral("staff.selectRole"));
        co_return;
    }
    markBusy();

    QPointer<InviteStaffDialogState> self(this);
    AdminApiService api(m_client);
    // A copy, so roles toggled during the request do not affect it.
    const QStringList roles = m_roles;
    // Optional because it is filled only when the request succeeds; by the time it is handed to
    // the completer it holds the invitation.
    std::optional<InvitationData> created;
    std::exception_ptr failure;
    try {
        QCoro::Task<InvitationData> sending = api.createInvitation(email, roles, store);
        created = co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // self.data() is null if the dialog was destroyed during the request.
        submitFailed(self.data(), failure, QStringLiteral("InviteStaffDialog.submit"));
        co_return;
    }
    // The invitation exists by now, but a dialog dismissed meanwhile gives no answer here, so it
    // causes no toast or reload.
    if (!self || !self->shown())
        co_return;
    // Busy stays: the dialog is on its way out, and answers before it closes.
    self->m_closed.complete(created);
    emit self->finished();
}

QCoro::Task<std::optional<InvitationData>> showInviteStaffDialog(QObject *context, QList<StoreData> stores)
{
    auto *state = new InviteStaffDialogState(ApiClient::client(), std::move(stores));
    // Taken before the view opens and awaited below in place of state, so the answer can be read
    // without touching that object.
    const Completer<std::optional<InvitationData>> closed = state->closed();
    QObject *dialog = openDialogView(context, QStringLiteral("features/settings/admin/InviteStaffDialog.qml"), state,
                                     QStringLiteral("showInviteStaffDialog"));
    // With no view there is nobody to answer, and waiting on the completer could go on forever.
    if (!dialog)
        co_return std::nullopt;
    // Tells the state when its view goes, in whatever way. The connection is bound to state and
    // ends with it.
    QObject::connect(dialog, &QObject::destroyed, state, [state] { state->viewGone(); });
    const std::optional<InvitationData> sent = co_await closed;
    co_return sent;
}

} // namespace tillora
