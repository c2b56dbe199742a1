// The device preference cards (day summary, layouts and their previews), the narrow settings list, the single-section
// pages and the sound switch: their rules by tables over in-memory preferences, and the views in a window at the
// widths where they change.
#include "qml_host.h"
#include "settings_rig.h"

#include "core/printing/printer_prefs.h"
#include "core/services/day_summary_prefs.h"
#include "core/services/pos_layout_prefs.h"
#include "core/services/translations.h"
#include "core/utils/app_audio.h"
#include "features/settings/settings_sections.h"
#include "features/settings/widgets/device_pref_cards.h"
#include "features/settings/widgets/layout_skeleton.h"
#include "features/settings/widgets/settings_pages.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QWheelEvent>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Builds a user whose name carries markup on purpose: a test that expects the name back letter for
// letter also shows that it is neither stripped nor escaped on the way.
UserInfo userWith(QList<Role> roles)
{
    UserInfo user;
    user.id = QStringLiteral("u1");
    user.name = QStringLiteral("Ann <b>Rahman</b>");
    user.email = QStringLiteral("ann@shop.test");
    user.roles = roles;
    // The single role follows the first of the list. The empty case needs its own branch, because
    // first() must not be called on an empty list.
    user.role = roles.isEmpty() ? Role::cashier : roles.first();
    return user;
}

// The profile has a name, role, transport and address, since the tests demand that saveProfile
// accepts it. The id is the one part that differs between calls.
PrinterProfile printer(const QString &id)
{
    PrinterProfile p;
    p.id = id;
    p.name = QStringLiteral("Counter printer");
    p.role = PrinterRole::receipt;
    p.transport = PrinterTransportType::network;
    p.address = QStringLiteral("192.168.1.50");
    return p;
}

// Flattens the groups to one text each, such as "workspace:activeStore,staff", so that a single
// compare covers which groups and rows there are and also their order. A group without rows would
// still show, as its key and a bare colon.
QStringList keysOf(const QList<SettingsListGroupDef> &groups)
{
    QStringList out;
    for (const SettingsListGroupDef &group : groups) {
        QStringList rows;
        for (const SettingsListRowDef &row : group.rows)
            rows.append(row.key);
        out.append(group.key + QStringLiteral(":") + rows.join(QLatin1Char(',')));
    }
    return out;
}

// Finds the first row with the key across the groups, or null. The pointer leads into the caller's
// list, so that list must be held in a variable and left unchanged while the row is in use.
const SettingsListRowDef *rowOf(const QList<SettingsListGroupDef> &groups, const QString &key)
{
    for (const SettingsListGroupDef &group : groups) {
        for (const SettingsListRowDef &row : group.rows) {
            if (row.key == key)
                return &row;
        }
    }
    return nullptr;
}

// A view of the QML module in a window of the given width, over the rig's session.
struct Host : QmlHost {
    // The height is fixed at 900 because the tests here vary the width alone.
    Host(const QByteArray &qml, int width) : QmlHost(qml, width, 900) {}
};

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name plus
// _data, whose rows it fetches by column name. The tests share m_device: they write to its
// preferences, then create card states or views that take no rig as an argument and still show
// what was written. The rig must therefore stand before such an object is made and outlast it.
class TestSettingsDeviceCards : public QObject {
    Q_OBJECT

    std::unique_ptr<DevicePrefsRig> m_device;

private slots:
    // Runs before each test and also before each data row, so a row that stores nothing really
    // starts from empty preferences and not from what the row before it left.
    void init()
    {
        m_device = std::make_unique<DevicePrefsRig>();
    }
    void cleanup()
    {
        // Dropping the rig here ends it before the next one is built. With the assignment in init
        // alone, the new rig would be constructed while the old one was still alive. The locals of
        // a test are gone by now, so none of them outlives the rig.
        m_device.reset();
    }

    // --- Day summary ---

    void daySummaryShowsTheStoredTimeAsHeld_data()
    {
        // An invalid QVariant stands for a key that was never written, which an empty string could
        // not express.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::newRow("nothing stored") << QVariant() << "21:00" << 21 << 0;
        // A stored "9:30" is shown without a leading zero, although a time chosen through the card
        // is written with two digits for the hour.
        QTest::newRow("one-digit hour kept") << QVariant("9:30") << "9:30" << 9 << 30;
        // The text has the shape of a time but its hour is past 23, so both the shown text and the
        // picker's start fall back to 21:00.
        QTest::newRow("not a clock time") << QVariant("25:00") << "21:00" << 21 << 0;
    }
    void daySummaryShowsTheStoredTimeAsHeld()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QFETCH(int, hour);
        QFETCH(int, minute);
        if (stored.isValid())
            m_device->prefs.setString(DaySummaryPrefs::kClosingTimeKey, stored.toString());
        DaySummaryCardState card;
        // No row stores the switch, so this also pins its default: the summary is on until someone
        // turns it off.
        QVERIFY(card.enabled());
        QCOMPARE(card.closingTime(), shown);
        const QVariantMap start = card.pickerStart();
        // A missing map entry would read as 0, which the 21:00 rows would accept for the minute.
        // The 9:30 row is the one that proves the minute is really filled in.
        QCOMPARE(start.value("hour").toInt(), hour);
        QCOMPARE(start.value("minute").toInt(), minute);
    }

    // Follows one card through a run of changes and checks the stored text after them. The order
    // matters, because the count of revisions near the end adds up all the steps before it.
    void daySummaryStoresThroughItsPrefs()
    {
        m_device->prefs.setString(DaySummaryPrefs::kClosingTimeKey, QStringLiteral("9:30"));
        DaySummaryCardState card;
        // The spy starts after the direct write above, so it counts the card's own changes alone.
        QSignalSpy revisions(&m_device->daySummary, &DaySummaryPrefs::revisionChanged);

        card.chooseTime(22, 15);
        QCOMPARE(card.closingTime(), QStringLiteral("22:15"));
        QCOMPARE(m_device->prefs.getString(DaySummaryPrefs::kClosingTimeKey), std::optional<QString>("22:15"));
        // Both parts have one digit, so this shows the padding: 7 and 5 are stored as "07:05".
        card.chooseTime(7, 5);
        QCOMPARE(m_device->prefs.getString(DaySummaryPrefs::kClosingTimeKey), std::optional<QString>("07:05"));
        card.chooseTime(24, 0); // never from the picker, and nothing changes
        QCOMPARE(card.closingTime(), QStringLiteral("07:05"));

        card.setEnabled(false);
        QCOMPARE(m_device->prefs.getBool(DaySummaryPrefs::kEnabledKey), std::optional<bool>(false));
        // Switching off leaves the closing time in place, so it is still there when the summary is
        // switched on again.
        QCOMPARE(m_device->prefs.getString(DaySummaryPrefs::kClosingTimeKey), std::optional<QString>("07:05"));
        card.setEnabled(false); // the selected option stores again
        // Two accepted times and two switches make 4. The refused 24:00 adds nothing, while
        // storing the same switch value a second time does count.
        QCOMPARE(revisions.count(), 4);
        // A second state object has no memory of the first, so matching values here must come from
        // the preferences.
        DaySummaryCardState reopened;
        QVERIFY(!reopened.enabled());
        QCOMPARE(reopened.closingTime(), QStringLiteral("07:05"));
    }

    // --- Layout cards ---

    void layoutCardsOfferTheirRows_data()
    {
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("selected");
        const QStringList pos{"grid", "counter", "cart", "big"};
        QTest::newRow("pos, nothing stored") << false << QVariant() << pos << "grid";
        QTest::newRow("pos, counter") << false << QVariant("counter") << pos << "counter";
        // A stored "shop" is not replaced by the default. It has no tile among the four, so none
        // is marked, which the empty last column stands for.
        QTest::newRow("pos, shop is not offered") << false << QVariant("shop") << pos << "";
        // Ids are compared with their case: "Counter" is not "counter" and falls back to grid,
        // unlike "shop" above.
        QTest::newRow("pos, unknown") << false << QVariant("Counter") << pos << "grid";
        QTest::newRow("mobile, nothing stored") << true << QVariant() << QStringList{"bar", "drawer"} << "bar";
        QTest::newRow("mobile, drawer") << true << QVariant("drawer") << QStringList{"bar", "drawer"} << "drawer";
    }
    void layoutCardsOfferTheirRows()
    {
        QFETCH(bool, mobile);
        QFETCH(QVariant, stored);
        QFETCH(QStringList, ids);
        QFETCH(QString, selected);
        if (stored.isValid())
            m_device->prefs.setString(mobile ? PosLayoutPrefs::kMobileLayoutKey : PosLayoutPrefs::kLayoutKey, stored.toString());
        LayoutCardState card;
        // The same state class serves both cards. It starts as the POS card, and this flag moves
        // it to the phone layouts with their own options and their own key.
        card.setMobile(mobile);
        QStringList got;
        QStringList marked;
        for (const QVariant &option : card.options()) {
            const QVariantMap map = option.toMap();
            got.append(map.value("id").toString());
            // A name that still begins this way would be a raw translation key shown to the user
            // in place of a layout's name.
            QVERIFY(!map.value("name").toString().startsWith(QLatin1String("pos.layout")));
            if (map.value("selected").toBool())
                marked.append(map.value("id").toString());
        }
        QCOMPARE(got, ids);
        // The marks are gathered in a list, so two marked tiles fail here just as a wrong one
        // does.
        QCOMPARE(marked, selected.isEmpty() ? QStringList() : QStringList{selected});
    }

    // Starts from the stored layout that has no tile, to show that the card can leave that state
    // by an ordinary choice.
    void selectingALayoutStoresIt()
    {
        m_device->prefs.setString(PosLayoutPrefs::kLayoutKey, QStringLiteral("shop"));
        LayoutCardState pos;
        QSignalSpy revisions(&m_device->layouts, &PosLayoutPrefs::revisionChanged);
        pos.select(QStringLiteral("counter"));
        QCOMPARE(pos.selectedId(), QStringLiteral("counter"));
        QCOMPARE(m_device->layouts.layout(), QStringLiteral("counter"));
        pos.select(QStringLiteral("counter"));
        // Choosing the layout that is already selected stores it again, so the two calls give two
        // revisions.
        QCOMPARE(revisions.count(), 2);

        LayoutCardState phone;
        phone.setMobile(true);
        phone.select(QStringLiteral("drawer"));
        QCOMPARE(m_device->layouts.mobileLayout(), QStringLiteral("drawer"));
        // The phone choice goes to its own key, so the POS layout chosen earlier must be
        // untouched.
        QCOMPARE(m_device->layouts.layout(), QStringLiteral("counter"));
    }

    void layoutOptionsPairFrom420_data()
    {
        QTest::addColumn<double>("body");
        QTest::addColumn<int>("perRow");
        QTest::addColumn<double>("width");
        QTest::newRow("419") << 419.0 << 1 << 419.0;
        // At 420 two tiles share the row with a gap of 10 between them: (420 - 10) / 2 = 205. At
        // 419 a single tile takes the full width, so tiles become narrower as the body crosses the
        // limit.
        QTest::newRow("420") << 420.0 << 2 << 205.0;
        QTest::newRow("700") << 700.0 << 2 << 345.0;
    }
    void layoutOptionsPairFrom420()
    {
        QFETCH(double, body);
        QFETCH(int, perRow);
        QFETCH(double, width);
        QCOMPARE(layoutOptionsPerRow(body), perRow);
        QCOMPARE(layoutOptionWidth(body), width);
    }

    // The previews follow the layout's own row: navigation, bars, where the cart sits and how products show.
    void previewsAreDrawnFromTheLayoutRow_data()
    {
        // The expected widths are in preview units, at 1/24 of the real size: a sidebar of 250
        // becomes about 10.42 and one of 72 becomes 3. A width of 0 means that no sidebar is
        // drawn.
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<QString>("id");
        QTest::addColumn<double>("navWidth");
        QTest::addColumn<bool>("bottomBar");
        QTest::addColumn<bool>("cartRight");
        QTest::addColumn<int>("products");
        QTest::addColumn<int>("marks"); // cart lines, or phone tabs
        QTest::addColumn<int>("menuLines");
        // grid: sidebar 250 of 1440, cart right, 2 rows of 4 cards at the grid's product width.
        QTest::newRow("grid") << false << "grid" << 250.0 / 24 << false << true << 8 << 4 << 0;
        QTest::newRow("counter") << false << "counter" << 0.0 << false << true << 6 << 4 << 0;
        QTest::newRow("cart") << false << "cart" << 72.0 / 24 << false << true << 4 << 4 << 0;
        // The one POS row whose cart is not a column at the right. It has a bottom bar instead of
        // a sidebar, and its cart holds 2 lines where the others hold 4.
        QTest::newRow("big") << false << "big" << 0.0 << true << false << 12 << 2 << 0;
        // On phone rows the marks column counts tabs. The -1 says that products do not apply, as
        // the test ends before it compares them.
        QTest::newRow("bar") << true << "bar" << 0.0 << true << false << -1 << 4 << 0;
        QTest::newRow("drawer") << true << "drawer" << 0.0 << false << false << -1 << 0 << 3;
    }
    void previewsAreDrawnFromTheLayoutRow()
    {
        QFETCH(bool, mobile);
        QFETCH(QString, id);
        QFETCH(double, navWidth);
        QFETCH(bool, bottomBar);
        QFETCH(bool, cartRight);
        QFETCH(int, products);
        QFETCH(int, marks);
        QFETCH(int, menuLines);
        const QList<SkeletonShape> shapes = mobile ? mobileLayoutSkeleton(id) : posLayoutSkeleton(id);
        // Both kinds of preview share one height and differ in width, so the box has to follow the
        // mobile flag.
        const QRectF box(0, 0, mobile ? kMobilePreviewWidth : kPosPreviewWidth, kPosPreviewHeight);
        // Stays 0 when no nav shape turns up, which is just what the rows without a sidebar
        // expect.
        double nav = 0;
        int bars = 0, cartLines = 0, product = 0, menu = 0, tabs = 0;
        std::optional<QRectF> cart;
        for (const SkeletonShape &shape : shapes) {
            // No shape may stick out of the preview. Touching the edge is allowed, because
            // QRectF::contains counts the borders as inside.
            QVERIFY2(box.contains(shape.rect), qPrintable(id));
            switch (shape.kind) {
            case SkeletonShape::nav: nav = shape.rect.width(); break;
            case SkeletonShape::bottomBar: ++bars; break;
            case SkeletonShape::cart: cart = shape.rect; break;
            case SkeletonShape::cartLine: ++cartLines; break;
            case SkeletonShape::product: ++product; break;
            case SkeletonShape::menuLine: ++menu; break;
            case SkeletonShape::tab: ++tabs; break;
            default: break;
            }
        }
        // A tolerance is used because 250 / 24 has no exact binary value and the skeleton may
        // reach it by other steps.
        QVERIFY(qAbs(nav - navWidth) < 0.01);
        QCOMPARE(bars, bottomBar ? 1 : 0);
        QCOMPARE(menu, menuLines);
        if (mobile) {
            QCOMPARE(tabs, marks);
            return;
        }
        // Must come before the lines that read through the optional: each POS layout has to draw a
        // cart, wherever it sits.
        QVERIFY(cart);
        // A cart counts as being on the right when its right edge ends less than 3 units from the
        // preview's edge and it is taller than wide. The second half is needed because a flat
        // strip across the bottom can reach that edge too.
        QCOMPARE(cart->right() > box.width() - 3 && cart->height() > cart->width(), cartRight);
        QCOMPARE(cartLines, marks);
        QCOMPARE(product, products);
    }

    // --- The narrow list ---

    void listGroupsFollowTheRoles_data()
    {
        // Being signed out is a column of its own, since an empty role list alone would still
        // describe a user.
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QList<Role>>("roles");
        QTest::addColumn<QStringList>("groups");
        // These texts have the form that keysOf produces, with the rows in the order the list
        // shows them.
        const QString workspace = QStringLiteral("workspace:activeStore,staff");
        const QString preferences = QStringLiteral("preferences:appPreferences,printers");
        const QString rules = QStringLiteral("rules:shopClock,discountLimit,tax");
        const QString account = QStringLiteral("account:profile,devices,support");
        const QString ownerAccount = QStringLiteral("account:profile,security,devices,support");
        // Of these rows, the owner's alone has the rules group and the security row. An admin
        // keeps the workspace group, and a cashier sees the same groups as someone who is not
        // signed in.
        QTest::newRow("owner") << true << QList<Role>{Role::owner}
                               << QStringList{workspace, preferences, rules, ownerAccount};
        QTest::newRow("admin") << true << QList<Role>{Role::admin} << QStringList{workspace, preferences, account};
        QTest::newRow("cashier") << true << QList<Role>{Role::cashier} << QStringList{preferences, account};
        QTest::newRow("no user") << false << QList<Role>{} << QStringList{preferences, account};
    }
    void listGroupsFollowTheRoles()
    {
        QFETCH(bool, signedIn);
        QFETCH(QList<Role>, roles);
        QFETCH(QStringList, groups);
        const std::optional<UserInfo> user = signedIn ? std::optional<UserInfo>(userWith(roles)) : std::nullopt;
        // The store and the printer flag are left out on purpose: their rows must stay in the list
        // even before there is a value to show in them.
        QCOMPARE(keysOf(settingsListGroups(user, std::nullopt, std::nullopt, QStringLiteral("en"))), groups);
    }

    void listRowsCarryTheirValues_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QVariant>("pin");
        QTest::addColumn<QVariant>("printers");
        QTest::addColumn<QString>("value");
        const QVariant none;
        // The markup in the store's name has to come back unchanged, as the value is plain text.
        QTest::newRow("store name as text") << "activeStore" << none << none << "Ann's <i>Corner</i>";
        // The test passes the locale "bn_BD", so the row shows the language part alone, in
        // capitals.
        QTest::newRow("language") << "appPreferences" << none << none << "BN";
        // The printer flag has three states. Not read yet gives an empty value, so the row does
        // not claim "Not set up" before anything is known; false and true then give that text and
        // the check mark.
        QTest::newRow("printers before the first read") << "printers" << none << none << "";
        QTest::newRow("no printer") << "printers" << none << QVariant(false) << "Not set up";
        QTest::newRow("a printer") << "printers" << none << QVariant(true) << "\u2713";
        // Unlike the printer flag, a PIN flag that is absent reads the same as false.
        QTest::newRow("pin absent") << "security" << none << none << "Not set up";
        QTest::newRow("pin false") << "security" << QVariant(false) << none << "Not set up";
        QTest::newRow("pin set") << "security" << QVariant(true) << none << "\u2713";
        QTest::newRow("profile") << "profile" << none << none << "Ann <b>Rahman</b>";
        QTest::newRow("tax titled, no value") << "tax" << none << none << "";
    }
    void listRowsCarryTheirValues()
    {
        QFETCH(QString, row);
        QFETCH(QVariant, pin);
        QFETCH(QVariant, printers);
        QFETCH(QString, value);
        UserInfo owner = userWith({Role::owner});
        // Left unset for the row without a PIN value, so that absent and false are tested as
        // separate inputs.
        if (pin.isValid())
            owner.hasSecurityPin = pin.toBool();
        StoreInfo store;
        store.id = QStringLiteral("s1");
        store.name = QStringLiteral("Ann's <i>Corner</i>");
        const std::optional<bool> flag = printers.isValid() ? std::optional<bool>(printers.toBool()) : std::nullopt;
        // Kept in a local because the row found next points into this list.
        const auto groups = settingsListGroups(owner, store, flag, QStringLiteral("bn_BD"));
        const SettingsListRowDef *found = rowOf(groups, row);
        QVERIFY(found);
        QCOMPARE(found->value, value);
        // The security row opens the PIN step and so has no path. The other rows in the table must
        // lead to an absolute path.
        if (row == QLatin1String("security")) {
            QVERIFY(found->opensSecurityPin);
            QVERIFY(found->path.isEmpty());
        } else {
            QVERIFY(found->path.startsWith(QLatin1Char('/')));
        }
    }

    // An id that matches no store, or no id at all, gives no active store. There is no quiet
    // fallback to the first of the list.
    void activeStoreIsTheListedOne()
    {
        StoreInfo a;
        a.id = QStringLiteral("a");
        a.name = QStringLiteral("First");
        StoreInfo b;
        b.id = QStringLiteral("b");
        b.name = QStringLiteral("Second");
        QCOMPARE(activeStoreOf({a, b}, QStringLiteral("b"))->name, QStringLiteral("Second"));
        QVERIFY(!activeStoreOf({a, b}, QStringLiteral("c")));
        QVERIFY(!activeStoreOf({a, b}, std::nullopt));
    }

    // The printers value follows every change of the profiles while the list lives, and a removed list listens no more.
    void listFollowsThePrinterProfiles()
    {
        // Held by pointer so that the test can end the list's life while the printer profiles live
        // on.
        auto list = std::make_unique<SettingsListState>();
        QCOMPARE(list->printersSet(), QVariant(false));
        // The list has already read the profiles once when it was made, before this spy listens.
        // That first read is the 1 in the sum further down.
        QSignalSpy changes(list.get(), &SettingsListState::changed);
        QVERIFY(m_device->printers.saveProfile(printer(QStringLiteral("p1"))));
        QCOMPARE(list->printersSet(), QVariant(true));
        QVERIFY(m_device->printers.deleteProfile(QStringLiteral("p1")));
        QCOMPARE(list->printersSet(), QVariant(false));
        // One save or delete may signal more than once, so this asks for at least one change per
        // step and not for an exact number.
        QVERIFY(changes.count() >= 2);
        const int loads = list->printerLoads();
        // Ties the two counts together: each change signal goes with exactly one new read, with no
        // extra reads and none skipped.
        QCOMPARE(loads, 1 + changes.count());
        list.reset();
        QVERIFY(m_device->printers.saveProfile(printer(QStringLiteral("p2")))); // nothing listens: no crash
    }

    // --- Section pages and sound ---

    void sectionPagesByExactId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("title");
        QTest::newRow("preferences") << "preferences" << "preferences" << "App preferences";
        // Page ids are written with hyphens, while the narrow list's row keys for the same
        // subjects are shopClock and discountLimit.
        QTest::newRow("shop clock") << "shop-clock" << "shop-clock" << "Shop clock";
        QTest::newRow("discount limit") << "discount-limit" << "discount-limit" << "Cashier discount limit";
        QTest::newRow("devices") << "devices" << "devices" << "Devices";
        QTest::newRow("profile") << "profile" << "profile" << "Profile";
        // The match is exact, so a capital letter is enough to miss. A miss gives an empty body
        // under the general title instead of an error.
        QTest::newRow("other case") << "Profile" << "" << "Settings";
        QTest::newRow("empty") << "" << "" << "Settings";
        // "printers" is a row key in the narrow list but not the id of a section page, so it
        // counts as unknown here.
        QTest::newRow("unknown") << "printers" << "" << "Settings";
    }
    void sectionPagesByExactId()
    {
        QFETCH(QString, id);
        QFETCH(QString, body);
        QFETCH(QString, title);
        QCOMPARE(sectionPageBody(id), body);
        QCOMPARE(sectionPageTitle(id, userWith({Role::owner})), title);
    }

    // The tax title depends on the user's organisation, which is why sectionPageTitle takes a
    // user. It is read once before any tax settings exist and once with the label "VAT".
    void taxPageCarriesTheOrganisationsWord()
    {
        UserInfo owner = userWith({Role::owner});
        const QString untitled = sectionPageTitle(QStringLiteral("tax"), owner);
        QCOMPARE(untitled, trParamsTax(owner));
        ShopTaxSettings tax;
        tax.label = QStringLiteral("VAT");
        owner.organizationTax = tax;
        QVERIFY(sectionPageTitle(QStringLiteral("tax"), owner).contains(QLatin1String("VAT")));
        // Without a label the title must still be a finished text, with no placeholder braces left
        // in it.
        QVERIFY(!untitled.contains(QLatin1String("{{")));
    }

    void soundFlagReadsTheStoredValue_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<bool>("enabled");
        // Undefined marks the row that writes nothing. A missing value means that sound is on.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        // A stored text is not a boolean and reads as off, even when it says "true". This differs
        // from the missing value, which reads as on.
        QTest::newRow("a text") << QJsonValue(QStringLiteral("true")) << false;
    }
    void soundFlagReadsTheStoredValue()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(bool, enabled);
        if (!stored.isUndefined())
            m_device->prefs.setValue(AppAudio::kSoundEnabledKey, stored);
        SoundSetting sound;
        QCOMPARE(sound.enabled(), enabled);
        // Writing the opposite of what was read makes each row a real change, and the text row
        // also shows that a value of the wrong type is replaced by a proper boolean.
        sound.setEnabled(!enabled);
        QCOMPARE(sound.enabled(), !enabled);
        QCOMPARE(m_device->prefs.getBool(AppAudio::kSoundEnabledKey), std::optional<bool>(!enabled));
    }

    // --- Views ---

    void sectionPageGivesItsCardsTheWideFlag_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The two widths sit on either side of the limit, so a shift of one pixel would fail one
        // of the rows.
        QTest::newRow("767") << 767 << false;
        QTest::newRow("768") << 768 << true;
    }
    void sectionPageGivesItsCardsTheWideFlag()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        // The rig is declared before the view, so the view is destroyed first and does not outlive
        // the session it shows.
        SettingsRig rig;
        rig.signIn();
        Host host("SettingsSectionScreen { objectName: \"page\"; anchors.fill: parent; sectionId: \"preferences\" }", width);
        // The root is null when the QML fails to load, and the loader's own messages are then
        // printed as the reason.
        QVERIFY2(host.root, qPrintable(host.errors));
        for (const char *name : {"languageCard", "mobileLayoutCard", "daySummaryCard", "soundCard"}) {
            QQuickItem *card = host.find(QString::fromLatin1(name));
            QVERIFY2(card, name);
            QCOMPARE(card->property("wide").toBool(), wide);
        }
        // The POS layout card and the device hint must be absent from this page at both widths,
        // not just on the narrow one.
        QVERIFY(!host.find(QStringLiteral("posLayoutCard")));
        QVERIFY(!host.find(QStringLiteral("deviceScopeHint")));
        QCOMPARE(host.find(QStringLiteral("pageHeaderTitle"))->property("text").toString(),
                 QStringLiteral("App preferences"));
    }

    void unknownSectionShowsAnEmptyPage()
    {
        SettingsRig rig;
        rig.signIn();
        Host host("SettingsSectionScreen { anchors.fill: parent; sectionId: \"Profile\" }", 400);
        QVERIFY2(host.root, qPrintable(host.errors));
        QCOMPARE(host.find(QStringLiteral("pageHeaderTitle"))->property("text").toString(), QStringLiteral("Settings"));
        QVERIFY(!host.find(QStringLiteral("settingsProfileCard")));
        // Even a page with no body keeps its back button, so the user can leave it.
        QVERIFY(host.find(QStringLiteral("pageHeaderBack"))->isVisible());
    }

    void profilePageShowsTheUser()
    {
        SettingsRig rig;
        rig.signIn();
        Host host("SettingsSectionScreen { anchors.fill: parent; sectionId: \"profile\" }", 400);
        QVERIFY2(host.root, qPrintable(host.errors));
        QCOMPARE(host.find(QStringLiteral("profileNameValue"))->property("text").toString(), QStringLiteral("Rina"));
        QCOMPARE(host.find(QStringLiteral("profileEmailValue"))->property("text").toString(),
                 QStringLiteral("rina@shop.test"));
        // The role is shown in capitals on the badge.
        QCOMPARE(host.find(QStringLiteral("roleBadgeText"))->property("text").toString(), QStringLiteral("OWNER"));
        QVERIFY(host.find(QStringLiteral("profileEditButton")));
    }

    // Tapping an option marks it at once (the check mark) and stores it; the body pairs the tiles from 420.
    void layoutTilesMarkAndStoreTheTap_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("paired");
        QTest::newRow("one per row") << 419 << false;
        QTest::newRow("paired") << 420 << true;
    }
    void layoutTilesMarkAndStoreTheTap()
    {
        QFETCH(int, width);
        QFETCH(bool, paired);
        // The column gives the body's width, not the card's. Adding the inset on both sides makes
        // the space inside exactly 419 or 420, whatever the inset is. The window stays at 900, so
        // it does not limit the card.
        Host host("Column { width: parent.width\n PosLayoutCard { id: card; objectName: \"card\"; width: " +
                      QByteArray::number(width) + " + 2 * card.contentInset } }",
                  900);
        QVERIFY2(host.root, qPrintable(host.errors));
        QQuickItem *grid = host.find(QStringLiteral("pos-layout-option-grid"));
        QQuickItem *counter = host.find(QStringLiteral("pos-layout-option-counter"));
        QVERIFY(grid && counter);
        QVERIFY(!host.find(QStringLiteral("pos-layout-option-shop")));
        // The same y means the same row: grid and counter are the first two options, so they stand
        // side by side once the tiles pair.
        QCOMPARE(counter->y() == grid->y(), paired);
        QCOMPARE(grid->width(), paired ? (width - 10) / 2.0 : double(width));
        QVERIFY(findDrawn(grid, QStringLiteral("pos-layout-preview")));

        // The click is sent to the window, so the middle of the tile has to be turned into scene
        // coordinates first.
        const QPointF centre = counter->mapToScene(QPointF(counter->width() / 2, counter->height() / 2));
        QTest::mouseClick(host.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        // Each tile has a check mark of the same name, so the search starts from the tile and not
        // from the whole view.
        QTRY_VERIFY(findDrawn(counter, QStringLiteral("layoutOptionCheck"))->isVisible());
        QVERIFY(!findDrawn(grid, QStringLiteral("layoutOptionCheck"))->isVisible());
        QCOMPARE(m_device->layouts.layout(), QStringLiteral("counter"));
    }

    // The day summary's picker: the hook opens at the held time; a confirmed time shows and is stored; switching off
    // hides the row.
    void daySummaryCardPicksTheClosingTime()
    {
        m_device->prefs.setString(DaySummaryPrefs::kClosingTimeKey, QStringLiteral("9:30"));
        Host host("DaySummaryCard { objectName: \"card\"; width: 500 }", 600);
        QVERIFY2(host.root, qPrintable(host.errors));
        QQuickItem *card = host.find(QStringLiteral("card"));
        QCOMPARE(host.find(QStringLiteral("closingTimeText"))->property("text").toString(), QStringLiteral("9:30"));
        QVERIFY(QMetaObject::invokeMethod(card, "pickClosingTime"));
        QObject *picker = card->property("picker").value<QObject *>();
        QTRY_VERIFY(picker->property("opened").toBool());
        QCOMPARE(picker->property("hour").toInt(), 9);
        QCOMPARE(picker->property("minute").toInt(), 30);

        // The wheels turn by the mouse wheel (a notch a value, round past the end) and by a click on a neighbour.
        QQuickItem *hours = host.find(QStringLiteral("closingTimeHours"));
        QQuickItem *minutes = host.find(QStringLiteral("closingTimeMinutes"));
        QTRY_COMPARE(hours->property("currentIndex").toInt(), 9);
        // Sends a wheel event to the window at the middle of the given wheel, so it is delivered
        // by position as a real one would be. A full notch is 120, and a negative delta moves on
        // to the next value: -120 takes hour 9 to 10.
        const auto turn = [&](QQuickItem *wheel, int delta) {
            const QPointF local(wheel->width() / 2, wheel->height() / 2);
            const QPointF scene = wheel->mapToScene(local);
            QWheelEvent event(scene, host.window()->mapToGlobal(scene), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(host.window(), &event);
        };
        turn(hours, -120);
        QTRY_COMPARE(hours->property("currentIndex").toInt(), 10);
        turn(hours, 60);
        turn(hours, 60); // two half notches of a touchpad make one
        QTRY_COMPARE(hours->property("currentIndex").toInt(), 9);
        // Ten notches back from 9: nine of them reach 0, and the tenth goes round to 23.
        for (int i = 0; i < 10; ++i)
            turn(hours, 120);
        QTRY_COMPARE(hours->property("currentIndex").toInt(), 23);
        QTRY_VERIFY(host.find(QStringLiteral("closingTimeMinutes_31")));
        QQuickItem *next = host.find(QStringLiteral("closingTimeMinutes_31"));
        // The wheel opened standing at 30: its next value waits in the lower slot, not on its way there.
        QCOMPARE(next->mapToItem(minutes, QPointF(0, next->height() / 2)).y(), minutes->height() * 5 / 6);
        QTest::mouseClick(host.window(), Qt::LeftButton, Qt::NoModifier,
                          next->mapToScene(QPointF(next->width() / 2, next->height() / 2)).toPoint());
        QTRY_COMPARE(minutes->property("currentIndex").toInt(), 31);
        QVERIFY(QMetaObject::invokeMethod(host.find(QStringLiteral("closingTimeConfirm")), "clicked"));
        // The hour was set by the mouse wheel and the minute by the click, so 23:31 shows that
        // confirming takes both wheels as they stand.
        QCOMPARE(m_device->daySummary.closingTime(), QStringLiteral("23:31"));

        QVERIFY(QMetaObject::invokeMethod(card, "pickClosingTime"));
        QTRY_VERIFY(picker->property("opened").toBool());
        // Sends the picker's signal directly with its two numbers, which tests the card's answer
        // to it apart from the wheels.
        QMetaObject::invokeMethod(picker, "chosen", Q_ARG(int, 22), Q_ARG(int, 15));
        QCOMPARE(host.find(QStringLiteral("closingTimeText"))->property("text").toString(), QStringLiteral("22:15"));
        QCOMPARE(m_device->daySummary.closingTime(), QStringLiteral("22:15"));

        QObject *cardState = card->property("cardState").value<QObject *>();
        // Goes through the card's state object by method name, so setEnabled has to stay callable
        // from QML under that name.
        QVERIFY(QMetaObject::invokeMethod(cardState, "setEnabled", Q_ARG(bool, false)));
        QTRY_VERIFY(!host.find(QStringLiteral("closingTimeRow"))->isVisible());
    }

    // The narrow list for an owner: four groups; the language row follows a switch at once.
    void narrowListFollowsTheLanguage()
    {
        SettingsRig rig;
        rig.signIn();
        // The list is inset by 16 on each side, which leaves it 400 - 32 = 368 wide, and the
        // Flickable takes its content height from the list.
        Host host("Flickable { anchors.fill: parent; contentHeight: list.height\n"
                  " MobileSettingsList { id: list; x: 16; width: parent.width - 32 } }",
                  400);
        QVERIFY2(host.root, qPrintable(host.errors));
        for (const char *group : {"workspace", "preferences", "rules", "account"})
            QVERIFY2(host.find(QStringLiteral("settingsListGroup_") + QLatin1String(group)), group);
        QQuickItem *row = host.find(QStringLiteral("settingsListRow_appPreferences"));
        QCOMPARE(findDrawn(row, QStringLiteral("settingsListRowValue"))->property("text").toString(), QStringLiteral("EN"));
        QVERIFY(m_device->translations.setLocale(QStringLiteral("bn")));
        // Looked up again because a language change may rebuild the rows, and the earlier pointer
        // would then lead to a deleted item.
        row = host.find(QStringLiteral("settingsListRow_appPreferences"));
        QTRY_COMPARE(findDrawn(row, QStringLiteral("settingsListRowValue"))->property("text").toString(),
                     QStringLiteral("BN"));
        // When the variable is set, its value is the path where a picture of the window is saved.
        // Without it the test writes no picture.
        if (qEnvironmentVariableIsSet("TILLORA_SHOT"))
            host.window()->grabWindow().save(qEnvironmentVariable("TILLORA_SHOT"));
    }
};

// Supplies main and runs the class above. The moc output is included below because a Q_OBJECT
// class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestSettingsDeviceCards)
#include "test_settings_device_cards.moc"
