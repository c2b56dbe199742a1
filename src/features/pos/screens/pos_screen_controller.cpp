/*
 * Holds the sale screen's state and turns what its views ask for into cart changes, sheets and
 * navigation. The constructor only fills in default services and makes the keyboard state and the
 * wedge; the catalogue and the carts are null until start() builds them and connects them to the
 * app-wide services, so later methods test for null. An add by id looks the product up, prices it
 * and ends in the cart's addItem. Sheets run as detached coroutines that await the presenter, then
 * check through a QPointer that the controller is still there. Most view state shares one signal,
 * stateChanged.
 */
#include "pos_screen_controller.h"

#include "core/network/api_client.h"
#include "core/offline/catalog_live.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/router/route.h"
#include "core/services/pos_layout_prefs.h"
#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/sync/sale_submitter.h"
#include "core/sync/sync_engine.h"
#include "core/theme/app_icons.h"
#include "core/utils/app_audio.h"
#include "core/utils/app_haptics.h"
#include "core/utils/money.h"
#include "core/utils/promo_rules.h"
#include "core/utils/shop_time.h"
#include "core/utils/tax.h"
#include "core/widgets/app_toast.h"
#include "domain/cart_item.h"
#include "domain/gadget_values.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/widgets/pos_keyboard.h"
#include "platform/app_lifecycle.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"
#include "platform/preferences.h"
#include "platform/timers.h"

#include <QCoreApplication>

namespace tillora {

namespace {

// Success and error toasts from showToast carry this same id.
const QString kToastId = QStringLiteral("pos");

// quickActions() hands these ids to the views and runQuickAction() matches them on the way back;
// an id that matches none is ignored without a message.
const QString kQuickSaleAction = QStringLiteral("quickSale");
const QString kReceiveAction = QStringLiteral("receive");
const QString kQuickExpenseAction = QStringLiteral("quickExpense");

} // namespace

PosScreenServices PosScreenServices::shared()
{
    // The client, preferences and timers stay null here because the constructor fills them in. The
    // presenter and the sound and haptic hooks stay unset too, which selects the fallbacks in
    // presenter(), play() and handleAddToCart().
    PosScreenServices s;
    s.database = OfflineServices::database();
    s.catalogLive = CatalogLive::shared();
    s.lifecycle = AppLifecycle::shared();
    s.syncEngine = OfflineServices::syncEngine();
    s.auth = AuthProvider::shared();
    s.appState = AppStateProvider::shared();
    s.submitter = SaleSubmitter::shared();
    s.layoutPrefs = PosLayoutPrefs::shared();
    s.navigator = Navigator::shared();
    return s;
}

PosScreenController::PosScreenController(QObject *parent) : PosScreenController(PosScreenServices::shared(), parent)
{
}

PosScreenController::PosScreenController(PosScreenServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_keyboard(std::make_unique<PosKeyboard>())
{
    // start() dereferences the client, preferences and timers without a test, so all three must be
    // set before the constructor ends.
    if (!m_services.client)
        m_services.client = &ApiClient::client();
    if (!m_services.preferences)
        m_services.preferences = &Preferences::shared();
    if (!m_services.timers)
        m_services.timers = &TimerFactory::system();
    // The wedge has to exist before start(), which calls it without a null check.
    createWedge();
}

PosScreenController::~PosScreenController()
{
    // Disposal in the screen's order: lifecycle, rings, the claim, the providers' listeners,
    // the sync engine, the timers, then the holders themselves. The wedge goes first: no
    // key or settled scan reaches a screen half taken down.
    m_wedge.reset();
    QObject::disconnect(m_lifecycleConnection);
    QObject::disconnect(m_ringsConnection);
    if (m_claimRelease) {
        // Always released: a claim left held stops the background catalogue refresh app-wide.
        m_claimRelease();
        m_claimRelease = {};
    }
    // The listeners capture this and reach into both providers, so they are cut while the
    // providers still exist; a signal sent during dispose() then finds no one here.
    for (const QMetaObject::Connection &c : std::as_const(m_listeners))
        QObject::disconnect(c);
    // A null engine drops the current connection and makes no new one.
    followSyncEngine(nullptr);
    // Both timer callbacks use members of this controller, so the timers must not outlive them.
    m_addBarcodeTimer.reset();
    m_flashTimer.reset();
    m_keyboard.reset();
    // Null when the screen was destroyed without ever being started.
    if (m_products) {
        m_products->dispose();
        m_products.reset();
    }
    if (m_cart) {
        m_cart->dispose();
        m_cart.reset();
    }
}

void PosScreenController::componentComplete()
{
    start();
}

void PosScreenController::start()
{
    // A second run would replace the providers and add every connection again.
    if (m_started)
        return;
    m_started = true;

    m_wedge->startWedgeScanner();
    // 1. The catalogue, which starts loading at once.
    m_products = std::make_unique<ProductProvider>(m_services.database, *m_services.client, *m_services.preferences,
                                                   *m_services.timers);
    // 2. The live catalogue: the shared coordinator's rings, or a stream of our own.
    if (CatalogLive *live = m_services.catalogLive) {
        m_claimRelease = live->claim();
        // This connection doubles as a flag: while it is valid, onLifecycleChanged() leaves the
        // catalogue alone.
        m_ringsConnection = connect(live, &CatalogLive::rings, this, [this] { m_products->fetchProducts(true); });
    } else {
        // Without the coordinator the screen owns the stream, and onLifecycleChanged() stops and
        // restarts it.
        m_products->startLive();
    }
    // 3. The app's lifecycle.
    if (AppLifecycle *lifecycle = m_services.lifecycle)
        m_lifecycleConnection = connect(lifecycle, &AppLifecycle::stateChanged, this,
                                        [this](AppLifecycle::State state) { onLifecycleChanged(int(state)); });
    // 4. The carts, which restore their draft in the background.
    m_cart = std::make_unique<CartProvider>(*m_services.preferences);
    // 5-6. Cart lines follow the catalogue's stock.
    m_listeners.append(connect(m_products.get(), &ProductProvider::changed, this, [this] { syncCartStock(); }));
    // The draft and the catalogue load independently. Both signals run the same sync, so the lines
    // get current stock whichever arrives last.
    m_listeners.append(connect(m_cart.get(), &CartProvider::draftRestoredChanged, this, [this] { syncCartStock(); }));
    // 7. The layout preferences.
    loadPosLayout();
    if (PosLayoutPrefs *prefs = m_services.layoutPrefs)
        m_listeners.append(connect(prefs, &PosLayoutPrefs::revisionChanged, this, [this] { loadPosLayout(); }));
    // 9. The store generation the screen was opened for.
    if (AppStateProvider *appState = m_services.appState) {
        // Recorded before connecting, so only a later change of the generation counts as a store
        // switch.
        m_storeGenerationSeen = appState->storeGeneration();
        m_listeners.append(connect(appState, &AppStateProvider::changed, this, [this] { onAppStateChanged(); }));
    }
    // Dependencies: the sync engine's recorded writes, and the session's tax settings.
    followSyncEngine(m_services.syncEngine);
    if (AuthProvider *auth = m_services.auth) {
        m_listeners.append(connect(auth, &AuthProvider::changed, this, [this] {
            applyTaxMode();
            emit sessionChanged();
        }));
    }
    // The listener above covers later session changes only; the session that already exists is
    // applied here.
    applyTaxMode();
    // Views read null for products and cart until this signal makes them read again.
    emit providersChanged();
    emit stateChanged();
    emit sessionChanged();
}

void PosScreenController::firstFrameShown()
{
    // A call before start() or with no code leaves the done flag unset, so a later call can still
    // run the lookup. Once it has run, further calls do nothing.
    if (m_addBarcodeDone || m_addBarcode.isEmpty() || !m_started)
        return;
    m_addBarcodeDone = true;
    m_addBarcodeTimer = m_services.timers->create(TimerFactory::Mode::SingleShot);
    // The code is read when the timer fires, so a new addBarcode set within the 100 ms is the one
    // looked up.
    m_addBarcodeTimer->start(kAddBarcodeDelay, [this] {
        runDetached(handleCameraScan(m_addBarcode), QStringLiteral("PosScreen.addBarcode"));
    });
}

void PosScreenController::setAddBarcode(const QString &code)
{
    if (code == m_addBarcode)
        return;
    m_addBarcode = code;
    emit addBarcodeChanged();
}

void PosScreenController::setView(QObject *view)
{
    if (view == m_view)
        return;
    m_view = view;
    // Moves an existing presenter to the new view; one created later takes m_view itself in
    // presenter().
    if (m_ownPresenter)
        m_ownPresenter->setAnchor(view);
    emit viewChanged();
}

void PosScreenController::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    if (m_products)
        m_products->setSearchQuery(text);
    emit searchTextChanged();
}

// ---- keeping current

void PosScreenController::syncCartStock()
{
    // An empty catalogue says nothing about stock, so the lines keep the figures they have.
    if (!m_products || !m_cart || m_products->allProducts().isEmpty())
        return;
    // Only the carts' products are looked up: a catalogue change costs the carts, not the
    // catalogue.
    QHash<QString, double> stock;
    // A product that is not loaded gets no entry, which is different from an entry of 0.
    for (const QString &id : m_cart->productIds()) {
        if (const std::optional<Product> product = m_products->findLoaded(id))
            stock.insert(id, product->stock);
    }
    m_cart->syncStockFromCatalog(stock);
}

void PosScreenController::loadPosLayout()
{
    PosLayoutPrefs *prefs = m_services.layoutPrefs;
    if (!prefs)
        return;
    const QString layout = prefs->layout();
    const QString mobileView = prefs->mobileView();
    const double width = prefs->cartWidth();
    // Nothing is signalled when all three values are unchanged. commitCartWidth() relies on this:
    // it has already stored its width, so a reload that reads the same width back stays quiet.
    if (layout == m_layout && mobileView == m_mobileView && width == m_savedCartWidth)
        return;
    m_layout = layout;
    m_mobileView = mobileView;
    m_savedCartWidth = width;
    emit stateChanged();
}

void PosScreenController::followSyncEngine(SyncEngine *engine)
{
    // The same engine with a live connection needs no work, and neither does null after null. An
    // engine whose connection was lost is connected again.
    if (engine == m_syncEngine && (engine == nullptr || m_recordedConnection))
        return;
    QObject::disconnect(m_recordedConnection);
    m_recordedConnection = {};
    m_syncEngine = engine;
    if (engine)
        m_recordedConnection = connect(engine, &SyncEngine::recordedCountChanged, this, [this] { onRecorded(); });
}

void PosScreenController::onRecorded()
{
    if (!m_products || !m_syncEngine)
        return;
    // Without a session holder there is no store id, and the delta is applied with nullopt.
    const std::optional<QString> storeId = m_services.auth ? m_services.auth->activeStoreId() : std::nullopt;
    // The cheap path adjusts stock in the loaded catalogue; only when that reports false is the
    // catalogue fetched.
    if (!m_products->applyStockDelta(m_syncEngine->lastRecorded(), storeId))
        m_products->fetchProducts();
}

void PosScreenController::onLifecycleChanged(int state)
{
    // With the shared coordinator, foreground and background are its business.
    if (m_ringsConnection || !m_products)
        return;
    // The header only forward-declares AppLifecycle, so the state is passed as an int and cast
    // back here.
    switch (AppLifecycle::State(state)) {
    case AppLifecycle::State::Resumed:
        m_products->startLive();
        // The stream was stopped while the app was hidden, so a fetch picks up what changed in
        // between.
        m_products->fetchProducts(true);
        break;
    // Inactive neither stops nor starts anything: the stream keeps the state it had.
    case AppLifecycle::State::Inactive:
        break;
    case AppLifecycle::State::Hidden:
    case AppLifecycle::State::Paused:
    case AppLifecycle::State::Detached:
        m_products->stopLive();
        break;
    }
}

void PosScreenController::onAppStateChanged()
{
    AppStateProvider *appState = m_services.appState;
    // The provider's changed signal is not specific to stores; comparing generations filters out
    // the rest.
    if (!appState || appState->storeGeneration() == m_storeGenerationSeen)
        return;
    m_storeGenerationSeen = appState->storeGeneration();
    // Several switches before the queued reset runs share it: generations 3 to 4 to 5 in one go
    // update the seen value twice but reset the carts once.
    if (m_storeResetQueued)
        return;
    // After the frame: the switch's other listeners (session, cache) have run by then.
    m_storeResetQueued = true;
    // Queued with this as the context object, so Qt drops the call if the controller is destroyed
    // first.
    QMetaObject::invokeMethod(this, [this] { resetForStoreSwitch(); }, Qt::QueuedConnection);
}

void PosScreenController::resetForStoreSwitch()
{
    // Cleared before the work, so a switch that happens during the reset queues another one.
    m_storeResetQueued = false;
    if (!m_cart || !m_products)
        return;
    m_cart->resetAllCarts();
    m_keyboard->leaveCart();
    m_keyboard->setHighlightProductId(std::nullopt);
    // The text is cleared directly and signalled only if there was any, while the query below is
    // reset in either case.
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        emit searchTextChanged();
    }
    m_products->setSearchQuery(QString());
    m_products->reloadForStoreSwitch();
}

void PosScreenController::applyTaxMode()
{
    if (!m_cart)
        return;
    const UserInfo *u = user();
    // With no session, or no tax settings in it, the mode is none; the country defaults that
    // shopTax() falls back to are not used here.
    m_cart->setTaxMode(u && u->organizationTax ? u->organizationTax->mode : TaxMode::none);
}

// ---- session

const UserInfo *PosScreenController::user() const
{
    if (!m_services.auth || !m_services.auth->user())
        return nullptr;
    // Points into the provider's own optional. Use it at once: a session change can invalidate it,
    // so it must not be kept across an await.
    return &*m_services.auth->user();
}

ShopTaxSettings PosScreenController::shopTax() const
{
    const UserInfo *u = user();
    if (u && u->organizationTax)
        return *u->organizationTax;
    // Reached without a session as well; the country is then nullopt.
    return resolveShopTax(u ? u->organizationCountry : std::nullopt);
}

bool PosScreenController::canAdjustStock() const
{
    const UserInfo *u = user();
    // No session means no permission, unlike quickSaleAllowed(), which allows by default.
    return u && u->hasAnyRole({Role::owner, Role::admin, Role::stockManager});
}

bool PosScreenController::quickSaleAllowed() const
{
    AuthProvider *auth = m_services.auth;
    if (!auth)
        return true;
    const std::optional<QString> &active = auth->activeStoreId();
    for (const StoreInfo &store : auth->stores()) {
        // The setting has three states: unset and true both allow quick sales, and only an
        // explicit false refuses them.
        if (active && store.id == *active)
            return store.quickSaleEnabled != std::optional<bool>(false);
    }
    // Also reached when no store is active or the active one is not in the list.
    return true;
}

QList<PosQuickAction> PosScreenController::quickActions() const
{
    QList<PosQuickAction> actions;
    // The order of the appends is the order of the list. A cashier can get quick sale and receive;
    // an owner or admin gets the expense as well.
    if (quickSaleAllowed())
        actions.append({kQuickSaleAction, QStringLiteral(QT_TR_NOOP("pos.quickSale")), int(icons::kZap), QStringLiteral("#475569")});
    const UserInfo *u = user();
    if (u && u->hasAnyRole({Role::owner, Role::admin, Role::cashier}))
        actions.append({kReceiveAction, QStringLiteral(QT_TR_NOOP("pos.receiveBaki")), int(icons::kHandCoins),
                        QStringLiteral("#16A34A")});
    if (u && u->hasAnyRole({Role::owner, Role::admin}))
        actions.append({kQuickExpenseAction, QStringLiteral(QT_TR_NOOP("pos.quickExpense")), int(icons::kReceipt),
                        QStringLiteral("#E11D48")});
    return actions;
}

QVariantList PosScreenController::qmlQuickActions() const
{
    return gadgetList(quickActions());
}

// ---- pricing

bool PosScreenController::promoActive(const Product &product) const
{
    // Promotions are judged by the shop's clock, not the device's, so a till set to another zone
    // still switches prices at the shop's time.
    const DateTime now = localNow(shopTimeZone(user()));
    return promoStatus(now, product.promoEndsAt, product.promoPrice, product.promoStartsAt, product.sellingPrice) ==
           PromoStatus::Active;
}

double PosScreenController::chargedPrice(const Product &product) const
{
    // Dereferencing promoPrice relies on promoStatus() answering Active only when a promotional
    // price is set.
    return promoActive(product) ? *product.promoPrice : product.sellingPrice;
}

double PosScreenController::availableFor(const Product &product) const
{
    // The same product can be on several lines, so all of them are summed: stock 10 with lines of
    // 2 and 3 leaves 5. The result is not clamped, so stock 2 with 3 in the cart gives -1.
    double inCart = 0;
    if (m_cart) {
        for (const CartItem &line : m_cart->items()) {
            if (line.productId == product.id)
                inCart += line.quantity;
        }
    }
    return product.stock - inCart;
}

// ---- adding

bool PosScreenController::handleAddToCart(const Product &product, std::optional<double> customQuantity)
{
    if (!m_cart)
        return false;
    // A loose good needs a quantity first. This returns true although nothing is in the cart yet;
    // the numpad's answer comes back through this method with a quantity and skips this branch.
    if (product.isLooseGood && !customQuantity) {
        runDetached(openNumpadFor(product), QStringLiteral("PosScreen.numpad"));
        return true;
    }
    play(QStringLiteral("success"));
    if (m_services.addedToCart)
        m_services.addedToCart();
    else
        runDetached(AppHaptics::addedToCart(), QStringLiteral("PosScreen.haptics"));
    // Evaluated once, so the price and the regular price passed with it belong to the same moment
    // even if the promotion ends right now.
    const bool promo = promoActive(product);
    const double price = promo ? *product.promoPrice : product.sellingPrice;
    // A product at 100 with an active promotion at 80 goes in at 80 with 100 as its regular price;
    // without a promotion the regular price is nullopt. A missing quantity counts as 1.
    m_cart->addItem(product.id, product.name, product.imageUrl, price,
                    promo ? std::optional<double>(product.sellingPrice) : std::nullopt, product.costPrice,
                    customQuantity.value_or(1), product.stock, product.unit, product.isLooseGood,
                    rateForProduct(product.taxRate, shopTax()));
    flash(product.id);
    return true;
}

bool PosScreenController::addWithPending(const Product &product)
{
    // A pending multiplier counts as a given quantity: with 3 pending, a loose good is added as 3
    // and no numpad opens.
    const std::optional<double> pending = m_keyboard->takePendingQty();
    handleAddToCart(product, pending);
    // While the keys work on the cart, the selection moves to the last line of the list; the empty
    // check keeps constLast() valid.
    if (m_keyboard->inCart() && m_cart && !m_cart->isEmpty())
        m_keyboard->selectLine(m_cart->items().constLast().lineId);
    return true;
}

static std::optional<Product> findLoaded(const ProductProvider *products, const QString &id)
{
    if (!products)
        return std::nullopt;
    if (std::optional<Product> loaded = products->findLoaded(id))
        return loaded;
    // A server search result is not in the loaded catalogue.
    for (const Product &product : products->products()) {
        if (product.id == id)
            return product;
    }
    return std::nullopt;
}

bool PosScreenController::addProduct(const QString &productId)
{
    const std::optional<Product> product = findLoaded(m_products.get(), productId);
    // False means the id was not found or the add was refused; the caller cannot tell which.
    return product && handleAddToCart(*product);
}

bool PosScreenController::addProductWithPending(const QString &productId)
{
    const std::optional<Product> product = findLoaded(m_products.get(), productId);
    return product && addWithPending(*product);
}

void PosScreenController::flash(const QString &productId)
{
    // Only one id is held, so a second add moves the highlight instead of marking two products.
    m_flashed = productId;
    emit stateChanged();
    if (!m_flashTimer)
        m_flashTimer = m_services.timers->create(TimerFactory::Mode::SingleShot);
    m_flashTimer->start(kFlashTime, [this] {
        m_flashed.reset();
        emit stateChanged();
    });
}

QCoro::Task<void> PosScreenController::openNumpadFor(Product product)
{
    QCoro::Task<bool> adding = askQuantityAndAdd(std::move(product));
    co_await std::move(adding);
}

QCoro::Task<bool> PosScreenController::askQuantityAndAdd(Product product)
{
    // The product is a by-value parameter because the coroutine outlives the caller's argument
    // while the numpad is open; this pointer tells afterwards whether the controller did too.
    QPointer<PosScreenController> self(this);
    setFlag(m_numpadOpen, true);
    NumpadRequest request{product.name, product.unit, availableFor(product), chargedPrice(product), std::nullopt};
    QCoro::Task<std::optional<double>> numpad = presenter().showNumpad(std::move(request));
    const std::optional<double> quantity = co_await std::move(numpad);
    if (!self)
        co_return false;
    setFlag(m_numpadOpen, false);
    // A dismissed numpad and an answer of zero or less both add nothing.
    if (!quantity || *quantity <= 0)
        co_return false;
    co_return handleAddToCart(product, *quantity);
}

void PosScreenController::editLooseLine(const QString &lineId)
{
    if (!m_cart)
        return;
    if (const std::optional<CartItem> line = m_cart->itemFor(lineId))
        editLooseLine(*line);
}

void PosScreenController::editLooseLine(const CartItem &line)
{
    // One numpad at a time: a second request is dropped, not queued.
    if (m_numpadOpen)
        return;
    runDetached(runEditLooseLine(line), QStringLiteral("PosScreen.editLooseLine"));
}

QCoro::Task<void> PosScreenController::runEditLooseLine(CartItem line)
{
    QPointer<PosScreenController> self(this);
    setFlag(m_numpadOpen, true);
    // The limit is the line's whole stock, not availableFor(), because the answer replaces the
    // line's quantity: with stock 5 and 2 on the line the numpad gets 5, not 3.
    NumpadRequest request{line.productName, line.unit, line.stock, line.unitPrice, line.quantity};
    QCoro::Task<std::optional<double>> numpad = presenter().showNumpad(std::move(request));
    const std::optional<double> quantity = co_await std::move(numpad);
    if (!self)
        co_return;
    setFlag(m_numpadOpen, false);
    // Zero does not remove the line here; it keeps its old quantity. The line is addressed by id,
    // as the cart may have changed while the numpad was open.
    if (quantity && *quantity > 0 && m_cart)
        m_cart->updateQuantity(line.lineId, *quantity);
}

// ---- quick actions

void PosScreenController::runQuickAction(const QString &id)
{
    if (id == kQuickSaleAction)
        openQuickSale();
    else if (id == kReceiveAction)
        openReceive();
    else if (id == kQuickExpenseAction)
        openQuickExpense();
}

void PosScreenController::openQuickSale()
{
    if (m_quickSaleOpen || !m_cart)
        return;
    closeScanner();
    // Set before the coroutine starts, so a second press already meets the guard above.
    setFlag(m_quickSaleOpen, true);
    runDetached(runQuickSale(), QStringLiteral("PosScreen.quickSale"));
}

QCoro::Task<void> PosScreenController::runQuickSale()
{
    QPointer<PosScreenController> self(this);
    QCoro::Task<std::optional<QuickSaleResult>> sheet = presenter().showQuickSale();
    const std::optional<QuickSaleResult> result = co_await std::move(sheet);
    if (!self)
        co_return;
    setFlag(m_quickSaleOpen, false);
    // Written as a negated comparison so that an amount that is not a number is refused too.
    if (!result || !(result->amount > 0) || !m_cart)
        co_return;
    QString name = tr("pos.quickSaleItem");
    if (result->note && !result->note->isEmpty())
        name += QStringLiteral(" (") + *result->note + QLatin1Char(')');
    const ShopTaxSettings tax = shopTax();
    // A quick item has no product and so no rate of its own: it takes the shop's default rate, or
    // 0 while tax is off.
    m_cart->addQuickItem(name, result->amount, tax.enabled ? tax.defaultRate : 0);
    play(QStringLiteral("success"));
}

void PosScreenController::openQuickExpense()
{
    closeScanner();
    runDetached(runQuickExpense(), QStringLiteral("PosScreen.quickExpense"));
}

QCoro::Task<void> PosScreenController::runQuickExpense()
{
    QCoro::Task<std::optional<bool>> sheet = presenter().showQuickExpense();
    // The answer is awaited but not used; nothing on this screen changes with it.
    co_await std::move(sheet);
}

void PosScreenController::openReceive()
{
    closeScanner();
    runDetached(runReceive(), QStringLiteral("PosScreen.receive"));
}

QCoro::Task<void> PosScreenController::runReceive()
{
    QCoro::Task<void> sheet = presenter().showReceivePayment();
    co_await std::move(sheet);
}

// ---- payment

void PosScreenController::openPayment(bool onCustomer, std::optional<QString> quickPayMethod)
{
    // Pressing Pay twice (or the key and the button together) opens one dialog.
    if (m_paymentOpen || !m_cart || m_cart->isEmpty())
        return;
    closeScanner();
    setFlag(m_paymentOpen, true);
    runDetached(runPayment(PaymentModalState::Options{std::move(quickPayMethod), onCustomer}),
                QStringLiteral("PosScreen.payment"));
}

QCoro::Task<void> PosScreenController::runPayment(PaymentModalState::Options options)
{
    QPointer<PosScreenController> self(this);
    // The dialog gets a plain pointer to the cart, which this controller still owns and destroys.
    QCoro::Task<void> dialog = presenter().showPayment(m_cart.get(), std::move(options));
    try {
        co_await std::move(dialog);
    } catch (...) {
        // The flag must fall on failure too, or openPayment() would refuse every later press. The
        // exception then goes on to the detached runner.
        if (self)
            setFlag(m_paymentOpen, false);
        throw;
    }
    if (self)
        setFlag(m_paymentOpen, false);
}

// ---- stock fix

void PosScreenController::openStockFix(const QString &productId)
{
    runDetached(runStockFix(productId), QStringLiteral("PosScreen.stockFix"));
}

QCoro::Task<void> PosScreenController::runStockFix(QString productId)
{
    QPointer<PosScreenController> self(this);
    // Checked here and not only through the property the views bind to, since any caller can pass
    // an id.
    if (!canAdjustStock())
        co_return;
    const std::optional<Product> loaded = findLoaded(m_products.get(), productId);
    if (!loaded)
        co_return;
    QCoro::Task<AdjustInventoryResult> modal = presenter().showAdjustInventory(*loaded);
    const AdjustInventoryResult result = co_await std::move(modal);
    if (!self)
        co_return;
    switch (result.kind) {
    case AdjustInventoryResult::Kind::dismissed:
        break;
    case AdjustInventoryResult::Kind::saved: {
        // The fetch has to end before the stock is read, or the cart would be given the figure
        // from before the adjustment.
        ProductSyncRun run = m_products->fetchProducts();
        QCoro::Task<void> wait = run.wait();
        try {
            co_await std::move(wait);
        } catch (const std::exception &e) {
            // The catalogue shows its own error; the cart keeps the stock it had.
            ErrorReporter::report(e, QStringLiteral("PosScreen.stockFix"));
        }
        if (!self)
            co_return;
        // Looked up again because the earlier result is a copy taken before the adjustment.
        if (const std::optional<Product> fresh = findLoaded(m_products.get(), productId))
            m_cart->syncLineStock(productId, fresh->stock);
        break;
    }
    case AdjustInventoryResult::Kind::createPurchase:
        if (LocationNavigator *navigator = m_services.navigator) {
            // One encoded segment: an id cannot smuggle in "&returnTo=".
            ReturnToNavigation(*navigator).goWithReturn(QStringLiteral("/purchases/new?productId=") +
                                                        encodeComponent(result.productId));
        }
        break;
    }
}

// ---- scanner, layout, search

void PosScreenController::setScannerOpen(bool open)
{
    setFlag(m_scannerOpen, open);
}

void PosScreenController::setLinkSheetOpen(bool open)
{
    if (open)
        closeScanner();
    setFlag(m_linkSheetOpen, open);
}

void PosScreenController::showCartBottomSheet()
{
    closeScanner();
    emit cartSheetRequested();
}

bool PosScreenController::handleBack()
{
    // False tells the caller that Back was not used here and is still its to handle.
    if (!m_scannerOpen)
        return false;
    closeScanner();
    return true;
}

void PosScreenController::toggleMobileView()
{
    // Only the preference is written; m_mobileView follows when loadPosLayout() reads it back. Any
    // value other than "grid" toggles to "grid".
    if (PosLayoutPrefs *prefs = m_services.layoutPrefs)
        prefs->setMobileView(m_mobileView == QLatin1String("grid") ? QStringLiteral("list") : QStringLiteral("grid"));
}

void PosScreenController::refreshCatalogue()
{
    if (m_products)
        m_products->fetchProducts(true);
}

bool PosScreenController::acceptSearch()
{
    // One or two buffered characters still pass as typing; from three on, Enter is taken as the
    // end of a scan, and adding here as well would put a second product in the cart.
    if (m_wedge && m_wedge->buffer().size() >= 3)
        return false;
    if (!m_products)
        return false;
    // With nothing typed the list is the browse list, not a result: Enter there (a second
    // Enter after a sale, say) must not put its first product in the cart.
    if (m_searchText.trimmed().isEmpty())
        return false;
    // The first of the list only: the whole result may be the whole catalogue.
    const QList<Product> listed = m_products->products();
    // The add looks the id up again and also searches the listed products, so a hit that came only
    // from the server can be added.
    return !listed.isEmpty() && addProductWithPending(listed.first().id);
}

void PosScreenController::addFirstProduct()
{
    // The return path is encoded so that it stays a single query value.
    if (LocationNavigator *navigator = m_services.navigator)
        navigator->go(QStringLiteral("/products/new?returnTo=") + encodeComponent(QStringLiteral("/pos")));
}

QCoro::Task<void> PosScreenController::refresh()
{
    if (!m_products)
        co_return;
    const ProductSyncRun run = m_products->fetchProducts(true);
    QCoro::Task<void> done = run.wait();
    co_await std::move(done);
}

QString PosScreenController::shopTimeZoneId() const
{
    return shopTimeZone(user());
}

void PosScreenController::focusSearch()
{
    // The cart gives up the keys before the field is asked to take the focus.
    m_keyboard->leaveCart();
    emit focusSearchRequested();
}

void PosScreenController::resizeCart(double width)
{
    // Called while dragging: the width lives in memory only and overrides the saved one until
    // commitCartWidth() clears it.
    m_draggedCartWidth = width;
    emit stateChanged();
}

void PosScreenController::commitCartWidth(double width)
{
    // The saved width is set before the dragged one is cleared and before the signal, so
    // cartWidth() never falls back to the old value. Dragging from 360 to 420 and committing reads
    // 420 throughout.
    m_savedCartWidth = width;
    m_draggedCartWidth.reset();
    emit stateChanged();
    if (PosLayoutPrefs *prefs = m_services.layoutPrefs)
        prefs->setCartWidth(width);
}

void PosScreenController::showToast(const QString &message, const QString &description, bool isError)
{
    // The description is used for success only; an error shows just its message.
    if (isError)
        AppToast::instance().error(message, kToastId);
    else
        AppToast::instance().success(message, description, kToastId);
}

QString PosScreenController::money(double amount) const
{
    return formatMoney(amount, Translations::currentLocale());
}

QString PosScreenController::quantity(double value) const
{
    return formatNumber(value, Translations::currentLocale());
}

QString PosScreenController::unitName(const QString &unit) const
{
    // Qt returns the key itself when it finds no translation, so an unknown unit "xyz" shows as
    // "unit.xyz".
    return QCoreApplication::translate("PosScreen", (QStringLiteral("unit.") + unit).toUtf8().constData());
}

// ---- helpers

void PosScreenController::setFlag(bool &flag, bool value)
{
    // The flag is one of the controller's own members, passed by reference. An unchanged value
    // sends no signal, so closing a scanner that is already closed costs the views nothing.
    if (flag == value)
        return;
    flag = value;
    emit stateChanged();
}

PosScreenPresenter &PosScreenController::presenter()
{
    // A presenter from the services wins and is not owned here. The screen's own is made on first
    // use, anchored to the view or, while there is none, to the controller.
    if (m_services.presenter)
        return *m_services.presenter;
    if (!m_ownPresenter)
        m_ownPresenter = std::make_unique<QmlPosScreenPresenter>(m_view ? m_view.data() : this);
    return *m_ownPresenter;
}

void PosScreenController::play(const QString &sound)
{
    if (m_services.playSound)
        m_services.playSound(sound);
    else
        runDetached(AppAudio::play(sound), QStringLiteral("PosScreen.sound"));
}


} // namespace tillora
