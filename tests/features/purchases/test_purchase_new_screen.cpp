// The new-purchase screen against the demo shop: its layout at the width steps, the payment
// sections by status, save refused while the total is 0, a saved purchase with its toast, the
// store switch refetching the vendors once, the line cards, the duplicate-invoice link asking
// before it leaves, the camera page drawing from the same form, and no form for a cashier.
#include "await_task.h"
#include "demo_session.h"
#include "fake_dialogs.h"
#include "fixtures.h"
#include "record_screen_rig.h"
#include "view_rig.h"

#include "core/network/api_cache_manager.h"
#include "app/router/app_router.h"
#include "core/layout/back_chain.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "fake_camera_scanner.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "core/services/translations.h"
#include "core/widgets/app_toast.h"
#include "features/purchases/screens/purchase_new_screen_state.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

// Drives the QML screen through a small host file and checks it from both ends: the items on view
// and the requests the back-end counted. show() opens the host; screen(), form() and provider()
// then reach down from its root, so they need show() to have run. init() signs an owner in before
// each test, and cleanup() takes the view, router, session and shop down in that order. The tests
// change the provider or call the form directly, then wait with QTRY for the screen to follow.
class TestPurchaseNewScreen : public DemoShopScreenTest {
    Q_OBJECT

    std::unique_ptr<DemoSession> m_session;
    // Also handed out as a raw pointer through AppRouter::setShared, so that shared pointer has to
    // be cleared before this one is replaced or reset.
    std::unique_ptr<AppRouter> m_router;
    // The scope in the view holds a pointer to this registry. The view is inherited and would be
    // destroyed after this member, which is one reason cleanup() resets it by hand.
    DirtyFormRegistry m_dirtyForms;

    // Goes through the host's alias property, so it reads the current screen each time. After the
    // screen is deleted it gives null, and form() and provider() must not be called then.
    QQuickItem *screen() const { return m_view->rootObject()->property("screen").value<QQuickItem *>(); }
    PurchaseNewScreenState *form() const { return screen()->property("form").value<PurchaseNewScreenState *>(); }
    PurchaseNewProvider *provider() const { return form()->provider(); }

    // Can be called again within a test to change the user, as the cashier test does after init()
    // has signed the owner in. Each call builds a new router on the session's auth.
    void signIn(Role role, const QString &demoRole)
    {
        UserInfo user = demoUser(role, demoRole);
        user.organizationCountry = QStringLiteral("BD");
        QVERIFY(m_session->signIn(user, demoRole));
        // Cleared first because the assignment below destroys the old router; otherwise the shared
        // pointer would dangle until the new one is set.
        AppRouter::setShared(nullptr);
        m_router = std::make_unique<AppRouter>(&m_session->auth());
        AppRouter::setShared(m_router.get());
    }

    // The screen inside a dirty-form scope, as the shell holds it.
    void show(int width, const QVariantMap &route = {{"supplier", "Rahman Wholesale"}}, bool waitForSuppliers = true)
    {
        // Collects the QML load errors, so a host that fails to open reports its first error
        // instead of just a null view.
        QStringList errors;
        m_view = openView(QUrl::fromLocalFile(QDir::temp().filePath(writeHost())), &errors, {{"route", route}});
        QVERIFY2(m_view, qPrintable(firstError(errors)));
        // A C++ pointer that the host's QML does not set, so it is handed over once the root
        // exists and before the window is shown.
        qobject_cast<DirtyFormScope *>(m_view->rootObject())->setRegistry(&m_dirtyForms);
        QVERIFY(showAt(*m_view, QSize(width, 900)));
        // A cashier's form has no provider, and waiting here would go through a null pointer; that
        // test passes false.
        if (waitForSuppliers)
            QTRY_VERIFY(provider()->suppliersLoaded());
    }

    // Writes the host to the temp folder and returns its bare name. A route without a supplier or
    // productIds reads as undefined in QML, and the host turns that into null before it reaches
    // the screen.
    static QString writeHost()
    {
        const QString name = QStringLiteral("purchase-new-host.qml");
        QFile file(QDir::temp().filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write("import QtQuick\nimport Tillora\n"
                       "DirtyFormScope {\n"
                       "  required property var route\n"
                       "  property alias screen: screen\n"
                       "  PurchaseNewScreen { id: screen; anchors.fill: parent\n"
                       "    supplier: parent.route.supplier === undefined ? null : parent.route.supplier\n"
                       "    productIds: parent.route.productIds === undefined ? null : parent.route.productIds } }\n");
        return name;
    }

    // Builds just the fields these tests read; cost and price become the line's "was" values, and
    // stock is the base of its stock preview.
    static Product product(const QString &id, const QString &name, double cost, double price, double stock)
    {
        Product p;
        p.id = id;
        p.name = name;
        p.costPrice = cost;
        p.sellingPrice = price;
        p.stock = stock;
        return p;
    }

    // Depth-first search by objectName below root, with root itself not tested; null when nothing
    // matches. Every line card carries the same inner names, so a search from one card is what
    // tells its remove cross from another card's.
    static QQuickItem *findChildItem(QQuickItem *root, const QString &name)
    {
        for (QQuickItem *child : root->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem *found = findChildItem(child, name))
                return found;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { loadFontsAndEnglish(); }

    // The shop must be serving before the session signs in. The draft is reset last so that lines
    // left by one test do not show up in the next.
    void init()
    {
        QVERIFY(serveDemoShop());
        m_session = std::make_unique<DemoSession>();
        signIn(Role::owner, "OWNER");
        catchToasts();
        PurchaseNewProvider::resetDraftForTests();
    }

    void cleanup()
    {
        // The view goes first, while the router, session and dirty-form registry its items use
        // still exist.
        m_view.reset();
        AppRouter::setShared(nullptr);
        m_router.reset();
        m_session.reset();
        closeDemoShop();
    }

    // Each width step is tested from both sides: 639 and 640 for the invoice beside the date, 1023
    // and 1024 for the totals beside the vendor card.
    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("invoiceBesideDate");
        QTest::addColumn<bool>("totalsBeside");
        QTest::newRow("639") << 639 << false << false;
        QTest::newRow("640") << 640 << true << false;
        QTest::newRow("1023") << 1023 << true << false;
        QTest::newRow("1024") << 1024 << true << true;
    }

    void layout()
    {
        QFETCH(int, width);
        QFETCH(bool, invoiceBesideDate);
        QFETCH(bool, totalsBeside);
        show(width);
        // The route's supplier went into the field and matched the demo shop's supplier.
        QCOMPARE(provider()->vendorNameController()->text(), QStringLiteral("Rahman Wholesale"));
        QVERIFY(item("supplierCard")->isVisible());
        QQuickItem *invoice = item("invoiceInput");
        QQuickItem *date = item("purchaseDateChip");
        // Scene coordinates, because the two items may sit in different parents and their own y
        // values would not compare.
        const qreal invoiceY = invoice->mapToScene(QPointF()).y();
        const qreal dateY = date->mapToScene(QPointF()).y();
        // Less than 10 px apart counts as the same row, which leaves room for fields of slightly
        // different height.
        QCOMPARE(qAbs(invoiceY - dateY) < 10, invoiceBesideDate);
        const QPointF vendor = item("vendorCard")->mapToScene(QPointF());
        const QPointF totals = item("totalsCard")->mapToScene(QPointF());
        // Beside means more than 100 px to the right; stacked cards share nearly the same x.
        QCOMPARE(totals.x() > vendor.x() + 100, totalsBeside);
        QCOMPARE(item("status_PAID")->height(), totalsBeside ? 48.0 : 56.0);
        // The toggle shows only at 639 here, the one row where invoice and date are stacked.
        QCOMPARE(item("scannerToggle")->isVisible(), !invoiceBesideDate);
        shoot(QStringLiteral("purchase-new-%1.png").arg(width));
    }

    // Status decides the sections; with a total of 0 nothing is saved; a filled form is posted
    // once and says so.
    void statusAndSave()
    {
        show(1280);
        QVERIFY(item("saveHint")->isVisible());
        QVERIFY(!form()->canSave());
        // Called directly, past whatever the button allows, so the refusal has to come from save()
        // itself.
        form()->save();
        // Nothing signals a request that was not sent, so the test gives a wrong one time to
        // arrive before counting.
        QTest::qWait(100);
        QCOMPARE(backend().count("POST", "/stock-purchases"), 0);

        provider()->setPaymentStatus("PARTIAL");
        QTRY_VERIFY(item("paidAmountInput")->isVisible());
        QVERIFY(item("paymentMethodGrid")->isVisible());
        provider()->setPaymentStatus("UNPAID");
        QTRY_VERIFY(!item("paymentMethodGrid")->isVisible());
        QVERIFY(!item("paidAmountInput")->isVisible());
        provider()->setPaymentStatus("PAID");

        Product rice;
        rice.id = "p-rice-5kg";
        rice.name = "Rice 5 kg";
        rice.costPrice = 380;
        rice.sellingPrice = 450;
        rice.stock = 10;
        // One line at a cost of 380 lifts the total above 0, and that alone turns canSave() on and
        // hides the hint.
        provider()->applyPrefill(rice);
        QTRY_VERIFY(item("purchaseLineQuantity"));
        QVERIFY(form()->canSave());
        QCOMPARE(form()->itemsHeading(), QStringLiteral("Items (1)"));
        QTRY_VERIFY(!item("saveHint")->isVisible());
        shoot(QStringLiteral("purchase-new-filled.png"));
        form()->save();
        form()->save(); // a second press while saving does nothing
        QTRY_COMPARE(backend().count("POST", "/stock-purchases"), 1);
        QTRY_COMPARE(AppToast::instance().count(), 1);
        QCOMPARE(AppToast::instance().data(AppToast::instance().index(0), AppToast::MessageRole).toString(),
                 QStringLiteral("Purchase saved"));
        // The first QTRY stops as soon as the count is 1; this wait would let a second post from
        // the double press show up.
        QTest::qWait(200);
        QCOMPARE(backend().count("POST", "/stock-purchases"), 1);
        QVERIFY(!provider()->saving());
    }

    void storeSwitchRefetchesOnce()
    {
        show(1280);
        ApiCacheManager::instance().clear(); // a real switch asks under another store
        // A baseline, since opening the screen has already asked for the suppliers.
        const int before = backend().count("GET", "/suppliers");
        form()->setStoreGeneration(form()->storeGeneration() + 1);
        QTRY_COMPARE(backend().count("GET", "/suppliers"), before + 1);
        // The same generation set again is no change and must not ask.
        form()->setStoreGeneration(form()->storeGeneration());
        QTest::qWait(100);
        QCOMPARE(backend().count("GET", "/suppliers"), before + 1);
    }

    // Line cards: numbered from the bottom, a remove cross only with two lines, a blank line
    // only its header; the chips, the line total and the stock preview follow the typing.
    void lineCards()
    {
        show(1280);
        QQuickItem *blank = item("purchaseLinePick");
        QVERIFY(blank);
        QVERIFY(!item("purchaseLineRemove")->isVisible());
        QVERIFY(!item("purchaseLineQuantity")->isVisible());
        provider()->applyScanned(product("p-rice-5kg", "Rice 5 kg", 380, 450, 2));
        provider()->applyScanned(product("p-oil", "Oil", 150, 180, 0));
        QTRY_COMPARE(provider()->itemCount(), 2);
        QCOMPARE(form()->itemsHeading(), QStringLiteral("Items (2)"));
        // The newest scan goes on top: Oil is at 0 and the rice scanned before it at 1.
        PurchaseFormItem *rice = provider()->items().at(1);
        // Named by the line's key, not its index, so the name still finds this card after lines
        // are added above it.
        QQuickItem *riceCard = item("purchaseLine_" + QString::number(rice->key()));
        QVERIFY(riceCard);
        // The difference is the number counted from the bottom: two lines less index 1 gives 1 for
        // the oldest.
        QCOMPARE(riceCard->property("lineCount").toInt() - riceCard->property("index").toInt(), 1);
        QVERIFY(findChildItem(riceCard, "purchaseLineRemove")->isVisible());
        QVERIFY(!findChildItem(riceCard, "purchaseLineCostWas")->isVisible());
        QVERIFY(!findChildItem(riceCard, "purchaseLineTotalRow")->isVisible());

        rice->setQuantityText("1.5");
        // Differs from 380 by 0.002, which is already enough to bring up the old cost.
        rice->setUnitCostText("380.002");
        rice->setSellingPriceText("460");
        QTRY_VERIFY(findChildItem(riceCard, "purchaseLineCostWas")->isVisible());
        QCOMPARE(findChildItem(riceCard, "purchaseLineCostWas")->property("text").toString(), QStringLiteral("Cost was: ৳380"));
        QCOMPARE(findChildItem(riceCard, "purchaseLineSellingWas")->property("text").toString(),
                 QStringLiteral("Selling was: ৳450"));
        QVERIFY(findChildItem(riceCard, "purchaseLineTotalRow")->isVisible());
        // Stock of 2 plus the typed 1.5.
        QCOMPARE(rice->stockAfterText(), QStringLiteral("3.5"));

        // A new line on top makes one card: the rice card stays the same item.
        provider()->applyScanned(product("p-salt", "Salt", 20, 25, 9));
        QTRY_COMPARE(provider()->itemCount(), 3);
        QCOMPARE(item("purchaseLine_" + QString::number(rice->key())), riceCard);
        // Salt is now at 0, Oil at 1 and rice at 2, so this takes Oil out from between the other
        // two.
        provider()->removeItem(1);
        QTRY_COMPARE(provider()->itemCount(), 2);
        shoot(QStringLiteral("purchase-new-lines.png"));
    }

    // The duplicate warning's link asks before it leaves a form with input.
    void openExistingAsksFirst()
    {
        FakeDialogs dialogs;
        show(1280);
        // Puts the router on a known location, so that staying and leaving can be told apart
        // below.
        m_router->go("/purchases/new");
        provider()->applyScanned(product("p-rice-5kg", "Rice 5 kg", 380, 450, 2));
        provider()->invoiceNumberController()->setText("RW-0455");
        QTRY_VERIFY(item("duplicateInvoiceWarning")->isVisible());
        QVERIFY(form()->duplicateText().contains("RW-0455"));
        form()->openDuplicate(screen());
        QTRY_COMPARE(dialogs.asked, QStringList{"form.discardTitle"});
        QTest::qWait(50);
        QCOMPARE(m_router->currentLocation(), QStringLiteral("/purchases/new")); // kept editing
        QCOMPARE(provider()->itemCount(), 1);
        // The fake declines until told otherwise, so the first call stayed; now the same call goes
        // through to the purchase that already holds RW-0455.
        dialogs.answer = true;
        form()->openDuplicate(screen());
        QTRY_COMPARE(m_router->currentLocation(), QStringLiteral("/purchases/pur-1002"));
    }

    // Below 640 px the camera page draws from the same form: a quantity typed there is on the
    // card at once; a back request closes it.
    void cameraPageBelow640()
    {
        // In place before the screen opens, so the camera page finds fake cameras rather than a
        // device.
        FakeCameraScannerFactory cameras;
        show(400);
        provider()->applyScanned(product("p-rice-5kg", "Rice 5 kg", 380, 450, 2));
        QTRY_VERIFY(item("purchaseLineQuantity")->isVisible());
        QQuickItem *toggle = item("scannerToggle");
        QVERIFY(toggle->isVisible());
        form()->toggleScanner();
        QTRY_VERIFY(item("purchaseScanPage"));
        QTRY_VERIFY(item("purchaseScanQuantity"));
        QQuickItem *plus = item("purchaseScanPlus");
        // Emits the button's signal without a mouse. The quantity goes from blank to 1, and the
        // scan total to 1 × 380.
        QMetaObject::invokeMethod(plus, "clicked");
        QTRY_COMPARE(provider()->items().first()->quantityText(), QStringLiteral("1"));
        QTRY_COMPARE(item("purchaseLineQuantity")->property("text").toString(), QStringLiteral("1"));
        QTRY_COMPARE(item("purchaseScanTotal")->property("text").toString(), QStringLiteral("৳380"));
        shoot(QStringLiteral("purchase-new-camera.png"));
        // True means the form used up the back request itself, so the screen is not left along
        // with the camera page.
        QVERIFY(form()->handleBack());
        QTRY_VERIFY(!item("purchaseScanPage"));
    }

    // A cashier gets no form: nothing loads and nothing is asked of the server.
    void cashierGetsNoForm()
    {
        signIn(Role::cashier, "CASHIER");
        const int before = backend().count("GET", "/suppliers");
        show(1280, {{"supplier", "Rahman Wholesale"}}, false);
        QVERIFY(!form()->allowed());
        QVERIFY(!provider());
        QTest::qWait(100);
        QVERIFY(!item("vendorCard"));
        QCOMPARE(backend().count("GET", "/suppliers"), before);
    }

    // A picker still open when the screen goes (a shortcut saved and left) closes with it.
    void pickerClosesWithTheScreen()
    {
        show(1280);
        form()->addItem(screen());
        QTRY_VERIFY(m_view->findChild<QObject *>("productPicker"));
        // Guarded, because the picker may be hidden or destroyed when the screen goes; a plain
        // pointer could not be read in the check at the end.
        QPointer<QObject> picker = m_view->findChild<QObject *>("productPicker");
        // Waits until it is fully open, so the screen is not deleted halfway through the opening.
        QTRY_VERIFY(picker->property("opened").toBool());
        delete screen();
        QTRY_VERIFY(!picker || !picker->property("visible").toBool());
    }
};

QTEST_MAIN(TestPurchaseNewScreen)
#include "test_purchase_new_screen.moc"
