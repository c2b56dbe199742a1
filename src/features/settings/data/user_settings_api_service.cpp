/*
 * Turns calls about the signed-in user's settings into HTTP requests and their JSON answers into
 * plain values. Each request method builds its body where it has one, starts the client call and
 * awaits the answer; those with a result then pass the answer's object body to a reader. The
 * discount reader replaces what it can't read with defaults, while the shop clock is read through
 * JsonReader. Nothing is kept between calls, and an error thrown by a call or a reader goes on to
 * whoever awaits the method.
 */
#include "user_settings_api_service.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/response_body.h"
#include "domain/json_reader.h"
#include "domain/json_writer.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace tillora {

namespace {

// Used for both the answer and the PUT body, so reading and writing can't drift apart on the name.
const QString kCashierPercent = QStringLiteral("cashierDiscountPercent");
const QString kMyLimit = QStringLiteral("myLimitPercent");

// An integer written as text: an optional sign, then decimal digits or hexadecimal digits after "0x".
std::optional<qint64> integerText(const QString &raw)
{
    QString text = raw.trimmed();
    bool negative = false;
    // The sign comes off before the base is looked at, so "-0x1F" is read as "1F" in base 16,
    // which is 31, and ends as -31.
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) {
        negative = text.startsWith(QLatin1Char('-'));
        text = text.mid(1);
    }
    int base = 10;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text = text.mid(2);
    }
    // Reached with nothing left for "", for a lone sign and for a bare "0x"; none of them is a
    // number.
    if (text.isEmpty())
        return std::nullopt;
    // toLongLong would itself accept a second sign, inner blanks after the sign or another "0x".
    // Checking each character first rejects "+-5" and "0x0x5".
    for (const QChar c : text) {
        const bool decimal = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool hex = (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!decimal && !(base == 16 && hex))
            return std::nullopt;
    }
    bool ok = false;
    // Fails when the digits exceed the 64-bit range, which gives nothing instead of a wrapped
    // number.
    const qint64 value = text.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    // The digits carry no sign of their own, so value is at least 0 and negating it can't
    // overflow.
    return negative ? -value : value;
}

// Narrows without wrapping: 2147483647 passes, 2147483648 gives nothing.
std::optional<int> asInt(qint64 value)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

// The JSON type picks the rule. The result may be any int; it is not limited to 0 to 100 here.
std::optional<int> DiscountLimit::readPercent(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        // std::round rounds halves away from zero.
        const double rounded = std::round(value.toDouble());
        // The range must be checked before the cast, because casting a double that doesn't fit an
        // int is undefined behaviour. 12.5 has become 13 by now and passes.
        if (!std::isfinite(rounded) || rounded < std::numeric_limits<int>::min()
            || rounded > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(rounded);
    }
    case QJsonValue::String: {
        // Text is not rounded as numbers are: the number 12.5 gives 13, but the text "12.5" fails
        // on its point and gives nothing.
        const std::optional<qint64> parsed = integerText(value.toString());
        return parsed ? asInt(*parsed) : std::nullopt;
    }
    case QJsonValue::Array:
    case QJsonValue::Object: {
        // Their text form is never an integer; read it all the same, as the rule says.
        const QByteArray text = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                                : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
        const std::optional<qint64> parsed = integerText(QString::fromUtf8(text));
        return parsed ? asInt(*parsed) : std::nullopt;
    }
    default: // missing, null, a flag
        return std::nullopt;
    }
}

DiscountLimit DiscountLimit::fromJson(const QJsonObject &json)
{
    DiscountLimit limit;
    // Each key falls back on its own to the member's initial value. With only "myLimitPercent":
    // "20" in the answer, the result is 10 and 20.
    limit.cashierDiscountPercent = readPercent(json.value(kCashierPercent)).value_or(limit.cashierDiscountPercent);
    limit.myLimitPercent = readPercent(json.value(kMyLimit)).value_or(limit.myLimitPercent);
    return limit;
}

ShopTimezoneSetting ShopTimezoneSetting::fromJson(const QJsonObject &json)
{
    const JsonReader reader(json);
    ShopTimezoneSetting setting;
    setting.country = reader.strOrNull(QStringLiteral("country")).value_or(QString());
    setting.autoTimezone = reader.strOrNull(QStringLiteral("autoTimezone")).value_or(QString());
    // Stays optional, unlike its neighbours, so that "no zone chosen" remains distinct from a
    // text.
    setting.timezone = reader.strOrNull(QStringLiteral("timezone"));
    setting.organizationTimezone = reader.strOrNull(QStringLiteral("organizationTimezone")).value_or(QString());
    return setting;
}

UserSettingsApiService::UserSettingsApiService() : m_client(ApiClient::client()) {}

// Only a reference is kept, so the client must outlive the service.
UserSettingsApiService::UserSettingsApiService(HttpClient &client) : m_client(client) {}

QCoro::Task<DiscountLimit> UserSettingsApiService::getDiscountLimit()
{
    QCoro::Task<ApiResponse> call = m_client.get(kDiscountLimitPath);
    // After the await only the local response is used, here and in the other methods; no member of
    // the service is read any more.
    const ApiResponse response = co_await std::move(call);
    co_return DiscountLimit::fromJson(objectBody(response, "users/me/discount-limit"));
}

QCoro::Task<DiscountLimit> UserSettingsApiService::setDiscountLimit(int percent)
{
    OrderedJson body = OrderedJson::object({{kCashierPercent, percent}});
    QCoro::Task<ApiResponse> call = m_client.put(kDiscountLimitPath, std::move(body));
    const ApiResponse response = co_await std::move(call);
    // The result comes from the server's answer, not from percent, so it also carries the user's
    // own limit.
    co_return DiscountLimit::fromJson(objectBody(response, "users/me/discount-limit"));
}

QCoro::Task<QString> UserSettingsApiService::revokeSessions()
{
    QCoro::Task<ApiResponse> call = m_client.post(kRevokeSessionsPath);
    const ApiResponse response = co_await std::move(call);
    const QJsonObject body = objectBody(response, "users/me/revoke-sessions");
    co_return JsonReader(body).strOrNull(QStringLiteral("token")).value_or(QString());
}

QCoro::Task<ShopTimezoneSetting> UserSettingsApiService::getShopTimezone()
{
    QCoro::Task<ApiResponse> call = m_client.get(kShopTimezonePath);
    const ApiResponse response = co_await std::move(call);
    co_return ShopTimezoneSetting::fromJson(objectBody(response, "users/me/shop-timezone"));
}

QCoro::Task<ShopTimezoneSetting> UserSettingsApiService::setShopTimezone(std::optional<QString> timezone)
{
    // The key is sent in both cases: no zone goes out as an explicit null, not as a missing key.
    OrderedJson body = OrderedJson::object({{QStringLiteral("timezone"), OrderedJson(timezone)}});
    QCoro::Task<ApiResponse> call = m_client.put(kShopTimezonePath, std::move(body));
    const ApiResponse response = co_await std::move(call);
    co_return ShopTimezoneSetting::fromJson(objectBody(response, "users/me/shop-timezone"));
}

QCoro::Task<ShopTaxSettings> UserSettingsApiService::getTaxSettings()
{
    QCoro::Task<ApiResponse> call = m_client.get(kTaxPath);
    const ApiResponse response = co_await std::move(call);
    co_return ShopTaxSettings::fromJson(objectBody(response, "users/me/tax"));
}

QCoro::Task<ShopTaxSettings> UserSettingsApiService::setTaxSettings(TaxSettingsUpdate update)
{
    OrderedJson body = OrderedJson::object();
    // These tests ask whether a value was given, not what it is: taxEnabled = false and a rate of
    // 0 are both sent. An update with nothing set sends an empty object.
    if (update.taxEnabled)
        body.insert(QStringLiteral("taxEnabled"), *update.taxEnabled);
    // Null clears the organisation's tax ID; leaving the key out keeps it.
    if (update.clearTaxId)
        body.insert(QStringLiteral("taxId"), OrderedJson());
    else if (update.taxId)
        body.insert(QStringLiteral("taxId"), *update.taxId);
    if (update.taxRateDefault)
        body.insert(QStringLiteral("taxRateDefault"), *update.taxRateDefault);
    if (update.pricesIncludeTax)
        body.insert(QStringLiteral("pricesIncludeTax"), *update.pricesIncludeTax);
    QCoro::Task<ApiResponse> call = m_client.put(kTaxPath, std::move(body));
    const ApiResponse response = co_await std::move(call);
    co_return ShopTaxSettings::fromJson(objectBody(response, "users/me/tax"));
}

QCoro::Task<QVariantMap> UserSettingsApiService::updateProfile(QString name, QString password)
{
    OrderedJson body = OrderedJson::object({{QStringLiteral("name"), name}});
    // An empty password leaves the key out, so a new name can be sent without touching the
    // password field.
    if (!password.isEmpty())
        body.insert(QStringLiteral("password"), password);
    QCoro::Task<ApiResponse> call = m_client.patch(kProfilePath, std::move(body));
    const ApiResponse response = co_await std::move(call);
    co_return objectBody(response, "users/me").toVariantMap();
}

QCoro::Task<void> UserSettingsApiService::setSecurityPin(std::optional<QString> pin, QString currentPassword)
{
    OrderedJson body = OrderedJson::object(
        {{QStringLiteral("securityPin"), OrderedJson(pin)}, {QStringLiteral("currentPassword"), currentPassword}});
    QCoro::Task<ApiResponse> call = m_client.post(kSecurityPinPath, std::move(body));
    // The answer's content is dropped, but the await is still needed: it lets an error reach the
    // caller and keeps the method from ending before the request.
    co_await std::move(call);
}

QCoro::Task<void> UserSettingsApiService::requestEmailChange(QString currentPassword, QString newEmail)
{
    // This step and verifyEmailChange() both send the new address. The service doesn't remember
    // it, so the caller has to keep it and pass it again with the code.
    OrderedJson body = OrderedJson::object(
        {{QStringLiteral("newEmail"), newEmail}, {QStringLiteral("currentPassword"), currentPassword}});
    QCoro::Task<ApiResponse> call = m_client.post(kRequestEmailChangePath, std::move(body));
    co_await std::move(call);
}

QCoro::Task<void> UserSettingsApiService::verifyEmailChange(QString code, QString newEmail)
{
    OrderedJson body = OrderedJson::object({{QStringLiteral("newEmail"), newEmail}, {QStringLiteral("code"), code}});
    QCoro::Task<ApiResponse> call = m_client.post(kVerifyEmailChangePath, std::move(body));
    co_await std::move(call);
}

} // namespace tillora
