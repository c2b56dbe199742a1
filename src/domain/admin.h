#pragma once

#include "gadget_values.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tillora {

// A store of the organisation, as the owner's store administration lists it.
struct StoreData {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QVariant address READ qmlAddress CONSTANT)
    Q_PROPERTY(QVariant phone READ qmlPhone CONSTANT)
    Q_PROPERTY(bool isActive MEMBER isActive CONSTANT)
    Q_PROPERTY(bool quickSaleEnabled MEMBER quickSaleEnabled CONSTANT)
    Q_PROPERTY(QString createdAt MEMBER createdAt CONSTANT)

public:
    QString id;
    QString name;
    std::optional<QString> address;
    std::optional<QString> phone;
    bool isActive = true;
    bool quickSaleEnabled = true;
    QString createdAt; // as the server wrote it

    static StoreData fromJson(const QJsonObject &json);

    bool operator==(const StoreData &) const = default;

private:
    QVariant qmlAddress() const { return gadgetValue(address); }
    QVariant qmlPhone() const { return gadgetValue(phone); }
};

// A staff member. Roles stay the wire texts ("OWNER", "CASHIER" ...), never empty.
struct UserData {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QStringList roles MEMBER roles CONSTANT)
    Q_PROPERTY(QVariant assignedStoreId READ qmlAssignedStoreId CONSTANT)
    Q_PROPERTY(bool isActive MEMBER isActive CONSTANT)

public:
    QString id;
    QString name;
    QString email;
    QStringList roles;
    std::optional<QString> assignedStoreId;
    bool isActive = true;

    // roles: "roles" when present and not empty, else the "role" text ("CASHIER" when missing).
    // "phone" and "initialPassword" are checked, not kept.
    static UserData fromJson(const QJsonObject &json);

    bool operator==(const UserData &) const = default;

private:
    QVariant qmlAssignedStoreId() const { return gadgetValue(assignedStoreId); }
};

} // namespace tillora
