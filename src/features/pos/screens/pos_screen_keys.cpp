// The sale screen's keys: the POS shortcuts, the search results' keys and the cart's keys.
// They run in the one handler the wedge scanner registers (pos_screen_scanning.cpp).
#include "pos_screen_controller.h"

#include "core/keyboard/key_matcher.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/router/route_access.h"
#include "platform/detached_task.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"
#include "core/utils/shortcuts.h"
#include "core/utils/tenders.h"
#include "core/utils/units.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/confirmation_dialog.h"
#include "features/pos/widgets/cart_resize_handle_state.h"
#include "core/services/translations.h"
#include "domain/cart_item.h"
#include "domain/user_info.h"

#include <QKeyEvent>
#include <QRegularExpression>

#include <cmath>

namespace tillora {

namespace {

// Looks the chord up by shortcut id on each call, so an id passed here has to be one that
// shortcutKeys knows.
bool matches(const QKeyEvent &event, const char *id)
{
    return matchesKeys(event, shortcutKeys(QString::fromLatin1(id)));
}

// Rounds to three decimals by scaling, rounding to a whole number and scaling back: 1.2346 becomes
// 1234.6, then 1235, then 1.235.
double roundTo3(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

} // namespace

// The order of these codes is what ties a tender key to a tender. The key handler and the hints
// both read it from here, so they agree on which key pays with what. With nobody signed in, the
// country is passed as nullopt.
QStringList PosScreenController::quickTenderCodes() const
{
    const UserInfo *u = user();
    return tendersFor(u ? u->organizationCountry : std::nullopt, TenderContext::quickPay);
}

QVariantList PosScreenController::shortcutHints(const QString &style) const
{
    return cartShortcutHintList(style, quickTenderCodes());
}

// Tries the chords one by one and returns true at the first match, even when the action is not
// possible right now, for example paying with an empty cart. The key then counts as used and is
// not tried as a search or cart key. False means that no shortcut took it.
bool PosScreenController::handleShortcutKey(const QKeyEvent &event)
{
    const bool hasLines = m_cart && !m_cart->isEmpty();
    const UserInfo *u = user();

    const char *tenders[] = {"tender1", "tender2", "tender3"};
    for (int n = 0; n < 3; ++n) {
        if (!matches(event, tenders[n]))
            continue;
        const QStringList quick = quickTenderCodes();
        // The key's position picks the code: with two quick tenders, the third key finds size 2
        // not above index 2 and does nothing.
        if (hasLines && quick.size() > n)
            openPayment(false, quick.at(n));
        return true;
    }
    if (matches(event, "focusSearch")) {
        focusSearch();
        return true;
    }
    const char *carts[] = {"cart1", "cart2", "cart3"};
    for (int n = 0; n < 3; ++n) {
        if (!matches(event, carts[n]))
            continue;
        if (m_cart) {
            const QStringList order = m_cart->cartOrder();
            // Pressing the key of the cart already active changes nothing, so a line selected by
            // keyboard stays selected.
            if (order.size() > n && order.at(n) != m_cart->activeCartId()) {
                // The keyboard lets go of its line first, while that line's cart is still the
                // active one.
                m_keyboard->leaveCart();
                m_cart->switchCart(order.at(n));
            }
        }
        return true;
    }
    if (matches(event, "newCart")) {
        // Three is the limit because only three cart keys exist to reach them.
        if (m_cart && m_cart->cartCount() < 3) {
            m_keyboard->leaveCart();
            m_cart->newCart();
        }
        return true;
    }
    if (matches(event, "pay")) {
        if (hasLines) {
            m_keyboard->leaveCart();
            openPayment(false, std::nullopt);
        }
        return true;
    }
    // Opens the same payment dialog as the pay key, differing only in the first argument; no
    // tender is chosen in advance in either case.
    if (matches(event, "customer")) {
        if (hasLines) {
            m_keyboard->leaveCart();
            openPayment(true, std::nullopt);
        }
        return true;
    }
    if (matches(event, "quickSale")) {
        if (quickSaleAllowed())
            openQuickSale();
        return true;
    }
    if (matches(event, "quickExpense")) {
        // For other roles the key is still consumed, without opening anything.
        if (u && u->hasAnyRole({Role::owner, Role::admin}))
            openQuickExpense();
        return true;
    }
    if (matches(event, "receive")) {
        if (u && u->hasAnyRole({Role::owner, Role::admin, Role::cashier}))
            openReceive();
        return true;
    }
    // "discountMode" (alt+shift+i) before "discount" (alt+i): the chord matcher does not
    // require Shift to be up for "alt+i".
    if (matches(event, "discountMode")) {
        m_keyboard->toggleDiscountMode();
        return true;
    }
    if (matches(event, "discount")) {
        m_keyboard->leaveCart();
        m_keyboard->focusDiscount();
        return true;
    }
    if (matches(event, "dayClose")) {
        // Stays empty when nobody is signed in, so the route check below decides that case as
        // well.
        std::optional<UserInfo> signedIn;
        if (u)
            signedIn = *u;
        // Access is checked on the bare route; the query that opens the day close is added only
        // for the navigation itself.
        if (canAccessRoute(QStringLiteral("/reports"), routeRolesOf(signedIn)) && m_services.navigator)
            m_services.navigator->go(QStringLiteral("/reports?dayClose=open"));
        return true;
    }
    if (matches(event, "clearCart")) {
        // The key handler has to return at once and cannot wait for the confirmation, so the
        // coroutine runs detached.
        if (hasLines)
            runDetached(runConfirmClearCart(), QStringLiteral("PosScreen.clearCart"));
        return true;
    }
    if (!m_keyboard->inCart() && matches(event, "toCart")) {
        // Tab goes to the cart only from the search field; elsewhere it falls through.
        if (event.key() != Qt::Key_Tab || searchFieldFocused()) {
            if (hasLines)
                enterCart();
            return true;
        }
    }
    return false;
}

// Returns false for a key the search has no use for, which leaves it to the caller. The highlight
// is kept as a product id, not a position, so it has to be found again in the current results on
// each key.
bool PosScreenController::handleSearchKey(const QString &key)
{
    const QList<Product> shown = m_products ? m_products->products() : QList<Product>{};
    const QString text = m_searchText.trimmed();
    if (key == QLatin1String("arrowdown") || key == QLatin1String("arrowup")) {
        if (shown.isEmpty())
            return false;
        // Stays -1 when nothing is highlighted or the highlighted product is no longer among the
        // results; either arrow then starts at the first one.
        int at = -1;
        if (const std::optional<QString> &highlighted = m_keyboard->highlightProductId()) {
            for (int i = 0; i < shown.size(); ++i)
                if (shown.at(i).id == *highlighted)
                    at = i;
        }
        int next = 0;
        // Stops at both ends instead of wrapping: with five results, down on index 4 stays at 4
        // and up on index 0 stays at 0.
        if (at >= 0)
            next = key == QLatin1String("arrowdown") ? std::min(at + 1, int(shown.size()) - 1) : std::max(at - 1, 0);
        m_keyboard->setHighlightProductId(shown.at(next).id);
        return true;
    }
    if (key == QLatin1String("enter")) {
        // A scan being typed: Enter is the scanner's.
        if (m_wedge->buffer().size() >= WedgeScannerMixin::kScanningFrom || text.isEmpty() || shown.isEmpty())
            return false;
        // The first result is the default; a highlight replaces it only if that product is still
        // listed.
        Product chosen = shown.first();
        if (const std::optional<QString> &highlighted = m_keyboard->highlightProductId()) {
            for (const Product &p : shown)
                if (p.id == *highlighted)
                    chosen = p;
        }
        addWithPending(chosen);
        clearSearch();
        return true;
    }
    if (key == QLatin1String("*")) {
        // Accepts plain digits with an optional fraction, such as 3 or 1.5, but not .5 or 2. with
        // nothing after the point. For other text the asterisk is left unhandled.
        static const QRegularExpression multiplier(QStringLiteral("^\\d+(\\.\\d+)?$"));
        if (!multiplier.match(text).hasMatch())
            return false;
        const std::optional<double> value = parseDecimal(text);
        // A number out of range, such as 0, sets no pending quantity, yet the field is still
        // cleared and the key consumed.
        if (value && *value > 0 && *value <= PosKeyboard::kMaxDraft)
            m_keyboard->setPendingQty(*value);
        clearSearch();
        return true;
    }
    // Works in stages, one per press: first the typed text goes, then the pending quantity, and
    // after that the key is left unhandled. The untrimmed text is tested too, so a field holding
    // only spaces is also cleared.
    if (key == QLatin1String("escape")) {
        if (!text.isEmpty() || !m_searchText.isEmpty()) {
            clearSearch();
            return true;
        }
        if (m_keyboard->pendingQty()) {
            m_keyboard->setPendingQty(std::nullopt);
            return true;
        }
        return false;
    }
    return false;
}

// Settles on a line first, then applies the key to it. The lines and the draft are copies taken at
// the start, so changes made further down do not alter what the branches test.
bool PosScreenController::handleCartKey(const QKeyEvent &event, const QString &key)
{
    if (!m_cart)
        return false;
    const QList<CartItem> lines = m_cart->items();
    int index = -1;
    if (const std::optional<QString> &selected = m_keyboard->lineId()) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines.at(i).lineId == *selected)
                index = i;
    }
    // No line is selected, or the selected one has left the cart. The last line takes its place
    // and the key still acts on it; with an empty cart the focus returns to the search.
    if (index < 0) {
        if (lines.isEmpty()) {
            focusSearch();
            return true;
        }
        index = int(lines.size()) - 1;
        m_keyboard->selectLine(lines.at(index).lineId);
    }
    const CartItem line = lines.at(index);
    // Loose goods move by a step that depends on their unit, other goods by one whole piece.
    const double step = line.isLooseGood ? stepFor(line.unit) : 1.0;
    // The draft has three states: none, open but empty, and open with typed characters. Enter,
    // backspace and escape depend on which one it is.
    const std::optional<QString> draft = m_keyboard->draft();

    if (key == QLatin1String("arrowdown") || key == QLatin1String("arrowup")) {
        const int next = key == QLatin1String("arrowdown") ? std::min(index + 1, int(lines.size()) - 1) : std::max(index - 1, 0);
        m_keyboard->selectLine(lines.at(next).lineId);
        return true;
    }
    if (key == QLatin1String("home") || key == QLatin1String("end")) {
        m_keyboard->selectLine(key == QLatin1String("home") ? lines.first().lineId : lines.last().lineId);
        return true;
    }
    if (key == QLatin1String("+") || key == QLatin1String("=")) {
        setKeyboardQuantity(line.lineId, line.quantity + step);
        return true;
    }
    if (key == QLatin1String("-")) {
        // Reaching zero removes the line: quantity 1 less step 1 gives 0. The upper limit needs no
        // check here, as the quantity only goes down.
        const double next = line.quantity - step;
        if (next <= 0)
            removeSelectedLine(line.lineId, index);
        else
            m_cart->updateQuantity(line.lineId, next);
        return true;
    }
    // Without a draft, Enter starts editing: loose goods get their own editor, others an empty
    // draft. An empty draft is closed with the quantity untouched. A filled one is applied if it
    // parses above zero, so typing 0 just drops the draft.
    if (key == QLatin1String("enter")) {
        if (!draft) {
            if (line.isLooseGood)
                editLooseLine(line);
            else
                m_keyboard->setDraft(QString());
        } else if (draft->isEmpty()) {
            m_keyboard->setDraft(std::nullopt);
        } else {
            const std::optional<double> value = parseDecimal(*draft);
            if (value && *value > 0)
                setKeyboardQuantity(line.lineId, roundTo3(*value));
            m_keyboard->setDraft(std::nullopt);
        }
        return true;
    }
    // Steps back through the draft states before touching the line. From a draft of 12, the
    // presses give 1, then an empty draft, then no draft, and only the fourth removes the line.
    if (key == QLatin1String("backspace")) {
        if (!draft)
            removeSelectedLine(line.lineId, index);
        else if (!draft->isEmpty())
            m_keyboard->setDraft(draft->left(draft->size() - 1));
        else
            m_keyboard->setDraft(std::nullopt);
        return true;
    }
    if (key == QLatin1String("delete")) {
        removeSelectedLine(line.lineId, index);
        return true;
    }
    // The first press drops an open draft; the next one leaves for the search field.
    if (key == QLatin1String("escape")) {
        if (draft)
            m_keyboard->setDraft(std::nullopt);
        else
            focusSearch();
        return true;
    }
    // A digit or point needs no Enter before it, since nextDraft is also called when no draft is
    // open.
    if (isDigitKey(event) || key == QLatin1String(".")) {
        m_keyboard->setDraft(PosKeyboard::nextDraft(draft, key));
        return true;
    }
    return false;
}

// Shared by the plus key and the typed draft, so both obey one limit. The limit itself is
// accepted; anything above it leaves the line as it was and shows an error. Needs m_cart to be
// set, which handleCartKey checks before calling.
void PosScreenController::setKeyboardQuantity(const QString &lineId, double quantity)
{
    if (quantity > PosKeyboard::kMaxDraft) {
        const QString max = formatNumber(PosKeyboard::kMaxDraft, Translations::currentLocale());
        AppToast::instance().error(trParams(QStringLiteral("pos.maxLineQuantity"), {{QStringLiteral("max"), max}}),
                                   QStringLiteral("line-cap"));
        return;
    }
    m_cart->updateQuantity(lineId, quantity);
}

// Index is the line's position before the removal. Of three lines, removing index 1 selects the
// one that moved up into its place; removing index 2 selects index 1, the new last line.
void PosScreenController::removeSelectedLine(const QString &lineId, int index)
{
    m_cart->removeItem(lineId);
    const QList<CartItem> remaining = m_cart->items();
    if (remaining.isEmpty()) {
        focusSearch();
        return;
    }
    m_keyboard->selectLine(remaining.at(std::min(index, int(remaining.size()) - 1)).lineId);
}

// Returns to the line selected earlier if it is still in the cart, otherwise to the last one. An
// empty cart leaves the focus where it is.
void PosScreenController::enterCart()
{
    if (!m_cart || m_cart->isEmpty())
        return;
    emit searchFocusReleased();
    const QList<CartItem> lines = m_cart->items();
    QString target = lines.last().lineId;
    if (const std::optional<QString> &selected = m_keyboard->lineId()) {
        for (const CartItem &line : lines)
            if (line.lineId == *selected)
                target = *selected;
    }
    m_keyboard->enterCart(target);
}

QCoro::Task<void> PosScreenController::runConfirmClearCart()
{
    // The controller can be destroyed while the question is open, so the code after the wait must
    // be able to tell.
    QPointer<PosScreenController> self(this);
    bool confirmed = false;
    // A confirm service, when set, answers in place of the dialog.
    if (m_services.confirm) {
        QCoro::Task<bool> asking = m_services.confirm();
        confirmed = co_await std::move(asking);
    } else {
        ConfirmationDialogState::Options options;
        options.title = tr("pos.clearCartConfirmTitle");
        options.message = tr("pos.clearCartConfirmDesc");
        options.confirmText = tr("pos.clearCart");
        options.variant = ConfirmationDialogState::Variant::Destructive;
        QCoro::Task<bool> asking = showConfirmationDialog(m_view.data(), std::move(options));
        confirmed = co_await std::move(asking);
    }
    // Self is tested first because reading m_cart goes through this object, which may be gone.
    if (!self || !confirmed || !m_cart)
        co_return;
    m_keyboard->leaveCart();
    // The active cart is looked up after the answer, so the cart closed is the one active at that
    // moment.
    m_cart->closeCart(m_cart->activeCartId());
}

} // namespace tillora
