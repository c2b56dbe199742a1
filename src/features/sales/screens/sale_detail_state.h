#pragma once

#include "core/network/shown_text.h"
#include "core/printing/receipt_data.h"
#include "core/printing/receipt_print_flow.h"
#include "core/utils/tax.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/record_detail_flow.h"
#include "core/widgets/refresh.h"
#include "domain/sale.h"
#include "domain/user_info.h"
#include "features/sales/data/sales_api_service.h"
#include "features/sales/widgets/sales_views.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class HttpClient;

// The reprint's tax rows: none in tax mode none; otherwise the items with a rate above 0 and a
// tax amount other than 0, summed per rate, one row per rate ascending: tax = the sum to cents,
// taxable = sum x 100 / rate to cents.
QList<TaxBreakdownRow> saleTaxBreakdown(const Sale &sale);

// The reprinted receipt of a sale: the store header, the lines, the sums as the server sent
// them, the method label, cash rows only for cash details, the date always in English, the tax
// mode and the organisation's tax labels when there are any.
ReceiptData saleReceiptData(const Sale &sale, const ReceiptStore &store, const std::optional<UserInfo> &user);

// Owners and admins may void a sale whose status is exactly "COMPLETED".
bool saleVoidAllowed(const std::optional<UserInfo> &user, const Sale &sale);

// "/sales/:id": one sale as a receipt, its reprint and, for an owner or admin, voiding it.
// Every load takes a new generation and only the newest stores its answer and ends `loading`,
// so a refresh that started before a void cannot bring the unvoided sale back after it. Once
// the page is gone (viewGone() or destruction) nothing is stored, toasted or printed.
class SaleDetailState : public RecordDetailState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString saleId READ saleId WRITE setSaleId NOTIFY changed)
    Q_PROPERTY(bool voiding READ voiding NOTIFY changed)
    Q_PROPERTY(bool hasSale READ hasSale NOTIFY changed)
    Q_PROPERTY(bool canVoid READ canVoid NOTIFY changed)
    Q_PROPERTY(QVariantMap receipt READ receipt NOTIFY changed)

public:
    using Confirm = std::function<QCoro::Task<bool>(QObject *context, ConfirmationDialogState::Options options)>;

    // On the shared HTTP client, the app's print service, the confirmation dialog and the
    // snack bar.
    explicit SaleDetailState(QObject *parent = nullptr);
    SaleDetailState(HttpClient &client, ReceiptPrinting *printing, QObject *parent = nullptr);
    ~SaleDetailState() override;

    QString saleId() const { return m_flow.id(); }
    // The first id starts the first load.
    void setSaleId(const QString &id);
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }
    // The failed direct print's notice (default: the app's snack bar).
    void setFailureNotice(ReceiptPrintFlow::FailureNotice notice);

    bool voiding() const { return m_voiding; }
    bool hasSale() const { return m_sale.has_value(); }
    const std::optional<Sale> &sale() const { return m_sale; }
    bool canVoid() const;
    QVariantMap receipt() const;

    Q_INVOKABLE void load();
    QCoro::Task<void> reload();
    // fresh: past the response cache and any request in flight (the reload after a void).
    QCoro::Task<void> reload(bool fresh);
    // Pull-to-refresh: a load past the cached answers.
    QCoro::Task<void> refresh() override;
    Q_INVOKABLE void confirmVoid();
    QCoro::Task<void> runConfirmVoid();
    // The confirmed void itself; checks the role and status again first.
    QCoro::Task<void> voidNow();
    Q_INVOKABLE void reprint();
    QCoro::Task<void> runReprint();

private:
    SalesApiService m_api;
    ReceiptPrinting *m_printing;
    ReceiptPrintFlow *m_printFlow;
    Confirm m_confirm;
    std::optional<Sale> m_sale;
    bool m_voiding = false;
};

} // namespace tillora
