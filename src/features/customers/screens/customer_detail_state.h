#pragma once

#include "core/network/shown_text.h"
#include "core/widgets/record_detail_flow.h"
#include "core/widgets/refresh.h"
#include "domain/customer.h"
#include "domain/sale.h"
#include "features/customers/data/customers_api_service.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class HttpClient;

// One customer account's page: the customer, the ledger and the sales, loaded together, and the
// payment form against the due. A payment keeps one `offlineSyncId` across its retries and takes
// a new one only once recorded, so a retried payment is recorded once. The typed amount is read
// strictly (parseDecimal) and rounded to cents before it is checked and sent.
//
// A load started while another runs stores only the newest answer. Once the page is gone
// (viewGone() or destruction) late answers are dropped. The view (CustomerDetailScreen.qml)
// only binds to what is here.
class CustomerDetailState : public RecordDetailState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString customerId READ customerId WRITE setCustomerId NOTIFY changed)
    Q_PROPERTY(bool hasCustomer READ hasCustomer NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString initial READ initial NOTIFY changed)
    Q_PROPERTY(QString phoneLine READ phoneLine NOTIFY changed)
    Q_PROPERTY(QString dueText READ dueText NOTIFY changed)
    Q_PROPERTY(QString dueTone READ dueTone NOTIFY changed)
    Q_PROPERTY(bool showPaymentForm READ showPaymentForm NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY changed)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY changed)
    Q_PROPERTY(QString method READ method WRITE setMethod NOTIFY changed)
    Q_PROPERTY(QStringList methods READ methods NOTIFY changed)
    Q_PROPERTY(bool overDue READ overDue NOTIFY changed)
    Q_PROPERTY(QString overDueText READ overDueText NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY changed)
    Q_PROPERTY(QVariantList ledgerRows READ ledgerRows NOTIFY changed)
    Q_PROPERTY(QVariantList saleRows READ saleRows NOTIFY changed)

public:
    using IdGenerator = std::function<QString()>;
    // Opens the edit dialog; answers true after a save.
    using EditDialog = std::function<QCoro::Task<std::optional<bool>>(QObject *context, Customer customer)>;

    // On the shared HTTP client, with random UUIDs and the real edit dialog.
    explicit CustomerDetailState(QObject *parent = nullptr);
    CustomerDetailState(HttpClient &client, IdGenerator newId, QObject *parent = nullptr);
    ~CustomerDetailState() override;

    QString customerId() const { return m_flow.id(); }
    // The first id set starts the first load.
    void setCustomerId(const QString &id);
    void setEditDialog(EditDialog dialog) { m_editDialog = std::move(dialog); }
    // The organisation's market, for the payment methods (none: the default market).
    void setCountry(std::optional<QString> country);

    bool hasCustomer() const { return m_customer.has_value(); }
    const std::optional<Customer> &customer() const { return m_customer; }
    QString name() const;
    QString initial() const;
    QString phoneLine() const;
    double due() const { return m_customer ? m_customer->totalDue : 0.0; }
    QString dueText() const;
    // "red" above 0, "green" below, "dark" at 0 (in whole cents).
    QString dueTone() const;
    bool showPaymentForm() const { return due() > 0; }

    QString amountText() const { return m_amountText; }
    void setAmountText(const QString &text);
    QString notes() const { return m_notes; }
    void setNotes(const QString &text);
    QString method() const { return m_method; }
    void setMethod(const QString &code);
    QStringList methods() const { return m_methods; }
    // The typed amount, trimmed, read strictly and rounded to cents; none when it is not a
    // number or rounds to 0 or less.
    std::optional<double> amount() const;
    bool overDue() const;
    QString overDueText() const;
    bool submitting() const { return m_payment.busy(); }
    // Enabled unless submitting or over the due (also for an empty or zero amount).
    bool canSubmit() const { return !submitting() && !overDue(); }
    QString offlineSyncId() const { return m_payment.offlineSyncId(); }

    QString tab() const { return m_tab; }
    void setTab(const QString &tab);
    QVariantList ledgerRows() const;
    QVariantList saleRows() const;
    const QList<Sale> &sales() const { return m_sales; }

    Q_INVOKABLE void load();
    // Pull-to-refresh and the header's refresh: a load past the cached answers.
    QCoro::Task<void> refresh() override;
    Q_INVOKABLE void reloadFromServer();
    Q_INVOKABLE void submit();
    Q_INVOKABLE void openEdit();
    // "/sales/<id>" of a sales row, "" when there is none.
    Q_INVOKABLE QString saleLocation(int index) const;

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runPayment(double amount);
    QCoro::Task<void> runEdit();

    // The account as one answer: the customer, the ledger and the sales.
    struct Account {
        Customer customer;
        QList<customer::CustomerTransaction> ledger;
        QList<Sale> sales;
    };
    QCoro::Task<Account> fetchAccount(QString id);

    CustomersApiService m_api;
    EditDialog m_editDialog;
    RecordedPayment m_payment;
    std::optional<Customer> m_customer;
    QList<customer::CustomerTransaction> m_ledger;
    QList<Sale> m_sales;
    QString m_amountText;
    QString m_notes;
    QString m_method = QStringLiteral("CASH");
    QStringList m_methods;
    QString m_tab = QStringLiteral("ledger");
};

} // namespace tillora
