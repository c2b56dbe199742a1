// The settings screen and the profile screen: initials, the shown section and its panel by tables, the selection
// following the roles, and both screens in a window at the widths where they change, signed in as owner, admin,
// cashier or no one, and right to left.
#include "qml_host.h"
#include "settings_rig.h"
#include "view_rig.h"

#include "core/printing/printer_prefs.h"
#include "core/services/day_summary_prefs.h"
#include "core/services/pos_layout_prefs.h"
#include "core/services/translations.h"
#include "core/utils/app_audio.h"
#include "features/settings/widgets/settings_screen_state.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Starts from the rig's owner and replaces the name and the roles. The single role field takes the
// first entry, so the list must not be empty, and its order decides the primary role: {admin,
// owner} makes a user whose role is admin but who also holds owner.
UserInfo userWith(QList<Role> roles, const QString &name = QStringLiteral("Rina Akter"))
{
    UserInfo user = settingsTestOwner();
    user.name = name;
    user.roles = roles;
    user.role = roles.first();
    return user;
}

// A missing item counts as not shown, so tests can pass the result of find() straight in.
// isVisible() is also false when an ancestor is hidden, and an item laid out to zero width is
// treated as hidden too. Opacity is not looked at, so a panel that is still fading in already
// counts as shown.
bool shown(QQuickItem *item)
{
    return item && item->isVisible() && item->width() > 0;
}

// A screen of the module filling an 800-high window, mirrored for a right-to-left language.
struct Host : QmlHost {
    // The view's type name is pasted into a small QML source, so it must be a type the module can
    // create. childrenInherit carries the mirroring down to the screen's descendants, and the
    // object name "screen" is how tests reach the root item of the view and its properties.
    Host(const QByteArray &view, int width, bool rtl = false)
        : QmlHost(QByteArray("Item { anchors.fill: parent; LayoutMirroring.enabled: ") + (rtl ? "true" : "false") +
                      "; LayoutMirroring.childrenInherit: true\n" + view +
                      " { objectName: \"screen\"; anchors.fill: parent } }",
                  width, 800)
    {
    }
    // The item is dereferenced here, so it has to exist already; taps therefore come after the
    // host's root has been verified.
    void tap(QQuickItem *item) const { clickCentre(*window(), *item); }
    // QVERIFY returns from the function it stands in, so a failed save marks the test as failed
    // but the calling test carries on after this helper.
    void shot(const QString &name) const { QVERIFY(saveShot(*window(), name + QStringLiteral(".png"))); }
};

} // namespace

// Qt Test runs the private slots as tests, taking the rows from the slot of the same name ending
// in _data. The device preferences are the one thing the class holds itself; sessions and windows
// are locals of each test.
class TestSettingsScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<DevicePrefsRig> m_device;

private slots:
    // Runs before each test and again before each data row, so a preference changed in one row,
    // such as sound switched off, is not carried into the next.
    void init()
    {
        m_device = std::make_unique<DevicePrefsRig>();
    }
    // Runs after a failed test as well, since a failing QVERIFY only returns from the test
    // function. AppAudio may still point at a test's local player and at the preferences inside
    // m_device, so both pointers are cleared before m_device is destroyed; the other order would
    // leave AppAudio holding a dangling pointer in between.
    void cleanup()
    {
        AppAudio::setPlayer(nullptr);
        AppAudio::setPreferences(nullptr);
        m_device.reset();
    }

    void initialsOfTheFirstTwoWords_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("two words") << "Rina Akter" << "RA";
        QTest::newRow("three lower-case words") << "ann bee cee" << "AB";
        // Splitting at single spaces and keeping the empty parts would find empty words here; the
        // expected MS shows that runs of blanks count as one separator and that the outer ones are
        // ignored.
        QTest::newRow("leading and repeated spaces") << "  mo   salah " << "MS";
        QTest::newRow("spaces only") << "   " << "";
        QTest::newRow("empty") << "" << "";
        // The emoji lies outside the basic plane and takes two UTF-16 units in a QString. Taking
        // one QChar per word would leave half a surrogate pair, so the initial is a whole code
        // point and the result is three units long.
        QTest::newRow("emoji keeps its whole character") << "\U0001F600 Smile" << "\U0001F600S";
        // One word gives one initial. The first letter is followed by a combining vowel sign,
        // which is not taken along: the initial is the first code point and not the whole written
        // syllable.
        QTest::newRow("Bengali") << "\u09B0\u09BF\u09A8\u09BE" << "\u09B0";
    }
    void initialsOfTheFirstTwoWords()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(settingsInitials(name), initials);
    }

    // The "shown" column is the section after the role check, "panel" the one drawn for it. A pick
    // the role does not offer is replaced: an admin picking rules lands on workspace, a cashier
    // picking workspace lands on preferences.
    void shownSectionAndPanel_data()
    {
        QTest::addColumn<QList<Role>>("roles");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("panel");
        QTest::newRow("owner on rules") << QList<Role>{Role::owner} << "rules" << "rules" << "rules";
        QTest::newRow("admin on rules") << QList<Role>{Role::admin} << "rules" << "workspace" << "workspace";
        QTest::newRow("cashier on workspace") << QList<Role>{Role::cashier} << "workspace" << "preferences"
                                              << "preferences";
        // Section ids are matched with their case. "Account" equals none of the owner's ids, so it
        // is handled like an unknown pick and gives workspace, although the owner does have an
        // account section.
        QTest::newRow("case differs") << QList<Role>{Role::owner} << "Account" << "workspace" << "workspace";
        QTest::newRow("account") << QList<Role>{Role::admin} << "account" << "account" << "account";
    }
    void shownSectionAndPanel()
    {
        QFETCH(QList<Role>, roles);
        QFETCH(QString, picked);
        QFETCH(QString, shown);
        QFETCH(QString, panel);
        // The pick goes through the role's list first and only the result is turned into a panel,
        // the same path for each row.
        const QString got = shownSettingsSection(settingsSectionsFor(userWith(roles)), picked);
        QCOMPARE(got, shown);
        QCOMPARE(settingsPanelFor(got), panel);
        // The two functions fall back differently: an unknown section id given directly to
        // settingsPanelFor ends at the account panel, while an unknown pick in
        // shownSettingsSection ends at a section the role offers.
        QCOMPARE(settingsPanelFor(QStringLiteral("anything")), QStringLiteral("account"));
    }

    // The pick stays while the role that offers it goes and comes back.
    void pickSurvivesALostRole()
    {
        SettingsRig rig;
        // Admin stands first in both lists used here, so the user's primary role stays admin
        // throughout. What brings the rules section and takes it away is the roles list alone.
        rig.signIn(userWith({Role::admin, Role::owner}));
        SettingsScreenState state;
        QCOMPARE(state.shownId(), QStringLiteral("workspace"));
        state.select(QStringLiteral("rules"));
        QCOMPARE(state.shownId(), QStringLiteral("rules"));
        awaitTask(rig.auth->updateUser(userWith({Role::admin})));
        // The shown section is worked out from the pick and the current roles, while the selected
        // id keeps the raw pick. Overwriting the pick with the fallback would leave the user on
        // workspace when the owner role returns.
        QCOMPARE(state.shownId(), QStringLiteral("workspace"));
        QCOMPARE(state.selectedId(), QStringLiteral("rules"));
        awaitTask(rig.auth->updateUser(userWith({Role::admin, Role::owner})));
        QCOMPARE(state.shownId(), QStringLiteral("rules"));
    }

    // Covers the texts before anyone is signed in, then after a sign-in with a blank name and one
    // store. The same state object is kept across both, so it has to follow the session.
    void identityAndStoreTexts()
    {
        SettingsRig rig;
        SettingsScreenState state;
        QCOMPARE(state.nameLine(), QStringLiteral("\u2014"));
        QCOMPARE(state.initials(), QString());
        QCOMPARE(state.storeName(), QStringLiteral("TILLORA"));
        // Three spaces are a name, though a blank one: the dash stands in for a missing user, so
        // nameLine gives the spaces back unchanged while the initials come out empty.
        UserInfo owner = userWith({Role::owner, Role::admin}, QStringLiteral("   "));
        StoreInfo store;
        store.id = QStringLiteral("s-1");
        store.name = QStringLiteral("Corner Mart");
        store.address = QString();
        store.phone = QStringLiteral("+880 1700");
        // The sign-in waits until the session reports itself loaded, so it is made on a session
        // that is past its start-up.
        QTRY_VERIFY(rig.auth->isLoaded());
        awaitTask(rig.auth->setAuth(settingsTestToken(), owner, {store}));
        QCOMPARE(state.nameLine(), QStringLiteral("   "));
        QCOMPARE(state.initials(), QString());
        // The roles keep the order of the user's list and are joined by a middle dot with a space
        // on each side.
        QCOMPARE(state.rolesLine(), QStringLiteral("OWNER \u00B7 ADMIN"));
        QCOMPARE(state.storeName(), QStringLiteral("Corner Mart"));
        QCOMPARE(state.storeAddress(), QString());
        QCOMPARE(state.storePhone(), QStringLiteral("+880 1700"));
        QVERIFY(!state.pinSet());
    }

    // --- The settings screen at its widths ---

    void settingsScreenLayoutByWidth_data()
    {
        // The widths sit on each limit and one pixel below it: the identity chip appears at 640,
        // the list gives way to navigation beside a panel at 768, and the grid of tabs becomes a
        // rail at 1024.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("chip");
        QTest::addColumn<bool>("list");
        QTest::addColumn<bool>("rail");
        QTest::newRow("639") << 639 << false << true << false;
        QTest::newRow("640") << 640 << true << true << false;
        QTest::newRow("767") << 767 << true << true << false;
        QTest::newRow("768") << 768 << true << false << false;
        QTest::newRow("1023") << 1023 << true << false << false;
        QTest::newRow("1024") << 1024 << true << false << true;
    }
    void settingsScreenLayoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, chip);
        QFETCH(bool, list);
        QFETCH(bool, rail);
        SettingsRig rig;
        rig.signIn();
        Host host("SettingsScreen", width);
        QVERIFY2(host.root, qPrintable(host.errors));
        QCOMPARE(shown(host.find(QStringLiteral("settingsIdentityChip"))), chip);
        QCOMPARE(shown(host.find(QStringLiteral("mobileSettingsList"))), list);
        // The narrow list and the navigation with its panel exclude each other, so one expected
        // flag covers both, and the large title comes with the navigation.
        QCOMPARE(shown(host.find(QStringLiteral("settingsNavAndPanel"))), !list);
        QCOMPARE(shown(host.find(QStringLiteral("settingsTitleLarge"))), !list);
        // Below 768 the navigation is not on screen, so which form it takes and which panel it
        // opens are checked from 768 up. There the rail and the grid are again exclusive, and with
        // nothing picked an owner sees workspace.
        if (!list) {
            QCOMPARE(shown(host.find(QStringLiteral("settingsNavRail"))), rail);
            QCOMPARE(shown(host.find(QStringLiteral("settingsNavGrid"))), !rail);
            QVERIFY(shown(host.find(QStringLiteral("workspacePanel"))));
            QCOMPARE(host.find(QStringLiteral("activeStoreName"))->property("text").toString(), QStringLiteral("TILLORA"));
        }
        if (rail)
            QCOMPARE(host.find(QStringLiteral("settingsNav"))->width(), 248.0);
        // A single letter, not RA: this test signs in the rig's default user and not the one
        // userWith names.
        QCOMPARE(host.find(QStringLiteral("settingsInitials"))->property("text").toString(), QStringLiteral("R"));
        host.shot(QStringLiteral("settings-") + QString::number(width));
    }

    // Sections by role in the grid: an admin's third tab spans the row; the security card is the owner's only.
    void navigationAndAccountByRole_data()
    {
        QTest::addColumn<QList<Role>>("roles");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<bool>("security");
        QTest::newRow("owner") << QList<Role>{Role::owner} << QStringList{"workspace", "preferences", "rules", "account"}
                               << true;
        QTest::newRow("admin") << QList<Role>{Role::admin} << QStringList{"workspace", "preferences", "account"} << false;
    }
    void navigationAndAccountByRole()
    {
        QFETCH(QList<Role>, roles);
        QFETCH(QStringList, tabs);
        QFETCH(bool, security);
        SettingsRig rig;
        rig.signIn(userWith(roles));
        // 900 lies between 768 and 1024, the range in which the tabs are laid out as a grid; at
        // other widths the grid would not be on screen to measure.
        Host host("SettingsScreen", 900);
        QVERIFY2(host.root, qPrintable(host.errors));
        QQuickItem *grid = host.find(QStringLiteral("settingsNavGrid"));
        for (const QString &id : tabs)
            QVERIFY2(host.find(QStringLiteral("settingsGridTab_") + id), qPrintable(id));
        // Reads as "an owner, or no rules tab": for an admin the tab must not exist at all, not
        // merely be hidden.
        QVERIFY(roles.contains(Role::owner) || !host.find(QStringLiteral("settingsGridTab_rules")));
        QQuickItem *last = host.find(QStringLiteral("settingsGridTab_") + tabs.last());
        // The tabs stand two to a row. Four tabs fill both rows, so the last is narrower than the
        // grid; with three, 3 % 2 is 1 and the last takes the full width.
        QCOMPARE(last->width() == grid->width(), tabs.size() % 2 == 1);

        // Account is the last tab in both rows of the table, so this opens the account panel for
        // the owner and the admin alike.
        host.tap(last);
        QTRY_VERIFY(shown(host.find(QStringLiteral("accountPanel"))));
        QQuickItem *card = host.find(QStringLiteral("settingsSecurityCard"));
        // For an admin the card may be null, which shown() reports as false. Searching inside it
        // is therefore left to the owner's row below.
        QCOMPARE(shown(card), security);
        QVERIFY(shown(host.find(QStringLiteral("devicesCard"))));
        QVERIFY(shown(host.find(QStringLiteral("supportLink"))));
        if (security)
            QCOMPARE(findDrawn(card, QStringLiteral("settingsCardTitleText")) != nullptr, true);
    }

    // Picking another section fades its panel in; picking the shown one again does not; the pick survives narrowing.
    void panelFadesOnlyForAnotherSection()
    {
        SettingsRig rig;
        rig.signIn();
        Host host("SettingsScreen", 1280);
        QVERIFY2(host.root, qPrintable(host.errors));
        // This item is the frame around the panels and stays the same while its content changes,
        // so the pointer taken here can be used after each tap.
        QQuickItem *panel = host.find(QStringLiteral("settingsPanel"));
        host.tap(host.find(QStringLiteral("settingsRailTab_rules")));
        QTRY_VERIFY(shown(host.find(QStringLiteral("rulesPanel"))));
        // Must be read as soon as the rules panel shows up, while the fade is still running;
        // waiting for anything else first could let it reach 1 and miss it. The next line then
        // waits for the end of the fade.
        QVERIFY(panel->opacity() < 1.0);
        QTRY_COMPARE(panel->opacity(), 1.0);
        // The earlier panel is gone from the item tree, not just hidden behind the new one.
        QVERIFY(!host.find(QStringLiteral("workspacePanel")));
        QVERIFY(shown(host.find(QStringLiteral("shopClockCard"))));
        QVERIFY(shown(host.find(QStringLiteral("discountLimitCard"))));
        host.shot(QStringLiteral("settings-rules"));

        host.tap(host.find(QStringLiteral("settingsRailTab_rules")));
        // Compared at once, without retrying: a retry would wait out a fade that had wrongly begun
        // and pass anyway.
        QCOMPARE(panel->opacity(), 1.0);

        // 400 switches to the narrow list and 1280 back to the rail. Finding rules again, and not
        // workspace, shows that the pick does not live in the navigation that was replaced.
        host.window()->setWidth(400);
        QTRY_VERIFY(shown(host.find(QStringLiteral("mobileSettingsList"))));
        host.window()->setWidth(1280);
        QTRY_VERIFY(shown(host.find(QStringLiteral("rulesPanel"))));
    }

    void preferencesPanelHoldsTheDeviceCards()
    {
        SettingsRig rig;
        rig.signIn();
        Host host("SettingsScreen", 1280);
        QVERIFY2(host.root, qPrintable(host.errors));
        host.tap(host.find(QStringLiteral("settingsRailTab_preferences")));
        QTRY_VERIFY(shown(host.find(QStringLiteral("preferencesPanel"))));
        for (const char *name :
             {"languageCard", "posLayoutCard", "printersCard", "daySummaryCard", "soundCard", "deviceScopeHint"})
            QVERIFY2(shown(host.find(QString::fromLatin1(name))), name);
        // The card for the mobile layout is not among the cards of this wide panel and is not
        // created here.
        QVERIFY(!host.find(QStringLiteral("mobileLayoutCard")));
    }

    // Right to left, the rail's accent bar sits on the right edge of the selected tab.
    void railAccentFollowsTheDirection_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void railAccentFollowsTheDirection()
    {
        QFETCH(bool, rtl);
        SettingsRig rig;
        rig.signIn();
        Host host("SettingsScreen", 1280, rtl);
        QVERIFY2(host.root, qPrintable(host.errors));
        QQuickItem *tab = host.find(QStringLiteral("settingsRailTab_workspace"));
        // Searched within the tab, so an accent belonging to another tab cannot be picked up by
        // mistake.
        QQuickItem *accent = findDrawn(tab, QStringLiteral("settingsRailAccent"));
        QVERIFY(shown(accent));
        // The accent's origin is mapped into the tab's coordinates, since its own x is relative to
        // its parent. Near the left edge x stays under half the tab's width, near the right edge
        // it goes over, and that side must agree with the direction.
        const double x = accent->mapToItem(tab, QPointF(0, 0)).x();
        QCOMPARE(x > tab->width() / 2, rtl);
    }

    // The narrow list's rows show their titles in both directions, between the tile and the chevron (mirrored, the
    // title's room was worked out as a difference of x and came to nothing).
    void narrowListRowsShowTheirTitles_data() { railAccentFollowsTheDirection_data(); }
    void narrowListRowsShowTheirTitles()
    {
        QFETCH(bool, rtl);
        SettingsRig rig;
        rig.signIn();
        Host host("SettingsScreen", 400, rtl);
        QVERIFY2(host.root, qPrintable(host.errors));
        QQuickItem *row = host.find(QStringLiteral("settingsListRow_appPreferences"));
        QVERIFY(shown(row));
        QQuickItem *title = findDrawn(row, QStringLiteral("settingsListRowTitle"));
        QVERIFY(title);
        // The width is settled by layout after the window appears, so this one is retried. The
        // comparisons after it rely on that and are made once.
        QTRY_VERIFY(title->width() > 0);
        // Width equal to implicit width means the title has all the room its text asks for and is
        // not shortened.
        QCOMPARE(title->width(), title->property("implicitWidth").toReal());
        // The whole rectangle is mapped, not just its origin, so both ends can be checked against
        // the row, whichever end the text begins at.
        const QRectF rect = title->mapRectToItem(row, QRectF(QPointF(), title->size()));
        QVERIFY(rect.left() >= 0 && rect.right() <= row->width());
        // The title begins next to the tile, at the start side.
        QCOMPARE(rect.center().x() > row->width() / 2, rtl);
    }

    // Switching sound off here silences the next sound, and a screen opened later shows it off.
    void soundSwitchSilencesThePlayer()
    {
        SettingsRig rig;
        rig.signIn(userWith({Role::cashier}));
        RecordingAudioPlayer player;
        // AppAudio is given plain pointers to this test's player and to the device preferences;
        // cleanup() takes both back before the preferences are destroyed.
        AppAudio::setPlayer(&player);
        AppAudio::setPreferences(&m_device->prefs);
        {
            // The inner block destroys the profile screen before the sound is played, so the
            // silence cannot depend on that screen still being open.
            Host host("ProfileScreen", 800);
            QVERIFY2(host.root, qPrintable(host.errors));
            QObject *sound = host.find(QStringLiteral("screen"))->property("sound").value<QObject *>();
            QVERIFY(sound->property("enabled").toBool());
            // The method is called by name because the object is reached as a plain QObject
            // through the screen's property; invokeMethod returns false if no such method exists,
            // which would fail here.
            QVERIFY(QMetaObject::invokeMethod(sound, "setEnabled", Q_ARG(bool, false)));
        }
        awaitTask(AppAudio::play(QStringLiteral("success")));
        QVERIFY(player.played.isEmpty());
        // A different screen, created after the change, must read the setting from the shared
        // device preferences, as it never saw the switch being used.
        Host later("SettingsSectionScreen", 800);
        QVERIFY2(later.root, qPrintable(later.errors));
        QVERIFY(!later.find(QStringLiteral("screen"))->property("sound").value<QObject *>()->property("enabled").toBool());
    }

    // --- The profile screen ---

    void profileScreenByWidthAndRole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QVariant>("roles"); // QStringList, or none without a user
        QTest::addColumn<bool>("emailButton");
        QTest::addColumn<QString>("name");
        QTest::newRow("cashier, 767") << 767 << QVariant(QStringList{"CASHIER"}) << true << "Rina Akter";
        QTest::newRow("cashier, 768") << 768 << QVariant(QStringList{"CASHIER"}) << true << "Rina Akter";
        QTest::newRow("owner and admin") << 1024 << QVariant(QStringList{"OWNER", "ADMIN"}) << false << "Rina Akter";
        // Without a user the name reads "User", the badge is empty and the email button is still
        // offered, as it is for a cashier.
        QTest::newRow("no user") << 400 << QVariant() << true << "User";
    }
    void profileScreenByWidthAndRole()
    {
        QFETCH(int, width);
        QFETCH(QVariant, roles);
        QFETCH(bool, emailButton);
        QFETCH(QString, name);
        SettingsRig rig;
        // An invalid QVariant means that nobody signs in; an empty list would be a different case
        // and would break userWith, which needs a first role.
        if (roles.isValid()) {
            QList<Role> list;
            for (const QString &wire : roles.toStringList())
                list.append(wire == QLatin1String("OWNER") ? Role::owner : wire == QLatin1String("ADMIN") ? Role::admin : Role::cashier);
            rig.signIn(userWith(list));
        }
        Host host("ProfileScreen", width);
        QVERIFY2(host.root, qPrintable(host.errors));
        const bool wide = width >= 768;
        QCOMPARE(shown(host.find(QStringLiteral("profileDescription"))), wide);
        QQuickItem *card = host.find(QStringLiteral("profileCard"));
        QQuickItem *preferences = host.find(QStringLiteral("profilePreferences"));
        // From 768 the card and the preferences start at the same height, side by side; below that
        // they are stacked, so their y values differ.
        QCOMPARE(card->y() == preferences->y(), wide);
        QCOMPARE(shown(host.find(QStringLiteral("changeEmailButton"))), emailButton);
        QCOMPARE(host.find(QStringLiteral("profileName"))->property("text").toString(), name);
        const QString badge = host.find(QStringLiteral("roleBadgeText"))->property("text").toString();
        // The badge shows the role names exactly as the table writes them, in the same order, for
        // example "OWNER · ADMIN".
        QCOMPARE(badge, roles.isValid() ? roles.toStringList().join(QStringLiteral(" \u00B7 ")) : QString());
        host.shot(QStringLiteral("profile-") + QString::number(width));
    }

    void profileScreenFollowsTheSession()
    {
        SettingsRig rig;
        rig.signIn(userWith({Role::cashier}));
        Host host("ProfileScreen", 800);
        QVERIFY2(host.root, qPrintable(host.errors));
        // The user changes after the screen was opened, and the text must follow without the
        // screen being created again.
        awaitTask(rig.auth->updateUser(userWith({Role::cashier}, QStringLiteral("Rina A."))));
        QTRY_COMPARE(host.find(QStringLiteral("profileName"))->property("text").toString(), QStringLiteral("Rina A."));
        // A longer name is drawn whole at the row's end: the value's width follows its text.
        awaitTask(rig.auth->updateUser(userWith({Role::cashier}, QStringLiteral("Rina Akter Chowdhury"))));
        QQuickItem *name = host.find(QStringLiteral("profileName"));
        QTRY_COMPARE(name->property("text").toString(), QStringLiteral("Rina Akter Chowdhury"));
        QTRY_COMPARE(name->width(), name->implicitWidth());
        // Both right edges are taken in scene coordinates, so they can be compared although the
        // name and its row measure from different origins.
        QCOMPARE(name->mapToScene(QPointF(name->width(), 0)).x(),
                 name->parentItem()->mapToScene(QPointF(name->parentItem()->width(), 0)).x());
    }
};

// Creates the application and runs the slots. The moc output is included below because the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestSettingsScreen)
#include "test_settings_screen.moc"
