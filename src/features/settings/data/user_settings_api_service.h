#pragma once

#include "domain/shop_tax.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// The signed-in user's discount caps. Each is read leniently: a JSON number is rounded (halves away from zero);
// any other value is read as the text of an integer (sign and decimal digits, or hexadecimal after "0x"; blanks
// around it ignored); a missing key, a null, a flag or text that is no integer gives the default.
struct DiscountLimit {
    // The shop-wide cap on what cashiers may give, in percent of the subtotal: what the owner edits.
    int cashierDiscountPercent = 10;
    // The cap of the signed-in user; 100 is no cap.
    int myLimitPercent = 100;

    static DiscountLimit fromJson(const QJsonObject &json);
    // The lenient integer rule above; nothing when the value does not read as one.
    static std::optional<int> readPercent(const QJsonValue &value);

    friend bool operator==(const DiscountLimit &, const DiscountLimit &) = default;
};

// The shop clock as the back-end holds it. Each key holds text or is missing or null; any other type fails the read.
struct ShopTimezoneSetting {
    QString country;      // the organisation's market key ("" when missing)
    QString autoTimezone; // the zone that applies while none is chosen
    std::optional<QString> timezone; // the zone chosen explicitly; none = automatic
    QString organizationTimezone;    // the organisation's zone as the server now holds it

    static ShopTimezoneSetting fromJson(const QJsonObject &json);

    friend bool operator==(const ShopTimezoneSetting &, const ShopTimezoneSetting &) = default;
};

// What a tax update sends: only the members given, in the request's own vocabulary. clearTaxId sends "taxId": null
// whatever taxId holds. Nothing is trimmed or checked here.
struct TaxSettingsUpdate {
    bool clearTaxId = false;
    std::optional<bool> pricesIncludeTax;
    std::optional<bool> taxEnabled;
    std::optional<QString> taxId;
    std::optional<double> taxRateDefault;
};

// The REST client of the signed-in user's own settings under "/users/me": the discount caps, the other sessions,
// the shop clock, the organisation's tax settings, the profile, the security PIN and the e-mail change. Stateless
// over the shared HTTP client; nothing is caught or retried. The GETs go through the client's response cache, and
// every successful write drops the active store's cached answers there.
//
// Bodies carrying a password, the PIN, a code or the new e-mail are handed to the client only: never logged, never
// put into an error's context.
class UserSettingsApiService {
public:
    static inline const QString kDiscountLimitPath = QStringLiteral("/users/me/discount-limit");
    static inline const QString kRevokeSessionsPath = QStringLiteral("/users/me/revoke-sessions");
    static inline const QString kShopTimezonePath = QStringLiteral("/users/me/shop-timezone");
    static inline const QString kTaxPath = QStringLiteral("/users/me/tax");
    static inline const QString kProfilePath = QStringLiteral("/users/me");
    static inline const QString kSecurityPinPath = QStringLiteral("/users/me/security-pin");
    static inline const QString kRequestEmailChangePath = QStringLiteral("/users/me/request-email-change");
    static inline const QString kVerifyEmailChangePath = QStringLiteral("/users/me/verify-email-change");

    UserSettingsApiService();
    explicit UserSettingsApiService(HttpClient &client);

    QCoro::Task<DiscountLimit> getDiscountLimit();
    // {"cashierDiscountPercent": percent}.
    QCoro::Task<DiscountLimit> setDiscountLimit(int percent);
    // The replacement token the back-end issued for this device; "" when it sent none.
    QCoro::Task<QString> revokeSessions();
    QCoro::Task<ShopTimezoneSetting> getShopTimezone();
    // {"timezone": id}, or null to follow the country again.
    QCoro::Task<ShopTimezoneSetting> setShopTimezone(std::optional<QString> timezone);
    QCoro::Task<ShopTaxSettings> getTaxSettings();
    QCoro::Task<ShopTaxSettings> setTaxSettings(TaxSettingsUpdate update);
    // {"name", then "password" only when not empty}; the answer as it came ({} when empty).
    QCoro::Task<QVariantMap> updateProfile(QString name, QString password);
    // {"securityPin": pin or null, "currentPassword"}.
    QCoro::Task<void> setSecurityPin(std::optional<QString> pin, QString currentPassword);
    // {"newEmail", "currentPassword"}.
    QCoro::Task<void> requestEmailChange(QString currentPassword, QString newEmail);
    // {"newEmail", "code"}.
    QCoro::Task<void> verifyEmailChange(QString code, QString newEmail);

private:
    HttpClient &m_client;
};

} // namespace tillora
