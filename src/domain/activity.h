#pragma once

#include "gadget_values.h"
#include "sale.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tillora {

// The records of the activity feed and its header. Times stay the texts the server wrote.

// An audited event on a sale, such as a discount or a void.
struct SaleEvent {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString receiptNumber MEMBER receiptNumber CONSTANT)
    Q_PROPERTY(QVariant userName READ qmlUserName CONSTANT)
    Q_PROPERTY(QString type MEMBER type CONSTANT)
    Q_PROPERTY(double discount MEMBER discount CONSTANT)
    Q_PROPERTY(qint64 discountPercent MEMBER discountPercent CONSTANT)
    Q_PROPERTY(QString createdAt MEMBER createdAt CONSTANT)
    Q_PROPERTY(bool isVoid READ isVoid CONSTANT)

public:
    QString id;
    QString receiptNumber;
    std::optional<QString> userName;
    QString type = QStringLiteral("DISCOUNT");
    double discount = 0;
    qint64 discountPercent = 0; // rounded half away from zero
    QString createdAt;

    static SaleEvent fromJson(const QJsonObject &json);

    bool isVoid() const { return type == QLatin1String("VOID"); }

    bool operator==(const SaleEvent &) const = default;

private:
    QVariant qmlUserName() const { return gadgetValue(userName); }
};

namespace activity {

// A credit sale or payment of a customer as the feed shows it. Not the customer ledger's
// entry (customer::CustomerTransaction), which has other fields.
struct CustomerTransaction {
    Q_GADGET
    Q_PROPERTY(QString customerName MEMBER customerName CONSTANT)
    Q_PROPERTY(QVariant userName READ qmlUserName CONSTANT)
    Q_PROPERTY(QString type MEMBER type CONSTANT)
    Q_PROPERTY(double amount MEMBER amount CONSTANT)
    Q_PROPERTY(QVariant notes READ qmlNotes CONSTANT)
    Q_PROPERTY(QString createdAt MEMBER createdAt CONSTANT)
    Q_PROPERTY(bool isPayment READ isPayment CONSTANT)

public:
    QString customerName;
    std::optional<QString> userName;
    QString type = QStringLiteral("CREDIT");
    double amount = 0;
    std::optional<QString> notes;
    QString createdAt;

    static CustomerTransaction fromJson(const QJsonObject &json);

    bool isPayment() const { return type == QLatin1String("PAYMENT"); }

    bool operator==(const CustomerTransaction &) const = default;

private:
    QVariant qmlUserName() const { return gadgetValue(userName); }
    QVariant qmlNotes() const { return gadgetValue(notes); }
};

} // namespace activity

// A stock movement of a product ("SALE", "MANUAL_ADD", "MANUAL_REMOVE", "PURCHASE", "DAMAGE",
// "RETURN").
struct StockAdjustment {
    Q_GADGET
    Q_PROPERTY(QString productName MEMBER productName CONSTANT)
    Q_PROPERTY(QVariant userName READ qmlUserName CONSTANT)
    Q_PROPERTY(QString type MEMBER type CONSTANT)
    Q_PROPERTY(double quantity MEMBER quantity CONSTANT)
    Q_PROPERTY(QVariant reason READ qmlReason CONSTANT)
    Q_PROPERTY(QString createdAt MEMBER createdAt CONSTANT)

public:
    QString productName;
    std::optional<QString> userName;
    QString type = QStringLiteral("SALE");
    double quantity = 0;
    std::optional<QString> reason;
    QString createdAt;

    static StockAdjustment fromJson(const QJsonObject &json);

    bool operator==(const StockAdjustment &) const = default;

private:
    QVariant qmlUserName() const { return gadgetValue(userName); }
    QVariant qmlReason() const { return gadgetValue(reason); }
};

// One row of the mixed feed: exactly one of a sale, a stock movement or a customer transaction.
struct ActivityFeedItem {
    Q_GADGET
    Q_PROPERTY(QVariant sale READ qmlSale CONSTANT)
    Q_PROPERTY(QVariant adjustment READ qmlAdjustment CONSTANT)
    Q_PROPERTY(QVariant customer READ qmlCustomer CONSTANT)

public:
    std::optional<Sale> sale;
    std::optional<StockAdjustment> adjustment;
    std::optional<activity::CustomerTransaction> customer;

    // "feedType" ("sale", "adjustment" or "customer", exactly) says how the whole row is read;
    // any other value throws MalformedResponseException.
    static ActivityFeedItem fromJson(const QJsonObject &json);

    bool operator==(const ActivityFeedItem &) const = default;

private:
    QVariant qmlSale() const { return gadgetValue(sale); }
    QVariant qmlAdjustment() const { return gadgetValue(adjustment); }
    QVariant qmlCustomer() const { return gadgetValue(customer); }
};

// Today's figures above the feed.
struct ActivityInsightsData {
    Q_GADGET
    Q_PROPERTY(double totalSalesToday MEMBER totalSalesToday CONSTANT)
    Q_PROPERTY(qint64 movementsToday MEMBER movementsToday CONSTANT)
    Q_PROPERTY(qint64 alertsToday MEMBER alertsToday CONSTANT)

public:
    double totalSalesToday = 0;
    qint64 movementsToday = 0;
    qint64 alertsToday = 0;

    static ActivityInsightsData fromJson(const QJsonObject &json);

    bool operator==(const ActivityInsightsData &) const = default;
};

} // namespace tillora
