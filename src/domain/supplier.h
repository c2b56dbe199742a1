/*
 * Declares value types for a supplier, a product bought from it and a purchase with the same
 * invoice number. Each is filled by its static fromJson, compared member by member and exposed to
 * QML as a gadget with constant properties. Optional texts reach QML through private getters that
 * wrap them with gadgetValue, while the plain fields are bound directly.
 */
#pragma once

#include "gadget_values.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tillora {

// A supplier with its running totals. Dates stay the texts the server wrote.
struct Supplier {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QVariant phone READ qmlPhone CONSTANT)
    Q_PROPERTY(QVariant notes READ qmlNotes CONSTANT)
    Q_PROPERTY(qint64 purchaseCount MEMBER purchaseCount CONSTANT)
    Q_PROPERTY(double totalPurchased MEMBER totalPurchased CONSTANT)
    Q_PROPERTY(double totalPaid MEMBER totalPaid CONSTANT)
    Q_PROPERTY(double outstanding MEMBER outstanding CONSTANT)
    Q_PROPERTY(QVariant lastPurchaseAt READ qmlLastPurchaseAt CONSTANT)

public:
    QString id;
    QString name;
    std::optional<QString> phone;
    std::optional<QString> notes;
    // These zeros equal the fallbacks in fromJson, so a default-built supplier and one read
    // without these keys carry the same figures.
    qint64 purchaseCount = 0;
    double totalPurchased = 0;
    double totalPaid = 0;
    double outstanding = 0;
    std::optional<QString> lastPurchaseAt;

    static Supplier fromJson(const QJsonObject &json);

    // The doubles are compared exactly: two suppliers whose totals differ only in the last bit are
    // unequal.
    bool operator==(const Supplier &) const = default;

private:
    // A std::optional is no type QML can use by itself, so the property is declared as QVariant
    // and read through this getter.
    QVariant qmlPhone() const { return gadgetValue(phone); }
    QVariant qmlNotes() const { return gadgetValue(notes); }
    QVariant qmlLastPurchaseAt() const { return gadgetValue(lastPurchaseAt); }
};

// A product bought from a supplier, with its last cost.
struct SupplierProduct {
    Q_GADGET
    Q_PROPERTY(QString productId MEMBER productId CONSTANT)
    Q_PROPERTY(QString productName MEMBER productName CONSTANT)
    Q_PROPERTY(double lastUnitCost MEMBER lastUnitCost CONSTANT)
    Q_PROPERTY(QString lastPurchasedAt MEMBER lastPurchasedAt CONSTANT)
    Q_PROPERTY(qint64 timesBought MEMBER timesBought CONSTANT)

public:
    QString productId;
    QString productName;
    double lastUnitCost = 0;
    // Plain text and not optional as Supplier::lastPurchaseAt is, because fromJson requires the
    // key.
    QString lastPurchasedAt;
    qint64 timesBought = 0;

    static SupplierProduct fromJson(const QJsonObject &json);

    bool operator==(const SupplierProduct &) const = default;
};

// An existing purchase carrying the same supplier invoice number.
struct DuplicateInvoice {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QVariant invoiceNumber READ qmlInvoiceNumber CONSTANT)
    Q_PROPERTY(QString purchaseDate MEMBER purchaseDate CONSTANT)
    Q_PROPERTY(double totalAmount MEMBER totalAmount CONSTANT)

public:
    QString id;
    std::optional<QString> invoiceNumber;
    QString purchaseDate;
    double totalAmount = 0;

    static DuplicateInvoice fromJson(const QJsonObject &json);

    bool operator==(const DuplicateInvoice &) const = default;

private:
    QVariant qmlInvoiceNumber() const { return gadgetValue(invoiceNumber); }
};

} // namespace tillora
