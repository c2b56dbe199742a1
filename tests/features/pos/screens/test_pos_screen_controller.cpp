// The sale screen's controller without a window: its start-up, what keeps it current (live
// catalogue, store switches, recorded writes, the session's tax), adding products, the quick
// actions, the payment guard and the stock fix, against the fake back-end and a database file.
#include "../pos_test_util.h"
#include "await_task.h"
#include "counter_rig.h"
#include "platform_fakes.h"
#include "view_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_live.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/router/return_to.h"
#include "core/services/pos_layout_prefs.h"
#include "core/services/translations.h"
#include "core/sync/sync_engine.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/screens/pos_screen_controller.h"
#include "features/pos/widgets/pos_keyboard.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

// The rig is started with this id, signIn falls back to it and the recorded stock delta names it,
// so all three mean the same store.
const QString kStore = QStringLiteral("st-1");
// Used both to count catalogue fetches and to replace the back-end's answer in single tests.
const QString kSync = QStringLiteral("/products/sync");

// The edit runs last, so it can override a seeded field, as p-loose does when it lowers the stock
// from 20 to 10.
QJsonObject product(const QString &id, std::function<void(QJsonObject &)> edit = {})
{
    QJsonObject json = productJson(ProductSeed{.id = id, .stock = 20});
    if (edit)
        edit(json);
    return json;
}

// The dated promotions lie on either side of 15 January 2026, the day init puts on the clock:
// p-expired ended on the 1st and p-later begins in February. On that day only p-promo sells at 80.
// p-taxed is the one product given a rate of its own.
QJsonArray catalogue()
{
    return QJsonArray{
        product("p-rice"),
        product("p-promo", [](QJsonObject &p) { p["promoPrice"] = 80; }),
        product("p-expired",
                [](QJsonObject &p) {
                    p["promoPrice"] = 80;
                    p["promoEndsAt"] = "2026-01-01T00:00:00.000Z";
                }),
        product("p-later",
                [](QJsonObject &p) {
                    p["promoPrice"] = 80;
                    p["promoStartsAt"] = "2026-02-01T00:00:00.000Z";
                }),
        product("p-taxed", [](QJsonObject &p) { p["taxRate"] = 15; }),
        product("p-loose",
                [](QJsonObject &p) {
                    p["isLooseGood"] = true;
                    p["unit"] = "kg";
                    p["stock"] = 10;
                    p["sellingPrice"] = 40;
                }),
    };
}

// Builds the three dot-separated parts of a JWT. Each is base64url without padding, as that format
// demands. The last part is fixed text and not a computed signature, so two tokens differ in their
// expiry alone.
QString tokenFor(qint64 exp)
{
    const auto b64 = [](const QByteArray &bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return b64(R"({"alg":"none"})") + '.' + b64(QStringLiteral(R"({"exp":%1})").arg(exp).toUtf8()) + ".c2ln";
}

// Needs at least one role, because the first one also becomes the user's single role and first()
// may not be called on an empty list.
UserInfo userWith(const QStringList &roles, const QJsonValue &tax = QJsonValue())
{
    UserInfo u;
    u.id = QStringLiteral("u-1");
    u.name = QStringLiteral("Rina");
    u.email = QStringLiteral("rina@shop.test");
    u.organizationId = QStringLiteral("org-1");
    u.organizationCountry = QStringLiteral("BD");
    u.organizationTimezone = QStringLiteral("Asia/Dhaka");
    // Whatever roles a fresh UserInfo starts with are dropped, so the user holds exactly those the
    // test names.
    u.roles.clear();
    for (const QString &role : roles)
        u.roles.append(parseRole(role));
    u.role = u.roles.first();
    // The default argument is a JSON null, which is no object. The tax settings then stay as
    // UserInfo creates them, and that is the case of a shop without tax settings.
    if (tax.isObject())
        u.organizationTax = ShopTaxSettings::fromJson(tax.toObject());
    return u;
}

// The two flags are independent. Enabled with exclusive prices gives TaxMode::exclusive, enabled
// with inclusive prices gives TaxMode::inclusive, and disabled gives TaxMode::none even when the
// inclusive flag is set.
QJsonObject taxJson(bool enabled, bool inclusive, double rate = 5)
{
    return QJsonObject{{"enabled", enabled}, {"defaultRate", rate}, {"pricesIncludeTax", inclusive}, {"label", "VAT"}};
}

// Without a value the key is left out altogether, which is not the same as false: an owner still
// gets the quick sale when the key is absent and loses it when it is false.
StoreInfo storeInfo(const QString &id, std::optional<bool> quickSale = std::nullopt)
{
    QJsonObject json{{"id", id}, {"name", "Store " + id}};
    if (quickSale)
        json["quickSaleEnabled"] = *quickSale;
    return StoreInfo::fromJson(json);
}

// Everything the screen opens over itself: each opening is recorded and answered by the test.
class FakePresenter final : public PosScreenPresenter {
public:
    // Grows in step with numpadAnswers, so index i in both lists belongs to the same opening.
    QList<NumpadRequest> numpads;
    QList<Completer<std::optional<double>>> numpadAnswers;
    int quickSales = 0;
    // Completed by the test while the screen waits on a copy, so copies of a Completer have to
    // share one state.
    Completer<std::optional<QuickSaleResult>> quickSaleAnswer;
    int quickExpenses = 0;
    int receives = 0;
    QList<Product> adjusted;
    // Handed back without any waiting, so a test must set it before it calls runStockFix.
    AdjustInventoryResult adjustAnswer;
    QList<PaymentModalState::Options> payments;
    Completer<bool> paymentClosed;

    // What a test left open is dismissed at its end, so that no screen step waits past it.
    void dismissEverythingLeft()
    {
        // The loop also reaches numpads the test has already answered, so complete() has to accept
        // a second call and leave the first answer standing.
        for (Completer<std::optional<double>> &answer : numpadAnswers)
            answer.complete(std::nullopt);
        quickSaleAnswer.complete(std::nullopt);
        paymentClosed.complete(false);
    }

    // A QCoro task runs at once up to its first real wait. The request is therefore in the list as
    // soon as the controller has made the call, and a test can check it without spinning the event
    // loop.
    QCoro::Task<std::optional<double>> showNumpad(NumpadRequest request) override
    {
        numpads.append(request);
        // The coroutine waits on its own handle while the list keeps a copy, so later appends that
        // move the list's elements do not disturb the wait.
        Completer<std::optional<double>> answer;
        numpadAnswers.append(answer);
        co_return co_await answer;
    }
    QCoro::Task<std::optional<QuickSaleResult>> showQuickSale() override
    {
        ++quickSales;
        // Copied into the coroutine, so the wait does not depend on the member, which init
        // replaces along with the whole presenter.
        const Completer<std::optional<QuickSaleResult>> answer = quickSaleAnswer;
        co_return co_await answer;
    }
    // Answers immediately with no result, so this action is finished by the time the call returns
    // and only the counter shows that it ran.
    QCoro::Task<std::optional<bool>> showQuickExpense() override
    {
        ++quickExpenses;
        co_return std::nullopt;
    }
    QCoro::Task<void> showReceivePayment() override
    {
        ++receives;
        co_return;
    }
    QCoro::Task<AdjustInventoryResult> showAdjustInventory(Product product) override
    {
        adjusted.append(product);
        co_return adjustAnswer;
    }
    // Stays open until the test completes paymentClosed. The value given there is dropped, since
    // the task returns nothing; the options are kept so that a test can read the payment method
    // asked for.
    QCoro::Task<void> showPayment(CartProvider *, PaymentModalState::Options options) override
    {
        payments.append(options);
        const Completer<bool> closed = paymentClosed;
        co_await closed;
    }
};

// go() records the target but leaves the current location alone, so the screen remains at /pos
// however often it navigates.
class FakeNavigator final : public LocationNavigator {
public:
    QString current = QStringLiteral("/pos");
    QStringList went;
    QString currentLocation() const override { return current; }
    void go(const QString &location) override { went.append(location); }
};

} // namespace

// Every test function gets its own set of services from init and loses it in cleanup. The screen
// itself is a local of the test, so it is gone before cleanup takes away the objects it points to.
class TestPosScreenController : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    // Supplies the database, the client, the fake back-end and the hand-driven timers that the
    // other members are built on.
    CounterRig m_rig;
    std::unique_ptr<MemorySecureStore> m_secrets;
    std::unique_ptr<AuthProvider> m_auth;
    std::unique_ptr<AppStateProvider> m_appState;
    std::unique_ptr<FakeAppLifecycle> m_lifecycle;
    std::unique_ptr<FakeConnectivityMonitor> m_connectivity;
    std::unique_ptr<SyncEngine> m_engine;
    std::unique_ptr<CatalogLive> m_live;
    std::unique_ptr<PosLayoutPrefs> m_layout;
    FakePresenter m_presenter;
    FakeNavigator m_navigator;
    // Names passed to playSound, in order. Comparing the whole list shows that one addition plays
    // one sound and no other.
    QStringList m_sounds;

    // May be called again during a test to replace the session. It returns once setAuth has
    // finished, so the new roles and tax settings are in force on the next line.
    void signIn(const UserInfo &user, QList<StoreInfo> stores = {})
    {
        if (stores.isEmpty())
            stores = {storeInfo(kStore)};
        // The hour is counted from the manual clock and not from the real date, which would have
        // nothing to do with the time AuthProvider is given.
        const qint64 exp = m_clock->now().toSecsSinceEpoch() + 3600;
        awaitTask(m_auth->setAuth(tokenFor(exp), user, stores));
    }

    // Hands out plain pointers to what the fixture owns, so nothing here passes ownership to the
    // screen. Without the live catalogue that one pointer is null and the rest is unchanged.
    PosScreenServices services(bool withLive = true)
    {
        PosScreenServices s;
        s.database = m_rig.db.get();
        s.catalogLive = withLive ? m_live.get() : nullptr;
        s.lifecycle = m_lifecycle.get();
        s.syncEngine = m_engine.get();
        s.auth = m_auth.get();
        s.appState = m_appState.get();
        s.layoutPrefs = m_layout.get();
        s.client = m_rig.client.get();
        s.preferences = &Preferences::shared();
        s.timers = m_rig.timers.get();
        s.navigator = &m_navigator;
        s.presenter = &m_presenter;
        s.playSound = [this](const QString &name) { m_sounds.append(name); };
        s.addedToCart = [] {};
        return s;
    }

    // The screen comes back with its draft restored and its products loaded, so a test can add
    // products straight away. It has not been told of a first frame; that step is left to the
    // barcode test.
    std::unique_ptr<PosScreenController> openScreen(bool withLive = true)
    {
        auto screen = std::make_unique<PosScreenController>(services(withLive));
        screen->start();
        waitLoaded(*screen);
        return screen;
    }

    static void waitLoaded(PosScreenController &screen)
    {
        QTRY_VERIFY(screen.cartProvider()->isDraftRestored());
        // No running sync may also mean that none has begun, so the next check asks for products
        // as well.
        QTRY_VERIFY(!screen.productProvider()->isSyncRunning());
        QTRY_VERIFY(!screen.productProvider()->allProducts().isEmpty());
    }

    // Returns a copy, which does not follow later stock changes; call it again after each one. An
    // unknown id ends the run through qFatal, which does not return, so no fallback product is
    // needed.
    static Product productOf(PosScreenController &screen, const QString &id)
    {
        for (const Product &p : screen.productProvider()->allProducts())
            if (p.id == id)
                return p;
        qFatal("no product %s", qPrintable(id));
    }

    // Start-up fetches the catalogue too, so tests compare this count with one taken just before
    // the step they examine.
    int syncRequests() const { return m_rig.backend->count("GET", kSync); }

    // Kept for the whole run, because the quick sale test compares line names in English.
    std::unique_ptr<JsonTranslator> m_english;

private slots:
    void initTestCase() { m_english = installEnglish(); }

    // Builds from the bottom up: the clock and the rig come first because the providers take
    // references to them, and the catalogue is served before anything could ask for it. Signing in
    // comes last, when auth and its store exist.
    void init()
    {
        // 04:00 UTC is 10:00 in the user's time zone, Asia/Dhaka, so both agree on the calendar
        // day.
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 1, 15), QTime(4, 0), Qt::UTC));
        QVERIFY(m_rig.start(kStore, QStringLiteral("pos.sqlite")));
        m_rig.serveCatalogue(catalogue());
        m_secrets = std::make_unique<MemorySecureStore>();
        m_auth = std::make_unique<AuthProvider>(*m_secrets, Preferences::shared(), *m_clock, *m_rig.client);
        // The provider finishes its own loading before signIn sets a session on it.
        QTRY_VERIFY(m_auth->isLoaded());
        m_appState = std::make_unique<AppStateProvider>(ApiCacheManager::instance());
        m_lifecycle = std::make_unique<FakeAppLifecycle>();
        m_connectivity = std::make_unique<FakeConnectivityMonitor>();
        m_engine = std::make_unique<SyncEngine>(*m_rig.db, *m_rig.client, *m_connectivity, *m_lifecycle, *m_rig.timers, *m_clock);
        m_live = std::make_unique<CatalogLive>(m_rig.db.get(), *m_appState, *m_auth, *m_lifecycle, *m_rig.client, *m_rig.timers);
        m_layout = std::make_unique<PosLayoutPrefs>(Preferences::shared());
        // A new presenter starts with empty lists and unanswered completers, so nothing answered
        // in one test can answer a dialog in the next.
        m_presenter = FakePresenter();
        m_navigator = FakeNavigator();
        m_sounds.clear();
        signIn(userWith({"OWNER"}));
    }

    // Open dialogs are dismissed first, so that waiting coroutines end while their services still
    // exist. Then whatever holds a reference goes before the object it refers to: the live
    // catalogue and the engine before auth, lifecycle and the rig, and the clock last.
    void cleanup()
    {
        m_presenter.dismissEverythingLeft();
        QVERIFY(settleCatalogue());
        m_live.reset();
        m_layout.reset();
        m_engine.reset();
        m_connectivity.reset();
        m_lifecycle.reset();
        m_appState.reset();
        m_auth.reset();
        m_secrets.reset();
        m_rig.stop();
        m_clock.reset();
    }

    void startUpWithTheSharedLiveCatalogue()
    {
        m_live->attach();
        // The refresh that attaching brings must be over, or the later checks on isRefreshing
        // would see this one.
        QTRY_VERIFY(!CachedProducts::isRefreshing());
        // A draft from an earlier run, with a stock figure the catalogue has since changed.
        {
            // The inner block destroys this provider before the screen opens, so the line reaches
            // the screen through the stored preferences. None of its numbers is 20, so the stock
            // of 20 checked below has to come from the catalogue.
            CartProvider earlier(Preferences::shared());
            QTRY_VERIFY(earlier.isDraftRestored());
            earlier.addItem("p-rice", "p-rice", std::nullopt, 100, std::nullopt, 80.0, 2, 3, "pcs", false, 0);
        }
        auto screen = openScreen();
        QCOMPARE(m_live->claimCount(), 1);
        QVERIFY(!screen->productProvider()->isLive()); // the coordinator's stream serves it
        // The restored line follows the catalogue's stock.
        QTRY_COMPARE(screen->cartProvider()->itemFor("p-rice")->stock, 20.0);

        // A ring reloads the screen's own catalogue, not the shared cache.
        const int before = syncRequests();
        // Going to the background and returning stands in for a ring.
        m_lifecycle->enter(AppLifecycle::State::Hidden);
        m_lifecycle->enter(AppLifecycle::State::Resumed);
        QTRY_VERIFY(syncRequests() > before);
        QVERIFY(!CachedProducts::isRefreshing());

        // Closing releases the claim: the next ring refreshes the shared cache again.
        screen.reset();
        // Checked without waiting: the claim has to be released by the time the destructor
        // returns.
        QCOMPARE(m_live->claimCount(), 0);
        QTRY_VERIFY(!CachedProducts::isRefreshing());
        // Taken after the cache has come to rest, so a request still under way from before is not
        // mistaken for the answer to the next ring.
        const int closedBefore = syncRequests();
        m_lifecycle->enter(AppLifecycle::State::Hidden);
        m_lifecycle->enter(AppLifecycle::State::Resumed);
        QTRY_VERIFY(syncRequests() > closedBefore);
    }

    // With no coordinator the product provider keeps a live connection of its own. It drops it on
    // pause and takes it up again on resume, both within the call that reports the change.
    void startUpWithoutTheSharedLiveCatalogue()
    {
        auto screen = openScreen(false);
        QVERIFY(screen->productProvider()->isLive());
        m_lifecycle->enter(AppLifecycle::State::Paused);
        QVERIFY(!screen->productProvider()->isLive());
        // Counted while paused, so a higher number afterwards comes from the return to the
        // foreground.
        const int before = syncRequests();
        m_lifecycle->enter(AppLifecycle::State::Resumed);
        QVERIFY(screen->productProvider()->isLive());
        QTRY_VERIFY(syncRequests() > before);
    }

    // One open screen goes through all the changes, and each mode is read right after the session
    // call, so the cart has to follow the session without being reopened.
    void cartTaxModeFollowsTheSession()
    {
        signIn(userWith({"OWNER"}, taxJson(true, false)));
        auto screen = openScreen();
        QCOMPARE(screen->cartProvider()->taxMode(), TaxMode::exclusive);
        awaitTask(m_auth->applyTaxSettings(ShopTaxSettings::fromJson(taxJson(true, true))));
        QCOMPARE(screen->cartProvider()->taxMode(), TaxMode::inclusive);
        awaitTask(m_auth->applyTaxSettings(ShopTaxSettings::fromJson(taxJson(false, true))));
        QCOMPARE(screen->cartProvider()->taxMode(), TaxMode::none);
        awaitTask(m_auth->logout());
        QCOMPARE(screen->cartProvider()->taxMode(), TaxMode::none);
    }

    // The tax rows settle which rate wins. With shop tax off, p-taxed gets 0 despite its own 15;
    // with it on, its 15 beats the shop's default of 5; p-rice has no rate of its own and takes
    // the default of 7.5.
    void adding_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QJsonValue>("tax");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("listPrice"); // 0: none
        QTest::addColumn<double>("taxRate");
        QTest::newRow("selling price") << "p-rice" << QJsonValue() << 100.0 << 0.0 << 0.0;
        QTest::newRow("active promotion") << "p-promo" << QJsonValue() << 80.0 << 100.0 << 0.0;
        QTest::newRow("expired promotion") << "p-expired" << QJsonValue() << 100.0 << 0.0 << 0.0;
        QTest::newRow("scheduled promotion") << "p-later" << QJsonValue() << 100.0 << 0.0 << 0.0;
        QTest::newRow("shop tax off: rate 0") << "p-taxed" << QJsonValue(taxJson(false, true)) << 100.0 << 0.0 << 0.0;
        QTest::newRow("product's own rate") << "p-taxed" << QJsonValue(taxJson(true, true)) << 100.0 << 0.0 << 15.0;
        QTest::newRow("shop default rate") << "p-rice" << QJsonValue(taxJson(true, true, 7.5)) << 100.0 << 0.0 << 7.5;
    }

    void adding()
    {
        QFETCH(QString, productId);
        QFETCH(QJsonValue, tax);
        QFETCH(double, price);
        QFETCH(double, listPrice);
        QFETCH(double, taxRate);
        // Replaces the owner from init before the screen opens, so the row's tax settings are
        // there from the start.
        signIn(userWith({"OWNER"}, tax));
        auto screen = openScreen();
        QVERIFY(screen->addProduct(productId));
        const CartItem line = *screen->cartProvider()->itemFor(productId);
        QCOMPARE(line.unitPrice, price);
        // A regular price is kept on the line only when a promotion lowers it: 100 beside 80 for
        // p-promo, none for the expired and scheduled ones.
        QCOMPARE(line.originalUnitPrice, listPrice > 0 ? std::optional<double>(listPrice) : std::nullopt);
        QCOMPARE(line.taxRate, taxRate);
        QCOMPARE(line.quantity, 1.0);
        // The line carries the catalogue's full stock; putting one in the cart does not turn 20
        // into 19.
        QCOMPARE(line.stock, 20.0);
        QCOMPARE(m_sounds, QStringList{"success"});
        // The grid highlights it for 600 ms.
        QCOMPARE(screen->flashedProductId(), std::optional<QString>(productId));
        // These are the rig's timers, moved by hand, so the limit can be checked to the
        // millisecond without real waiting.
        m_rig.timers->advance(599ms);
        QVERIFY(screen->flashedProductId());
        m_rig.timers->advance(1ms);
        QVERIFY(!screen->flashedProductId());
    }

    // The numpad opens four times, at indices 0 to 3, and the line's quantity goes from 2.5 to
    // 1.25 to 4.25. A step added in between shifts the indices that follow.
    void aLooseGoodAsksForItsQuantity()
    {
        auto screen = openScreen();
        // True means the product was found and dealt with, not that a line exists: the cart stays
        // empty until the numpad is answered.
        QVERIFY(screen->addProduct("p-loose"));
        QCOMPARE(m_presenter.numpads.size(), 1);
        QVERIFY(screen->isNumpadOpen());
        QVERIFY(screen->isScanPaused());
        QVERIFY(screen->cartProvider()->isEmpty());
        QCOMPARE(m_presenter.numpads[0].stock, 10.0);
        QCOMPARE(m_presenter.numpads[0].unitPrice, 40.0);
        m_presenter.numpadAnswers[0].complete(2.5);
        QTRY_VERIFY(!screen->isNumpadOpen());
        QCOMPARE(screen->cartProvider()->itemFor("p-loose")->quantity, 2.5);

        // Available is the stock less what the cart already holds; a 0 or a dismissal adds nothing.
        screen->addProduct("p-loose");
        // 10 in stock less the 2.5 already in the cart.
        QCOMPARE(m_presenter.numpads[1].stock, 7.5);
        m_presenter.numpadAnswers[1].complete(0.0);
        QTRY_VERIFY(!screen->isNumpadOpen());
        screen->addProduct("p-loose");
        m_presenter.numpadAnswers[2].complete(std::nullopt);
        QTRY_VERIFY(!screen->isNumpadOpen());
        QCOMPARE(screen->cartProvider()->itemFor("p-loose")->quantity, 2.5);

        // The line's own numpad sets its quantity.
        screen->editLooseLine(QStringLiteral("p-loose"));
        // Editing starts from the present quantity and replaces it: the answer 1.25 gives 1.25,
        // whereas adding would give 3.75.
        QCOMPARE(m_presenter.numpads[3].initialQuantity, std::optional<double>(2.5));
        m_presenter.numpadAnswers[3].complete(1.25);
        QTRY_COMPARE(screen->cartProvider()->itemFor("p-loose")->quantity, 1.25);

        // With a pending multiplier it is added at once, without the numpad.
        screen->keyboard()->setPendingQty(3);
        screen->addProductWithPending("p-loose");
        QCOMPARE(m_presenter.numpads.size(), 4);
        // 1.25 plus the multiplier of 3. The multiplier is used up by this, so the next product is
        // not multiplied as well.
        QCOMPARE(screen->cartProvider()->itemFor("p-loose")->quantity, 4.25);
        QCOMPARE(screen->keyboard()->pendingQty(), std::nullopt);
    }

    void theGridsAddSelectsTheLastLineInCartMode()
    {
        auto screen = openScreen();
        screen->addProduct("p-rice");
        // Cart mode starts on the rice line, so the final check shows that the selection has moved
        // to the line just added.
        screen->keyboard()->enterCart("p-rice");
        screen->keyboard()->setPendingQty(2);
        screen->addProductWithPending("p-promo");
        QCOMPARE(screen->cartProvider()->itemFor("p-promo")->quantity, 2.0);
        QCOMPARE(screen->keyboard()->lineId(), std::optional<QString>("p-promo"));
    }

    // Enter in the search field adds the first listed product, with the pending multiplier;
    // a search that lists nothing adds nothing, and neither does Enter with nothing typed (the
    // browse list is no result).
    void searchEnterAddsTheFirstListed()
    {
        auto screen = openScreen();
        waitLoaded(*screen);
        // The browse list has to be filled first. Otherwise the refusals below would prove no more
        // than that there was nothing to add.
        QTRY_VERIFY(!screen->productProvider()->products().isEmpty());
        QVERIFY(!screen->acceptSearch());
        screen->setSearchText(QStringLiteral("   "));
        QVERIFY(!screen->acceptSearch());
        QVERIFY(screen->cartProvider()->isEmpty());

        screen->setSearchText(QStringLiteral("ric"));
        QTRY_VERIFY(!screen->productProvider()->products().isEmpty());
        // Read from the list instead of written down, so the test holds whatever order the search
        // gives.
        const QString first = screen->productProvider()->products().first().id;
        screen->keyboard()->setPendingQty(2);
        QVERIFY(screen->acceptSearch());
        QCOMPARE(screen->cartProvider()->itemFor(first)->quantity, 2.0);

        screen->setSearchText(QStringLiteral("zzzz-nothing"));
        QTRY_VERIFY(screen->productProvider()->products().isEmpty());
        QVERIFY(!screen->acceptSearch());
        // Still the one line from the successful search.
        QCOMPARE(screen->cartProvider()->items().size(), 1);
    }

    // The first dialog waits on paymentClosed, so the second openPayment and the openQuickCash
    // arrive while it is open and are dropped, not queued. Once it closes, a new call opens the
    // next dialog.
    void payTwiceOpensOneDialog()
    {
        auto screen = openScreen();
        screen->openPayment(); // an empty cart opens nothing
        QCOMPARE(m_presenter.payments.size(), 0);
        screen->addProduct("p-rice");
        // Opened so that the check below can show that payment closes the scanner.
        screen->setScannerOpen(true);
        screen->openPayment();
        screen->openPayment();
        screen->openQuickCash();
        QCOMPARE(m_presenter.payments.size(), 1);
        QVERIFY(screen->isPaymentOpen());
        QVERIFY(!screen->isScannerOpen());
        m_presenter.paymentClosed.complete(true);
        QTRY_VERIFY(!screen->isPaymentOpen());
        screen->openQuickCash();
        QCOMPARE(m_presenter.payments.size(), 2);
        QCOMPARE(m_presenter.payments[1].quickPayMethod, std::optional<QString>("CASH"));
    }

    // Two carts and a search are set up first, so the reset has something to undo: the cart count
    // returns to 1, that cart is empty, and the search text is cleared in both the controller and
    // the product provider.
    void aStoreSwitchResetsTheCounter()
    {
        auto screen = openScreen();
        screen->addProduct("p-rice");
        screen->cartProvider()->newCart();
        screen->addProduct("p-promo");
        screen->setSearchText(QStringLiteral("ric"));
        QCOMPARE(screen->productProvider()->searchQuery(), QStringLiteral("ric"));
        // Kept to show that the product provider moves on to a later generation after the switch.
        const int generation = screen->productProvider()->generation();

        m_appState->bumpStoreGeneration();
        QTRY_COMPARE(screen->cartProvider()->cartCount(), 1);
        QVERIFY(screen->cartProvider()->isCounterEmpty());
        QCOMPARE(screen->searchText(), QString());
        QCOMPARE(screen->productProvider()->searchQuery(), QString());
        QVERIFY(screen->productProvider()->generation() > generation);

        // Opening the screen again with no further switch keeps the carts.
        waitLoaded(*screen);
        QVERIFY(screen->addProduct("p-rice"));
        screen.reset();
        // The app state still holds the raised store generation, so a new screen must not take a
        // switch that was already handled for a fresh one and empty the carts again.
        auto again = openScreen();
        QVERIFY(again->cartProvider()->itemFor("p-rice"));
    }

    void recordedWritesMoveTheStock()
    {
        auto screen = openScreen();
        const int before = syncRequests();
        // 20 less 3 gives 17, applied to the products in memory during the call. The request count
        // stays the same, so no fetch is behind the new figure.
        m_engine->publishRecorded(StockDelta{kStore, {{"p-rice", -3}}});
        QCOMPARE(productOf(*screen, "p-rice").stock, 17.0);
        QCOMPARE(syncRequests(), before);
        // No delta: the catalogue is fetched again.
        m_engine->publishRecorded(std::nullopt);
        QTRY_COMPARE(syncRequests(), before + 1);
    }

    // The rate follows the tax switch and not the stored default: 5 applies with tax on and
    // becomes 0 with it off. A null note leaves the brackets out of the name.
    void quickSaleBecomesALine_data()
    {
        QTest::addColumn<QJsonValue>("tax");
        QTest::addColumn<QVariant>("note"); // null: none
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("taxRate");
        QTest::newRow("with a note, tax on") << QJsonValue(taxJson(true, false, 5)) << QVariant("rice bag")
                                             << "Quick sale (rice bag)" << 5.0;
        QTest::newRow("no note, tax off") << QJsonValue(taxJson(false, false, 5)) << QVariant() << "Quick sale" << 0.0;
        QTest::newRow("no tax settings: the market's, off") << QJsonValue() << QVariant() << "Quick sale" << 0.0;
    }

    void quickSaleBecomesALine()
    {
        QFETCH(QJsonValue, tax);
        QFETCH(QVariant, note);
        QFETCH(QString, name);
        QFETCH(double, taxRate);
        signIn(userWith({"OWNER"}, tax));
        auto screen = openScreen();
        screen->setScannerOpen(true);
        screen->openQuickSale();
        // The first call is still waiting for its answer, so this one is refused.
        screen->openQuickSale(); // once at a time
        QCOMPARE(m_presenter.quickSales, 1);
        QVERIFY(!screen->isScannerOpen());
        QVERIFY(screen->isQuickSaleOpen());
        m_presenter.quickSaleAnswer.complete(
            QuickSaleResult{150, note.isNull() ? std::nullopt : std::optional<QString>(note.toString())});
        QTRY_VERIFY(!screen->isQuickSaleOpen());
        const QList<CartItem> lines = screen->cartProvider()->items();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].productName, name);
        QCOMPARE(lines[0].unitPrice, 150.0);
        QCOMPARE(lines[0].quantity, 1.0);
        QCOMPARE(lines[0].unit, QStringLiteral("pcs"));
        QCOMPARE(lines[0].taxRate, taxRate);
        // With no product behind the line there is no catalogue stock for it to follow.
        QVERIFY(!lines[0].productId);
        QCOMPARE(m_sounds, QStringList{"success"});
    }

    // A null quickSaleEnabled stands for a store without that setting, which still offers the
    // quick sale. Receiving is there for owner, admin and cashier, expenses for owner and admin,
    // and stock may be adjusted by all but the cashier.
    void quickActionsByRoleAndStore_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QVariant>("quickSaleEnabled");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("canAdjustStock");
        QTest::newRow("owner") << QStringList{"OWNER"} << QVariant() << QStringList{"quickSale", "receive", "quickExpense"}
                               << true;
        QTest::newRow("admin, quick sale off")
            << QStringList{"ADMIN"} << QVariant(false) << QStringList{"receive", "quickExpense"} << true;
        QTest::newRow("cashier") << QStringList{"CASHIER"} << QVariant(true) << QStringList{"quickSale", "receive"}
                                 << false;
        QTest::newRow("stock manager") << QStringList{"STOCK_MANAGER"} << QVariant() << QStringList{"quickSale"} << true;
    }

    void quickActionsByRoleAndStore()
    {
        QFETCH(QStringList, roles);
        QFETCH(QVariant, quickSaleEnabled);
        QFETCH(QStringList, actions);
        QFETCH(bool, canAdjustStock);
        signIn(userWith(roles),
               {storeInfo(kStore, quickSaleEnabled.isNull() ? std::nullopt : std::optional<bool>(quickSaleEnabled.toBool()))});
        auto screen = openScreen();
        QStringList ids;
        for (const PosQuickAction &action : screen->quickActions())
            ids.append(action.id);
        QCOMPARE(ids, actions);
        QCOMPARE(screen->canAdjustStock(), canAdjustStock);
        // The quick sale comes first and stays open until cleanup dismisses it, so the counts
        // below also show that an open quick sale does not hold up the other actions.
        for (const QString &id : ids)
            screen->runQuickAction(id);
        // A listed action must have opened once and an unlisted one not at all, so the bool turned
        // into 1 or 0 is the expected count.
        QCOMPARE(m_presenter.receives, int(ids.contains("receive")));
        QCOMPARE(m_presenter.quickExpenses, int(ids.contains("quickExpense")));
    }

    void stockFix()
    {
        auto screen = openScreen();
        screen->addProduct("p-rice");

        // Saved: the catalogue is fetched again and the line takes the new stock.
        m_rig.backend->on("GET", kSync, catalogueSync({product("p-rice", [](QJsonObject &p) {
                          p["stock"] = 35;
                          p["updatedAt"] = "2026-01-15T05:00:00.000Z";
                      })}));
        m_presenter.adjustAnswer = {AdjustInventoryResult::Kind::saved, {}};
        awaitTask(screen->runStockFix("p-rice"));
        QCOMPARE(m_presenter.adjusted.size(), 1);
        // Read without waiting, so runStockFix may finish only after the new catalogue has arrived
        // and reached the cart line.
        QCOMPARE(screen->cartProvider()->itemFor("p-rice")->stock, 35.0);

        // A purchase of it: the id is one encoded value, so it cannot add a return path.
        m_presenter.adjustAnswer = {AdjustInventoryResult::Kind::createPurchase, "p&returnTo=/evil"};
        awaitTask(screen->runStockFix("p-rice"));
        // The return path is the navigator's current location, /pos, encoded in the same way as
        // the id.
        QCOMPARE(m_navigator.went,
                 QStringList{"/purchases/new?productId=p%26returnTo%3D%2Fevil&returnTo=%2Fpos"});

        // Unknown products and users who may not adjust stock open nothing.
        awaitTask(screen->runStockFix("p-none"));
        // The screen is already open when the role changes, so the right to adjust stock has to be
        // checked at each call and not once at start-up.
        signIn(userWith({"CASHIER"}));
        awaitTask(screen->runStockFix("p-rice"));
        // Two from the owner's fixes; the unknown product and the cashier added none.
        QCOMPARE(m_presenter.adjusted.size(), 2);
    }

    void theScannerAndBack()
    {
        auto screen = openScreen();
        // False tells the caller that there was nothing to close here, so going back is left to
        // it.
        QVERIFY(!screen->handleBack());
        screen->toggleScanner();
        QVERIFY(screen->isScannerOpen());
        QVERIFY(screen->handleBack());
        QVERIFY(!screen->isScannerOpen());
        for (auto open : {&PosScreenController::openQuickExpense, &PosScreenController::openReceive,
                          &PosScreenController::showCartBottomSheet}) {
            // Each of the three closes the scanner, so it is opened anew on every turn.
            screen->setScannerOpen(true);
            (screen.get()->*open)();
            QVERIFY(!screen->isScannerOpen());
        }
        screen->setScannerOpen(true);
        screen->setLinkSheetOpen(true);
        QVERIFY(!screen->isScannerOpen());
        // The scanner is closed by now, so the pause comes from the link sheet itself.
        QVERIFY(screen->isScanPaused());
    }

    // Builds the screen by hand instead of through openScreen, because the barcode has to be set
    // before start(). The delay counts from the first frame: nothing is added at 99 ms, and the
    // product goes in at 100 ms.
    void addBarcodeRunsAfterTheFirstFrame()
    {
        m_rig.backend->on("GET", kSync, catalogueSync({product("p-rice", [](QJsonObject &p) { p["barcode"] = "4006381333931"; })}));
        auto screen = std::make_unique<PosScreenController>(services());
        screen->setAddBarcode(QStringLiteral("4006381333931"));
        screen->start();
        waitLoaded(*screen);
        QVERIFY(screen->cartProvider()->isEmpty());
        screen->firstFrameShown();
        m_rig.timers->advance(99ms);
        QVERIFY(screen->cartProvider()->isEmpty());
        m_rig.timers->advance(1ms);
        // Waits, because the timer may only begin the lookup and the line can follow a little
        // later.
        QTRY_VERIFY(screen->cartProvider()->itemFor("p-rice"));
        screen->firstFrameShown(); // once
        m_rig.timers->advance(100ms);
        // Real time for the event loop, so that a wrongly repeated addition could still arrive and
        // show up as a quantity of 2.
        QTest::qWait(50);
        QCOMPARE(screen->cartProvider()->itemFor("p-rice")->quantity, 1.0);
    }
};

// Supplies main() with a GUI application. The .moc file has to be included after the class because
// a Q_OBJECT class declared in a .cpp file has no header for moc to work from.
QTEST_MAIN(TestPosScreenController)
#include "test_pos_screen_controller.moc"
