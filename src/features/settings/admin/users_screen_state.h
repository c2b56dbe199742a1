#pragma once

#include "admin_list_state.h"

#include "core/network/shown_text.h"
#include "platform/completer.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/dialog_form_state.h"
#include "core/widgets/refresh.h"
#include "domain/admin.h"
#include "domain/invitation.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class HttpClient;

// A role on the staff and invitation cards: the translation of "staff." + the wire string in lower case (underscores
// kept); the wire string itself when that key has no text.
QString staffRoleLabel(const QString &wire);
// The store of a member: the first of `stores` whose id is its "assignedStoreId"; none without one or a match.
std::optional<StoreData> branchOf(const UserData &member, const QList<StoreData> &stores);

// One coloured label of a card: its text and its tone ("indigo", "blue", "amber", "rose", "green").
struct CardPill {
    QString text;
    QString tone;
    bool operator==(const CardPill &) const = default;
};
// The expiry pill of an invitation with daysLeft whole days left: "invite.expiresIn" with the count above 0, else
// "invite.expiresToday"; amber above 1 day, else rose.
CardPill expiryPill(qint64 daysLeft);
// The pills of an invitation card: each role (indigo), the store name when there is one (blue), then the expiry.
QList<CardPill> invitationPills(const InvitationData &invitation, qint64 daysLeft);
// The chips of a staff card: each role (indigo); with an assigned store its name, or "staff.branch" when no store of
// the list matches (blue); then the status (green or rose). Texts as labelled, not yet upper-cased.
QList<CardPill> staffChips(const UserData &member, const QList<StoreData> &stores);

// "/settings/users": pending invitations above the staff members. The three lists load together and are applied only
// when all three answered; a failed reload over shown staff changes nothing.
class SettingsUsersScreenState : public AdminListState {
    Q_OBJECT
    QML_ELEMENT
    // { id, title, email (shown under a name; "" when none), pills: [{ text, tone }], resending }.
    Q_PROPERTY(QVariantList invitationCards READ invitationCards NOTIFY changed)
    // { id, name, email, active, deletable, chips: [{ text, tone }] }.
    Q_PROPERTY(QVariantList userCards READ userCards NOTIFY changed)
    // The id of the invitation whose resend runs; "" for none.
    Q_PROPERTY(QString resendingId READ resendingText NOTIFY changed)

public:
    using InviteOpener =
        std::function<QCoro::Task<std::optional<InvitationData>>(QObject *context, QList<StoreData> stores)>;
    using Confirm = std::function<QCoro::Task<bool>(QObject *context, ConfirmationDialogState::Options options)>;

    explicit SettingsUsersScreenState(QObject *parent = nullptr);
    SettingsUsersScreenState(HttpClient &client, QObject *parent);

    const QList<UserData> &users() const { return m_users; }
    const QList<StoreData> &stores() const { return m_stores; }
    const QList<InvitationData> &invitations() const { return m_invitations; }
    const std::optional<QString> &resending() const { return m_resendingId; }
    QString resendingText() const { return m_resendingId.value_or(QString()); }
    QVariantList invitationCards() const;
    QVariantList userCards() const;

    // Tests replace the dialogs.
    void setInviteOpener(InviteOpener opener) { m_openInvite = std::move(opener); }
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

    Q_INVOKABLE void openInvite();
    Q_INVOKABLE void resend(const QString &invitationId);
    Q_INVOKABLE void revoke(const QString &invitationId);
    Q_INVOKABLE void confirmDelete(const QString &userId);

    QCoro::Task<void> runLoad() override;
    QCoro::Task<void> runInvite();
    QCoro::Task<void> runResend(InvitationData invitation);
    QCoro::Task<void> runRevoke(InvitationData invitation);
    QCoro::Task<void> runDelete(UserData member);

private:
    std::optional<InvitationData> invitationById(const QString &id) const;

    HttpClient &m_client;
    QList<UserData> m_users;
    QList<StoreData> m_stores;
    QList<InvitationData> m_invitations;
    std::optional<QString> m_resendingId;
    InviteOpener m_openInvite;
    Confirm m_confirm;
};

// The invitation dialog: an e-mail, one or more roles (cashier preset) and exactly one store. With a single store that
// store is chosen until another choice is made. A tap outside, back or Escape closes it at any time.
class InviteStaffDialogState : public DialogFormState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showInviteStaffDialog.")
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    // Chosen roles in the order they were chosen.
    Q_PROPERTY(QStringList roles READ roles NOTIFY changed)
    // [{ role, label }] of the three roles an invitation may name.
    Q_PROPERTY(QVariantList roleOptions READ roleOptions CONSTANT)
    // [{ value, text }]: "" ("staff.selectStore"), then one per store.
    Q_PROPERTY(QVariantList storeOptions READ storeOptions CONSTANT)
    // The store the drop-down shows.
    Q_PROPERTY(QString shownStoreId READ shownStoreId NOTIFY changed)
    Q_PROPERTY(int shownStoreIndex READ shownStoreIndex NOTIFY changed)

public:
    static inline const QStringList kRoles{QStringLiteral("CASHIER"), QStringLiteral("STOCK_MANAGER"),
                                           QStringLiteral("ADMIN")};

    InviteStaffDialogState(HttpClient &client, QList<StoreData> stores, QObject *parent = nullptr);

    const QString &email() const { return m_email; }
    void setEmail(const QString &email);
    const QStringList &roles() const { return m_roles; }
    QVariantList roleOptions() const;
    QVariantList storeOptions() const;
    const QString &storeId() const { return m_storeId; }
    // The chosen store; else the only store when there is exactly one; else "".
    QString shownStoreId() const;
    int shownStoreIndex() const;

    Q_INVOKABLE void toggleRole(const QString &role, bool selected);
    Q_INVOKABLE void setStore(const QString &storeId);
    Q_INVOKABLE void submit();
    QCoro::Task<void> runSubmit();
    // The created invitation; none when the dialog closed without sending.
    Completer<std::optional<InvitationData>> closed() const { return m_closed; }

protected:
    void closedWithoutResult() override { m_closed.complete(std::nullopt); }

private:
    HttpClient &m_client;
    QList<StoreData> m_stores;
    QString m_email;
    QStringList m_roles{QStringLiteral("CASHIER")};
    QString m_storeId;
    Completer<std::optional<InvitationData>> m_closed;
};

// Opens the invitation dialog over the window holding `context`; the created invitation, or none when it was cancelled
// or dismissed. Without a window nothing opens: none.
QCoro::Task<std::optional<InvitationData>> showInviteStaffDialog(QObject *context, QList<StoreData> stores);

} // namespace tillora
