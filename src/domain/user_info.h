#pragma once

#include "domain/json_writer.h"
#include "domain/shop_tax.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace tillora {

enum class Role { owner, admin, cashier, stockManager, superAdmin };
// "OWNER", "ADMIN", "CASHIER", "STOCK_MANAGER", "SUPER_ADMIN".
QString roleWire(Role role);
// The role whose wire value equals the text upper-cased; cashier for none or any other text.
Role parseRole(const std::optional<QString> &text);

enum class Language { en, bn };
// "EN" or "BN".
QString languageWire(Language language);

// Fields UserInfo::copyWith may change; the others are always copied.
struct UserInfoChanges {
    std::optional<QString> name = std::nullopt;
    std::optional<QString> email = std::nullopt;
    std::optional<Role> role = std::nullopt;
    std::optional<QList<Role>> roles = std::nullopt;
    std::optional<QString> organizationTimezone = std::nullopt;
    std::optional<ShopTaxSettings> organizationTax = std::nullopt;
    std::optional<bool> hasSecurityPin = std::nullopt;
};

// The signed-in user with their roles, language and the organisation's settings.
struct UserInfo {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString email MEMBER email)
    Q_PROPERTY(QString organizationId MEMBER organizationId)
    Q_PROPERTY(QString organizationName READ organizationNameText)
public:
    QString id;
    QString name;
    QString email;
    Role role = Role::cashier;        // the primary role
    QList<Role> roles{Role::cashier}; // never empty
    QString organizationId;
    std::optional<QString> assignedStoreId;
    Language language = Language::en;
    std::optional<QString> country;
    std::optional<QString> organizationTimezone; // shop time-zone key
    std::optional<QString> organizationCurrency;
    std::optional<QString> organizationCountry; // market key: code or name
    std::optional<QString> organizationName;
    std::optional<ShopTaxSettings> organizationTax;
    std::optional<bool> hasSecurityPin;

    QString organizationNameText() const { return organizationName.value_or(QString()); }

    bool hasAnyRole(const QList<Role> &wanted) const;

    // Unknown role texts read as cashier and unknown languages as en; an "organizationTax" that
    // is not an object reads as none. Throws MalformedResponseException for a missing required
    // key or an ill-typed value, JsonTypeError for an ill-typed value inside the tax settings.
    static UserInfo fromJson(const QJsonObject &json);
    OrderedJson toJson() const;

    // Given roles are used; a role alone becomes the only role; neither keeps both.
    UserInfo copyWith(const UserInfoChanges &changes) const;

    friend bool operator==(const UserInfo &, const UserInfo &) = default;
};

} // namespace tillora
