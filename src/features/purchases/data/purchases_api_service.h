#pragma once

#include "domain/json_writer.h"
#include "domain/paginated.h"
#include "domain/stock_purchase.h"
#include "domain/supplier.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// What a purchase list asks for. "Not given" and "given but empty" differ: `from`, `to`,
// `paymentStatus` and `supplierId` go out whenever they are given (even empty), `search`
// only when it is given and not empty. The caller trims.
struct PurchaseListQuery {
    int page = 1;
    int limit = 20;
    std::optional<QString> from;
    std::optional<QString> to;
    std::optional<QString> paymentStatus;
    std::optional<QString> supplierId;
    std::optional<QString> search;
    bool due = false;
};

// The period of the purchase figures; each bound only when given.
struct PurchaseSummaryQuery {
    std::optional<QString> from;
    std::optional<QString> to;
};

// The part of a payment put on one purchase line.
struct PurchasePaymentAllocationInput {
    QString purchaseItemId;
    double amount = 0;
};

// One payment towards a purchase. `offlineSyncId` makes a retried payment count once.
struct PurchasePaymentInput {
    double amount = 0;
    QString paymentMethod;
    QString notes;
    std::optional<QList<PurchasePaymentAllocationInput>> allocations;
    QString offlineSyncId;
};

// A supplier as the supplier form writes it.
struct SupplierInput {
    QString name;
    QString phone;
    QString notes;
};

struct BulkPayResult {
    qint64 paidCount = 0;
    double totalPaid = 0;

    bool operator==(const BulkPayResult &) const = default;
};

// The REST client of stock purchases, their payments and suppliers. It holds only the shared
// HTTP client: every user makes its own instance, and instances are interchangeable.
//
// Nothing is caught or mapped here: failures reach the caller as the HTTP client's exceptions,
// malformed answers as MalformedResponseException. Every id put into a path is one
// percent-encoded segment, and "", "." and ".." are refused before anything is sent (a path
// parameter arrives decoded, and "a/b" must not reach another endpoint with the user's token).
class PurchasesApiService {
public:
    // On the shared client.
    PurchasesApiService();
    explicit PurchasesApiService(HttpClient &client);

    QCoro::Task<Paginated<StockPurchase>> getPurchases(PurchaseListQuery query);
    QCoro::Task<StockPurchaseSummary> getSummary(PurchaseSummaryQuery query);
    // Every entry of the answer in its text form, in server order (a number is converted,
    // never skipped).
    QCoro::Task<QStringList> getVendorNames();
    // Nothing unless the answer is a JSON object.
    QCoro::Task<std::optional<DuplicateInvoice>> findDuplicateInvoice(QString invoiceNumber, QString vendorName);
    QCoro::Task<StockPurchaseDetail> getPurchaseDetail(QString id);
    // Past the response cache: no stored answer and no identical request still in flight is
    // taken (the reload after a write, which an older read must not answer); the answer is stored.
    QCoro::Task<StockPurchaseDetail> getPurchaseDetailFresh(QString id);

    // The caller's body goes out unchanged, in its key order; the answers are not read.
    QCoro::Task<void> createPurchase(OrderedJson payload);
    QCoro::Task<void> updatePurchase(QString id, OrderedJson changes);
    QCoro::Task<void> deletePurchase(QString id);

    QCoro::Task<void> recordPayment(QString purchaseId, PurchasePaymentInput payment);
    QCoro::Task<void> deletePayment(QString purchaseId, QString paymentId);
    QCoro::Task<BulkPayResult> bulkPay(QStringList purchaseIds, QString paymentMethod);

    // Entries that are not objects are skipped; server order is kept.
    QCoro::Task<QList<Supplier>> getSuppliers();
    QCoro::Task<Supplier> getSupplier(QString id);
    QCoro::Task<QList<SupplierProduct>> getSupplierProducts(QString supplierId);
    // An empty phone or empty notes is left out.
    QCoro::Task<Supplier> createSupplier(SupplierInput supplier);
    // "name", "phone", "notes" always; an empty phone or empty notes is sent as null, so the
    // server clears it.
    QCoro::Task<Supplier> updateSupplier(QString id, SupplierInput supplier);

private:
    HttpClient &m_client;
};

} // namespace tillora
