#pragma once

#include "gadget_values.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace tillora {

// The purchase figures are rounded by writing two decimals and reading them back, so the
// exact binary value decides a tie (0.125 gives 0.13, 1.005 gives 1.0). A result of -0.0
// comes out as 0. (Not toMoney: the two differ on such ties.)
double toTwoDecimals(double value);

// A stock purchase as the purchase list shows it. Dates stay the texts the server wrote.
struct StockPurchase {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString storeId MEMBER storeId CONSTANT)
    Q_PROPERTY(QString userId MEMBER userId CONSTANT)
    Q_PROPERTY(QVariant userName READ qmlUserName CONSTANT)
    Q_PROPERTY(QVariant vendorName READ qmlVendorName CONSTANT)
    Q_PROPERTY(QVariant supplierId READ qmlSupplierId CONSTANT)
    Q_PROPERTY(QVariant invoiceNumber READ qmlInvoiceNumber CONSTANT)
    Q_PROPERTY(QString purchaseDate MEMBER purchaseDate CONSTANT)
    Q_PROPERTY(double totalAmount MEMBER totalAmount CONSTANT)
    Q_PROPERTY(QString paymentMethod MEMBER paymentMethod CONSTANT)
    Q_PROPERTY(QString paymentStatus MEMBER paymentStatus CONSTANT)
    Q_PROPERTY(double paidAmount MEMBER paidAmount CONSTANT)
    Q_PROPERTY(QVariant notes READ qmlNotes CONSTANT)
    Q_PROPERTY(QString createdAt MEMBER createdAt CONSTANT)
    Q_PROPERTY(QString updatedAt MEMBER updatedAt CONSTANT)
    Q_PROPERTY(double outstanding READ outstanding CONSTANT)

public:
    QString id;
    QString storeId;
    QString userId;
    std::optional<QString> userName;
    std::optional<QString> vendorName;
    std::optional<QString> supplierId;
    std::optional<QString> invoiceNumber;
    QString purchaseDate;
    double totalAmount = 0;
    QString paymentMethod = QStringLiteral("CASH");
    QString paymentStatus = QStringLiteral("UNPAID"); // or "PARTIAL", "PAID"
    double paidAmount = 0;
    std::optional<QString> notes;
    QString createdAt;
    QString updatedAt;

    static StockPurchase fromJson(const QJsonObject &json);

    // totalAmount - paidAmount to 2 decimals; negative when more was paid than bought.
    double outstanding() const;

    bool operator==(const StockPurchase &) const = default;

protected:
    // Reads this part of a purchase; a detail reads it first, then its lists.
    void readFields(const QJsonObject &json);

private:
    QVariant qmlUserName() const { return gadgetValue(userName); }
    QVariant qmlVendorName() const { return gadgetValue(vendorName); }
    QVariant qmlSupplierId() const { return gadgetValue(supplierId); }
    QVariant qmlInvoiceNumber() const { return gadgetValue(invoiceNumber); }
    QVariant qmlNotes() const { return gadgetValue(notes); }
};

// A line of a purchase and how much of it is paid.
struct StockPurchaseItem {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString productName MEMBER productName CONSTANT)
    Q_PROPERTY(double quantity MEMBER quantity CONSTANT)
    Q_PROPERTY(double unitCost MEMBER unitCost CONSTANT)
    Q_PROPERTY(double total MEMBER total CONSTANT)
    Q_PROPERTY(double paidAmount MEMBER paidAmount CONSTANT)
    Q_PROPERTY(double due READ due CONSTANT)
    Q_PROPERTY(bool isSettled READ isSettled CONSTANT)

public:
    QString id;
    QString productName;
    double quantity = 0;
    double unitCost = 0;
    double total = 0;
    double paidAmount = 0;

    // "purchaseId" and "productId" are required and checked, not kept.
    static StockPurchaseItem fromJson(const QJsonObject &json);

    // total - paidAmount to 2 decimals, never below 0.
    double due() const;
    // Nothing left to pay (due at most half a cent).
    bool isSettled() const { return due() <= 0.005; }

    bool operator==(const StockPurchaseItem &) const = default;
};

// The part of a payment applied to one line.
struct StockPurchasePaymentAllocation {
    Q_GADGET
    Q_PROPERTY(QString productName MEMBER productName CONSTANT)
    Q_PROPERTY(double amount MEMBER amount CONSTANT)

public:
    QString productName;
    double amount = 0;

    // "id", "paymentId" and "purchaseItemId" are required and checked, not kept.
    static StockPurchasePaymentAllocation fromJson(const QJsonObject &json);

    bool operator==(const StockPurchasePaymentAllocation &) const = default;
};

// A payment towards a purchase.
struct StockPurchasePayment {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QVariant userName READ qmlUserName CONSTANT)
    Q_PROPERTY(double amount MEMBER amount CONSTANT)
    Q_PROPERTY(QString paymentMethod MEMBER paymentMethod CONSTANT)
    Q_PROPERTY(QVariant notes READ qmlNotes CONSTANT)
    Q_PROPERTY(QString paidAt MEMBER paidAt CONSTANT)
    Q_PROPERTY(QString createdAt MEMBER createdAt CONSTANT)
    Q_PROPERTY(QVariantList allocations READ qmlAllocations CONSTANT)

public:
    QString id;
    std::optional<QString> userName;
    double amount = 0;
    QString paymentMethod = QStringLiteral("CASH");
    std::optional<QString> notes;
    QString paidAt;    // "paidAt", else "createdAt", else empty
    QString createdAt; // empty when the server gave none
    QList<StockPurchasePaymentAllocation> allocations;

    // "purchaseId" is required and checked, not kept.
    static StockPurchasePayment fromJson(const QJsonObject &json);

    bool operator==(const StockPurchasePayment &) const = default;

private:
    QVariant qmlUserName() const { return gadgetValue(userName); }
    QVariant qmlNotes() const { return gadgetValue(notes); }
    QVariantList qmlAllocations() const;
};

// One purchase with its lines and payments, as the single-purchase endpoint returns it.
struct StockPurchaseDetail : StockPurchase {
    Q_GADGET
    Q_PROPERTY(QVariantList items READ qmlItems CONSTANT)
    Q_PROPERTY(QVariantList payments READ qmlPayments CONSTANT)
    Q_PROPERTY(double unallocated READ unallocated CONSTANT)

public:
    QList<StockPurchaseItem> items;
    QList<StockPurchasePayment> payments;

    static StockPurchaseDetail fromJson(const QJsonObject &json);

    // What was paid that no line carries: paidAmount minus the lines' paid amounts, to
    // 2 decimals, never below 0.
    double unallocated() const;

    bool operator==(const StockPurchaseDetail &) const = default;

private:
    QVariantList qmlItems() const;
    QVariantList qmlPayments() const;
};

// The figures above the purchase list. "paidTotal" is checked, not kept.
struct StockPurchaseSummary {
    Q_GADGET
    Q_PROPERTY(double total MEMBER total CONSTANT)
    Q_PROPERTY(double outstandingTotal MEMBER outstandingTotal CONSTANT)
    Q_PROPERTY(qint64 count MEMBER count CONSTANT)

public:
    double total = 0;
    double outstandingTotal = 0;
    qint64 count = 0;

    static StockPurchaseSummary fromJson(const QJsonObject &json);

    bool operator==(const StockPurchaseSummary &) const = default;
};

} // namespace tillora
