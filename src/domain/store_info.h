#pragma once

#include "domain/json_writer.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace tillora {

// One store the signed-in user may work in.
struct StoreInfo {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString address READ addressText)
    Q_PROPERTY(QString phone READ phoneText)
public:
    QString id;
    QString name;
    std::optional<QString> address;
    std::optional<QString> phone;
    std::optional<bool> quickSaleEnabled;

    QString addressText() const { return address.value_or(QString()); }
    QString phoneText() const { return phone.value_or(QString()); }

    // Throws MalformedResponseException for a missing id or name or an ill-typed value.
    static StoreInfo fromJson(const QJsonObject &json);
    // The five keys in field order, null for none.
    OrderedJson toJson() const;

    friend bool operator==(const StoreInfo &, const StoreInfo &) = default;
};

} // namespace tillora
