// The sale screen's scanning and keys: the keyboard-wedge scanner, the barcode path (wedge,
// camera, "addBarcode") and the link offer for codes nobody knows.
#include "pos_screen_controller.h"

#include "core/keyboard/key_matcher.h"
#include "core/keyboard/modal_tracker.h"
#include "platform/error_reporter.h"
#include "core/router/navigator.h"
#include "core/router/route.h"
#include "core/utils/barcode_rules.h"
#include "platform/detached_task.h"
#include "core/utils/focus_utils.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/services/translations.h"
#include "core/utils/units.h"
#include "core/widgets/app_toast.h"
#include "domain/cart_item.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace tillora {

void PosScreenController::createWedge()
{
    WedgeScannerMixin::Host host;
    host.onWedgeScan = [this](const QString &code) {
        runDetached(handleWedgeScan(code), QStringLiteral("PosScreen.wedgeScan"));
    };
    host.shouldIgnoreWedgeKey = [this] { return shouldIgnoreKeys(); };
    // Typing in the search field collects a scan without the notice.
    host.showWedgeOverlay = [] { return !isTextInputFocused(); };
    host.wedgeKeyHandler = [this](const QKeyEvent &event) { return handleScreenKey(event); };
    m_wedge = std::make_unique<WedgeScannerMixin>(std::move(host), m_services.timers, m_services.micros);
}

void PosScreenController::setSearchField(QObject *field)
{
    if (field == m_searchField)
        return;
    m_searchField = field;
    emit searchFieldChanged();
}

bool PosScreenController::searchFieldFocused() const
{
    const auto *search = qobject_cast<const QQuickItem *>(m_searchField.data());
    if (!search || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    for (auto *item = qobject_cast<const QQuickItem *>(QGuiApplication::focusObject()); item; item = item->parentItem()) {
        if (item == search)
            return true;
    }
    return false;
}

bool PosScreenController::shouldIgnoreKeys() const
{
    if (m_paymentOpen || m_numpadOpen || m_quickSaleOpen)
        return true;
    // Typing in a field of a sheet or dialog; the screen's own search field is not foreign.
    if (isTextInputFocused() && !searchFieldFocused())
        return true;
    // A popup is open; rescans still reach the open link sheet.
    return ModalTracker::instance().openCount() > 0 && !m_linkSheetOpen;
}

bool PosScreenController::handleScreenKey(const QKeyEvent &event)
{
    const KeyEventKind kind = keyEventKind(event);
    if (kind != KeyEventKind::Down && kind != KeyEventKind::Repeat)
        return false;
    if (shouldIgnoreKeys())
        return false;
    if (handleShortcutKey(event))
        return true;
    // Collects scan characters; it never claims a key here.
    m_wedge->handleWedgeKey(event);
    const QString key = keyOf(event);
    if (m_keyboard->inCart()) {
        if (handleCartKey(event, key))
            return true;
    } else if (searchFieldFocused() && handleSearchKey(key)) {
        return true;
    }
    if (isChordModifierHeld(event.modifiers()))
        return false;
    // Up, Down and Tab never move the focus on the sale screen.
    return key == QLatin1String("arrowup") || key == QLatin1String("arrowdown") || key == QLatin1String("tab");
}

double PosScreenController::windowWidth() const
{
    if (m_services.windowWidth)
        return m_services.windowWidth();
    if (const auto *item = qobject_cast<const QQuickItem *>(m_view.data()); item && item->window())
        return item->window()->width();
    return 0;
}

void PosScreenController::clearSearch()
{
    setSearchText(QString());
    if (m_products)
        m_products->setSearchQuery(QString());
    m_keyboard->setHighlightProductId(std::nullopt);
}

// ---- finding a product

QCoro::Task<std::optional<Product>> PosScreenController::findProductByBarcode(QString code)
{
    QPointer<PosScreenController> self(this);
    if (!m_products)
        co_return std::nullopt;
    if (const Product *loaded = m_products->loadedByBarcode(code))
        co_return *loaded;
    m_lookupBarcode = code;
    emit stateChanged();
    QCoro::Task<std::optional<Product>> lookup = m_products->getProductByBarcode(code);
    std::optional<Product> product;
    try {
        product = co_await std::move(lookup);
    } catch (const std::exception &e) {
        // A failed look-up counts as not found.
        ErrorReporter::report(e, QStringLiteral("PosScreen.barcodeLookup"));
    }
    if (self && m_lookupBarcode == code) {
        m_lookupBarcode.clear();
        emit stateChanged();
    }
    co_return product;
}

// ---- the wedge path

QCoro::Task<void> PosScreenController::handleWedgeScan(QString code)
{
    QPointer<PosScreenController> self(this);
    // Trimmed, case kept: upper-case Code 39/128 labels must be linked as printed; only the
    // match ignores case.
    const QString trimmed = code.trimmed();
    // Bursts shorter than any barcode are a person typing.
    if (trimmed.size() < 3 || !m_products)
        co_return;
    if (m_linkSheetOpen) {
        QCoro::Task<void> rescan = handleLinkSheetRescan(trimmed);
        co_await std::move(rescan);
        co_return;
    }
    // A loaded product goes into the cart from where it stands in the catalogue, at once: no
    // look-up coroutine and no copy on the counter's busiest road. Nothing between here and the
    // cart line changes the catalogue (the add only reads it).
    if (const Product *loaded = m_products->loadedByBarcode(trimmed)) {
        addWithPending(*loaded);
        clearSearch();
        co_return;
    }
    QCoro::Task<std::optional<Product>> finding = findProductByBarcode(trimmed);
    const std::optional<Product> product = co_await std::move(finding);
    if (!self)
        co_return;
    if (!product) {
        play(QStringLiteral("error"));
        // The scan's keystrokes also went into the search field.
        setSearchText(QString());
        m_products->setSearchQuery(QString());
        offerBarcodeLink(trimmed);
        co_return;
    }
    addWithPending(*product);
    clearSearch();
}

// ---- the camera and "addBarcode" path

void PosScreenController::scanDetected(const QString &code)
{
    runDetached(handleCameraScan(code), QStringLiteral("PosScreen.cameraScan"));
}

QCoro::Task<void> PosScreenController::handleCameraScan(QString code)
{
    QPointer<PosScreenController> self(this);
    if (!m_products)
        co_return;
    if (m_linkSheetOpen) {
        QCoro::Task<void> rescan = handleLinkSheetRescan(code);
        co_await std::move(rescan);
        co_return;
    }
    QCoro::Task<std::optional<Product>> finding = findProductByBarcode(code);
    const std::optional<Product> product = co_await std::move(finding);
    if (!self)
        co_return;
    if (!product) {
        play(QStringLiteral("error"));
        offerBarcodeLink(code);
        co_return;
    }
    bool added = false;
    if (product->isLooseGood) {
        // The numpad asks the quantity first: only a line that went in is announced.
        QCoro::Task<bool> adding = askQuantityAndAdd(*product);
        added = co_await std::move(adding);
        if (!self)
            co_return;
    } else {
        added = handleAddToCart(*product);
    }
    // On a narrow window with the scanner closed nothing else says what went in.
    if (added && windowWidth() < 1024 && !m_scannerOpen) {
        const QString price = currencySymbol() + QString::number(chargedPrice(*product), 'f', 2);
        AppToast::instance().success(trParams(QStringLiteral("pos.addedToCart"), {{QStringLiteral("name"), product->name}}),
                                     trParams(QStringLiteral("pos.priceLabel"), {{QStringLiteral("price"), price}}),
                                     QStringLiteral("pos"));
    }
}

// ---- the link offer

void PosScreenController::offerBarcodeLink(const QString &code)
{
    if (isLinkableBarcode(code)) {
        closeScanner();
        openLinkSheet(code);
    } else {
        showToast(tr("pos.barcodeNotRecognised"), QString(), true);
    }
}

void PosScreenController::openLinkSheet(const QString &code)
{
    if (m_linkSheetOpen)
        return;
    closeScanner();
    m_linkBarcode = code;
    setLinkSheetOpen(true);
    emit linkSheetRequested();
}

QCoro::Task<void> PosScreenController::handleLinkSheetRescan(QString code)
{
    QPointer<PosScreenController> self(this);
    // The same label scanned again.
    if (code.compare(m_linkBarcode, Qt::CaseInsensitive) == 0)
        co_return;
    QCoro::Task<std::optional<Product>> finding = findProductByBarcode(code);
    const std::optional<Product> product = co_await std::move(finding);
    if (!self)
        co_return;
    if (product) {
        setLinkSheetOpen(false);
        emit linkSheetCloseRequested();
        handleAddToCart(*product);
    } else if (isLinkableBarcode(code)) {
        play(QStringLiteral("error"));
        m_linkBarcode = code;
        emit stateChanged();
    } else {
        showToast(tr("pos.barcodeNotRecognised"), QString(), true);
    }
}

void PosScreenController::handleLinkedProduct(const QString &productId)
{
    setLinkSheetOpen(false);
    runDetached(runLinkedProduct(productId), QStringLiteral("PosScreen.linked"));
}

QCoro::Task<void> PosScreenController::runLinkedProduct(QString productId)
{
    QPointer<PosScreenController> self(this);
    if (!m_products)
        co_return;
    QCoro::Task<std::optional<Product>> loading = m_products->getProductById(productId);
    std::optional<Product> product;
    try {
        product = co_await std::move(loading);
    } catch (const std::exception &e) {
        ErrorReporter::report(e, QStringLiteral("PosScreen.linked"));
    }
    if (!self)
        co_return;
    if (!product) {
        play(QStringLiteral("error"));
        showToast(tr("common.error"), QString(), true);
        co_return;
    }
    handleAddToCart(*product);
}

void PosScreenController::createProductFromBarcode(const QString &code)
{
    setLinkSheetOpen(false);
    if (LocationNavigator *navigator = m_services.navigator)
        navigator->go(QStringLiteral("/products/new?barcode=") + encodeComponent(code) + QStringLiteral("&returnTo=") +
                      encodeComponent(QStringLiteral("/pos")));
}

// ---- the continuous scan page

QVariantList PosScreenController::scanItems() const
{
    QVariantList items;
    if (!m_cart)
        return items;
    const QList<CartItem> lines = m_cart->items();
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const CartItem &line = *it;
        QString quantityText = quantity(line.quantity);
        if (line.isLooseGood)
            quantityText += QLatin1Char(' ') + unitName(line.unit);
        items.append(QVariantMap{
            {QStringLiteral("key"), line.lineId},
            {QStringLiteral("name"), line.productName},
            {QStringLiteral("detail"), money(line.unitPrice)},
            {QStringLiteral("amount"), money(line.unitPrice * line.quantity)},
            {QStringLiteral("quantity"), line.quantity},
            {QStringLiteral("quantityText"), quantityText},
            {QStringLiteral("canIncrease"), true},
            {QStringLiteral("canDecrease"), true},
            {QStringLiteral("typedQuantity"), true},
        });
    }
    return items;
}

void PosScreenController::stepScanLine(const QString &lineId, int direction)
{
    if (!m_cart)
        return;
    const std::optional<CartItem> line = m_cart->itemFor(lineId);
    if (!line)
        return;
    const double step = line->isLooseGood ? stepFor(line->unit) : 1.0;
    // 0 or less removes the line.
    m_cart->updateQuantity(lineId, line->quantity + (direction < 0 ? -step : step));
}

QString PosScreenController::totalText(double amount) const
{
    return formatTotal(amount, Translations::currentLocale());
}

} // namespace tillora
