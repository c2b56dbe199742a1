/*
 * Checks the application frame and the More sheet in real windows at given sizes. A rig builds the
 * preferences, router and translations, publishes them through their setShared functions and then
 * loads a small QML window; the test changes a preference, clicks or presses keys and reads the
 * result from objects found by objectName. The shared pointers belong to the process, so only one
 * rig may live at a time, and it clears them on the way out. Many checks wait, because loaders,
 * popups and navigation may settle only after the event loop has run.
 */
#include "await_task.h"
#include "core/keyboard/modal_tracker.h"
#include "core/network/http_client.h"
#include "core/providers/auth_provider.h"
#include "core/layout/back_chain.h"
#include "app/router/app_router.h"
#include "core/services/pos_layout_prefs.h"
#include "core/services/translations.h"
#include "fixtures.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtTest/qtestsystem.h>

#include <memory>

using namespace tillora;
using namespace tillora::testing;

namespace {

// The page inside the frame carries a guard that reads window.dirty each time it is asked, so a
// test can make the form dirty by setting one property. The alias lets C++ reach the frame from
// the root object.
const QByteArray kFrameQml = R"QML(
import QtQuick
import Tillora

Window {
    id: window
    visible: true
    property alias frame: frame
    property bool dirty: false
    AppLayout {
        id: frame
        anchors.fill: parent
        location: "/customers"
        uri: "/customers"
        Item {
            objectName: "page"
            anchors.fill: parent
            DirtyFormGuard { isDirty: () => window.dirty }
        }
    }
}
)QML";

// Holds all that the frame needs, for the lifetime of one test. A failed load is only logged in
// the constructor, because a QVERIFY there could not end the test; each test therefore checks
// rig.root before it uses anything else.
struct FrameRig {
    FrameRig(int width, int height = 800)
    {
        // The three shared objects are set before the component is created, so that QML finds them
        // from its first binding on.
        PosLayoutPrefs::setShared(&layoutPrefs);
        AppRouter::setShared(&router);
        Translations::setShared(&translations);
        engine.addImportPath(qmlImportDir());
        QQmlComponent component(&engine);
        component.setData(kFrameQml, QUrl(QStringLiteral("qrc:/test/Frame.qml")));
        // As initial properties, width and height are in place before the window completes, so the
        // frame is not first laid out at another size.
        root.reset(component.createWithInitialProperties({{"width", width}, {"height", height}}));
        if (!root)
            qWarning() << component.errorString();
        else if (!QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(root.get())))
            qWarning() << "the frame's window was never shown";
    }
    ~FrameRig()
    {
        // The QML tree goes first, while the shared objects it may still use exist. The pointers
        // are cleared next, as they point at members that are about to be destroyed.
        root.reset();
        PosLayoutPrefs::setShared(nullptr);
        AppRouter::setShared(nullptr);
        Translations::setShared(nullptr);
    }
    QQuickItem *find(const char *name) const
    {
        // Items declared in a Window are QObject children of the window, not of its content item.
        return root->findChild<QQuickItem *>(QString::fromLatin1(name));
    }
    QObject *frame() const { return root->property("frame").value<QObject *>(); }
    // A loader that cannot be found counts as inactive.
    bool loaderActive(const char *name) const { return find(name) && find(name)->property("active").toBool(); }

    // The order of the members matters: prefs comes before the two objects built on it, and root
    // comes last so that it is destroyed before the engine.
    Preferences prefs;
    PosLayoutPrefs layoutPrefs{prefs};
    AppRouter router{nullptr};
    Translations translations{prefs};
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
};

// The bottom bar's More sheet alone, over a router whose session holds a signed-in user.
const QByteArray kMoreSheetQml = R"QML(
import QtQuick
import Tillora

Window {
    visible: true
    property alias sheet: sheet
    MoreMenuSheet { id: sheet }
}
)QML";

// Builds a token of three dot-separated parts whose payload holds the user id and the expiry in
// seconds since the epoch. The last part is a fixed text; no signature is computed.
QString unsignedToken(qint64 exp)
{
    // Tokens use the URL-safe base64 alphabet without the trailing equals signs.
    auto part = [](const QByteArray &b) {
        return QString::fromLatin1(b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return part("{\"alg\":\"HS256\",\"typ\":\"JWT\"}") + QLatin1Char('.') +
           part(QJsonDocument(QJsonObject{{"sub", "u1"}, {"exp", exp}}).toJson(QJsonDocument::Compact)) +
           QStringLiteral(".c2ln");
}

// Unlike the frame rig, this one gives its router an AuthProvider with a signed-in user, since the
// sheet's tiles depend on the role.
struct MoreSheetRig {
    MoreSheetRig(const QString &role, int width)
    {
        // Loading of the stored session is allowed to finish first, so that it does not overlap
        // with the sign-in below.
        if (!QTest::qWaitFor([this] { return auth.isLoaded(); }, 5000))
            qWarning() << "the stored session never finished loading";
        UserInfo user;
        user.id = QStringLiteral("u1");
        user.name = QStringLiteral("Rina");
        user.organizationId = QStringLiteral("org-1");
        user.roles = {parseRole(role)};
        user.role = user.roles.first();
        // The expiry is counted on the rig's manual clock, the same one the provider gets, so the
        // token has 3600 seconds left whatever the system time is. The id in the token is the same
        // "u1" as in the user.
        awaitTask(auth.setAuth(unsignedToken(clock.now().toSecsSinceEpoch() + 3600), user, {}));
        AppRouter::setShared(&router);
        Translations::setShared(&translations);
        engine.addImportPath(qmlImportDir());
        QQmlComponent component(&engine);
        component.setData(kMoreSheetQml, QUrl(QStringLiteral("qrc:/test/MoreSheet.qml")));
        root.reset(component.createWithInitialProperties({{"width", width}, {"height", 800}}));
        if (!root)
            qWarning() << component.errorString();
        else if (!QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(root.get())))
            qWarning() << "the sheet's window was never shown";
    }
    ~MoreSheetRig()
    {
        root.reset();
        AppRouter::setShared(nullptr);
        Translations::setShared(nullptr);
    }
    // Walks the visual tree breadth first from the window's content item and returns null when no
    // item has the name. An open popup shows its content in the window's overlay, so this walk
    // reaches it whatever its QObject parent is.
    QQuickItem *visual(const QString &name) const
    {
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QList<QQuickItem *> pending{window->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (item->objectName() == name)
                return item;
            pending.append(item->childItems());
        }
        return nullptr;
    }
    // Lists the tiles in the grid's child order with the 8 characters of "moreTile" cut off:
    // "moreTile_/settings" gives "_/settings" and "moreTileLogout" gives "Logout". Without a grid
    // the list is empty.
    QStringList tiles() const
    {
        QStringList out;
        QQuickItem *grid = visual(QStringLiteral("moreGrid"));
        for (QQuickItem *child : grid ? grid->childItems() : QList<QQuickItem *>{}) {
            if (child->objectName().startsWith(QStringLiteral("moreTile")))
                out.append(child->objectName().mid(8));
        }
        return out;
    }

    // The provider is built from the four members above it and the router from the provider, so
    // this order has to stay. The root comes last here too and is destroyed first.
    ManualClock clock;
    MemorySecureStore secrets;
    Preferences prefs;
    HttpClient http{QUrl(QStringLiteral("https://shop.example/api"))};
    AuthProvider auth{secrets, prefs, clock, http};
    AppRouter router{&auth};
    Translations translations{prefs};
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
};

} // namespace

class TestAppLayout : public QObject {
    Q_OBJECT

private slots:
    void surfacesFollowWidthAndLayouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<bool>("sidebar");
        QTest::addColumn<bool>("bottomBar");
        QTest::addColumn<bool>("drawer");
        // Each row expects exactly one of the three surfaces. At 1280 the layout decides which
        // one, with "mobile" the same in all three rows.
        QTest::newRow("wide grid") << 1280 << "grid" << "bar" << true << false << false;
        QTest::newRow("wide big") << 1280 << "big" << "bar" << false << true << false;
        QTest::newRow("wide counter") << 1280 << "counter" << "bar" << false << false << true;
        // At 400 the layout is "grid" in both rows and only the mobile layout differs, so that
        // setting alone decides between bar and drawer.
        QTest::newRow("narrow bar") << 400 << "grid" << "bar" << false << true << false;
        QTest::newRow("narrow drawer") << 400 << "grid" << "drawer" << false << false << true;
    }

    void surfacesFollowWidthAndLayouts()
    {
        QFETCH(int, width);
        QFETCH(QString, layout);
        QFETCH(QString, mobile);
        QFETCH(bool, sidebar);
        QFETCH(bool, bottomBar);
        QFETCH(bool, drawer);
        FrameRig rig(width);
        QVERIFY(rig.root);
        // The preferences change after the frame is shown, so this also checks that a running
        // frame follows them.
        QVERIFY(rig.layoutPrefs.setLayout(layout));
        QVERIFY(rig.layoutPrefs.setMobileLayout(mobile));
        QTRY_COMPARE_WITH_TIMEOUT(rig.loaderActive("sidebarLoader"), sidebar, 1000);
        QCOMPARE(rig.loaderActive("bottomLoader"), bottomBar);
        // The drawer has no loader to look at here; the frame's shell map says whether it is in
        // use.
        QVariantMap shell = rig.frame()->property("shell").toMap();
        QCOMPARE(shell.value("drawer").toBool(), drawer);
        QVERIFY(rig.find("topbar"));
        QVERIFY(rig.find("page"));
    }

    // The drawer takes its sizes from the window it slides over: as high as the window, compact
    // on a wide short one, phone tiles on a phone; its last row stays inside the window.
    void theDrawerFitsItsWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("tileHeight"); // with the 2 px gap under each tile
        // The phone gets its drawer from the mobile layout, the two wide windows from "counter".
        // Without the 2 px gap the tiles are 44, 32 and 36 px high.
        QTest::newRow("phone 400 x 800") << 400 << 800 << "grid" << "drawer" << false << 46;
        QTest::newRow("laptop 1366 x 768") << 1366 << 768 << "counter" << "bar" << true << 34;
        QTest::newRow("desktop 1920 x 1080") << 1920 << 1080 << "counter" << "bar" << false << 38;
    }

    void theDrawerFitsItsWindow()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, layout);
        QFETCH(QString, mobile);
        QFETCH(bool, compact);
        QFETCH(int, tileHeight);
        FrameRig rig(width, height);
        QVERIFY(rig.root);
        QVERIFY(rig.layoutPrefs.setLayout(layout));
        QVERIFY(rig.layoutPrefs.setMobileLayout(mobile));
        // The drawer has to be the chosen surface before it can be looked up and opened.
        QTRY_VERIFY(rig.frame()->property("shell").toMap().value("drawer").toBool());
        auto *window = qobject_cast<QQuickWindow *>(rig.root.get());
        QObject *drawer = rig.root->findChild<QObject *>(QStringLiteral("navDrawer"));
        QVERIFY(drawer);
        QMetaObject::invokeMethod(drawer, "open");
        // Sizes and positions are read only once the drawer is fully open, not while it slides in.
        QTRY_VERIFY(drawer->property("opened").toBool());
        QCOMPARE(drawer->property("height").toDouble(), double(height));
        QCOMPARE(drawer->property("compact").toBool(), compact);
        QList<QQuickItem *> pending{window->contentItem()};
        QQuickItem *tile = nullptr;
        QQuickItem *account = nullptr;
        // One pass collects both items, so the walk does not stop at the first find. For the tile,
        // the first visible match counts.
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (!tile && item->objectName().startsWith(QLatin1String("navTile_")) && item->isVisible())
                tile = item;
            if (item->objectName() == QLatin1String("navAccountRow"))
                account = item;
            pending.append(item->childItems());
        }
        QVERIFY(tile && account);
        QCOMPARE(tile->height(), double(tileHeight));
        // The lower edge of the account row in window coordinates. At a height of 800 it has to
        // lie above 680 and at most at 800: inside the window, yet near its bottom.
        const QPointF accountEnd = account->mapToScene(QPointF(0, account->height()));
        QVERIFY2(accountEnd.y() <= height, qPrintable(QString::number(accountEnd.y())));
        QVERIFY(accountEnd.y() > height - 120);
    }

    // Owners and admins reach the settings from the More sheet, everyone else their profile;
    // the last tile is always the sign-out. The grid's columns follow the window width.
    void moreSheetByRoleAndWidth_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("columns");
        QTest::newRow("owner, phone") << "OWNER" << 400 << "/settings" << 3;
        // 519 and 520 stand on both sides of the step from three columns to four; the widths 768
        // and 800 both give five.
        QTest::newRow("admin, 519") << "ADMIN" << 519 << "/settings" << 3;
        QTest::newRow("owner, 520") << "OWNER" << 520 << "/settings" << 4;
        QTest::newRow("owner, tablet") << "OWNER" << 800 << "/settings" << 5;
        QTest::newRow("cashier, phone") << "CASHIER" << 400 << "/profile" << 3;
        QTest::newRow("stock manager, 768") << "STOCK_MANAGER" << 768 << "/profile" << 5;
    }

    void moreSheetByRoleAndWidth()
    {
        QFETCH(QString, role);
        QFETCH(int, width);
        QFETCH(QString, account);
        QFETCH(int, columns);
        MoreSheetRig rig(role, width);
        QVERIFY(rig.root);
        auto *sheet = rig.root->property("sheet").value<QObject *>();
        QMetaObject::invokeMethod(sheet, "open");
        // The grid may not exist until the sheet opens, so the wait tests for null before it asks
        // for visibility.
        QTRY_VERIFY(rig.visual(QStringLiteral("moreGrid")) && rig.visual(QStringLiteral("moreGrid"))->isVisible());
        QCOMPARE(rig.visual(QStringLiteral("moreGrid"))->property("columns").toInt(), columns);
        const QStringList tiles = rig.tiles();
        QCOMPARE(tiles.last(), QStringLiteral("Logout"));
        // The route that this role must not see: for "/settings" it is the profile tile, and the
        // other way round.
        const QString other = account == "/settings" ? "_/profile" : "_/settings";
        QVERIFY2(tiles.contains("_" + account) && !tiles.contains(other), qPrintable(tiles.join(' ')));
        // The account tile stands directly before the sign-out, at size - 2.
        QCOMPARE(tiles.at(tiles.size() - 2), "_" + account);

        // Emits the tile's clicked signal by name, without a mouse event. Both effects are then
        // waited for: the router arrives at the route and the sheet hides.
        QMetaObject::invokeMethod(rig.visual("moreTile_" + account), "clicked");
        QTRY_COMPARE(rig.router.currentLocation(), account);
        QTRY_VERIFY(!sheet->property("visible").toBool());
    }

    void aStyleChangeBuildsAFreshSidebar()
    {
        FrameRig rig(1280);
        QVERIFY(rig.root);
        QVERIFY(rig.layoutPrefs.setLayout("grid"));
        QTRY_VERIFY(rig.find("sidebar"));
        QCOMPARE(rig.find("sidebar")->property("collapsed").toBool(), false);
        QVERIFY(rig.layoutPrefs.setLayout("cart"));
        // The sidebar is looked up by name each time, because a pointer kept from before the
        // change could belong to a sidebar that has been replaced.
        QTRY_COMPARE(rig.find("sidebar")->property("collapsed").toBool(), true);
        // The toggle expands the rail.
        QMetaObject::invokeMethod(rig.find("sidebarToggle"), "clicked");
        QCOMPARE(rig.find("sidebar")->property("collapsed").toBool(), false);
    }

    void thePageRegistersWithTheFramesChain()
    {
        FrameRig rig(1280);
        QVERIFY(rig.root);
        auto *scope = qobject_cast<DirtyFormScope *>(rig.find("dirtyFormScope"));
        QVERIFY(scope && scope->registry());
        // The one entry is the guard of the page in the QML above; it found the frame's scope by
        // itself.
        QCOMPARE(scope->registry()->size(), 1);
        QVERIFY(!scope->registry()->hasDirtyForm());
        // No wait is needed, since the registry asks the guard at the moment of the call.
        rig.root->setProperty("dirty", true);
        QVERIFY(scope->registry()->hasDirtyForm());
        QVERIFY(qobject_cast<BackInterceptorScope *>(rig.find("backInterceptorScope"))->registry());
    }

    // Mod+K opens the palette, never a second one nor over the help sheet; Enter picks a row
    // and closes it. Mod+/ opens the help sheet.
    void paletteAndHelpOpenAlone()
    {
        FrameRig rig(1280);
        QVERIFY(rig.root);
        auto *window = qobject_cast<QQuickWindow *>(rig.root.get());
        auto visual = [window](const QString &name) -> QQuickItem * {
            QList<QQuickItem *> pending{window->contentItem()};
            while (!pending.isEmpty()) {
                QQuickItem *item = pending.takeFirst();
                if (item->objectName() == name)
                    return item;
                pending.append(item->childItems());
            }
            return nullptr;
        };
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        QTRY_COMPARE(ModalTracker::instance().openCount(), 1);
        // The letters below go to the item with the focus, so typing has to wait until the
        // palette's field has it.
        QTRY_VERIFY(visual(QStringLiteral("paletteField")) && visual(QStringLiteral("paletteField"))->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(ModalTracker::instance().openCount(), 1);
        // Sent key by key through the window, as a user would type; the first row of the result
        // must exist before Return can pick it.
        for (char c : QByteArray("cust"))
            QTest::keyClick(window, c);
        QTRY_VERIFY(visual(QStringLiteral("paletteRow0")));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(ModalTracker::instance().openCount(), 0);

        QTest::keyClick(window, Qt::Key_Slash, Qt::ControlModifier);
        QTRY_COMPARE(ModalTracker::instance().openCount(), 1);
        QTRY_VERIFY(visual(QStringLiteral("shortcutSection_global")));
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        // The count is already 1, so a retrying check would pass at once. The short wait gives a
        // palette opened by mistake the time to show up in the count.
        QTest::qWait(20);
        QCOMPARE(ModalTracker::instance().openCount(), 1);
        QQuickItem *close = visual(QStringLiteral("shortcutHelpClose"));
        QTRY_VERIFY(close->isVisible());
        QMetaObject::invokeMethod(rig.root->findChild<QObject *>(QStringLiteral("shortcutHelpSheet")), "close");
        QTRY_COMPARE(ModalTracker::instance().openCount(), 0);

        // Opened again (Ctrl+/), Escape closes it; a tap beside it does not.
        QTest::keyClick(window, Qt::Key_Slash, Qt::ControlModifier);
        QTRY_COMPARE(ModalTracker::instance().openCount(), 1);
        QTRY_VERIFY(visual(QStringLiteral("shortcutHelpClose"))->isVisible());
        // The point lies near the left edge of the 1280 x 800 window, beside the sheet.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, 400));
        QTest::qWait(20);
        QCOMPARE(ModalTracker::instance().openCount(), 1);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(ModalTracker::instance().openCount(), 0);
        // The modal count and the sheet's visibility are separate states, so the end of the
        // closing is waited for on its own.
        QTRY_VERIFY(!rig.root->findChild<QObject *>(QStringLiteral("shortcutHelpSheet"))->property("visible").toBool());
    }
};

QTEST_MAIN(TestAppLayout)
#include "test_app_layout.moc"
