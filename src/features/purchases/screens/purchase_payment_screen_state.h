#pragma once

#include "core/network/shown_text.h"
#include "core/widgets/record_detail_flow.h"
#include "core/widgets/refresh.h"
#include "core/widgets/text_controller.h"
#include "domain/stock_purchase.h"
#include "features/purchases/data/purchases_api_service.h"
#include "features/purchases/providers/payment_allocation_controller.h"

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
class LocationNavigator;
class PurchasePaymentScreenState;

// The form of one purchase payment: against the purchase's total, or split over its lines. It
// is made once per purchase from the detail it started with: the rows, their dues and the
// split's header due stay as they were; a later reload only moves the outstanding amount (the
// header, the due line and the total mode's limit).
//
// A payment carries one offlineSyncId for all its attempts and takes a new one only once it
// was recorded, so a retry after a failure or a lost answer is recorded once.
class PurchasePaymentForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by PurchasePaymentScreenState.")
    Q_PROPERTY(QString purchaseId READ purchaseId CONSTANT)
    Q_PROPERTY(tillora::PaymentAllocationController *allocation READ allocation CONSTANT)
    Q_PROPERTY(tillora::TextController *amount READ amount CONSTANT)
    Q_PROPERTY(tillora::TextController *notes READ notes CONSTANT)
    // "total" or "products".
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(QString method READ method WRITE setMethod NOTIFY changed)
    Q_PROPERTY(QStringList methods READ methods CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    Q_PROPERTY(QString payingNowText READ payingNowText NOTIFY changed)
    Q_PROPERTY(QString dueText READ dueText NOTIFY changed)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY changed)
    Q_PROPERTY(bool remainingWarning READ remainingWarning NOTIFY changed)

public:
    using IdGenerator = std::function<QString()>;

    PurchasePaymentForm(const StockPurchaseDetail &detail, QStringList methods, IdGenerator newId,
                        HttpClient &client, PurchasePaymentScreenState *screen);
    ~PurchasePaymentForm() override;

    QString purchaseId() const { return m_purchaseId; }
    PaymentAllocationController *allocation() const { return m_allocation; }
    TextController *amount() const { return m_amount; }
    TextController *notes() const { return m_notes; }
    QString mode() const { return m_products ? QStringLiteral("products") : QStringLiteral("total"); }
    // Switching keeps the typed amount and the typed split.
    void setMode(const QString &mode);
    QString method() const { return m_method; }
    void setMethod(const QString &code);
    QStringList methods() const { return m_methods; }
    bool busy() const { return m_payment.busy(); }
    // Not while busy, nor in the split while it does not hold.
    bool canSubmit() const;
    QString offlineSyncId() const { return m_payment.offlineSyncId(); }

    // The purchase's outstanding amount by the latest load.
    double maxAmount() const { return m_outstanding; }
    void setOutstanding(double outstanding);
    // The split's total, else the typed amount as a number (0 when it is none).
    double payingNow() const;
    // Outstanding minus paying now, to 2 decimals.
    double remaining() const;
    QString payingNowText() const;
    QString dueText() const;
    // Of the remaining amount, or of 0 when it is negative...
    QString remainingText() const;
    // ...which then warns once it is below -0.005.
    bool remainingWarning() const { return remaining() < -0.005; }

    // Checks the payment and records it; every failing check is an error toast.
    Q_INVOKABLE void submit();
    QCoro::Task<void> runSubmit();
    // Stops listening to the texts and releases them with the split.
    void dispose();
    bool disposed() const { return m_disposed; }

signals:
    void changed();

private:
    bool shown() const;
    void notify();

    PurchasesApiService m_api;
    QPointer<PurchasePaymentScreenState> m_screen;
    QString m_purchaseId;
    PaymentAllocationController *m_allocation;
    TextController *m_amount;
    TextController *m_notes;
    double m_outstanding;
    bool m_products = false;
    QString m_method = QStringLiteral("CASH");
    QStringList m_methods;
    RecordedPayment m_payment;
    bool m_disposed = false;
};

// "/purchases/:id/pay": loads the purchase and holds its payment form. Only owner, admin and
// stock manager pay, and only while the purchase owes more than half a cent: every successful
// load checks both and otherwise leaves for the back target at once, without a message.
//
// Every load takes a new generation and only the newest stores its answer. A store switch drops
// the purchase and its form and loads it again for the new store. The view
// (PurchasePaymentScreen.qml) only binds.
class PurchasePaymentScreenState : public RecordDetailState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString purchaseId READ purchaseId WRITE setPurchaseId NOTIFY changed)
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY changed)
    Q_PROPERTY(tillora::PurchasePaymentForm *form READ form NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString backTo READ backTo NOTIFY changed)
    Q_PROPERTY(int paddedFrom MEMBER m_paddedFrom CONSTANT)
    Q_PROPERTY(int maxContentWidth MEMBER m_maxContentWidth CONSTANT)

public:
    static constexpr int kPaddedFrom = 768;
    static constexpr int kMaxContentWidth = 896;

    using IdGenerator = PurchasePaymentForm::IdGenerator;

    // On the shared HTTP client, the app's router and random UUIDs.
    explicit PurchasePaymentScreenState(QObject *parent = nullptr);
    PurchasePaymentScreenState(HttpClient &client, IdGenerator newId, QObject *parent = nullptr);
    ~PurchasePaymentScreenState() override;

    QString purchaseId() const { return m_flow.id(); }
    // The first id set starts the first load.
    void setPurchaseId(const QString &id);
    void setNavigator(LocationNavigator *navigator) { m_navigator = navigator; }

    bool hasDetail() const { return m_detail.has_value(); }
    const std::optional<StockPurchaseDetail> &detail() const { return m_detail; }
    PurchasePaymentForm *form() const { return m_form; }
    // The vendor (else "No supplier"), " · Due " and the outstanding amount.
    QString subtitle() const;
    // The location's own "returnTo" when valid, else this purchase's page.
    QString backTo() const;

    Q_INVOKABLE void load();
    // A quiet reload; its failure leaves the form as it was.
    QCoro::Task<void> refresh() override;
    Q_INVOKABLE void reloadFromServer();
    // The error view's retry: a full load past the cached answers.
    Q_INVOKABLE void retry();
    QCoro::Task<void> runLoad(bool quiet);

    // Still on screen: not gone, and the view (when there is one) visible.
    bool shown() const { return m_flow.shown(); }
    // Replaces the current location (nothing is pushed).
    void leaveTo(const QString &location);

private:
    void guardAccess();
    void onStoreGeneration();
    void dropForm();
    LocationNavigator *navigator() const;

    HttpClient &m_client;
    PurchasesApiService m_api;
    IdGenerator m_newId;
    LocationNavigator *m_navigator = nullptr;
    std::optional<StockPurchaseDetail> m_detail;
    PurchasePaymentForm *m_form = nullptr;
    int m_storeGeneration = 0;
    int m_paddedFrom = kPaddedFrom;
    int m_maxContentWidth = kMaxContentWidth;
};

} // namespace tillora
