/*
 * Turns one loaded stock purchase into the texts, rows and flags a page binds to, and runs the
 * actions a user may take on it. The getters work from m_detail at every read and fall back to
 * empty or zero values while it is unset. Loads go through m_flow, which is handed one callback
 * that stores the answer in m_detail and one that clears it. Edit, delete and undo each start with
 * a plain method that checks the state and the rights and then detaches a coroutine, which checks
 * again before it opens a dialog. A saved edit or an undone payment ends in a fresh reload, a
 * deletion in leaving the page.
 */
#include "purchase_detail_state.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "platform/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/router/route.h"
#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/purchase_undo.h"
#include "core/utils/shop_time.h"
#include "core/widgets/app_toast.h"
#include "features/purchases/widgets/purchase_detail_dialogs.h"
#include "features/purchases/widgets/purchase_form_rules.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>

#include <algorithm>

namespace tillora {

namespace {

// Anything at most half a cent counts as nothing owed or left over.
constexpr double kTolerance = 0.005;

// Folds a missing text into an empty one, so callers need a single isEmpty() test for both cases.
QString present(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

// The joined text is upper-cased as a whole: a translation "Items" with a count of 3 reads "ITEMS
// (3)".
QString sectionLabel(const char *key, qsizetype count, const QString &language)
{
    return (trParams(key) + QStringLiteral(" (") + formatNumber(double(count), language) + QLatin1Char(')')).toUpper();
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A task that finishes at once. retry() returns it when the state object is gone, because its
// callback must hand back something that can be awaited.
QCoro::Task<void> nothing()
{
    co_return;
}

} // namespace

// A null user has no rights, so callers may pass the signed-in user without testing it first.
bool mayOperatePurchase(const UserInfo *user)
{
    return user && user->hasAnyRole({Role::owner, Role::admin, Role::stockManager});
}

bool mayManagePurchase(const UserInfo *user)
{
    return user && user->hasAnyRole({Role::owner, Role::admin});
}

PurchaseDetailState::PurchaseDetailState(QObject *parent) : PurchaseDetailState(ApiClient::client(), parent) {}

// Both dialogs are held as functions that setConfirm() and setEditDialog() can replace. The
// coroutines read the member at the moment they open a dialog, so a replacement counts from the
// next action on.
PurchaseDetailState::PurchaseDetailState(HttpClient &client, QObject *parent)
    : RecordDetailState(parent), m_api(client),
      m_confirm([](QObject *context, ConfirmationDialogState::Options options) {
          return showConfirmationDialog(context, std::move(options));
      }),
      m_editDialog([](QObject *context, StockPurchase purchase, QString zone, QStringList names) {
          return showEditPurchaseDialog(context, std::move(purchase), std::move(zone), std::move(names));
      })
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &PurchaseDetailState::changed);
    // A sign-in change redraws the rights.
    if (AuthProvider *auth = AuthProvider::shared())
        connect(auth, &AuthProvider::changed, this, &PurchaseDetailState::notify);
}

PurchaseDetailState::~PurchaseDetailState() = default;

void PurchaseDetailState::setPurchaseId(const QString &id)
{
    // The flow decides whether the id is taken; if it refuses, neither load starts. The id has to
    // be in place before load(), since startLoad() returns at once on an empty one.
    if (!m_flow.setId(id))
        return;
    // Both at once: the names are only needed once the edit dialog opens.
    load();
    runDetached(runLoadVendors(), QStringLiteral("PurchaseDetailState.loadVendors"));
}

// A navigator set from outside wins over the shared one. Either may be null, which is why each
// caller tests the result before navigating.
LocationNavigator *PurchaseDetailState::navigator() const
{
    return m_navigator ? m_navigator : Navigator::shared();
}

bool PurchaseDetailState::canOperate() const
{
    return mayOperatePurchase(signedInUser());
}

bool PurchaseDetailState::canManage() const
{
    return mayManagePurchase(signedInUser());
}

QString PurchaseDetailState::title() const
{
    const QString vendor = m_detail ? present(m_detail->vendorName) : QString();
    return vendor.isEmpty() ? tr("purchases.noVendor") : vendor;
}

// The test for a non-empty supplier id is also what lets openSupplier() dereference supplierId
// without a check of its own.
bool PurchaseDetailState::titleIsLink() const
{
    return m_detail && !present(m_detail->supplierId).isEmpty() && canOperate();
}

QString PurchaseDetailState::subtitle() const
{
    if (!m_detail)
        return QString();
    QString text = formatShopDate(m_detail->purchaseDate, interfaceLanguage());
    const QString invoice = present(m_detail->invoiceNumber);
    if (!invoice.isEmpty())
        text += QStringLiteral(" · #") + invoice;
    return text;
}

QString PurchaseDetailState::status() const
{
    return m_detail ? m_detail->paymentStatus : QString();
}

QVariantList PurchaseDetailState::moneyCards() const
{
    if (!m_detail)
        return {};
    const QString language = interfaceLanguage();
    // Not clamped: an overpaid purchase shows its negative due, in grey.
    const double due = m_detail->outstanding();
    const auto card = [&](const char *key, const char *label, double amount, const char *tone) {
        return QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key)},
                           {QStringLiteral("label"), tr(label).toUpper()},
                           {QStringLiteral("value"), formatTotal(amount, language)},
                           {QStringLiteral("tone"), QString::fromLatin1(tone)}};
    };
    // The tone follows kTolerance: a due of 0.01 is "owing", while 0.004 and an overpaid -5 are
    // both "muted".
    return {card("total", "purchases.grandTotal", m_detail->totalAmount, "plain"),
            card("paid", "purchases.paid", m_detail->paidAmount, "paid"),
            card("due", "purchases.due", due, due > kTolerance ? "owing" : "muted")};
}

// Uses the same limit as the due card, so payment is offered only while that card reads "owing".
bool PurchaseDetailState::showRecordPayment() const
{
    return m_detail && m_detail->outstanding() > kTolerance && canOperate();
}

QString PurchaseDetailState::itemsLabel() const
{
    return sectionLabel("purchases.items", m_detail ? m_detail->items.size() : 0, interfaceLanguage());
}

QVariantList PurchaseDetailState::items() const
{
    if (!m_detail)
        return {};
    const QString language = interfaceLanguage();
    QVariantList rows;
    rows.reserve(m_detail->items.size());
    for (const StockPurchaseItem &item : m_detail->items) {
        const double due = item.due();
        // A line total of zero or less gives 0 instead of a division, and the clamp keeps the bar
        // within its ends: 30 paid of 120 gives 0.25, 130 paid of 120 gives 1.0.
        const double fraction = item.total > 0 ? std::clamp(item.paidAmount / item.total, 0.0, 1.0) : 0.0;
        const QString quantity =
            (formatNumber(item.quantity, language) + QStringLiteral(" × ") + formatMoney(item.unitCost, language))
                .toUpper();
        // The due text is chosen by kTolerance here, whereas "settled" asks the item itself. A new
        // tolerance in this file does not reach that flag.
        rows.append(QVariantMap{
            {QStringLiteral("id"), item.id},
            {QStringLiteral("name"), item.productName},
            {QStringLiteral("quantityLine"), quantity},
            {QStringLiteral("total"), formatMoney(item.total, language)},
            {QStringLiteral("dueLine"), due > kTolerance
                                            ? tr("purchases.itemDue") + QLatin1Char(' ') + formatMoney(due, language)
                                            : tr("purchases.itemFullyPaid")},
            {QStringLiteral("settled"), item.isSettled()},
            {QStringLiteral("fraction"), fraction}});
    }
    return rows;
}

QString PurchaseDetailState::unallocatedText() const
{
    // The negated comparison also ends here for NaN, which compares false with everything, so no
    // such figure is shown.
    if (!m_detail || !(m_detail->unallocated() > kTolerance))
        return QString();
    return tr("purchases.unallocated") + QStringLiteral(": ") + formatTotal(m_detail->unallocated(), interfaceLanguage());
}

QString PurchaseDetailState::paymentsLabel() const
{
    return sectionLabel("purchases.paymentHistory", m_detail ? m_detail->payments.size() : 0, interfaceLanguage());
}

QVariantList PurchaseDetailState::payments() const
{
    if (!m_detail)
        return {};
    const QString language = interfaceLanguage();
    const bool manage = canManage();
    const QString zone = signedInShopZone();
    // Read once before the loop, so that the undo window of every row is judged against the same
    // moment and in the same shop zone.
    const DateTime now = localNow(zone);
    QVariantList rows;
    rows.reserve(m_detail->payments.size());
    for (const StockPurchasePayment &payment : m_detail->payments) {
        // The date and the method are always the first two entries; the name of the user follows
        // as a third only when it is known.
        QStringList meta{formatShopDate(payment.paidAt, language).toUpper(),
                         purchasePaymentMethodLabel(payment.paymentMethod).toUpper()};
        const QString user = present(payment.userName);
        if (!user.isEmpty())
            meta.append(trParams(QStringLiteral("activity.byName"), {{QStringLiteral("name"), user}}));
        // One chip for each product line the payment was spread over. A payment without
        // allocations gets an empty list.
        QStringList chips;
        for (const StockPurchasePaymentAllocation &a : payment.allocations)
            chips.append(a.productName + QStringLiteral(" · ") + formatMoney(a.amount, language));
        const QString notes = present(payment.notes);
        const QString amount = formatMoney(payment.amount, language);
        // "canUndo" needs both the right to manage and a payment still inside its undo window. The
        // "+ " belongs to the shown amount only; the undo label repeats the amount without it.
        rows.append(QVariantMap{{QStringLiteral("id"), payment.id},
                                {QStringLiteral("amount"), QStringLiteral("+ ") + amount},
                                {QStringLiteral("meta"), meta},
                                {QStringLiteral("chips"), chips},
                                {QStringLiteral("notes"), notes.isEmpty() ? QString() : quoted(notes)},
                                {QStringLiteral("canUndo"), manage && canUndoPayment(payment.createdAt, now, zone)},
                                {QStringLiteral("undoLabel"), tr("purchases.undoPayment") + QLatin1Char(' ') + amount}});
    }
    return rows;
}

bool PurchaseDetailState::showUndoHint() const
{
    if (!m_detail || !canManage())
        return false;
    const QString zone = signedInShopZone();
    const DateTime now = localNow(zone);
    // One payment past its undo window is enough for the hint. Without payments any_of is false,
    // so an unpaid purchase shows none.
    return std::any_of(m_detail->payments.cbegin(), m_detail->payments.cend(),
                       [&](const StockPurchasePayment &p) { return !canUndoPayment(p.createdAt, now, zone); });
}

QString PurchaseDetailState::notesText() const
{
    const QString notes = m_detail ? present(m_detail->notes) : QString();
    return notes.isEmpty() ? QString() : quoted(notes);
}

QString PurchaseDetailState::footerText() const
{
    if (!m_detail)
        return QString();
    QString text;
    const QString user = present(m_detail->userName);
    // Without a user name the separator is left out too, and the footer is the creation date
    // alone.
    if (!user.isEmpty())
        text = trParams(QStringLiteral("activity.byName"), {{QStringLiteral("name"), user}}) + QStringLiteral(" · ");
    return (text + formatShopDate(m_detail->createdAt, interfaceLanguage())).toUpper();
}

int PurchaseDetailState::titleSize(double windowWidth)
{
    // Both limits are inclusive: 639 gives 20, 640 gives 24, 767 still 24 and 768 gives 30.
    return windowWidth >= kPaddedFrom ? 30 : windowWidth >= kWideFrom ? 24 : 20;
}

void PurchaseDetailState::load()
{
    startLoad(false, false);
}

// Starts a load without waiting for it. "quiet" is passed on to the flow, "fresh" selects the API
// call that does not join an identical request in flight. Nothing happens once the page is gone or
// before an id is set.
void PurchaseDetailState::startLoad(bool quiet, bool fresh)
{
    if (m_flow.gone() || m_flow.id().isEmpty())
        return;
    runDetached(runLoad(quiet, fresh), QStringLiteral("PurchaseDetailState.load"));
}

// Unlike load(), this is awaited to its end, so the caller knows when the reload has finished.
QCoro::Task<void> PurchaseDetailState::refresh()
{
    if (m_flow.gone() || m_flow.id().isEmpty())
        co_return;
    QCoro::Task<void> again = runLoad(true, false);
    co_await std::move(again);
}

void PurchaseDetailState::reloadFromServer()
{
    runDetached(refreshFromServer(*this), QStringLiteral("PurchaseDetailState.refresh"));
}

void PurchaseDetailState::retry()
{
    if (m_flow.gone() || m_flow.id().isEmpty())
        return;
    // The callback may run after this object has been destroyed, hence the weak pointer in place
    // of a captured "this".
    QPointer<PurchaseDetailState> self(this);
    // "fresh" stays false in this call: getting past the cached answers is the part of
    // refreshFromServer(), which wraps the load.
    runDetached(refreshFromServer([self]() -> QCoro::Task<void> {
                    return self ? self->runLoad(false, false) : nothing();
                }),
                QStringLiteral("PurchaseDetailState.retry"));
}

QCoro::Task<void> PurchaseDetailState::runLoad(bool quiet, bool fresh)
{
    // A copy of the id goes into the request, so the call does not depend on the state's id after
    // it has been built.
    const QString id = m_flow.id();
    // The flow runs the request and picks the callback: the first stores the answer, the second
    // clears m_detail. No other code in this class writes m_detail, so its rules on late answers
    // cover every change of the purchase.
    QCoro::Task<bool> loaded = m_flow.load<StockPurchaseDetail>(
        {quiet, false},
        [this, id, fresh] { return fresh ? m_api.getPurchaseDetailFresh(id) : m_api.getPurchaseDetail(id); },
        [this](StockPurchaseDetail answer) { m_detail = std::move(answer); }, [this] { m_detail.reset(); },
        QStringLiteral("PurchaseDetailState.load"));
    co_await std::move(loaded);
}

QCoro::Task<void> PurchaseDetailState::runLoadVendors()
{
    if (m_flow.gone())
        co_return;
    QPointer<PurchaseDetailState> self(this);
    // Numbers the loads so that the newest one wins. If the first load takes 1 and the reload
    // after an edit takes 2, an answer to load 1 that arrives late finds 2 here and is dropped.
    const int generation = ++m_vendorGeneration;
    // The handler below touches no member, so it also works when this object was destroyed during
    // the call.
    try {
        QCoro::Task<QStringList> call = m_api.getVendorNames();
        QStringList names = co_await std::move(call);
        // "self" is tested first because the other two conditions read through it. Past this line
        // the members may be used directly again.
        if (!self || self->m_flow.gone() || self->m_vendorGeneration != generation)
            co_return;
        m_vendorNames = std::move(names);
        notify();
    } catch (...) {
        // Only the suggestions are missing: the names stay as they were.
        ErrorReporter::report(std::current_exception(), QStringLiteral("PurchaseDetailState.loadVendors"));
    }
}

void PurchaseDetailState::openSupplier()
{
    // titleIsLink() is asked again at the click, since the purchase or the rights may have changed
    // after the view last read them.
    if (m_flow.gone() || !titleIsLink())
        return;
    // Encoding keeps an id with reserved characters inside one path segment.
    if (LocationNavigator *to = navigator())
        ReturnToNavigation(*to).goWithReturn(QStringLiteral("/suppliers/") + encodeComponent(*m_detail->supplierId));
}

void PurchaseDetailState::openEdit()
{
    // m_editing turns away a second click while the edit dialog is open.
    if (m_flow.gone() || !m_detail || !canOperate() || m_editing)
        return;
    runDetached(runEdit(), QStringLiteral("PurchaseDetailState.openEdit"));
}

QCoro::Task<void> PurchaseDetailState::runEdit()
{
    // Repeated because this coroutine is public and can be awaited without openEdit().
    if (m_flow.gone() || !m_detail || m_editing)
        co_return;
    QPointer<PurchaseDetailState> self(this);
    m_editing = true;
    // The dialog works on a copy, so a reload that replaces m_detail while it is open does not
    // alter what is being edited.
    const StockPurchase purchase = *m_detail;
    QCoro::Task<std::optional<bool>> dialog =
        m_editDialog(m_flow.dialogContext(this), purchase, signedInShopZone(), m_vendorNames);
    const std::optional<bool> saved = co_await std::move(dialog);
    if (!self || self->m_flow.gone())
        co_return;
    m_editing = false;
    // An answer of false and no answer at all are treated alike: nothing was saved, so nothing is
    // reloaded.
    if (!saved.value_or(false))
        co_return;
    // Past any refresh still in flight: it may hold the purchase as it was before the edit.
    startLoad(false, true);
    // The saved header may carry a supplier name that is not yet among the suggestions.
    runDetached(runLoadVendors(), QStringLiteral("PurchaseDetailState.loadVendors"));
}

void PurchaseDetailState::confirmDelete()
{
    if (m_flow.gone() || !m_detail || !canManage())
        return;
    runDetached(runConfirmDelete(), QStringLiteral("PurchaseDetailState.confirmDelete"));
}

QCoro::Task<void> PurchaseDetailState::runConfirmDelete()
{
    if (m_flow.gone() || !m_detail || !canManage())
        co_return;
    // deleteNow() travels inside the question as its action. That is why the bool the dialog
    // answers with is not used below.
    ConfirmationDialogState::Options options = m_flow.destructiveQuestion(
        tr("purchases.deleteTitle"), tr("purchases.deleteDesc"), tr("common.delete"), [this] { return deleteNow(); });
    QCoro::Task<bool> ask = m_confirm(m_flow.dialogContext(this), std::move(options));
    co_await std::move(ask);
}

QCoro::Task<void> PurchaseDetailState::deleteNow()
{
    if (m_flow.gone() || !m_detail)
        co_return;
    // Copied before the wait, because a reload may replace or clear m_detail while the write is
    // running.
    const QString id = m_detail->id;
    QCoro::Task<RecordDetailFlow::Written> written = m_flow.write(
        [this, id] { return m_api.deletePurchase(id); }, QStringLiteral("PurchaseDetailState.delete"),
        tr("purchases.deleteError"));
    const RecordDetailFlow::Written outcome = co_await std::move(written);
    // Any outcome but "done" keeps the page as it is; the flow was given the error text for that
    // case.
    if (outcome != RecordDetailFlow::Written::done)
        co_return;
    AppToast::instance().success(tr("purchases.deleteSuccess"));
    // The record no longer exists, so the page leaves instead of reloading, with the purchase list
    // as the fallback target.
    if (LocationNavigator *to = navigator())
        ReturnToNavigation(*to).goBackOr(QStringLiteral("/purchases"));
}

void PurchaseDetailState::openPayment()
{
    if (m_flow.gone() || !m_detail)
        return;
    if (LocationNavigator *to = navigator())
        ReturnToNavigation(*to).goWithReturn(QStringLiteral("/purchases/") + encodeComponent(m_detail->id) +
                                             QStringLiteral("/pay"));
}

void PurchaseDetailState::confirmUndoPayment(const QString &paymentId)
{
    if (m_flow.gone() || !m_detail || !canManage())
        return;
    runDetached(runConfirmUndo(paymentId), QStringLiteral("PurchaseDetailState.confirmUndo"));
}

// The id is taken by value: the coroutine outlives the call that started it, and a reference could
// dangle by then.
QCoro::Task<void> PurchaseDetailState::runConfirmUndo(QString paymentId)
{
    if (m_flow.gone() || !m_detail || !canManage())
        co_return;
    const auto found = std::find_if(m_detail->payments.cbegin(), m_detail->payments.cend(),
                                    [&](const StockPurchasePayment &p) { return p.id == paymentId; });
    // A reload may have removed the payment since the row was drawn; then no question is asked.
    if (found == m_detail->payments.cend())
        co_return;
    // "found" is used only before the wait below. A reload during the dialog may replace the list
    // it points into, so the action captures the id and not the payment.
    ConfirmationDialogState::Options options = m_flow.destructiveQuestion(
        tr("purchases.undoTitle"),
        trParams(QStringLiteral("purchases.undoDesc"),
                 {{QStringLiteral("amount"), formatMoney(found->amount, interfaceLanguage())}}),
        tr("purchases.undoPayment"), [this, paymentId] { return undoNow(paymentId); });
    QCoro::Task<bool> ask = m_confirm(m_flow.dialogContext(this), std::move(options));
    co_await std::move(ask);
}

QCoro::Task<void> PurchaseDetailState::undoNow(QString paymentId)
{
    if (m_flow.gone() || !m_detail)
        co_return;
    // Both ids are held by the request itself, independent of what happens to m_detail in the
    // meantime.
    const QString purchaseId = m_detail->id;
    // A failure leaves the payments as they are: nothing is reloaded.
    QCoro::Task<RecordDetailFlow::Written> written = m_flow.write(
        [this, purchaseId, paymentId] { return m_api.deletePayment(purchaseId, paymentId); },
        QStringLiteral("PurchaseDetailState.undoPayment"), tr("purchases.undoError"));
    const RecordDetailFlow::Written outcome = co_await std::move(written);
    if (outcome != RecordDetailFlow::Written::done)
        co_return;
    AppToast::instance().success(tr("purchases.undoSuccess"));
    // Not quiet, so the loader shows, and fresh, so that a request sent before the undo cannot
    // supply the old payments.
    startLoad(false, true);
}

} // namespace tillora
