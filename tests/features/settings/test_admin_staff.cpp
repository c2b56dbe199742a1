// The staff page and the invitation dialog: role labels and their fallback, the expiry pill on the clock, the card
// texts, the load that applies three answers together, resend, revoke and delete with their toasts and reloads, the
// dialog's rules and bodies, and the page and dialog in a window with the real confirmation.
#include "admin_page_rig.h"
#include "settings_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "features/settings/admin/users_screen_state.h"
#include "platform/detached_task.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTest>

#include <functional>

using namespace tillora;
using namespace tillora::testing;
using namespace tillora::testing::admin_pages;

namespace {

// Joins text and tone, as in "North/blue", so that one list comparison checks wording, tone and
// order together.
QStringList texts(const QList<CardPill> &pills)
{
    QStringList out;
    for (const CardPill &p : pills)
        out.append(p.text + QLatin1Char('/') + p.tone);
    return out;
}

// A confirmation that answers at once: it runs the confirm action and says yes when it succeeded; a failed action
// leaves the dialog open, and the user then backs out.
struct ScriptedConfirm {
    // Keeps the options of the declined questions too, in the order asked, so a test can look at
    // the first or the last one.
    QList<ConfirmationDialogState::Options> asked;
    // False plays the user who declines: the question is recorded and the confirm action is not
    // run.
    bool accept = true;
    int failures = 0;
    // The returned function points back to this object, which must stay where it is and outlive
    // the confirmations made through it.
    SettingsUsersScreenState::Confirm handler()
    {
        // The lambda is a coroutine, and its captures live in the closure, not in the coroutine
        // frame: whoever stores the handler must keep it until the task has finished. The options
        // come by value and so survive the suspension.
        return [this](QObject *, ConfirmationDialogState::Options options) -> QCoro::Task<bool> {
            asked.append(options);
            if (!accept)
                co_return false;
            try {
                QCoro::Task<void> action = options.onConfirm();
                co_await std::move(action);
            } catch (...) {
                // Declining and failing both return false; this count is what tells them apart.
                ++failures;
                co_return false;
            }
            co_return true;
        };
    }
};

} // namespace

// Many tests here compare texts. While an English object is alive they are real sentences; without
// one the bare keys appear, such as invite.sent, so adding or removing that object changes what a
// test must expect.
class TestAdminStaff : public QObject {
    Q_OBJECT

private slots:
    // The cache is shared by the whole process. Lists left by an earlier test or row could
    // otherwise answer a load that this one expects to reach its own back-end.
    void init() { ApiCacheManager::instance().clear(); }

    void roleLabels()
    {
        // Without a text for the key the wire string shows as it is (no underscores turned into spaces).
        QCOMPARE(staffRoleLabel("STOCK_MANAGER"), QStringLiteral("STOCK_MANAGER"));
        // Has to come after the first check, which needs the texts to be missing; from here to the
        // end of the function they are present.
        English english;
        QCOMPARE(staffRoleLabel("STOCK_MANAGER"), QStringLiteral("Stock manager"));
        QCOMPARE(staffRoleLabel("CASHIER"), QStringLiteral("Cashier"));
        // AUDITOR has no English text either, so an unknown role falls back to its wire string.
        QCOMPARE(staffRoleLabel("AUDITOR"), QStringLiteral("AUDITOR"));
    }

    void expiryPills_data()
    {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<QString>("pill");
        // Part days are dropped: 3 * 86400 + 3600 seconds are 3 days and an hour, shown as 3d.
        QTest::newRow("3 days and an hour") << qint64(3 * 86400 + 3600) << "Expires in 3d/amber";
        QTest::newRow("exactly 2 days") << qint64(2 * 86400) << "Expires in 2d/amber";
        // The tone changes between 2 days and 1: 86460 seconds still count as one day, but the
        // pill is already rose.
        QTest::newRow("1 day and a bit") << qint64(86400 + 60) << "Expires in 1d/rose";
        QTest::newRow("under a day") << qint64(23 * 3600) << "Expires today/rose";
        // Thirty hours ago is more than a day in the past, yet the pill shows no negative number
        // and reads the same as under a day.
        QTest::newRow("expired a day and more ago") << qint64(-30 * 3600) << "Expires today/rose";
    }
    void expiryPills()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(QString, pill);
        English english;
        // Keeps time still between writing the expiry and reading daysLeft. On a running clock
        // "exactly 2 days" would be a moment short by then and drop to 1.
        ManualClock clock;
        const QJsonObject json{{"id", "inv-1"}, {"email", "a@b.c"}, {"roles", QJsonArray{"CASHIER"}},
                               {"expiresAt", clock.now().addSecs(secondsLeft).toString(Qt::ISODateWithMs)}};
        const InvitationData invitation = InvitationData::fromJson(json);
        const QList<CardPill> pills = invitationPills(invitation, invitation.daysLeft());
        // One pill for the single role and one for the expiry; this invitation has no store name
        // and so gets no store pill.
        QCOMPARE(pills.size(), 2);
        QCOMPARE(texts(pills).last(), pill);
        // A missing expiry counts as now.
        const InvitationData undated = InvitationData::fromJson(QJsonObject{{"id", "inv-2"}, {"email", "a@b.c"}});
        QCOMPARE(texts({expiryPill(undated.daysLeft())}), QStringList{"Expires today/rose"});
    }

    void cardTexts()
    {
        ManualClock clock;
        SettingsRig rig;
        SettingsUsersScreenState page(*rig.client, nullptr);
        // The first invitation has an empty name and the second has none at all, which is the
        // difference the title checks below depend on.
        const QJsonArray invitations{
            QJsonObject{{"id", "i-1"}, {"email", "ann@example.com"}, {"name", ""}, {"roles", QJsonArray{"ADMIN", "CASHIER"}},
                        {"storeName", "North"}, {"expiresAt", clock.now().addDays(5).toString(Qt::ISODate)}},
            QJsonObject{{"id", "i-2"}, {"email", "bo@example.com"}, {"roles", QJsonArray{"CASHIER"}}}};
        // The three members cover the owner without a store, a disabled member whose store id
        // matches nothing, and a member of the store that the rig answers with. /stores is not
        // overridden below for that reason.
        const QJsonArray users{
            QJsonObject{{"id", "u-1"}, {"name", "Rina"}, {"email", "r@x"}, {"roles", QJsonArray{"OWNER"}}},
            QJsonObject{{"id", "u-2"}, {"name", "Kabir"}, {"email", "k@x"}, {"roles", QJsonArray{"STOCK_MANAGER", "CASHIER"}},
                        {"assignedStoreId", "st-gone"}, {"isActive", false}},
            QJsonObject{{"id", "u-3"}, {"name", "Mita"}, {"email", "m@x"}, {"roles", QJsonArray{"CASHIER"}},
                        {"assignedStoreId", "st-demo-main"}}};
        rig.backend.on("GET", "/invitations", FakeResponse::json(invitations));
        rig.backend.on("GET", "/users", FakeResponse::json(users));
        awaitTask(page.runLoad());

        const QVariantList cards = page.invitationCards();
        QCOMPARE(cards.size(), 2);
        // A name, the empty one included, is the title; the e-mail then stands below it.
        QCOMPARE(cards[0].toMap().value("title").toString(), QString());
        QCOMPARE(cards[0].toMap().value("email").toString(), QStringLiteral("ann@example.com"));
        QVERIFY(cards[0].toMap().value("named").toBool());
        QCOMPARE(cards[1].toMap().value("title").toString(), QStringLiteral("bo@example.com"));
        QVERIFY(!cards[1].toMap().value("named").toBool());
        QStringList pills;
        for (const QVariant &p : cards[0].toMap().value("pills").toList())
            pills.append(p.toMap().value("text").toString() + "/" + p.toMap().value("tone").toString());
        // The order is roles, store, expiry. ISODate drops the milliseconds, so the days left may
        // come out as 4 instead of 5; both are amber.
        QCOMPARE(pills, (QStringList{"ADMIN/indigo", "CASHIER/indigo", "North/blue", "invite.expiresIn/amber"}));

        const QVariantList staff = page.userCards();
        QCOMPARE(staff.size(), 3);
        QVERIFY(!staff[0].toMap().value("deletable").toBool());
        QVERIFY(staff[1].toMap().value("deletable").toBool());
        // The id st-gone is in no held store, so the chip shows the general staff.branch text
        // instead of a name.
        QCOMPARE(texts(staffChips(page.users()[1], page.stores())),
                 (QStringList{"STOCK_MANAGER/indigo", "CASHIER/indigo", "staff.branch/blue", "status.disabled/rose"}));
        QCOMPARE(texts(staffChips(page.users()[2], page.stores())),
                 (QStringList{"CASHIER/indigo", "Corner Mart - Main/blue", "status.active/green"}));
        // Without an assigned store there is no branch chip, unlike with an unknown store. A
        // missing isActive counts as active.
        QCOMPARE(texts(staffChips(page.users()[0], page.stores())), (QStringList{"OWNER/indigo", "status.active/green"}));
        // The lookup itself finds nothing for st-gone; the general text in the chip is put there
        // separately.
        QVERIFY(!branchOf(page.users()[1], page.stores()));
    }

    // The three lists are applied only when all three answered; any failure keeps what was held, and shows the
    // error only while no staff member is held.
    void loadAppliesAllThreeOrNothing_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("users") << "/users";
        QTest::newRow("stores") << "/stores";
        QTest::newRow("invitations") << "/invitations";
    }
    void loadAppliesAllThreeOrNothing()
    {
        QFETCH(QString, failing);
        SettingsRig rig;
        ReportedErrors reported;
        SettingsUsersScreenState page(*rig.client, nullptr);
        // A queued answer serves one request and then the route's standing answer returns, so the
        // second load succeeds without further setup.
        rig.backend.enqueue("GET", failing, FakeResponse::error(503, "DOWN", "Try again soon"));
        awaitTask(page.runLoad());
        QVERIFY(!page.loading());
        QCOMPARE(page.error(), QStringLiteral("Try again soon"));
        QVERIFY(page.users().isEmpty() && page.stores().isEmpty() && page.invitations().isEmpty());
        // The sum is 3 in each row: a failing list does not keep the other two from being
        // requested.
        QCOMPARE(rig.backend.count("GET", "/users") + rig.backend.count("GET", "/stores")
                     + rig.backend.count("GET", "/invitations"), 3);
        // The failed load is reported once, not once for each list.
        QCOMPARE(reported.count(), 1);

        // A successful retry removes the earlier error and fills the three lists.
        awaitTask(page.runLoad());
        QCOMPARE(page.error(), QString());
        QCOMPARE(page.users().size(), 2);
        QCOMPARE(page.stores().size(), 1);
        QCOMPARE(page.invitations().size(), 1);

        // Over held staff a failure changes nothing, though the other two answers came.
        ApiCacheManager::instance().clear();
        // The lists that do not fail now answer empty. If they were applied on their own, the
        // sizes below would fall to 0; the queued failure still goes first on its own route.
        rig.backend.on("GET", "/invitations", FakeResponse::json(QJsonArray{}));
        rig.backend.on("GET", "/stores", FakeResponse::json(QJsonArray{}));
        rig.backend.enqueue("GET", failing, FakeResponse::error(500, "BOOM", "Down again"));
        awaitTask(page.runLoad());
        // With staff held, the failure leaves the page's error empty, in contrast to the first
        // load.
        QCOMPARE(page.error(), QString());
        QCOMPARE(page.users().size(), 2);
        QCOMPARE(page.invitations().size(), 1);
        QCOMPARE(page.stores().size(), 1);
    }

    void resendMarksOneAndToasts()
    {
        SettingsRig rig;
        SettingsUsersScreenState page(*rig.client, nullptr);
        awaitTask(page.runLoad());
        const int reads = rig.backend.count("GET", "/users");
        // The delay keeps the request under way long enough for the checks below to see the mark.
        rig.backend.enqueue("POST", "/invitations/:id/resend", FakeResponse::json(QJsonObject{}).after(150));
        // Returns while the request is still running, but the mark is already set by then, so it
        // can be checked without waiting.
        page.resend(QStringLiteral("inv-demo-1"));
        QCOMPARE(page.resendingText(), QStringLiteral("inv-demo-1"));
        QVERIFY(page.invitationCards().first().toMap().value("resending").toBool());
        QTRY_COMPARE(page.resendingText(), QString());
        QCOMPARE(rig.toasts(), QStringList{"success: invite.resent"});
        QCOMPARE(rig.backend.count("GET", "/users"), reads); // no reload

        rig.backend.enqueue("POST", "/invitations/:id/resend", FakeResponse::error(429, "SLOW", "Wait a minute"));
        // Counts from here on, so the successful resend above plays no part in the number.
        ReportedErrors reported;
        page.resend(QStringLiteral("inv-demo-1"));
        QTRY_COMPARE(page.resendingText(), QString());
        // The server's own message becomes the toast, and the mark is cleared after a failure as
        // well.
        QCOMPARE(rig.toasts().last(), QStringLiteral("error: Wait a minute"));
        QCOMPARE(reported.count(), 1);
    }

    void revokeAndDeleteConfirmFirst()
    {
        English english;
        SettingsRig rig;
        SettingsUsersScreenState page(*rig.client, nullptr);
        ScriptedConfirm confirm;
        // Takes the place of the real dialog, so the test decides the answer and can read the
        // texts the page asked with.
        page.setConfirm(confirm.handler());
        awaitTask(page.runLoad());

        // Kept: nothing sent, nothing reloaded.
        confirm.accept = false;
        awaitTask(page.runRevoke(page.invitations().first()));
        QCOMPARE(rig.backend.count("POST", "/invitations/:id/revoke"), 0);
        // Refers into the recorded list. The next confirmation appends to that list and may move
        // its elements, so the reference must not be used after that.
        const ConfirmationDialogState::Options &asked = confirm.asked.first();
        QCOMPARE(asked.title, QStringLiteral("Revoke invitation?"));
        QCOMPARE(asked.message, QStringLiteral("The invitation to nadia@example.com will no longer work."));
        QCOMPARE(asked.confirmText, QStringLiteral("Revoke"));
        QCOMPARE(asked.cancelText, QStringLiteral("Keep it"));
        QCOMPARE(asked.variant, ConfirmationDialogState::Variant::Destructive);

        // A failed revoke shows its toast and keeps the dialog (the action fails).
        confirm.accept = true;
        // The server sends no message with this error, so the toast has to come from the page's
        // fallback text.
        rig.backend.enqueue("POST", "/invitations/:id/revoke", FakeResponse::error(422, "BAD", QString()));
        awaitTask(page.runRevoke(page.invitations().first()));
        QCOMPARE(confirm.failures, 1);
        QCOMPARE(rig.toasts().last(), QStringLiteral("error: Something went wrong. Please try again."));
        QCOMPARE(page.invitations().size(), 1);

        // The queued failure is used up, so this second try succeeds. The reload may end after
        // runRevoke returns, hence the waiting check on the list.
        awaitTask(page.runRevoke(page.invitations().first()));
        QCOMPARE(rig.toasts().last(), QStringLiteral("success: Invitation revoked"));
        QTRY_VERIFY(page.invitations().isEmpty());

        // Deleting: its own texts and fallback; success reloads without a toast.
        const UserData cashier = page.users().at(1);
        rig.backend.enqueue("DELETE", "/users/:id", FakeResponse::error(422, "BAD", QString()));
        awaitTask(page.runDelete(cashier));
        QCOMPARE(confirm.asked.last().title, QStringLiteral("Delete"));
        QCOMPARE(confirm.asked.last().message,
                 QStringLiteral("Remove Demo Cashier from your staff? They will no longer be able to sign in."));
        QCOMPARE(confirm.asked.last().cancelText, QStringLiteral("Cancel"));
        QCOMPARE(rig.toasts().last(), QStringLiteral("error: Could not delete this staff member"));
        // A successful delete adds no toast, so the number must be the same before and after.
        const int toastsBefore = rig.toasts().size();
        awaitTask(page.runDelete(cashier));
        QTRY_COMPARE(page.users().size(), 1);
        QCOMPARE(rig.toasts().size(), toastsBefore);
        // Takes the last request, because the refused attempt above was recorded on the same
        // route.
        QCOMPARE(rig.backend.requestsTo("DELETE", "/users/:id").last().rawPath, QStringLiteral("/api/users/u-demo-cashier"));
    }

    void inviteToastsAndReloads()
    {
        SettingsRig rig;
        SettingsUsersScreenState page(*rig.client, nullptr);
        awaitTask(page.runLoad());
        QList<StoreData> offered;
        std::optional<InvitationData> answer;
        // Stands in for the invitation dialog: an empty optional means dismissed, a value means
        // invited. It captures by reference, so setting answer later changes what the next opening
        // returns.
        page.setInviteOpener([&](QObject *, QList<StoreData> stores) -> QCoro::Task<std::optional<InvitationData>> {
            offered = stores;
            co_return answer;
        });
        const int reads = rig.backend.count("GET", "/invitations");
        awaitTask(page.runInvite());
        QCOMPARE(offered.size(), 1);
        // Gives a reload started by mistake time to reach the back-end before the counts are
        // compared.
        QTest::qWait(30);
        QVERIFY(rig.toasts().isEmpty());
        QCOMPARE(rig.backend.count("GET", "/invitations"), reads);

        answer = InvitationData::fromJson(QJsonObject{{"id", "inv-9"}, {"email", "ANN@example.com"}});
        awaitTask(page.runInvite());
        QCOMPARE(rig.toasts(), QStringList{"success: invite.sent"});
        // runInvite may return before the reload has asked the server, so the count is awaited;
        // exactly one more read is expected.
        QTRY_COMPARE(rig.backend.count("GET", "/invitations"), reads + 1);
    }

    void inviteRules_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("toggles"); // "+ROLE" adds, "-ROLE" removes, in order
        QTest::addColumn<int>("stores");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QByteArray>("body");
        // CASHIER is there from the start and new roles go behind it. The blanks around the
        // address are trimmed, and the only store is taken although none was chosen.
        QTest::newRow("the only store without touching the drop-down")
            << " ann@example.com " << QStringList{"+STOCK_MANAGER", "+ADMIN"} << 1 << "" << ""
            << QByteArray(R"({"email":"ann@example.com","roles":["CASHIER","STOCK_MANAGER","ADMIN"],"assignedStoreId":"st-1"})");
        // Roles keep the order in which they were added. Here the list runs from empty to ADMIN,
        // then ADMIN, CASHIER; adding ADMIN a second time neither doubles nor moves it.
        QTest::newRow("admin, then cashier again") << "ann@example.com" << QStringList{"-CASHIER", "+ADMIN", "+CASHIER", "+ADMIN"}
                                                   << 2 << "st-2" << ""
            << QByteArray(R"({"email":"ann@example.com","roles":["ADMIN","CASHIER"],"assignedStoreId":"st-2"})");
        QTest::newRow("no store at all") << "ann@example.com" << QStringList{} << 0 << "" << "staff.allFieldsRequired"
                                         << QByteArray();
        QTest::newRow("two stores, none chosen") << "ann@example.com" << QStringList{} << 2 << "" << "staff.allFieldsRequired"
                                                 << QByteArray();
        // Two rules are broken at once, and the missing field is reported before the missing role.
        QTest::newRow("blank e-mail wins over no role") << "   " << QStringList{"-CASHIER"} << 1 << "" << "staff.allFieldsRequired"
                                                        << QByteArray();
        QTest::newRow("no role") << "ann@example.com" << QStringList{"-CASHIER"} << 1 << "" << "staff.selectRole" << QByteArray();
        QTest::newRow("an unchecked address is the server's to judge")
            << "not-an-address" << QStringList{} << 1 << "" << "" 
            << QByteArray(R"({"email":"not-an-address","roles":["CASHIER"],"assignedStoreId":"st-1"})");
    }
    void inviteRules()
    {
        QFETCH(QString, email);
        QFETCH(QStringList, toggles);
        QFETCH(int, stores);
        QFETCH(QString, chosen);
        QFETCH(QString, error);
        QFETCH(QByteArray, body);
        SettingsRig rig;
        rig.backend.on("POST", "/invitations", FakeResponse::json(201, QJsonObject{{"id", "inv-9"}, {"email", "ann@example.com"}}));
        QList<StoreData> offered;
        for (int i = 1; i <= stores; ++i)
            offered.append(store(QStringLiteral("st-%1").arg(i), QStringLiteral("Store %1").arg(i)));
        InviteStaffDialogState dialog(*rig.client, offered);
        QCOMPARE(dialog.roles(), QStringList{"CASHIER"});
        dialog.setEmail(email);
        for (const QString &t : toggles)
            dialog.toggleRole(t.mid(1), t.startsWith('+'));
        // Called with an empty id as well, which must leave the only store selected when just one
        // is offered.
        dialog.setStore(chosen);
        // Entry 0 stands for no store and the stores follow from 1. For "st-2", mid(3) leaves "2",
        // so entry 2; with nothing chosen it is 1 for a single store and 0 otherwise.
        QCOMPARE(dialog.shownStoreIndex(), chosen.isEmpty() ? (stores == 1 ? 1 : 0) : chosen.mid(3).toInt());
        awaitTask(dialog.runSubmit());
        QCOMPARE(dialog.error(), error);
        const QList<RecordedRequest> sent = rig.backend.requestsTo("POST", "/invitations");
        // A form that breaks a rule is stopped in the dialog and sends nothing.
        QCOMPARE(sent.size(), body.isEmpty() ? 0 : 1);
        if (!body.isEmpty()) {
            QCOMPARE(sent.first().body, body);
            QVERIFY(dialog.closed().isCompleted());
            // The result of the dialog is itself an optional: it holds the invitation here and is
            // empty after a dismissal.
            QCOMPARE(dialog.closed().value()->value().id, QStringLiteral("inv-9"));
        }
    }

    void inviteFailureKeepsEverything()
    {
        SettingsRig rig;
        ReportedErrors reported;
        InviteStaffDialogState dialog(*rig.client, {store("st-demo-main", "Main")});
        dialog.setEmail(QStringLiteral("cashier@demo.tillora.test"));
        dialog.toggleRole(QStringLiteral("ADMIN"), true);
        dialog.toggleRole(QStringLiteral("OWNER"), true); // never offered
        QCOMPARE(dialog.roles(), (QStringList{"CASHIER", "ADMIN"}));
        awaitTask(dialog.runSubmit()); // the demo back-end knows this address
        QCOMPARE(dialog.error(), QStringLiteral("This email is already a member or invited"));
        QVERIFY(!dialog.busy());
        QCOMPARE(dialog.email(), QStringLiteral("cashier@demo.tillora.test"));
        QCOMPARE(dialog.roles(), (QStringList{"CASHIER", "ADMIN"}));
        // A refused invitation does not end the dialog, so the user can correct the entry and send
        // again.
        QVERIFY(!dialog.closed().isCompleted());
        QCOMPARE(reported.count(), 1);

        // Dismissed while sending: no value, and the answer touches nothing.
        dialog.setEmail(QStringLiteral("new@example.com"));
        // Returns with the request still running and busy already set, which is what makes the
        // second submit below a no-op.
        dialog.submit();
        QVERIFY(dialog.busy());
        dialog.submit(); // ignored while busy
        // Ends the dialog without waiting for the server: the result is complete at once and holds
        // no invitation.
        dialog.viewGone();
        QVERIFY(!dialog.closed().value()->has_value());
        // One request from the refused attempt and one from this; had the repeated submit gone
        // through, there would be 3.
        QTRY_COMPARE(rig.backend.count("POST", "/invitations"), 2);
        // Leaves time for the late answer to arrive, so the check after it covers what that answer
        // might have changed.
        QTest::qWait(50);
        QCOMPARE(dialog.error(), QString());
    }

    // The page as a person meets it: invitations above the staff, no delete on the owner's card, the dialog inviting
    // at the only store, revoking through the real confirmation.
    void pageInAWindow_data()
    {
        // 767 and 768 stand on the two sides of the point where the dialog's role and store fields
        // go from one column to two.
        QTest::addColumn<int>("width");
        QTest::newRow("767") << 767;
        QTest::newRow("768") << 768;
        QTest::newRow("1280") << 1280;
    }
    void pageInAWindow()
    {
        QFETCH(int, width);
        SharedPageRig rig;
        QStringList errors;
        auto view = showPageAt(QStringLiteral("features/settings/admin/SettingsUsersScreen.qml"), width, &errors);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        QQuickItem *root = view->rootObject();
        // The cards appear when the load has finished, so this waits; the lookups after it rely on
        // that.
        QTRY_VERIFY(drawn(root, "userCard-u-demo-owner"));
        QQuickItem *invitation = drawn(root, "invitationCard-inv-demo-1");
        QVERIFY(invitation);
        // The position within a parent would not compare across cards with different parents, so
        // both are mapped to the scene. The check waits because the layout may still be settling.
        QTRY_VERIFY(invitation->mapToScene({0, 0}).y() < drawn(root, "userCard-u-demo-owner")->mapToScene({0, 0}).y());
        // The search starts at the card, not at the root, so the delete button of another member
        // is not mistaken for the owner's.
        QVERIFY(!drawn(drawn(root, "userCard-u-demo-owner"), "userDelete"));
        QVERIFY(drawn(drawn(root, "userCard-u-demo-cashier"), "userDelete"));
        // Side by side, the two cards differ only in the delete button: equally high.
        QCOMPARE(drawn(root, "userCard-u-demo-owner")->height(), drawn(root, "userCard-u-demo-cashier")->height());

        // Invite at the only store without touching the drop-down.
        click(*view, drawn(root, "usersInviteButton"));
        QTRY_VERIFY(findInWindow(*view, "inviteEmailField"));
        QCOMPARE(findInWindow(*view, "inviteRoleAndStore")->property("columns").toInt(), width >= 768 ? 2 : 1);
        QCOMPARE(findInWindow(*view, "inviteStoreBox")->property("currentIndex").toInt(), 1);
        // Key presses go to the item with focus, so typing must not start before the field has it.
        QTRY_VERIFY(findInWindow(*view, "inviteEmailField")->hasActiveFocus());
        for (const QChar c : QStringLiteral("ann@example.com"))
            QTest::keyClick(view.get(), c.toLatin1());
        click(*view, findInWindow(*view, "inviteRole-STOCK_MANAGER"));
        // CASHIER is preselected, so this click removes it. The roles go from CASHIER,
        // STOCK_MANAGER to STOCK_MANAGER alone, and the next click adds ADMIN.
        click(*view, findInWindow(*view, "inviteRole-CASHIER"));
        click(*view, findInWindow(*view, "inviteRole-ADMIN"));
        click(*view, findInWindow(*view, "adminSubmitButton"));
        QTRY_VERIFY(!findInWindow(*view, "inviteEmailField"));
        // The new card comes from the reload after the dialog has closed, so it is awaited
        // separately.
        QTRY_VERIFY(drawn(root, "invitationCard-inv-demo-2"));
        QCOMPARE(rig.toasts(), QStringList{"success: invite.sent"});
        const QJsonObject sent = rig.backend.requestsTo("POST", "/invitations").first().json().toObject();
        // The order of the clicks survives into the request, with the removed CASHIER gone.
        QCOMPARE(sent.value("roles").toArray(), (QJsonArray{"STOCK_MANAGER", "ADMIN"}));
        QCOMPARE(sent.value("assignedStoreId").toString(), QStringLiteral("st-demo-main"));

        // Revoke through the real confirmation: confirming revokes, toasts and reloads.
        click(*view, drawn(drawn(root, "invitationCard-inv-demo-2"), "invitationRevoke"));
        QTRY_VERIFY(findInWindow(*view, "confirmationConfirm"));
        // No English texts are set up in this test, so the title is the bare key.
        QCOMPARE(findInWindow(*view, "confirmationTitle")->property("text").toString(), QStringLiteral("invite.revokeTitle"));
        click(*view, findInWindow(*view, "confirmationConfirm"));
        QTRY_VERIFY(!findInWindow(*view, "confirmationConfirm"));
        QTRY_VERIFY(!drawn(root, "invitationCard-inv-demo-2"));
        QCOMPARE(rig.toasts().last(), QStringLiteral("success: invite.revoked"));
    }

    void noStaffStillShowsInvitations()
    {
        SharedPageRig rig;
        // Just the staff list is emptied; the rig still answers with its invitation, which must
        // stay visible above the empty state.
        rig.backend.on("GET", "/users", FakeResponse::json(QJsonArray{}));
        const int width = 400;
        QStringList errors;
        auto view = showPageAt(QStringLiteral("features/settings/admin/SettingsUsersScreen.qml"), width, &errors);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        QQuickItem *root = view->rootObject();
        QTRY_VERIFY(drawn(root, "staffEmptyState"));
        QVERIFY(drawn(root, "invitationCard-inv-demo-1"));
        QVERIFY(drawn(root, "pendingHeading"));
        QCOMPARE(drawn(root, "adminPullToRefresh")->property("status").toInt(), 1);
    }

    // Pictures for looking at the page and the dialog as a person would (English texts, shipped fonts): only when
    // TILLORA_SHOTS names a folder.
    void shots()
    {
        const QString dir = qEnvironmentVariable("TILLORA_SHOTS");
        if (dir.isEmpty())
            QSKIP("TILLORA_SHOTS is not set");
        // Done before the first window opens, so that the pages are drawn with these fonts from
        // the start.
        loadShippedFonts();
        English english;
        SharedPageRig rig;
        for (int width : {1280, 400}) {
            auto view = showPageAt(QStringLiteral("features/settings/admin/SettingsUsersScreen.qml"), width);
            QVERIFY(view);
            QTRY_VERIFY(drawn(view->rootObject(), "userCard-u-demo-cashier"));
            // A picture holds whatever frame is there at that moment, so the page gets time to
            // settle first.
            QTest::qWait(300);
            view->grabWindow().save(dir + QStringLiteral("/users-%1.png").arg(width));
            click(*view, drawn(view->rootObject(), "usersInviteButton"));
            QTRY_VERIFY(findInWindow(*view, "inviteEmailField"));
            click(*view, findInWindow(*view, "inviteRole-ADMIN"));
            QTest::qWait(400);
            view->grabWindow().save(dir + QStringLiteral("/invite-%1.png").arg(width));
            // Escape must close the dialog; waiting until its field is gone finishes this round
            // before the next window opens.
            QTest::keyClick(view.get(), Qt::Key_Escape);
            QTRY_VERIFY(!findInWindow(*view, "inviteEmailField"));
        }
    }
};

// The window tests need a GUI application, which QTEST_MAIN creates when Qt Gui is linked in.
QTEST_MAIN(TestAdminStaff)
#include "test_admin_staff.moc"
