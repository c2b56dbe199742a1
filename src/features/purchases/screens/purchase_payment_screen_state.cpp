/*
 * Loads one purchase and lets the user record a payment against what is still due, either as one
 * typed total or split over its products. The screen state fetches the purchase and builds the
 * form from the first answer; later answers only move the form's due amount. After a stored load
 * the access check may send the user to the back target. A submit validates the input, posts it
 * under an offline sync id, then shows a toast and leaves. A store switch drops the form and the
 * purchase and loads again, so the form never outlives the store it was built for.
 */
#include "purchase_payment_screen_state.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/router/route.h"
#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/sync/sale_submitter.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"
#include "core/utils/tenders.h"
#include "core/widgets/app_toast.h"
#include "features/purchases/screens/purchase_detail_state.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <exception>

namespace tillora {

namespace {

// With nobody signed in there is no country to pass, and tendersFor gets nullopt in its place.
QStringList purchaseTenders()
{
    const UserInfo *user = signedInUser();
    return tendersFor(user ? user->organizationCountry : std::nullopt, TenderContext::purchase);
}

} // namespace

// ---- the form

PurchasePaymentForm::PurchasePaymentForm(const StockPurchaseDetail &detail, QStringList methods, IdGenerator newId,
                                         HttpClient &client, PurchasePaymentScreenState *screen)
    : QObject(screen), m_api(client), m_screen(screen), m_purchaseId(detail.id),
      m_allocation(new PaymentAllocationController(detail.items, detail.outstanding(), this)),
      m_amount(new TextController(formatJsNumber(detail.outstanding()), this)), m_notes(new TextController(this)),
      m_outstanding(detail.outstanding()), m_methods(std::move(methods)),
      m_payment(std::move(newId), [this] { notify(); })
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &PurchasePaymentForm::changed);
    // Edits in either controller are passed on as changed, so the computed amounts are read again.
    // The notes controller is not connected because no computed value depends on it.
    connect(m_allocation, &PaymentAllocationController::changed, this, &PurchasePaymentForm::notify);
    connect(m_amount, &TextController::textChanged, this, &PurchasePaymentForm::notify);
}

// Repeats dispose() for a form that is deleted without it; after an earlier dispose() the flag
// makes this a no-op.
PurchasePaymentForm::~PurchasePaymentForm()
{
    dispose();
}

// The flag is set first, which silences notify() and makes the other methods return early, and the
// signals are cut before the controllers go. The pointers are null afterwards, so code reading
// them has to check m_disposed first.
void PurchasePaymentForm::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    disconnect(m_allocation, nullptr, this, nullptr);
    disconnect(m_amount, nullptr, this, nullptr);
    m_allocation->dispose();
    delete m_allocation;
    m_allocation = nullptr;
    delete m_amount;
    m_amount = nullptr;
    delete m_notes;
    m_notes = nullptr;
}

// Accepts just "products" and "total"; another string leaves the mode as it is. The typed amount
// and the allocations are both kept, so switching back and forth loses no input.
void PurchasePaymentForm::setMode(const QString &mode)
{
    if (m_disposed)
        return;
    const bool products = mode == QLatin1String("products");
    if (!products && mode != QLatin1String("total"))
        return;
    if (products == m_products)
        return;
    m_products = products;
    notify();
}

void PurchasePaymentForm::setMethod(const QString &code)
{
    if (m_disposed || code == m_method || code.isEmpty())
        return;
    m_method = code;
    notify();
}

// In total mode the button stays enabled even for an empty or too large amount, and runSubmit()
// explains the problem with a toast. In products mode an invalid allocation disables it.
bool PurchasePaymentForm::canSubmit() const
{
    if (m_disposed || busy())
        return false;
    return !m_products || m_allocation->isValid();
}

// Called when a reload brings a new due amount. What the user has typed or allocated is left
// alone, and the total-mode limit in runSubmit() uses the new figure.
void PurchasePaymentForm::setOutstanding(double outstanding)
{
    if (outstanding == m_outstanding)
        return;
    m_outstanding = outstanding;
    notify();
}

// Text that does not parse counts as 0, so an empty field leaves the whole due amount remaining.
double PurchasePaymentForm::payingNow() const
{
    if (m_disposed)
        return 0;
    if (m_products)
        return m_allocation->allocatedTotal();
    return parseDecimal(m_amount->text().trimmed()).value_or(0.0);
}

// Can go below zero: 50 due with 60 typed gives -10. remainingText() shows that as 0.
double PurchasePaymentForm::remaining() const
{
    return toTwoDecimals(m_outstanding - payingNow());
}

QString PurchasePaymentForm::payingNowText() const
{
    return formatMoney(payingNow(), interfaceLanguage());
}

QString PurchasePaymentForm::dueText() const
{
    return formatTotal(m_outstanding, interfaceLanguage());
}

QString PurchasePaymentForm::remainingText() const
{
    const double left = remaining();
    return formatTotal(left < 0 ? 0.0 : left, interfaceLanguage());
}

bool PurchasePaymentForm::shown() const
{
    return !m_disposed && m_screen && m_screen->shown();
}

void PurchasePaymentForm::submit()
{
    if (busy() || m_disposed)
        return;
    runDetached(runSubmit(), QStringLiteral("PurchasePaymentForm.submit"));
}

QCoro::Task<void> PurchasePaymentForm::runSubmit()
{
    if (busy() || m_disposed)
        co_return;
    double amount = 0;
    // Stays unset in total mode, so the request carries allocations only when the user split the
    // payment by product.
    std::optional<QList<PurchasePaymentAllocationInput>> allocations;
    if (m_products) {
        // The first matching problem is the one shown: nothing allocated, then more than the
        // purchase's due, then what is left of isValid(), reported as too much on an item.
        const char *problem = nullptr;
        if (!(m_allocation->allocatedTotal() > 0))
            problem = "purchases.allocationRequired";
        else if (m_allocation->exceedsHeaderDue())
            problem = "purchases.paymentExceedsDue";
        else if (!m_allocation->isValid())
            problem = "purchases.allocationExceedsItem";
        if (problem) {
            AppToast::instance().error(tr(problem));
            co_return;
        }
        amount = m_allocation->allocatedTotal();
        allocations = m_allocation->toPayload();
    } else {
        const std::optional<double> typed = parseDecimal(m_amount->text().trimmed());
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // amounts.
        if (!typed || !(*typed > 0)) {
            AppToast::instance().error(tr("expenses.amountRequired"));
            co_return;
        }
        // No tolerance here: the typed amount goes out as typed.
        if (*typed > m_outstanding) {
            AppToast::instance().error(tr("purchases.paymentExceedsDue"));
            co_return;
        }
        amount = *typed;
    }
    // Copied before the wait and captured by value, so edits made while the request runs cannot
    // change what is sent.
    const QString id = m_purchaseId;
    const QString method = m_method;
    const QString notes = m_notes->text().trimmed();
    QCoro::Task<RecordedPayment::Outcome> submitted = m_payment.submit(
        [this, id, amount, method, notes, allocations](QString offlineSyncId) {
            return m_api.recordPayment(id, PurchasePaymentInput{amount, method, notes, allocations, offlineSyncId});
        },
        [this] { return shown(); }, QStringLiteral("PurchasePaymentForm.recordPayment"),
        tr("purchases.paymentError"));
    // An outcome other than recorded ends here: no success toast, and the user stays on the page
    // with the input intact.
    const RecordedPayment::Outcome outcome = co_await std::move(submitted);
    if (outcome != RecordedPayment::Outcome::recorded)
        co_return;
    AppToast::instance().success(tr("purchases.paymentSuccess"));
    // Busy stays on while the page is left.
    m_screen->leaveTo(m_screen->backTo());
}

void PurchasePaymentForm::notify()
{
    if (!m_disposed)
        emit changed();
}

// ---- the screen

PurchasePaymentScreenState::PurchasePaymentScreenState(QObject *parent)
    : PurchasePaymentScreenState(ApiClient::client(), IdGenerator(), parent)
{
}

// An empty generator falls back to SaleSubmitter::newOfflineSyncId. The screen keeps its own copy
// because each form it builds needs one.
PurchasePaymentScreenState::PurchasePaymentScreenState(HttpClient &client, IdGenerator newId, QObject *parent)
    : RecordDetailState(parent), m_client(client), m_api(client),
      m_newId(newId ? std::move(newId) : IdGenerator(&SaleSubmitter::newOfflineSyncId))
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &PurchasePaymentScreenState::changed);
    // The store on show now; a later different one reloads the page for it.
    if (AppStateProvider *app = AppStateProvider::shared()) {
        m_storeGeneration = app->storeGeneration();
        connect(app, &AppStateProvider::changed, this, &PurchasePaymentScreenState::onStoreGeneration);
    }
}

// Marking the flow gone comes first, so later checks of it stop. The form is a child that QObject
// would delete only after this class's members are destroyed, so it is disposed here while they
// still exist.
PurchasePaymentScreenState::~PurchasePaymentScreenState()
{
    m_flow.markGone();
    if (m_form)
        m_form->dispose();
}

// Loads only when the flow reports the id as accepted, so setting it again need not trigger
// another request.
void PurchasePaymentScreenState::setPurchaseId(const QString &id)
{
    if (m_flow.setId(id))
        load();
}

LocationNavigator *PurchasePaymentScreenState::navigator() const
{
    return m_navigator ? m_navigator : Navigator::shared();
}

// Empty until a purchase has loaded. A missing vendor name and an empty one are treated alike and
// show the "no vendor" text.
QString PurchasePaymentScreenState::subtitle() const
{
    if (!m_detail)
        return QString();
    const QString vendor = m_detail->vendorName.value_or(QString());
    return (vendor.isEmpty() ? tr("purchases.noVendor") : vendor) + QStringLiteral(" · ") + tr("purchases.due") +
           QLatin1Char(' ') + formatTotal(m_detail->outstanding(), interfaceLanguage());
}

// Prefers the return target carried by the navigator; otherwise it is the purchase's own page, for
// example "/purchases/42" for id 42. The id is encoded so that special characters in it cannot
// alter the path.
QString PurchasePaymentScreenState::backTo() const
{
    const QString fallback = QStringLiteral("/purchases/") + encodeComponent(m_flow.id());
    LocationNavigator *to = navigator();
    return to ? ReturnToNavigation(*to).backTargetOr(fallback) : fallback;
}

void PurchasePaymentScreenState::leaveTo(const QString &location)
{
    if (LocationNavigator *to = navigator())
        to->go(location);
}

void PurchasePaymentScreenState::load()
{
    if (m_flow.gone() || m_flow.id().isEmpty())
        return;
    runDetached(runLoad(false), QStringLiteral("PurchasePaymentScreenState.load"));
}

// The quiet variant of load(), awaited so that the caller knows when the reload has finished.
QCoro::Task<void> PurchasePaymentScreenState::refresh()
{
    if (m_flow.gone() || m_flow.id().isEmpty())
        co_return;
    QCoro::Task<void> again = runLoad(true);
    co_await std::move(again);
}

void PurchasePaymentScreenState::reloadFromServer()
{
    runDetached(refreshFromServer(*this), QStringLiteral("PurchasePaymentScreenState.refresh"));
}

void PurchasePaymentScreenState::retry()
{
    if (m_flow.gone() || m_flow.id().isEmpty())
        return;
    QPointer<PurchasePaymentScreenState> self(this);
    // The lambda is a plain function, not a coroutine: it reads self before handing back a task,
    // so no capture is needed after a suspension. If the screen has gone, it returns a task that
    // does nothing.
    runDetached(refreshFromServer([self]() -> QCoro::Task<void> {
                    if (!self)
                        return []() -> QCoro::Task<void> { co_return; }();
                    return self->runLoad(false);
                }),
                QStringLiteral("PurchasePaymentScreenState.retry"));
}

// The answer is stored and the form made or updated before the access check runs. Since that check
// follows each stored load, a quiet refresh that finds the purchase paid also leaves the page.
QCoro::Task<void> PurchasePaymentScreenState::runLoad(bool quiet)
{
    const QString id = m_flow.id();
    QCoro::Task<bool> loaded = m_flow.load<StockPurchaseDetail>(
        {quiet, true}, [this, id] { return m_api.getPurchaseDetail(id); },
        [this](StockPurchaseDetail answer) {
            m_detail = std::move(answer);
            if (!m_form)
                m_form = new PurchasePaymentForm(*m_detail, purchaseTenders(), m_newId, m_client, this);
            else
                m_form->setOutstanding(m_detail->outstanding());
        },
        // An earlier purchase stays, and with it the form.
        [] {}, QStringLiteral("PurchasePaymentScreenState.load"));
    const bool stored = co_await std::move(loaded);
    if (stored)
        guardAccess();
}

// A due amount of 0.005 or less counts as paid, which absorbs rounding remainders: 0.004 sends the
// user back, 0.01 keeps the page open.
void PurchasePaymentScreenState::guardAccess()
{
    if (!m_detail || m_flow.gone())
        return;
    const bool allowed = mayOperatePurchase(signedInUser()) && m_detail->outstanding() > 0.005;
    if (!allowed)
        leaveTo(backTo());
}

// The signal also fires for other app state changes, so the generation is compared first. It is
// stored before the reload, so further signals for the same store do not start another one.
void PurchasePaymentScreenState::onStoreGeneration()
{
    const AppStateProvider *app = AppStateProvider::shared();
    if (m_flow.gone() || !app || app->storeGeneration() == m_storeGeneration)
        return;
    m_storeGeneration = app->storeGeneration();
    // The other store's answer goes through the access check and builds its own form.
    dropForm();
    m_detail.reset();
    load();
}

// The pointer is cleared and announced before the form is disposed, so the view can let go of it
// while its controllers still exist. Deletion waits for the event loop because the form's own code
// may still be on the call stack.
void PurchasePaymentScreenState::dropForm()
{
    PurchasePaymentForm *old = m_form;
    if (!old)
        return;
    m_form = nullptr;
    notify();
    old->dispose();
    old->deleteLater();
}

} // namespace tillora
