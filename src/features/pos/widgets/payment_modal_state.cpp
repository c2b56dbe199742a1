/*
 * Leads a cart through payment: choosing a tender, a customer and the details, recording the sale
 * in the outbox, then showing the receipt. Construction opens the dialog at once, and the step,
 * tender, received cash and customer are the shared state that the view's calls and the shortcuts
 * both change. Completing takes a snapshot of the cart, submits it, and closes that cart only once
 * the submit has succeeded. While a submit runs, m_submitting holds back a second one. The
 * coroutines can outlive the dialog, so they check a QPointer and m_open after waiting before they
 * touch its state.
 */
#include "payment_modal_state.h"

#include "core/printing/printer_prefs.h"

#include "core/network/error_text.h"
#include "core/network/http_types.h"
#include "core/providers/auth_provider.h"
#include "core/services/follow_language.h"
#include "core/services/review_service.h"
#include "core/services/translations.h"
#include "core/sync/sale_submitter.h"
#include "core/utils/app_audio.h"
#include "core/utils/cash.h"
#include "core/utils/focus_utils.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"
#include "core/utils/shop_time.h"
#include "core/utils/shortcuts.h"
#include "core/utils/tenders.h"
#include "domain/gadget_values.h"
#include "features/pos/data/product_scores.h"
#include "features/pos/providers/cart_provider.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace tillora {

// These two tenders are recorded with a received amount and change; the others carry a transaction
// id instead.
const QString PaymentModalState::kCash = QStringLiteral("CASH");
const QString PaymentModalState::kCredit = QStringLiteral("CREDIT");

namespace {

// The keys are only marked for translation here and are looked up when shown, so the text follows
// a language switch.
const char *const kFailedKey = QT_TR_NOOP("payment.failed");
const char *const kStorageFullKey = QT_TR_NOOP("payment.storageFull");

QString failedText()
{
    return QCoreApplication::translate("PaymentModal", kFailedKey);
}

// The sale payload: keys in this order; the outbox adds "offlineSyncId" as the last one.
OrderedJson salePayload(const QString &method, double discount, const std::optional<double> &cash, double change,
                        const QString &transactionId, const QList<CartItem> &lines, TaxMode taxMode,
                        const std::optional<Customer> &customer)
{
    OrderedJson details = OrderedJson::object();
    // Cash is set for CASH and CREDIT and empty for other tenders, so the details hold either the
    // received amount with its change or a transaction id, not both.
    if (cash) {
        details.insert(QStringLiteral("cashReceived"), *cash);
        details.insert(QStringLiteral("change"), change);
    } else {
        details.insert(QStringLiteral("txnId"), transactionId);
    }
    OrderedJson items = OrderedJson::array();
    for (const CartItem &line : lines) {
        OrderedJson item = OrderedJson::object();
        // Missing values are left out of the item instead of being sent as null. A line without a
        // product id is still recorded by its name.
        if (line.productId)
            item.insert(QStringLiteral("productId"), *line.productId);
        item.insert(QStringLiteral("productName"), line.productName);
        item.insert(QStringLiteral("quantity"), line.quantity);
        item.insert(QStringLiteral("unitPrice"), line.unitPrice);
        if (line.originalUnitPrice)
            item.insert(QStringLiteral("originalUnitPrice"), *line.originalUnitPrice);
        if (line.costPrice)
            item.insert(QStringLiteral("costPrice"), *line.costPrice);
        item.insert(QStringLiteral("taxRate"), line.taxRate);
        items.append(item);
    }
    OrderedJson payload = OrderedJson::object();
    payload.insert(QStringLiteral("paymentMethod"), method);
    payload.insert(QStringLiteral("discount"), discount);
    payload.insert(QStringLiteral("paymentDetails"), details);
    payload.insert(QStringLiteral("items"), items);
    payload.insert(QStringLiteral("taxMode"), taxModeWire(taxMode));
    // The chosen customer goes along with whatever tender is used, not just with credit.
    if (customer)
        payload.insert(QStringLiteral("customerId"), customer->id);
    return payload;
}

// Received minus total when above 0, in cents; a difference that is not a number counts as 0.
double changeFor(double received, double total)
{
    // With 50 received for 42.35 the change is 7.65. With 20 received on credit for 50 it is 0, so
    // a shortfall does not turn into negative change.
    const double difference = received - total;
    if (!std::isfinite(difference) || difference <= 0)
        return 0;
    return toMoney(difference);
}

bool isKey(const QKeyEvent &event, const char *shortcutId)
{
    return matchesKeys(event, shortcutKeys(QString::fromLatin1(shortcutId)));
}

// The locale's short numeric date with the full year, and its short time with seconds.
QString localeDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // "M/d/yy" becomes "M/d/yyyy". Without the check, a format that already has four letters would
    // have each pair doubled and end up with eight.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString localeTimeFormat(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1Char('s'))) {
        // The seconds go right after the minutes so that a day-period mark stays last: "h:mm AP"
        // becomes "h:mm:ss AP". A format without "mm" is left as it is.
        const qsizetype minutes = format.indexOf(QLatin1String("mm"));
        if (minutes >= 0)
            format.insert(minutes + 2, QLatin1String(":ss"));
    }
    return format;
}

} // namespace

// The search delay reads m_hooks and not the hooks parameter, which has been moved from by then.
// This relies on m_hooks being declared before m_customerSearchDelay, since members are
// initialized in declaration order.
PaymentModalState::PaymentModalState(CartProvider &cart, AuthProvider *auth, SaleSubmitter *submitter,
                                     HttpClient &client, Options options, Hooks hooks, QObject *parent)
    : QObject(parent), m_cart(&cart), m_auth(auth), m_submitter(submitter), m_api(client),
      m_options(std::move(options)), m_hooks(std::move(hooks)),
      m_customerSearchDelay(kCustomerSearchDelay, m_hooks.timers ? *m_hooks.timers : TimerFactory::system())
{
    // A hook given by the caller is kept; only the empty ones get the application's own behaviour.
    if (!m_hooks.recordSold)
        m_hooks.recordSold = [](const std::optional<QString> &storeId, const QStringList &ids) {
            ProductScores::recordSold(storeId, ids);
        };
    // Without shared printer preferences the hook stays empty, and lookUpPrinter then leaves the
    // printer flag alone.
    if (!m_hooks.hasDefaultReceiptPrinter && PrinterPrefs::shared()) {
        m_hooks.hasDefaultReceiptPrinter = []() -> QCoro::Task<bool> {
            // The preferences are fetched again because the hook runs later than this check. If
            // they are gone, a printer is assumed.
            PrinterPrefs *prefs = PrinterPrefs::shared();
            co_return !prefs || prefs->defaultPrinter(PrinterRole::receipt).has_value();
        };
    }
    if (!m_hooks.playSound)
        m_hooks.playSound = [](const QString &name) { AppAudio::play(name); };
    if (!m_hooks.isTextInputFocused)
        m_hooks.isTextInputFocused = [] { return tillora::isShownTextInputFocused(); };
    // The error box is written when read: a shown one is read again, in the new language, after a switch.
    followLanguage(this, [this] {
        if (!m_errorText.isEmpty())
            notify();
    });
    // This comes last because opening already uses the hooks filled in above.
    open();
}

PaymentModalState::PaymentModalState(CartProvider &cart, AuthProvider *auth, SaleSubmitter *submitter,
                                     HttpClient &client, Options options, QObject *parent)
    : PaymentModalState(cart, auth, submitter, client, std::move(options), Hooks(), parent)
{
}

// Releases what could still call back into this object, as close does, but emits no signals while
// the object is being destroyed.
PaymentModalState::~PaymentModalState()
{
    if (m_open) {
        m_open = false;
        m_keys.remove();
        m_customerSearchDelay.cancel();
        m_receiptWatch.cancel();
    }
}

// ---- opening and closing

void PaymentModalState::open()
{
    // Set first, because notify and the lookups started below do nothing for a dialog that is not
    // open.
    m_open = true;
    lookUpPrinter();
    m_method = m_options.quickPayMethod.value_or(kCash);
    if (m_auth && m_auth->user())
        m_shopCountry = m_auth->user()->organizationCountry;
    m_methods = tendersFor(m_shopCountry, TenderContext::sale);
    m_quickTenders = tendersFor(m_shopCountry, TenderContext::quickPay);
    // A request to pick a customer wins over a quick tender. A quick tender alone skips the method
    // step, and with neither the dialog starts at the choice of method.
    if (m_options.onCustomer)
        m_step = Step::customer;
    else if (!m_options.quickPayMethod)
        m_step = Step::method;
    else
        m_step = Step::details;
    // Quick cash starts with the exact total received, so the sale can be completed at once. On
    // the ordinary path selectMethod does the same.
    if (m_options.quickPayMethod == kCash)
        setCashReceived(total());
    // The empty query loads a first list before the customer step needs it.
    fetchCustomers(QString());
    if (m_hooks.registerKeys) {
        // The filter's handler goes through a QPointer, so a call after destruction answers false
        // instead of reaching a dead object.
        QPointer<PaymentModalState> self(this);
        m_keys = AppKeyFilter::instance().add([self](const QKeyEvent &event) { return self && self->handleKey(event); },
                                              KeyClaimantTier::Modal);
    }
    // The cart is read afresh for every figure; its changes redraw the dialog.
    connect(m_cart, &CartProvider::changed, this, &PaymentModalState::notify);
}

// Only a clear "no" from the lookup changes the flag. A failed lookup is reported and counts as
// having a printer.
QCoro::Task<void> PaymentModalState::lookUpPrinter()
{
    if (!m_hooks.hasDefaultReceiptPrinter)
        co_return;
    QPointer<PaymentModalState> self(this);
    bool hasPrinter = true;
    try {
        QCoro::Task<bool> lookup = m_hooks.hasDefaultReceiptPrinter();
        hasPrinter = co_await std::move(lookup);
    } catch (const std::exception &error) {
        ErrorReporter::report(error, QStringLiteral("PaymentModal.defaultPrinter"));
    }
    if (self && self->m_open && !hasPrinter) {
        m_hasReceiptPrinter = false;
        notify();
    }
}

// Calling this again does nothing. The open flag drops before the signals, so a listener that
// calls close in turn comes straight back.
void PaymentModalState::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_keys.remove();
    m_customerSearchDelay.cancel();
    m_receiptWatch.cancel();
    // Emitted directly, because notify is silent once the dialog is no longer open.
    emit changed();
    emit closed();
}

// The header button does nothing while a sale is being recorded or on the success step.
void PaymentModalState::headerClose()
{
    if (m_submitting || m_step == Step::success)
        return;
    close();
}

// Unlike headerClose this works at any step, even during a submit. The running completion then
// skips the receipt but still removes the sold cart.
void PaymentModalState::dismiss()
{
    close();
}

void PaymentModalState::notify()
{
    if (m_open)
        emit changed();
}

// ---- amounts and tenders

double PaymentModalState::total() const
{
    return m_cart ? m_cart->total() : 0;
}

bool PaymentModalState::cartHasLines() const
{
    return m_cart && !m_cart->isEmpty();
}

double PaymentModalState::subtotal() const
{
    return m_cart ? m_cart->subtotal() : 0;
}

double PaymentModalState::discount() const
{
    return m_cart ? m_cart->discount() : 0;
}

bool PaymentModalState::isChangeShown() const
{
    return m_received >= total();
}

double PaymentModalState::change() const
{
    return changeFor(m_received, total());
}

bool PaymentModalState::canComplete() const
{
    // Nothing to sell is nothing to record.
    if (!cartHasLines())
        return false;
    // Only cash has to cover the total. Credit may be completed with nothing or just a part
    // received.
    return m_method != kCash || m_received >= total();
}

QList<double> PaymentModalState::cashSuggestions() const
{
    return tillora::cashSuggestions(m_shopCountry, total());
}

// Keeps the number and the field's text in step; 0 is shown as an empty field. It does not redraw,
// so callers notify once they have finished their other changes.
void PaymentModalState::setCashReceived(double amount)
{
    m_received = amount;
    m_receivedText = amount > 0 ? toCurrency(amount) : QString();
}

void PaymentModalState::selectMethod(const QString &code)
{
    if (!m_open || m_submitting || (m_step != Step::method && m_step != Step::details))
        return;
    m_method = code;
    // An id typed for one tender never rides along with another (nor survives a fresh pick of
    // the same one): the wallet field is drawn empty, so what is sent must be empty too.
    m_transactionId.clear();
    // Credit needs a customer first; chooseCustomer then moves on to the details with nothing
    // received.
    if (code == kCredit) {
        m_step = Step::customer;
    } else {
        m_step = Step::details;
        // Cash starts at the exact total. Other tenders leave the old amount standing, which does
        // no harm because their sales do not read it.
        if (code == kCash)
            setCashReceived(total());
    }
    notify();
}

// The text is kept exactly as typed, so the field is not rewritten under the cursor as it would be
// through setCashReceived. Text that is not a number counts as 0 received.
void PaymentModalState::setReceivedText(const QString &text)
{
    m_receivedText = text;
    m_received = parseDecimal(text).value_or(0);
    notify();
}

void PaymentModalState::pickCashAmount(double amount)
{
    setCashReceived(amount);
    notify();
}

void PaymentModalState::clearAmount()
{
    setCashReceived(0);
    notify();
}

void PaymentModalState::setTransactionId(const QString &text)
{
    m_transactionId = text;
}

void PaymentModalState::changeCustomer()
{
    if (m_step != Step::details || m_submitting)
        return;
    m_step = Step::customer;
    notify();
}

void PaymentModalState::backToMethod()
{
    if (m_step != Step::details || m_submitting)
        return;
    m_step = Step::method;
    notify();
}

// The check that cash covers the total is made here, because handleComplete does not compare the
// two.
void PaymentModalState::complete()
{
    if (!canComplete() || m_submitting)
        return;
    handleComplete();
}

// ---- customers

QList<Customer> PaymentModalState::filteredCustomers() const
{
    // Names match without regard to case, while phones are compared with the text as typed. An
    // empty search matches everyone.
    const QString search = m_customerSearch.toLower();
    QList<Customer> out;
    for (const Customer &customer : m_customers) {
        if (customer.name.toLower().contains(search) || customer.phone.value_or(QString()).contains(m_customerSearch))
            out.append(customer);
    }
    return out;
}

void PaymentModalState::setCustomerSearch(const QString &text)
{
    m_customerSearch = text;
    notify();
    QPointer<PaymentModalState> self(this);
    // The customers already loaded are filtered at once by the redraw above; the server is asked
    // only after the delay.
    m_customerSearchDelay.run([self, text] {
        if (self)
            self->fetchCustomers(text);
    });
}

// A query shorter than kMinCustomerQuery is sent as an empty one, so the first letters typed do
// not each cause a search of their own.
QCoro::Task<void> PaymentModalState::fetchCustomers(QString query)
{
    const QString q = query.size() < kMinCustomerQuery ? QString() : query;
    // The same query is not sent twice, unless the list is empty; that lets a first load that
    // failed or found nothing be tried again.
    if (q == m_lastQuery && !m_customers.isEmpty())
        co_return;
    m_lastQuery = q;
    QPointer<PaymentModalState> self(this);
    try {
        QCoro::Task<QList<Customer>> search = m_api.searchCustomers(q);
        QList<Customer> found = co_await std::move(search);
        // The wait may have outlived the dialog, so self is tested before any member is touched.
        if (!self || !self->m_open)
            co_return;
        m_customers = std::move(found);
        notify();
    } catch (...) {
        // The list stays as it was; nothing is shown.
    }
}

// An id that is not in the loaded list changes nothing.
void PaymentModalState::chooseCustomer(const QString &customerId)
{
    for (const Customer &customer : std::as_const(m_customers)) {
        if (customer.id != customerId)
            continue;
        m_selectedCustomer = customer;
        // The received amount starts again from nothing: on credit it means no down payment, and
        // for cash it has to be entered anew.
        setCashReceived(0);
        m_step = Step::details;
        notify();
        return;
    }
}

void PaymentModalState::showNewCustomerForm()
{
    m_newCustomerForm = true;
    notify();
}

void PaymentModalState::hideNewCustomerForm()
{
    m_newCustomerForm = false;
    notify();
}

void PaymentModalState::setNewCustomerName(const QString &text)
{
    m_newCustomerName = text;
    notify();
}

void PaymentModalState::setNewCustomerPhone(const QString &text)
{
    m_newCustomerPhone = text;
    notify();
}

void PaymentModalState::saveNewCustomer()
{
    if (m_newCustomerName.isEmpty() || m_creatingCustomer)
        return;
    handleCreateCustomer();
}

QCoro::Task<void> PaymentModalState::handleCreateCustomer()
{
    if (m_newCustomerName.isEmpty() || m_creatingCustomer)
        co_return;
    // Set before the request goes out, so a second press on save is turned away by the check
    // above.
    m_creatingCustomer = true;
    notify();
    QPointer<PaymentModalState> self(this);
    std::optional<ShownText> failure;
    try {
        OrderedJson body = OrderedJson::object();
        body.insert(QStringLiteral("name"), m_newCustomerName);
        body.insert(QStringLiteral("phone"), m_newCustomerPhone);
        QCoro::Task<Customer> create = m_api.createCustomer(std::move(body));
        const Customer created = co_await std::move(create);
        if (!self || !self->m_open)
            co_return;
        // Put at the front of the loaded list, so the new customer shows up without another
        // search.
        m_customers.prepend(created);
        m_selectedCustomer = created;
        m_newCustomerForm = false;
        m_creatingCustomer = false;
        setCashReceived(0);
        m_step = Step::details;
        notify();
        co_return;
    } catch (const std::exception &error) {
        ErrorReporter::report(error, QStringLiteral("PaymentModal.createCustomer"));
        failure = errorShown(std::current_exception());
    }
    if (!self || !self->m_open)
        co_return;
    m_creatingCustomer = false;
    // Success returns inside the try block, so this point is reached only after the catch has
    // filled failure.
    m_errorText = *failure;
    notify();
}

// ---- completing a sale

QCoro::Task<void> PaymentModalState::handleComplete()
{
    return handleComplete(std::nullopt);
}

// Takes a snapshot of the cart, submits it, then shows the receipt and runs the follow-up steps. A
// failed submit leaves the cart for another try; once the submit has succeeded, nothing later
// takes the sale back. The exact-cash shortcut passes the amount as overrideCash, and without it
// m_received is used.
QCoro::Task<void> PaymentModalState::handleComplete(std::optional<double> overrideCash)
{
    // One completion at a time, and only before the sale is recorded: the success step (or a
    // closed dialog) never records the same cart again.
    if (!m_open || m_submitting || (m_step != Step::method && m_step != Step::details) || !cartHasLines())
        co_return;

    QPointer<PaymentModalState> self(this);
    // The cart gets a pointer of its own because it must still be closed when the dialog is gone,
    // and it may itself disappear during the wait.
    QPointer<CartProvider> cart = m_cart;
    // The cart as it is sold: the payload and the receipt are both made of this.
    const QString soldCartId = cart->activeCartId();
    const QList<CartItem> lines = cart->items();
    const double subtotal = cart->subtotal();
    const double discount = cart->discount();
    const TaxMode taxMode = cart->taxMode();
    const SaleTaxResult totals = cart->totals();
    const double total = totals.total;

    m_errorText.clear();
    // Set before the first wait, so a second press during the submit meets the guard at the top.
    m_submitting = true;
    notify();

    // Stays empty for tenders other than cash and credit, which makes the payload carry the
    // transaction id and leaves the receipt without a cash figure.
    std::optional<double> cash;
    double changeGiven = 0;
    if (m_method == kCash || m_method == kCredit) {
        cash = overrideCash.value_or(m_received);
        changeGiven = changeFor(*cash, total);
    }
    const OrderedJson payload =
        salePayload(m_method, discount, cash, changeGiven, m_transactionId, lines, taxMode, m_selectedCustomer);
    // Read before the wait, so the sale and the product scores go to the same store even if the
    // active one changes meanwhile.
    const std::optional<QString> storeId = m_auth ? m_auth->activeStoreId() : std::nullopt;

    SaleSubmitResult result;
    std::optional<ShownText> failure;
    try {
        // A missing outbox takes the same path as a failed submit: the error is shown and the cart
        // stays.
        if (!m_submitter)
            throw std::runtime_error("no outbox to record the sale in");
        QCoro::Task<SaleSubmitResult> submit = m_submitter->submit(payload, storeId.value_or(QString()), total);
        result = co_await std::move(submit);
    } catch (const std::exception &error) {
        ErrorReporter::report(error, QStringLiteral("PaymentModal.complete"));
        failure = errorShown(std::current_exception());
    }
    if (failure) {
        // Nothing was recorded: the step and the cart stay, Complete can be pressed again.
        if (self) {
            // Cleared even when the dialog has been closed; only the error text and the redraw
            // depend on its being open.
            m_submitting = false;
            if (m_open) {
                m_errorText = *failure;
                notify();
            }
        }
        co_return;
    }

    // The sale is in the outbox. Whatever happens from here, its cart goes.
    if (!self || !self->m_open) {
        if (self)
            self->m_submitting = false;
        // Closed by the id taken at the start, because another cart may have become the active one
        // during the submit.
        if (cart)
            cart->closeCart(soldCartId);
        co_return;
    }

    // Built from the snapshot and not from the live cart, so closing the cart further down does
    // not empty the receipt.
    ReceiptSnapshot receipt;
    for (const CartItem &line : lines)
        receipt.lines.append(ReceiptLine{line.productName, line.quantity, line.unitPrice, line.originalUnitPrice});
    receipt.subtotal = subtotal;
    receipt.discount = discount;
    receipt.total = total;
    receipt.taxMode = taxMode;
    receipt.taxBreakdown = totals.breakdown;
    receipt.cash = cash;
    receipt.change = changeGiven;
    m_receipt = receipt;

    // A date that cannot be written is reported and does not hold up the success step, since the
    // sale is already recorded.
    try {
        const std::optional<UserInfo> user = m_auth ? m_auth->user() : std::nullopt;
        m_receiptDate = formatReceiptDate(languageCode(), localNow(shopTimeZone(user)));
    } catch (const std::exception &error) {
        ErrorReporter::report(error, QStringLiteral("PaymentModal.receiptDate"));
    }

    m_receiptNumber = result.receipt;
    m_pending = result.pending;
    // A pending sale is not yet called saved offline; awaitDelivery sets that mark if the first
    // delivery does not succeed.
    m_savedOffline = false;
    // The success step is in place before the follow-up steps run, so an error from one of them
    // appears there and not on the payment form.
    m_step = Step::success;
    m_submitting = false;
    notify();

    QStringList productIds;
    for (const CartItem &line : lines)
        if (line.productId)
            productIds.append(*line.productId);

    // Each step runs in its own guard, so a sound that fails to play does not stop the cart from
    // being closed. The lambdas may capture locals by reference because runAfterSale calls them
    // before it returns.
    runAfterSale("watch", [&] { watchReceipt(result.rowId, result.delivered); });
    runAfterSale("sound", [&] { m_hooks.playSound(QStringLiteral("checkout")); });
    runAfterSale("review", [] { ReviewService().recordSale(); });
    runAfterSale("recent", [&] {
        if (cart)
            cart->addRecentProducts(productIds);
    });
    runAfterSale("scores", [&] { m_hooks.recordSold(storeId, productIds); });
    runAfterSale("close", [&] {
        if (cart)
            cart->closeCart(soldCartId);
    });
}

// Runs one follow-up step and keeps its failure from reaching the others. The error is reported
// under the step's name and shown if the dialog is still open, but the sale stands.
void PaymentModalState::runAfterSale(const char *what, const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &error) {
        ErrorReporter::report(error, QStringLiteral("PaymentModal.afterSale ") + QLatin1String(what));
        if (m_open) {
            m_errorText = errorShown(std::current_exception());
            notify();
        }
    } catch (...) {
        ErrorReporter::report(std::current_exception(),
                              QStringLiteral("PaymentModal.afterSale ") + QLatin1String(what));
        if (m_open) {
            // Something thrown that is not a std::exception carries no message to read, so the
            // general failure text is used.
            m_errorText = ShownText::key(QString::fromLatin1(kFailedKey));
            notify();
        }
    }
}

void PaymentModalState::watchReceipt(qint64 rowId, std::optional<Completer<bool>> delivered)
{
    m_receiptWatch.cancel();
    // Remembered so that answers about an earlier row can be told apart and ignored.
    m_watchedRow = rowId;
    if (delivered)
        awaitDelivery(rowId, *delivered);
    if (!m_submitter)
        return;
    QPointer<PaymentModalState> self(this);
    m_receiptWatch = m_submitter->watch(rowId, this, [self, rowId](const SaleSubmitResult &result) {
        if (!self || !self->m_open || self->m_watchedRow != rowId)
            return;
        // The offline mark lasts only while the sale is pending: once the row is delivered it is
        // dropped, and until then it stays as awaitDelivery left it.
        const bool savedOffline = result.pending ? self->m_savedOffline : false;
        // An update that changes none of the three values causes no redraw.
        if (result.receipt == self->m_receiptNumber && result.pending == self->m_pending &&
            savedOffline == self->m_savedOffline)
            return;
        self->m_receiptNumber = result.receipt;
        self->m_pending = result.pending;
        self->m_savedOffline = savedOffline;
        self->notify();
    });
}

// Only a negative answer is acted on here. After a successful delivery the new receipt number and
// state arrive through the watch.
QCoro::Task<void> PaymentModalState::awaitDelivery(qint64 rowId, Completer<bool> delivered)
{
    QPointer<PaymentModalState> self(this);
    const bool synced = co_await delivered;
    // A row the watch already saw delivered is not marked offline by a late answer.
    if (!synced && self && self->m_open && self->m_watchedRow == rowId && self->m_pending) {
        self->m_savedOffline = true;
        self->notify();
    }
}

// ---- success step

void PaymentModalState::newSale()
{
    if (m_step != Step::success)
        return;
    close();
}

void PaymentModalState::printReceipt()
{
    if (m_step == Step::success && m_open)
        emit printReceiptRequested();
}

void PaymentModalState::sendReceipt()
{
    if (m_step == Step::success && m_open)
        emit sendReceiptRequested();
}

void PaymentModalState::setupPrinter()
{
    if (m_step != Step::success)
        return;
    // The request goes out before closing, so its listener runs while the dialog is still open.
    emit printerSetupRequested();
    close();
}

// ---- keys

bool PaymentModalState::handleKey(const QKeyEvent &event)
{
    // Returning true keeps the key from other handlers. Repeats from a held key are ignored, so
    // holding one down does not complete or step back again and again.
    if (!m_open || event.type() != QEvent::KeyPress || event.isAutoRepeat() ||
        keyEventKind(event) != KeyEventKind::Down)
        return false;

    // Both keys are taken without effect during a submit, so they do not act on whatever lies
    // behind the dialog. Other keys pass through.
    if (m_submitting)
        return isKey(event, "exactCash") || isKey(event, "stepBack");

    if (m_step == Step::success) {
        if (isKey(event, "receiptPrint")) {
            printReceipt();
            return true;
        }
        if (isKey(event, "newSale")) {
            // If a text field has the focus, the key belongs to the typing there and is left to
            // it.
            if (m_hooks.isTextInputFocused())
                return false;
            newSale();
            return true;
        }
        return isKey(event, "stepBack") || isKey(event, "exactCash");
    }

    const bool canPay = m_step == Step::method || m_step == Step::details;
    // Switches to cash whatever tender was chosen and pays exactly the total, so complete's check
    // of the received amount is not needed. On the customer step the key is taken but does
    // nothing.
    if (isKey(event, "exactCash")) {
        if (canPay && cartHasLines()) {
            m_method = kCash;
            notify();
            handleComplete(total());
        }
        return true;
    }
    // Positions count from 1, so payTender2 picks index 1 of the quick tenders. A shop with fewer
    // tenders still takes the key, without effect.
    for (const auto &[id, position] : {std::pair{"payTender2", 2}, std::pair{"payTender3", 3}}) {
        if (isKey(event, id)) {
            if (canPay && m_quickTenders.size() >= position)
                selectMethod(m_quickTenders.at(position - 1));
            return true;
        }
    }
    if (isKey(event, "payCustomer")) {
        if (canPay) {
            m_step = Step::customer;
            notify();
        }
        return true;
    }
    // Stepping back runs from customer to details, from details to method, and from method out of
    // the dialog. The customer step leads to the details even if it was reached from the method
    // step.
    if (isKey(event, "stepBack")) {
        if (m_step == Step::method) {
            close();
        } else if (m_step == Step::details) {
            m_step = Step::method;
            notify();
        } else {
            m_step = Step::details;
            notify();
        }
        return true;
    }
    return false;
}

// ---- texts

QString PaymentModalState::formatReceiptDate(const QString &languageCode, const DateTime &shopLocalTime)
{
    // The value's own fields are the shop's wall clock.
    const QDateTime time = shopLocalTime.toUtc();
    const QLocale locale(languageCode);
    // QLocale falls back to the C locale for a code it does not know. That case and an empty code
    // are reported and written in the United States style below, so the receipt still has a date.
    if (!languageCode.isEmpty() && locale.language() != QLocale::C)
        return locale.toString(time, localeDateFormat(locale)) + QStringLiteral(", ") +
               locale.toString(time, localeTimeFormat(locale));
    ErrorReporter::report(QStringLiteral("no date format for language \"%1\"").arg(languageCode),
                          QStringLiteral("PaymentModal.receiptDate"));
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time, QStringLiteral("M/d/yyyy, h:mm:ss AP"));
}

// Picks the most specific text there is: full storage first, then the server's own "error" string,
// then a text written from the exception with the general failure as its fallback.
QString PaymentModalState::errorMessage(const std::exception &error)
{
    // Pressing Complete again cannot help until some space is freed: said as such.
    if (isStorageFull(error))
        return QCoreApplication::translate("PaymentModal", kStorageFullKey);
    // An HTTP error without a response has no body to read and goes on to the general text, as
    // does a body that is not an object or has no "error" string.
    if (const auto *http = dynamic_cast<const HttpClientError *>(&error); http && http->response()) {
        const QJsonValue body = http->response()->data;
        if (body.isObject()) {
            const QJsonValue serverText = body.toObject().value(QStringLiteral("error"));
            if (serverText.isString())
                return serverText.toString();
        }
    }
    return writeErrorMessage(error, failedText());
}

// Keeps the exception itself and not a finished text, so the message can be written again after a
// language switch. Rethrowing brings back the real type, which errorMessage needs for its casts.
ShownText PaymentModalState::errorShown(std::exception_ptr error)
{
    return ShownText::written([error] {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            return errorMessage(e);
        } catch (...) {
        }
        return failedText();
    });
}

QString PaymentModalState::languageCode() const
{
    if (m_hooks.languageCode)
        return m_hooks.languageCode();
    return Translations::currentLocale();
}

// The id field is for wallet tenders only; a code that is not in the list shows none.
bool PaymentModalState::isTransactionIdShown() const
{
    for (const Tender &t : kTenders())
        if (t.code == m_method)
            return t.tone == TenderTone::wallet;
    return false;
}

QString PaymentModalState::formatAmount(double amount) const
{
    return formatTotal(amount, languageCode());
}

QString PaymentModalState::formatMoneyAmount(double amount) const
{
    return formatMoney(amount, languageCode());
}

// A name that is empty or only spaces gets "?" in place of a letter.
QString PaymentModalState::avatarLetter(const QString &name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper();
}

// A missing phone and an empty one are shown alike.
QString PaymentModalState::phoneLine(const QVariant &phone)
{
    const QString text = phone.isValid() && !phone.isNull() ? phone.toString() : QString();
    return text.isEmpty() ? tr("payment.noPhone") : text;
}

// ---- QML reads

QVariantList PaymentModalState::qmlCashSuggestions() const
{
    QVariantList out;
    for (const double amount : cashSuggestions())
        out.append(amount);
    return out;
}

QVariantList PaymentModalState::qmlFilteredCustomers() const
{
    return gadgetList(filteredCustomers());
}

QVariant PaymentModalState::qmlSelectedCustomer() const
{
    // Without a customer the QVariant is invalid, which QML sees as undefined.
    return m_selectedCustomer ? QVariant::fromValue(*m_selectedCustomer) : QVariant();
}

QVariant PaymentModalState::qmlReceiptCash() const
{
    const std::optional<double> cash = cashSummaryAmount(m_receipt);
    return cash ? QVariant(*cash) : QVariant();
}

// An amount of 0, as on a credit sale with nothing paid, counts as no cash, just like a tender
// that has no cash figure at all.
std::optional<double> cashSummaryAmount(const PaymentModalState::ReceiptSnapshot &receipt)
{
    if (receipt.cash && *receipt.cash > 0)
        return receipt.cash;
    return std::nullopt;
}

} // namespace tillora
