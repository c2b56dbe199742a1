#pragma once

#include "date_time.h"
#include "gadget_values.h"
#include "payment_details.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace tillora {

// One line of a recorded sale.
struct SaleItem {
    Q_GADGET
    Q_PROPERTY(QString productName MEMBER productName CONSTANT)
    Q_PROPERTY(double quantity MEMBER quantity CONSTANT)
    Q_PROPERTY(double unitPrice MEMBER unitPrice CONSTANT)
    Q_PROPERTY(QVariant originalUnitPrice READ qmlOriginalUnitPrice CONSTANT)
    Q_PROPERTY(double total MEMBER total CONSTANT)
    Q_PROPERTY(double taxRate MEMBER taxRate CONSTANT)
    Q_PROPERTY(double taxAmount MEMBER taxAmount CONSTANT)

public:
    QString productName;
    double quantity = 0;
    double unitPrice = 0;
    std::optional<double> originalUnitPrice;
    double total = 0;
    double taxRate = 0; // percent
    double taxAmount = 0;

    // Only "id" is required; it and "saleId", "productId", "costPrice" are checked, not kept.
    static SaleItem fromJson(const QJsonObject &json);

    bool operator==(const SaleItem &) const = default;

private:
    QVariant qmlOriginalUnitPrice() const { return gadgetValue(originalUnitPrice); }
};

// A recorded sale as the back-end returns it. The client never writes it back.
struct Sale {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QVariant userName READ qmlUserName CONSTANT)
    Q_PROPERTY(QString receiptNumber MEMBER receiptNumber CONSTANT)
    Q_PROPERTY(double subtotal MEMBER subtotal CONSTANT)
    Q_PROPERTY(double discount MEMBER discount CONSTANT)
    Q_PROPERTY(double total MEMBER total CONSTANT)
    Q_PROPERTY(QString taxMode MEMBER taxMode CONSTANT)
    Q_PROPERTY(QString paymentMethod MEMBER paymentMethod CONSTANT)
    Q_PROPERTY(tillora::PaymentDetails paymentDetails MEMBER paymentDetails CONSTANT)
    Q_PROPERTY(QString status MEMBER status CONSTANT)
    Q_PROPERTY(QDateTime createdAt READ qmlCreatedAt CONSTANT)
    Q_PROPERTY(bool hasItems READ hasItems CONSTANT)
    Q_PROPERTY(QVariantList items READ qmlItems CONSTANT)
    Q_PROPERTY(bool isVoided READ isVoided CONSTANT)

public:
    QString id;
    std::optional<QString> userName;
    QString receiptNumber;
    double subtotal = 0;
    double discount = 0;
    double total = 0;
    QString taxMode = QStringLiteral("none"); // wire value of the tax mode
    QString paymentMethod;                    // tender code; empty when the server gave none
    PaymentDetails paymentDetails;
    QString status = QStringLiteral("COMPLETED");
    DateTime createdAt;
    std::optional<QList<SaleItem>> items; // none in list answers, which carry no lines

    // Only "id" and "createdAt" are required. userName falls back to the "name" of "user",
    // which is read only when "userName" is missing. A bad line fails the whole sale.
    static Sale fromJson(const QJsonObject &json);

    bool isVoided() const { return status == QLatin1String("VOIDED"); }
    bool hasItems() const { return items.has_value(); }

    bool operator==(const Sale &) const = default;

private:
    QVariant qmlUserName() const { return gadgetValue(userName); }
    QDateTime qmlCreatedAt() const { return gadgetValue(createdAt); }
    QVariantList qmlItems() const;
};

} // namespace tillora
