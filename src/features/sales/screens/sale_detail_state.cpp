#include "sale_detail_state.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/printing/print_service.h"
#include "core/providers/auth_provider.h"
#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/utils/activity_styles.h"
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

QString tr(const char *key)
{
    return QCoreApplication::translate("tillora", key);
}

std::optional<UserInfo> signedInUser()
{
    const AuthProvider *auth = AuthProvider::shared();
    return auth ? auth->user() : std::nullopt;
}

void snackBarNotice(const QString &text, std::function<void()> useSystemDialog)
{
    AppSnackBar::instance().show(text, tr("printers.useSystemDialog"), std::move(useSystemDialog));
}

} // namespace

QList<TaxBreakdownRow> saleTaxBreakdown(const Sale &sale)
{
    if (parseTaxMode(sale.taxMode) == TaxMode::none)
        return {};
    QMap<double, double> byRate; // ascending by rate
    for (const SaleItem &item : sale.items.value_or(QList<SaleItem>())) {
        if (!(item.taxRate > 0) || item.taxAmount == 0)
            continue;
        byRate[item.taxRate] += item.taxAmount;
    }
    QList<TaxBreakdownRow> rows;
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
    return user && user->hasAnyRole({Role::owner, Role::admin}) && sale.status == QLatin1String("COMPLETED");
}

SaleDetailState::SaleDetailState(QObject *parent)
    : SaleDetailState(ApiClient::client(), PrintService::shared(), parent)
{
}

SaleDetailState::SaleDetailState(HttpClient &client, ReceiptPrinting *printing, QObject *parent)
    : QObject(parent), m_api(client), m_printing(printing),
      m_printFlow(new ReceiptPrintFlow(printing, &snackBarNotice, this)),
      m_confirm([](QObject *context, ConfirmationDialogState::Options options) {
          return showConfirmationDialog(context, std::move(options));
      })
{
    // The receipt's lines, amounts and dates are written when read, in the interface language.
    followLanguage(this, &SaleDetailState::changed);
    m_printFlow->setStillShown([this] { return shown(); });
    if (AuthProvider *auth = AuthProvider::shared())
        connect(auth, &AuthProvider::changed, this, &SaleDetailState::notify);
}

SaleDetailState::~SaleDetailState()
{
    m_gone = true;
}

void SaleDetailState::setFailureNotice(ReceiptPrintFlow::FailureNotice notice)
{
    delete m_printFlow;
    m_printFlow = new ReceiptPrintFlow(m_printing, notice ? std::move(notice) : &snackBarNotice, this);
    m_printFlow->setStillShown([this] { return shown(); });
}

void SaleDetailState::setSaleId(const QString &id)
{
    if (id == m_id)
        return;
    const bool first = m_id.isEmpty();
    m_id = id;
    if (first)
        load();
    else
        notify();
}

void SaleDetailState::setView(QObject *view)
{
    if (view == m_view)
        return;
    m_view = view;
    notify();
}

bool SaleDetailState::shown() const
{
    if (m_gone)
        return false;
    if (!m_view)
        return true; // driven from C++ (tests): shown while it exists
    const auto *item = qobject_cast<const QQuickItem *>(m_view.data());
    return !item || item->isVisible();
}

bool SaleDetailState::canVoid() const
{
    return m_sale && saleVoidAllowed(signedInUser(), *m_sale);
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
    if (m_gone)
        co_return;
    QPointer<SaleDetailState> self(this);
    const int generation = ++m_generation;
    m_loading = true; // the sale and the error on screen stay until the answer
    notify();
    const auto newest = [&self, generation] { return self && self->shown() && self->m_generation == generation; };
    try {
        QCoro::Task<Sale> call = fresh ? m_api.getSaleFresh(m_id) : m_api.getSale(m_id);
        Sale answer = co_await std::move(call);
        if (!newest())
            co_return;
        m_sale = std::move(answer);
        m_error.clear();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SaleDetailState.load"));
        if (!newest())
            co_return;
        m_sale.reset();
        m_error = ShownText::failure(std::current_exception(), QStringLiteral("common.error"));
    }
    m_loading = false;
    notify();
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
    if (!canVoid() || m_voiding)
        co_return;
    QPointer<SaleDetailState> self(this);
    ConfirmationDialogState::Options options;
    options.title = tr("sales.voidConfirmTitle");
    options.message = tr("sales.voidConfirmDesc");
    options.confirmText = tr("sales.void");
    options.cancelText = tr("common.cancel");
    options.variant = ConfirmationDialogState::Variant::Destructive;
    options.onConfirm = [self]() -> QCoro::Task<void> {
        if (!self)
            return []() -> QCoro::Task<void> { co_return; }();
        return self->voidNow();
    };
    QCoro::Task<bool> ask = m_confirm(m_view ? m_view.data() : this, std::move(options));
    co_await std::move(ask);
}

QCoro::Task<void> SaleDetailState::voidNow()
{
    // The button is not the only way here: the role and the status are checked again. The
    // server's 403 stays the last word.
    if (m_gone || !canVoid() || m_voiding)
        co_return;
    QPointer<SaleDetailState> self(this);
    const QString id = m_id;
    m_voiding = true;
    notify();
    try {
        QCoro::Task<void> call = m_api.voidSale(id);
        co_await std::move(call);
        if (self && self->shown()) {
            QCoro::Task<void> again = self->reload(true);
            co_await std::move(again);
        }
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SaleDetailState.void"));
        if (self && self->shown())
            AppToast::instance().error(writeErrorMessage(std::current_exception(), tr("common.error")));
    }
    if (self && self->shown()) {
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
    if (!m_sale || m_gone)
        co_return;
    ReceiptPrintRequest request{saleReceiptData(*m_sale, activeReceiptStore(), signedInUser()), interfaceLanguage(),
                                false};
    QCoro::Task<ReceiptPrintResult> printing = m_printFlow->run(std::move(request));
    co_await std::move(printing);
}

void SaleDetailState::viewGone()
{
    m_gone = true;
}

void SaleDetailState::notify()
{
    if (!m_gone)
        emit changed();
}

QVariant SaleDetailState::qmlError() const
{
    return m_error.isEmpty() ? QVariant() : QVariant(m_error.text());
}

} // namespace tillora
