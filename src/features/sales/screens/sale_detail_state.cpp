/*
 * Holds one sale for its detail page and runs the loading, voiding and reprinting of it. An answer
 * lands in m_sale, and the receipt card, the permission to void and the reprint are worked out
 * from it when asked. Loads and the void go through m_flow, printing through m_printFlow. The
 * invokable methods start detached coroutines, whose awaitable forms are public too. A void never
 * edits the held sale: it is followed by a fresh load, so the status shown is the one the server
 * reports.
 */
#include "sale_detail_state.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/printing/print_service.h"
#include "core/providers/auth_provider.h"
#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/utils/activity_styles.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "core/widgets/app_snack_bar.h"
#include "core/widgets/app_toast.h"
#include "domain/shop_tax.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QMap>
#include <QQuickItem>

namespace tillora {

namespace {

// The signed-in user as the receipt and the void rule take it.
std::optional<UserInfo> signedInUserRecord()
{
    // The user is copied, so the result does not depend on the pointer staying valid; with nobody
    // signed in it is empty.
    const UserInfo *user = signedInUser();
    return user ? std::optional<UserInfo>(*user) : std::nullopt;
}

void snackBarNotice(const QString &text, std::function<void()> useSystemDialog)
{
    AppSnackBar::instance().show(text, trParams("printers.useSystemDialog"), std::move(useSystemDialog));
}

} // namespace

QList<TaxBreakdownRow> saleTaxBreakdown(const Sale &sale)
{
    if (parseTaxMode(sale.taxMode) == TaxMode::none)
        return {};
    QMap<double, double> byRate; // ascending by rate
    for (const SaleItem &item : sale.items.value_or(QList<SaleItem>())) {
        // A rate of 0 must not get through, because the rate is the divisor below; the negated
        // test also drops a NaN. Negative tax amounts do count and lower the sum of their rate.
        if (!(item.taxRate > 0) || item.taxAmount == 0)
            continue;
        // A new rate starts at 0. Keys are compared as exact doubles, so only identical rates
        // share a row.
        byRate[item.taxRate] += item.taxAmount;
    }
    QList<TaxBreakdownRow> rows;
    // Taxes of 1.50 and 0.75 at 7.5 give one row: tax 2.25, taxable 2.25 x 100 / 7.5 = 30.00. The
    // taxable sum is derived from rounded tax, so it can differ slightly from the line amounts:
    // 6.55 at 5 is taxed 0.33, which reads back as 6.60.
    for (auto it = byRate.cbegin(); it != byRate.cend(); ++it)
        rows.append({it.key(), toMoney(it.value() * 100.0 / it.key()), toMoney(it.value())});
    return rows;
}

ReceiptData saleReceiptData(const Sale &sale, const ReceiptStore &store, const std::optional<UserInfo> &user)
{
    ReceiptData data;
    data.receiptNumber = sale.receiptNumber;
    data.shopName = store.name;
    data.address = store.address;
    data.phone = store.phone;
    // A sale without items gives a receipt without lines; its sums still stand, as they are copied
    // and not added up here.
    for (const SaleItem &item : sale.items.value_or(QList<SaleItem>()))
        data.items.append(ReceiptItem{item.productName, item.quantity, item.unitPrice, item.originalUnitPrice});
    data.subtotal = sale.subtotal;
    data.discount = sale.discount;
    data.total = sale.total;
    data.paymentMethod = paymentMethodLabel(sale.paymentMethod);
    if (sale.paymentDetails.isCash()) {
        data.cashReceived = sale.paymentDetails.cashReceived();
        data.change = sale.paymentDetails.change();
    }
    // The printed date is English whatever the interface speaks.
    data.dateText = formatShopInstant(sale.createdAt, QStringLiteral("en"));
    data.taxMode = parseTaxMode(sale.taxMode);
    // The labels and tax id are those of the signed-in user's organisation at the time of the
    // reprint, while the mode and amounts come from the sale itself.
    if (user && user->organizationTax) {
        data.taxLabel = user->organizationTax->label;
        data.taxIdLabel = user->organizationTax->idLabel;
        data.taxId = user->organizationTax->taxId;
    }
    data.taxBreakdown = saleTaxBreakdown(sale);
    return data;
}

bool saleVoidAllowed(const std::optional<UserInfo> &user, const Sale &sale)
{
    // With nobody signed in the answer is no, and so it is for a status in any other spelling or
    // case.
    return user && user->hasAnyRole({Role::owner, Role::admin}) && sale.status == QLatin1String("COMPLETED");
}

SaleDetailState::SaleDetailState(QObject *parent)
    : SaleDetailState(ApiClient::client(), PrintService::shared(), parent)
{
}

// Answers that come while the page is hidden are dropped too.
SaleDetailState::SaleDetailState(HttpClient &client, ReceiptPrinting *printing, QObject *parent)
    : RecordDetailState(parent, RecordDetailFlow::DropAnswers::whileHidden), m_api(client), m_printing(printing),
      m_printFlow(new ReceiptPrintFlow(printing, &snackBarNotice, this)),
      m_confirm([](QObject *context, ConfirmationDialogState::Options options) {
          return showConfirmationDialog(context, std::move(options));
      })
{
    // The receipt's lines, amounts and dates are written when read, in the interface language.
    followLanguage(this, &SaleDetailState::changed);
    m_printFlow->setStillShown([this] { return m_flow.shown(); });
    // canVoid depends on the user as well as the sale, so a change of user has to announce the
    // properties again.
    if (AuthProvider *auth = AuthProvider::shared())
        connect(auth, &AuthProvider::changed, this, &SaleDetailState::notify);
}

SaleDetailState::~SaleDetailState() = default;

void SaleDetailState::setFailureNotice(ReceiptPrintFlow::FailureNotice notice)
{
    // The still-shown check belongs to the flow object, so the replacement needs its own. An empty
    // notice falls back to the snack bar.
    delete m_printFlow;
    m_printFlow = new ReceiptPrintFlow(m_printing, notice ? std::move(notice) : &snackBarNotice, this);
    m_printFlow->setStillShown([this] { return m_flow.shown(); });
}

void SaleDetailState::setSaleId(const QString &id)
{
    if (m_flow.setId(id))
        load();
}

bool SaleDetailState::canVoid() const
{
    return m_sale && saleVoidAllowed(signedInUserRecord(), *m_sale);
}

QVariantMap SaleDetailState::receipt() const
{
    if (!m_sale)
        return {};
    return receiptCard(*m_sale, activeReceiptStore(), interfaceLanguage(), m_sale->paymentDetails,
                       paymentMethodLabel(m_sale->paymentMethod))
        .toVariant();
}

void SaleDetailState::load()
{
    runDetached(reload(), QStringLiteral("SaleDetailState.load"));
}

QCoro::Task<void> SaleDetailState::reload()
{
    return reload(false);
}

QCoro::Task<void> SaleDetailState::reload(bool fresh)
{
    // The sale and the error on screen stay until the answer.
    const QString id = m_flow.id();
    // The id is captured by value, so the request keeps the id this load began with. The flow gets
    // one callback that replaces the held sale and one that empties it.
    QCoro::Task<bool> loaded = m_flow.load<Sale>(
        {false, false}, [this, id, fresh] { return fresh ? m_api.getSaleFresh(id) : m_api.getSale(id); },
        [this](Sale answer) { m_sale = std::move(answer); }, [this] { m_sale.reset(); },
        QStringLiteral("SaleDetailState.load"));
    co_await std::move(loaded);
}

QCoro::Task<void> SaleDetailState::refresh()
{
    QCoro::Task<void> again = reload();
    co_await std::move(again);
}

void SaleDetailState::confirmVoid()
{
    runDetached(runConfirmVoid(), QStringLiteral("SaleDetailState.confirmVoid"));
}

QCoro::Task<void> SaleDetailState::runConfirmVoid()
{
    // No question is asked when the sale may not be voided or a void is already running.
    if (!canVoid() || m_voiding)
        co_return;
    // voidNow() travels with the question as its action, which is why the awaited bool is not
    // looked at below.
    ConfirmationDialogState::Options options = m_flow.destructiveQuestion(
        tr("sales.voidConfirmTitle"), tr("sales.voidConfirmDesc"), tr("sales.void"), [this] { return voidNow(); });
    options.cancelText = tr("common.cancel");
    QCoro::Task<bool> ask = m_confirm(m_flow.dialogContext(this), std::move(options));
    co_await std::move(ask);
}

QCoro::Task<void> SaleDetailState::voidNow()
{
    // The button is not the only way here: the role and the status are checked again. The
    // server's 403 stays the last word.
    if (m_flow.gone() || !canVoid() || m_voiding)
        co_return;
    // The page may be destroyed while this coroutine waits; the pointer then reads null and the
    // last block touches no member.
    QPointer<SaleDetailState> self(this);
    const QString id = m_flow.id();
    // Raised before the first wait, so a second confirmation arriving meanwhile stops at the check
    // above.
    m_voiding = true;
    notify();
    QCoro::Task<RecordDetailFlow::Written> written =
        m_flow.write([this, id] { return m_api.voidSale(id); }, QStringLiteral("SaleDetailState.void"),
                     tr("common.error"));
    const RecordDetailFlow::Written outcome = co_await std::move(written);
    // Until the reload answers, the held sale still reads "COMPLETED". The flag therefore stays up
    // through the reload, or the void could be started again. Any other outcome skips the reload.
    if (outcome == RecordDetailFlow::Written::done) {
        QCoro::Task<void> again = reload(true);
        co_await std::move(again);
    }
    if (self && self->m_flow.shown()) {
        self->m_voiding = false;
        self->notify();
    }
}

void SaleDetailState::reprint()
{
    runDetached(runReprint(), QStringLiteral("SaleDetailState.reprint"));
}

QCoro::Task<void> SaleDetailState::runReprint()
{
    if (!m_sale || m_flow.gone())
        co_return;
    // The receipt is built in full before the wait, so a reload that replaces the sale during
    // printing does not change what is printed.
    ReceiptPrintRequest request{saleReceiptData(*m_sale, activeReceiptStore(), signedInUserRecord()),
                                interfaceLanguage(), false};
    QCoro::Task<ReceiptPrintResult> printing = m_printFlow->run(std::move(request));
    co_await std::move(printing);
}

} // namespace tillora
