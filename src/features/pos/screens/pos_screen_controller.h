#pragma once

#include "core/widgets/refresh.h"
#include "core/scanning/wedge_scanner_mixin.h"
#include "domain/product.h"
#include "domain/shop_tax.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/screens/pos_screen_presenter.h"
#include "features/pos/widgets/pos_keyboard.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tillora {

class AppDatabase;
class AppLifecycle;
class AppStateProvider;
class AppTimer;
class AuthProvider;
class CatalogLive;
class HttpClient;
class LocationNavigator;
class PosLayoutPrefs;
class Preferences;
class SaleSubmitter;
class SyncEngine;
class TimerFactory;
struct CartItem;
struct UserInfo;

// What the sale screen works with. Each pointer may be null: a missing holder is a missing
// feature (no live catalogue claim, no outbox, no session), never a crash. shared() gives the
// process-wide ones start-up made.
struct PosScreenServices {
    AppDatabase *database = nullptr;
    CatalogLive *catalogLive = nullptr;
    AppLifecycle *lifecycle = nullptr;
    SyncEngine *syncEngine = nullptr;
    AuthProvider *auth = nullptr;
    AppStateProvider *appState = nullptr;
    SaleSubmitter *submitter = nullptr;
    PosLayoutPrefs *layoutPrefs = nullptr;
    HttpClient *client = nullptr;           // null: the shared client
    Preferences *preferences = nullptr;     // null: the shared preferences
    TimerFactory *timers = nullptr;         // null: the event loop's
    LocationNavigator *navigator = nullptr; // null: the app's router
    // null: the screen's own presenter, on its window.
    PosScreenPresenter *presenter = nullptr;
    // Feedback (AppAudio::play and the added-to-cart haptic when unset).
    std::function<void(const QString &)> playSound;
    std::function<void()> addedToCart;
    // The wedge scanner's microsecond clock (the steady clock when unset).
    std::function<qint64()> micros;
    // The window's width (the view's window when unset).
    std::function<double()> windowWidth;
    // The clear-cart question (the confirmation dialog when unset).
    std::function<QCoro::Task<bool>()> confirm;

    static PosScreenServices shared();
};

// One quick action of the search bar: its label key, icon glyph, tint and what it runs.
struct PosQuickAction {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString labelKey MEMBER labelKey CONSTANT)
    Q_PROPERTY(int icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString color MEMBER color CONSTANT)

public:
    QString id; // "quickSale", "receive", "quickExpense"
    QString labelKey;
    int icon = 0;
    QString color;

    bool operator==(const PosQuickAction &) const = default;
};

// The sale screen ("/pos"): owns the counter's state holders while it is shown (catalogue,
// carts, keyboard state), keeps them current (start-up, store switch, app resume, live
// catalogue rings, writes recorded in the outbox, the session's tax settings) and performs
// every action its views offer. The QML screen binds to it; tests drive it without a window.
//
// Everything that opens over the screen is serialised by an open flag, and every step after
// an await first checks that the controller still exists.
class PosScreenController : public QObject, public QQmlParserStatus, public Refreshable {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus tillora::Refreshable)
    QML_ELEMENT
    Q_PROPERTY(QString addBarcode READ addBarcode WRITE setAddBarcode NOTIFY addBarcodeChanged)
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)
    // Created by start(): null before it.
    Q_PROPERTY(tillora::ProductProvider *products READ productProvider NOTIFY providersChanged)
    Q_PROPERTY(tillora::CartProvider *cart READ cartProvider NOTIFY providersChanged)
    Q_PROPERTY(tillora::PosKeyboard *keyboard READ keyboard CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QVariant flashedProductId READ qmlFlashed NOTIFY stateChanged)
    Q_PROPERTY(bool scannerOpen READ isScannerOpen WRITE setScannerOpen NOTIFY stateChanged)
    Q_PROPERTY(bool paymentOpen READ isPaymentOpen NOTIFY stateChanged)
    Q_PROPERTY(bool numpadOpen READ isNumpadOpen NOTIFY stateChanged)
    Q_PROPERTY(bool linkSheetOpen READ isLinkSheetOpen WRITE setLinkSheetOpen NOTIFY stateChanged)
    Q_PROPERTY(bool quickSaleOpen READ isQuickSaleOpen NOTIFY stateChanged)
    Q_PROPERTY(bool scanPaused READ isScanPaused NOTIFY stateChanged)
    Q_PROPERTY(QString layout READ layout NOTIFY stateChanged)
    Q_PROPERTY(QString mobileView READ mobileView NOTIFY stateChanged)
    // The dragged width while dragging, else the saved one; 0: none.
    Q_PROPERTY(double cartWidth READ cartWidth NOTIFY stateChanged)
    Q_PROPERTY(QVariantList quickActions READ qmlQuickActions NOTIFY sessionChanged)
    Q_PROPERTY(bool canAdjustStock READ canAdjustStock NOTIFY sessionChanged)
    Q_PROPERTY(bool quickSaleAllowed READ quickSaleAllowed NOTIFY sessionChanged)
    // The shop's zone, in which promotions start and end.
    Q_PROPERTY(QString shopTimeZone READ shopTimeZoneId NOTIFY sessionChanged)
    // Keyboard-wedge scans (its `wedgeScanning` shows the scanning notice).
    Q_PROPERTY(tillora::WedgeScannerMixin *wedge READ wedge CONSTANT)
    // The screen's own search field: keys typed there still reach the screen and the wedge.
    Q_PROPERTY(QObject *searchField READ searchField WRITE setSearchField NOTIFY searchFieldChanged)
    // The code looked up on the server now ("": none): the lookup notice shows it.
    Q_PROPERTY(QString lookupBarcode READ lookupBarcode NOTIFY stateChanged)
    // The code the open link sheet works on.
    Q_PROPERTY(QString linkBarcode READ linkBarcode NOTIFY stateChanged)

public:
    static constexpr std::chrono::milliseconds kFlashTime{600};
    static constexpr std::chrono::milliseconds kAddBarcodeDelay{100};

    // The app's screen: the process-wide holders.
    explicit PosScreenController(QObject *parent = nullptr);
    // Tests: their own holders and doubles.
    explicit PosScreenController(PosScreenServices services, QObject *parent = nullptr);
    ~PosScreenController() override;

    // QML starts the screen once its properties are set; C++ callers call start() themselves.
    void classBegin() override {}
    void componentComplete() override;
    // The start-up sequence; only the first call does anything.
    void start();
    // The first frame has been drawn: "addBarcode" goes through the barcode path 100 ms later.
    Q_INVOKABLE void firstFrameShown();

    // ---- reading
    ProductProvider *productProvider() const { return m_products.get(); }
    CartProvider *cartProvider() const { return m_cart.get(); }
    PosKeyboard *keyboard() const { return m_keyboard.get(); }
    const QString &addBarcode() const { return m_addBarcode; }
    void setAddBarcode(const QString &code);
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    const std::optional<QString> &flashedProductId() const { return m_flashed; }
    bool isScannerOpen() const { return m_scannerOpen; }
    bool isPaymentOpen() const { return m_paymentOpen; }
    bool isNumpadOpen() const { return m_numpadOpen; }
    bool isLinkSheetOpen() const { return m_linkSheetOpen; }
    bool isQuickSaleOpen() const { return m_quickSaleOpen; }
    bool isScanPaused() const { return m_numpadOpen || m_linkSheetOpen; }
    const QString &layout() const { return m_layout; }
    const QString &mobileView() const { return m_mobileView; }
    double cartWidth() const { return m_draggedCartWidth.value_or(m_savedCartWidth); }
    QList<PosQuickAction> quickActions() const;
    bool canAdjustStock() const;
    bool quickSaleAllowed() const;
    // The shop's tax settings: the organisation's, else the market's (disabled) defaults.
    ShopTaxSettings shopTax() const;
    int storeGenerationSeen() const { return m_storeGenerationSeen; }

    // ---- pricing of an add
    bool promoActive(const Product &product) const;
    double chargedPrice(const Product &product) const;
    // The product's stock less what the active cart already holds of it.
    double availableFor(const Product &product) const;

    // ---- actions
    // Adds one product to the active cart (a loose good without a quantity opens the numpad).
    bool handleAddToCart(const Product &product, std::optional<double> customQuantity);
    bool handleAddToCart(const Product &product) { return handleAddToCart(product, std::nullopt); }
    // The grid's and the search Enter's add: with the keyboard's pending multiplier.
    bool addWithPending(const Product &product);
    Q_INVOKABLE bool addProduct(const QString &productId);
    // The product grid's add, by id.
    Q_INVOKABLE bool addProductWithPending(const QString &productId);
    // Enter in the search field: the first listed product goes into the cart (with the pending
    // multiplier), unless the Enter ends a scan the wedge is reading (it adds that itself) or
    // nothing is typed (the list is then the browse list). False when nothing was added.
    Q_INVOKABLE bool acceptSearch();

    Q_INVOKABLE void openPayment() { openPayment(false, std::nullopt); }
    Q_INVOKABLE void openQuickCash() { openPayment(false, QStringLiteral("CASH")); }
    Q_INVOKABLE void openPaymentOnCustomer() { openPayment(true, std::nullopt); }
    void openPayment(bool onCustomer, std::optional<QString> quickPayMethod);
    Q_INVOKABLE void openStockFix(const QString &productId);
    Q_INVOKABLE void editLooseLine(const QString &lineId);
    void editLooseLine(const CartItem &line);
    Q_INVOKABLE void openQuickSale();
    Q_INVOKABLE void openQuickExpense();
    Q_INVOKABLE void openReceive();
    // A quick action by its id.
    Q_INVOKABLE void runQuickAction(const QString &id);

    Q_INVOKABLE void toggleScanner() { setScannerOpen(!m_scannerOpen); }
    Q_INVOKABLE void closeScanner() { setScannerOpen(false); }
    void setScannerOpen(bool open);
    // The barcode link sheet opened or closed (the barcode path's own flag).
    void setLinkSheetOpen(bool open);
    // The cart sheet of the narrow layouts is about to open.
    Q_INVOKABLE void showCartBottomSheet();
    // Back while the camera scanner is open closes it: true when handled.
    Q_INVOKABLE bool handleBack();

    Q_INVOKABLE void toggleMobileView();
    Q_INVOKABLE void refreshCatalogue();
    // The empty catalogue's way out: the new-product page, coming back here.
    Q_INVOKABLE void addFirstProduct();
    // Pull-to-refresh: a silent catalogue sync, done when it ends.
    QCoro::Task<void> refresh() override;
    QString shopTimeZoneId() const;
    Q_INVOKABLE void focusSearch();
    // The cart column's keyboard hints for a strip style, with the user's quick-pay tenders.
    Q_INVOKABLE QVariantList shortcutHints(const QString &style) const;
    Q_INVOKABLE void resizeCart(double width);
    Q_INVOKABLE void commitCartWidth(double width);
    Q_INVOKABLE void showToast(const QString &message, const QString &description, bool isError);
    // An amount and a quantity as the screen writes them, in the interface language's digits.
    Q_INVOKABLE QString money(double amount) const;
    Q_INVOKABLE QString quantity(double value) const;
    // The translated name of a unit code ("unit.kg").
    Q_INVOKABLE QString unitName(const QString &unit) const;

    QCoro::Task<void> runStockFix(QString productId);

    // ---- scanning and keys (pos_screen_scanning.cpp)
    WedgeScannerMixin *wedge() const { return m_wedge.get(); }
    QObject *searchField() const { return m_searchField; }
    void setSearchField(QObject *field);
    // The one key handler of the screen, registered in the wedge's tier.
    bool handleScreenKey(const QKeyEvent &event);
    // Whether the screen's keys (and the wedge) leave keys alone now.
    bool shouldIgnoreKeys() const;
    // A settled wedge burst.
    QCoro::Task<void> handleWedgeScan(QString code);
    // The camera and "addBarcode" path: the product of the code goes into the cart.
    QCoro::Task<void> handleCameraScan(QString code);
    // A camera detection from the views.
    Q_INVOKABLE void scanDetected(const QString &code);
    const QString &lookupBarcode() const { return m_lookupBarcode; }
    const QString &linkBarcode() const { return m_linkBarcode; }
    // The link sheet linked the code to this product.
    Q_INVOKABLE void handleLinkedProduct(const QString &productId);
    // The link sheet's "create as new": the product editor, back here afterwards.
    Q_INVOKABLE void createProductFromBarcode(const QString &code);
    // The loaded product of the code, else the server's (the lookup notice shows meanwhile).
    QCoro::Task<std::optional<Product>> findProductByBarcode(QString code);
    QCoro::Task<void> handleLinkSheetRescan(QString code);
    // Clears the search field, the query and the highlighted result.
    void clearSearch();
    double windowWidth() const;

    // ---- keys (pos_screen_keys.cpp)
    // The POS shortcuts; true when one matched.
    bool handleShortcutKey(const QKeyEvent &event);
    bool handleSearchKey(const QString &key);
    bool handleCartKey(const QKeyEvent &event, const QString &key);
    // The quick tenders of the shop's market, in order.
    QStringList quickTenderCodes() const;
    void setKeyboardQuantity(const QString &lineId, double quantity);
    void removeSelectedLine(const QString &lineId, int index);
    void enterCart();

    // ---- the continuous scan page (pos_screen_scanning.cpp)
    // The active cart's lines for the scan page, newest first.
    Q_INVOKABLE QVariantList scanItems() const;
    // Plus (+1) or minus (-1) one step of the line's unit; at 0 the line goes.
    Q_INVOKABLE void stepScanLine(const QString &lineId, int direction);
    Q_INVOKABLE QString totalText(double amount) const;

signals:
    void providersChanged();
    void addBarcodeChanged();
    void searchFieldChanged();
    // The link sheet opens for linkBarcode / closes (a rescan found the product).
    void linkSheetRequested();
    void linkSheetCloseRequested();
    // The search field gives up the keyboard (the cart takes the keys).
    void searchFocusReleased();
    void viewChanged();
    void searchTextChanged();
    void stateChanged();
    void sessionChanged();
    // The search field should take the focus.
    void focusSearchRequested();
    // The narrow layouts open their cart sheet.
    void cartSheetRequested();

private:
    void syncCartStock();
    void loadPosLayout();
    void followSyncEngine(SyncEngine *engine);
    void onRecorded();
    void onLifecycleChanged(int state);
    void onAppStateChanged();
    void resetForStoreSwitch();
    void applyTaxMode();
    void flash(const QString &productId);
    void setFlag(bool &flag, bool value);
    const UserInfo *user() const;
    bool hasRole(std::initializer_list<int> roles) const;
    PosScreenPresenter &presenter();
    void play(const QString &sound);

    QCoro::Task<void> openNumpadFor(Product product);
    // The loose good's numpad, then the add: true once the line is in the cart, false when the
    // numpad was dismissed or answered nothing.
    QCoro::Task<bool> askQuantityAndAdd(Product product);
    QCoro::Task<void> runEditLooseLine(CartItem line);
    QCoro::Task<void> runQuickSale();
    QCoro::Task<void> runQuickExpense();
    QCoro::Task<void> runReceive();
    QCoro::Task<void> runPayment(PaymentModalState::Options options);

    QVariant qmlFlashed() const { return m_flashed ? QVariant(*m_flashed) : QVariant(); }
    QVariantList qmlQuickActions() const;

    void createWedge();
    bool searchFieldFocused() const;
    void offerBarcodeLink(const QString &code);
    void openLinkSheet(const QString &code);
    QCoro::Task<void> runLinkedProduct(QString productId);
    QCoro::Task<void> runConfirmClearCart();

    PosScreenServices m_services;
    std::unique_ptr<WedgeScannerMixin> m_wedge;
    QPointer<QObject> m_searchField;
    QString m_lookupBarcode;
    QString m_linkBarcode;
    std::unique_ptr<QmlPosScreenPresenter> m_ownPresenter;
    QPointer<QObject> m_view;
    std::unique_ptr<ProductProvider> m_products;
    std::unique_ptr<CartProvider> m_cart;
    std::unique_ptr<PosKeyboard> m_keyboard;
    QString m_addBarcode;
    QString m_searchText;
    QString m_layout = QStringLiteral("grid");
    QString m_mobileView = QStringLiteral("grid");
    double m_savedCartWidth = 0;
    std::optional<double> m_draggedCartWidth;
    bool m_scannerOpen = false;
    bool m_paymentOpen = false;
    bool m_numpadOpen = false;
    bool m_linkSheetOpen = false;
    bool m_quickSaleOpen = false;
    std::optional<QString> m_flashed;
    std::unique_ptr<AppTimer> m_flashTimer;
    std::unique_ptr<AppTimer> m_addBarcodeTimer;
    int m_storeGenerationSeen = 0;
    QPointer<SyncEngine> m_syncEngine;
    QMetaObject::Connection m_recordedConnection;
    QMetaObject::Connection m_lifecycleConnection;
    QMetaObject::Connection m_ringsConnection;
    QList<QMetaObject::Connection> m_listeners;
    std::function<void()> m_claimRelease;
    bool m_started = false;
    bool m_addBarcodeDone = false;
    bool m_storeResetQueued = false;
};

} // namespace tillora
