#pragma once

#include "date_time.h"
#include "gadget_values.h"
#include "json_writer.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tillora {

// A credit customer of a store and what they owe it.
struct Customer {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString storeId MEMBER storeId CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QVariant phone READ qmlPhone CONSTANT)
    Q_PROPERTY(QVariant address READ qmlAddress CONSTANT)
    Q_PROPERTY(double totalDue MEMBER totalDue CONSTANT)
    Q_PROPERTY(QDateTime createdAt READ qmlCreatedAt CONSTANT)
    Q_PROPERTY(QDateTime updatedAt READ qmlUpdatedAt CONSTANT)

public:
    QString id;
    QString storeId;
    QString name;
    std::optional<QString> phone;
    std::optional<QString> address;
    double totalDue = 0; // owed to the store
    DateTime createdAt;
    DateTime updatedAt;

    static Customer fromJson(const QJsonObject &json);
    // The eight keys in field order; none as null, times as UTC text.
    OrderedJson toJson() const;

    bool operator==(const Customer &) const = default;

private:
    QVariant qmlPhone() const { return gadgetValue(phone); }
    QVariant qmlAddress() const { return gadgetValue(address); }
    QDateTime qmlCreatedAt() const { return gadgetValue(createdAt); }
    QDateTime qmlUpdatedAt() const { return gadgetValue(updatedAt); }
};

// The figures above the customer list.
struct CustomerStats {
    Q_GADGET
    Q_PROPERTY(qint64 totalCustomers MEMBER totalCustomers CONSTANT)
    Q_PROPERTY(qint64 customersWithDue MEMBER customersWithDue CONSTANT)
    Q_PROPERTY(double totalDue MEMBER totalDue CONSTANT)

public:
    qint64 totalCustomers = 0;
    qint64 customersWithDue = 0;
    double totalDue = 0;

    static CustomerStats fromJson(const QJsonObject &json);

    bool operator==(const CustomerStats &) const = default;
};

// The customer ledger's entry. The activity feed has a different record of the same name
// (activity::CustomerTransaction).
namespace customer {

// One entry of a customer's ledger: a credit sale ("CREDIT") or a payment received.
struct CustomerTransaction {
    Q_GADGET
    Q_PROPERTY(QString type MEMBER type CONSTANT)
    Q_PROPERTY(double amount MEMBER amount CONSTANT)
    Q_PROPERTY(QString paymentMethod MEMBER paymentMethod CONSTANT)
    Q_PROPERTY(QString createdAt MEMBER createdAt CONSTANT)
    Q_PROPERTY(QVariant userName READ qmlUserName CONSTANT)
    Q_PROPERTY(bool isCredit READ isCredit CONSTANT)

public:
    QString type = QStringLiteral("CREDIT"); // any other type is a payment received
    double amount = 0;
    QString paymentMethod = QStringLiteral("CASH");
    QString createdAt; // as the server wrote it; the screen formats it
    std::optional<QString> userName;

    // Only "id" is required; "saleId" and "notes" are checked, not kept.
    static CustomerTransaction fromJson(const QJsonObject &json);

    // A credit sale: the customer's due grew.
    bool isCredit() const { return type == QLatin1String("CREDIT"); }

    bool operator==(const CustomerTransaction &) const = default;

private:
    QVariant qmlUserName() const { return gadgetValue(userName); }
};

} // namespace customer

} // namespace tillora
