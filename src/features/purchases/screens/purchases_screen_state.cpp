/*
 * Backs the purchase list page: it turns the provider's rows and summaries into maps and strings
 * ready to show, and turns taps into selection changes, navigation or a bulk payment. The provider
 * holds the list, the selection and the paying state, so the getters compute from it on each call
 * and keep no copy. The rights are read once, at construction, and decide on figures, new
 * purchases and payment. A bulk payment waits first for the sheet's method and then for the
 * provider, and after each wait checks that the screen still exists and is shown.
 */
#include "purchases_screen_state.h"

#include "purchase_detail_state.h"

#include "core/network/error_text.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/sync/sync_engine.h"
#include "platform/detached_task.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "core/widgets/app_toast.h"
#include "features/purchases/providers/purchases_provider.h"
#include "features/purchases/widgets/bulk_pay_sheet.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QUrl>

namespace tillora {

namespace {

// The count goes in twice: as a number for trCount, and as text formatted for the interface
// language to fill the "count" parameter.
QString entries(qint64 count)
{
    return trCount(QStringLiteral("purchases.entryCount"), double(count),
                   {{QStringLiteral("count"), formatNumber(double(count), interfaceLanguage())}});
}

// The label is a translation key, looked up at each call. Without a summary the card shows a total
// of 0 and 0 entries, so it has the same six keys before and after the figures arrive.
QVariantMap figure(const char *label, const std::optional<StockPurchaseSummary> &summary, const char *tone)
{
    return {{QStringLiteral("label"), trParams(label)},
            {QStringLiteral("value"), formatTotal(summary ? summary->total : 0.0, interfaceLanguage())},
            {QStringLiteral("caption"), entries(summary ? summary->count : 0)},
            {QStringLiteral("tone"), QString::fromLatin1(tone)},
            {QStringLiteral("hint"), QString()},
            {QStringLiteral("link"), false}};
}

// Absent and blank text both come out empty, so the caller needs a single isEmpty() test.
QString trimmedText(const std::optional<QString> &text)
{
    return text.value_or(QString()).trimmed();
}

} // namespace

// Members are initialised in the order the class declares them: m_canSeeStats must stay ahead of
// m_canCreate and m_provider, since both are built from it. The rights are not read again, so a
// later change of role does not reach this object.
PurchasesScreenState::PurchasesScreenState(QObject *parent)
    : PagedListScreenState(parent), m_canSeeStats(mayOperatePurchase(signedInUser())), m_canCreate(m_canSeeStats),
      m_provider(new PurchasesProvider(signedInShopZone(), m_canSeeStats, this)),
      m_bulkPaySheet([](QObject *context, int count, std::optional<QString> country, QString language, double total) {
          return showBulkPaySheet(context, count, std::move(country), std::move(language), total);
      })
{
    setList(m_provider);
    followSync();
}

PurchasesScreenState::~PurchasesScreenState()
{
    // Called here because this class's own members still exist; by the time the base destructor
    // runs they are gone.
    dispose();
}

LocationNavigator *PurchasesScreenState::navigator() const
{
    // A navigator that was set wins over the shared one. The result can be null, so callers test
    // it before they navigate.
    return m_navigator ? m_navigator : Navigator::shared();
}

QVariantList PurchasesScreenState::figures() const
{
    if (!m_canSeeStats)
        return {};
    const std::optional<StockPurchaseSummary> &all = m_provider->outstandingSummary();
    // No summary counts as nothing owed, which also picks the emerald tone and the all-clear hint.
    const double owed = all ? all->outstandingTotal : 0.0;
    const bool owing = owed > 0;
    QVariantMap outstanding{{QStringLiteral("label"), tr("purchases.outstanding")},
                            {QStringLiteral("value"), formatTotal(owed, interfaceLanguage())},
                            {QStringLiteral("caption"), tr("purchases.outstandingDesc")},
                            {QStringLiteral("tone"), owing ? QStringLiteral("rose") : QStringLiteral("emerald")},
                            {QStringLiteral("hint"), owing ? tr("suppliers.badgeToPay") : tr("customers.badgeAllClear")},
                            {QStringLiteral("link"), true}};
    // QT_TR_NOOP only marks the keys for translation; figure() translates them.
    return {figure(QT_TR_NOOP("purchases.summaryToday"), m_provider->todaySummary(), "orange"),
            figure(QT_TR_NOOP("purchases.summaryMonth"), m_provider->monthSummary(), "violet"), outstanding};
}

QString PurchasesScreenState::entriesCaption() const
{
    return entries(m_provider->total()).toUpper();
}

QString PurchasesScreenState::rangeTotalCaption() const
{
    return (tr("expenses.rangeTotal") + QStringLiteral(": ")).toUpper();
}

QString PurchasesScreenState::rangeTotalAmount() const
{
    // The date range only: the status and the search narrow the count, not this amount.
    const std::optional<StockPurchaseSummary> &range = m_provider->rangeSummary();
    return formatTotal(range ? range->total : 0.0, interfaceLanguage());
}

bool PurchasesScreenState::selectToPayShown() const
{
    return m_canCreate && !m_provider->selecting() && m_provider->hasPayable();
}

// Returns a copy, so the result stays valid when the provider's list changes. An index outside the
// list gives nullopt: with 3 purchases, both -1 and 3 do. Callers treat that as nothing to show or
// do.
std::optional<StockPurchase> PurchasesScreenState::purchaseAt(int index) const
{
    const QList<StockPurchase> &all = m_provider->purchases();
    if (index < 0 || index >= all.size())
        return std::nullopt;
    return all.at(index);
}

QVariantMap PurchasesScreenState::row(int index) const
{
    const std::optional<StockPurchase> p = purchaseAt(index);
    if (!p)
        return {};
    const QString language = interfaceLanguage();
    const QString vendor = trimmedText(p->vendorName);
    QStringList meta{formatShopDate(p->purchaseDate, language)};
    const QString invoice = p->invoiceNumber.value_or(QString());
    if (!invoice.isEmpty())
        meta.append(QStringLiteral("#") + invoice);
    const QString user = p->userName.value_or(QString());
    if (!user.isEmpty())
        meta.append(trParams(QStringLiteral("activity.byName"), {{QStringLiteral("name"), user}}));
    const double outstanding = p->outstanding();
    // The amount carries a real minus sign (U+2212), the due text none. With a total of 120 and 20
    // outstanding, the row shows minus 120, a due line of 20 and payable true; with 0 outstanding,
    // due is empty and payable false.
    return {{QStringLiteral("id"), p->id},
            {QStringLiteral("title"), vendor.isEmpty() ? tr("purchases.noVendor") : vendor},
            {QStringLiteral("status"), p->paymentStatus},
            {QStringLiteral("meta"), meta},
            {QStringLiteral("amount"), QString(QChar(0x2212)) + formatTotal(p->totalAmount, language)},
            {QStringLiteral("due"), outstanding > 0
                                        ? tr("purchases.due") + QStringLiteral(": ") + formatTotal(outstanding, language)
                                        : QString()},
            {QStringLiteral("notes"), p->notes.value_or(QString())},
            {QStringLiteral("payable"), outstanding > 0},
            {QStringLiteral("selected"), m_provider->isSelected(p->id)}};
}

QVariantMap PurchasesScreenState::pendingCard(const QVariant &payload, double totalAmount) const
{
    // The payload is what was stored: read it defensively.
    const QVariantMap body = payload.toMap();
    const QVariant vendor = body.value(QStringLiteral("vendorName"));
    // The type is checked first because toString() would also accept a number: a stored 12 would
    // become the name "12" instead of no vendor.
    const QString name = vendor.metaType().id() == QMetaType::QString ? vendor.toString().trimmed() : QString();
    const QVariant items = body.value(QStringLiteral("items"));
    // Anything but a list counts as 0 items, so a malformed payload still gives a complete card.
    const qsizetype count = items.metaType().id() == QMetaType::QVariantList ? items.toList().size() : 0;
    return {{QStringLiteral("title"), name.isEmpty() ? tr("purchases.noVendor") : name},
            {QStringLiteral("items"),
             trCount(QStringLiteral("purchases.itemCount"), double(count), {{QStringLiteral("count"), QString::number(count)}})},
            {QStringLiteral("amount"), formatTotal(totalAmount, interfaceLanguage())}};
}

QString PurchasesScreenState::bulkCountText() const
{
    const double count = double(m_provider->selectedIds().size());
    return trCount(QStringLiteral("purchases.bulkPayCount"), count,
                   {{QStringLiteral("count"), formatNumber(count, interfaceLanguage())}});
}

QString PurchasesScreenState::bulkTotalText() const
{
    return formatTotal(m_provider->selectedTotal(), interfaceLanguage());
}

QString PurchasesScreenState::selectAllLabel() const
{
    return m_provider->allPayableSelected() ? tr("purchases.selectNone") : tr("purchases.selectAll");
}

bool PurchasesScreenState::canPay() const
{
    return !m_provider->selectedIds().isEmpty() && !m_provider->paying();
}

void PurchasesScreenState::openPurchase(int index)
{
    const std::optional<StockPurchase> p = purchaseAt(index);
    if (!p)
        return;
    if (m_provider->selecting()) {
        if (p->outstanding() > 0)
            m_provider->toggleSelected(p->id);
        // Returns even when nothing was toggled, so a tap during selection never leaves the page.
        return;
    }
    // The id is percent-encoded to stay one path segment: "a/b" becomes "a%2Fb".
    if (LocationNavigator *to = navigator())
        ReturnToNavigation(*to).goWithReturn(QStringLiteral("/purchases/") +
                                             QString::fromUtf8(QUrl::toPercentEncoding(p->id)));
}

void PurchasesScreenState::longPress(int index)
{
    const std::optional<StockPurchase> p = purchaseAt(index);
    // Written as !(x > 0) rather than x <= 0, so an amount that is not a number is refused too.
    if (!p || m_provider->selecting() || !m_canCreate || !(p->outstanding() > 0))
        return;
    m_provider->startSelecting(p->id);
}

bool PurchasesScreenState::back()
{
    // False tells the caller that nothing was handled here and it may go back itself.
    if (!m_provider->selecting())
        return false;
    m_provider->cancelSelecting();
    return true;
}

void PurchasesScreenState::openNew()
{
    if (!m_canCreate)
        return;
    if (LocationNavigator *to = navigator())
        to->go(QStringLiteral("/purchases/new"));
}

void PurchasesScreenState::openSuppliers()
{
    if (LocationNavigator *to = navigator())
        ReturnToNavigation(*to).goWithReturn(QStringLiteral("/suppliers"));
}

void PurchasesScreenState::bulkPay()
{
    // The right is tested again because QML can invoke this whatever the bar shows.
    if (isDisposed() || !m_canCreate || !canPay())
        return;
    runDetached(runBulkPay(), QStringLiteral("PurchasesScreenState.bulkPay"));
}

QCoro::Task<void> PurchasesScreenState::runBulkPay()
{
    // The coroutine can outlive the screen and the provider. Both pointers turn null when their
    // object is destroyed and are tested after each wait before use.
    QPointer<PurchasesScreenState> self(this);
    QPointer<PurchasesProvider> provider(m_provider);
    // Count and total are what the sheet displays, taken before it opens. The language is kept in
    // a local as well, for the toast after the waits.
    const int count = int(m_provider->selectedIds().size());
    const double total = m_provider->selectedTotal();
    const QString language = interfaceLanguage();
    const UserInfo *user = signedInUser();
    std::optional<QString> country = user ? user->organizationCountry : std::nullopt;
    QCoro::Task<std::optional<QString>> ask =
        m_bulkPaySheet(sheetContext(), count, std::move(country), language, total);
    const std::optional<QString> method = co_await std::move(ask);
    // No method means the sheet was dismissed: nothing is paid and the selection stays as it is.
    if (!method || !self || !self->shown() || !provider)
        co_return;
    try {
        QCoro::Task<BulkPayResult> pay = provider->paySelected(*method);
        const BulkPayResult paid = co_await std::move(pay);
        // Leaving the screen during the payment drops only the toast; the payment is not called
        // back. The toast's figures come from the payment's result, not from the count and total
        // shown in the sheet.
        if (self && self->shown())
            AppToast::instance().success(
                trCount(QStringLiteral("purchases.bulkPaidToast"), double(paid.paidCount),
                        {{QStringLiteral("count"), formatNumber(double(paid.paidCount), language)},
                         {QStringLiteral("amount"), formatTotal(paid.totalPaid, language)}}));
    } catch (...) {
        // Reported even when the screen is gone; only the message needs it shown.
        ErrorReporter::report(std::current_exception(), QStringLiteral("PurchasesScreenState.bulkPay"));
        if (self && self->shown())
            AppToast::instance().error(writeErrorMessage(std::current_exception(), tr("purchases.bulkPayFailed")));
    }
}

} // namespace tillora
