/*
 * Reads and writes the tax settings as JSON and converts tax modes and rates from loose input.
 * Fields are read from raw QJsonValues: isMissing treats an absent key and null alike, and
 * wrongType throws for a type the field does not accept. Only defaultRate goes through asTaxRate
 * and its clamping; standardRate and the rates list are type-checked and kept as sent.
 */
#include "domain/shop_tax.h"

#include "domain/json_reader.h"
#include "domain/json_type_error.h"

#include <QJsonArray>

#include <cmath>

namespace tillora {

namespace {

bool isMissing(const QJsonValue &v)
{
    return v.isUndefined() || v.isNull();
}

// Being [[noreturn]], it lets callers go on as if the type were right. Both texts go into one
// arg() call, so a "%2" inside the key is not replaced.
[[noreturn]] void wrongType(const QString &key, const QString &wanted)
{
    throw JsonTypeError(QStringLiteral("\"%1\" is not %2").arg(key, wanted));
}

std::optional<QString> optionalText(const QJsonObject &json, const QString &key)
{
    const QJsonValue v = json.value(key);
    if (isMissing(v))
        return std::nullopt;
    if (!v.isString())
        wrongType(key, QStringLiteral("a text"));
    return v.toString();
}

std::optional<double> optionalNumber(const QJsonObject &json, const QString &key)
{
    const QJsonValue v = json.value(key);
    if (isMissing(v))
        return std::nullopt;
    if (!v.isDouble())
        wrongType(key, QStringLiteral("a number"));
    return v.toDouble();
}

// The finite test is needed because NaN compares false with both bounds and would pass through. It
// also makes infinity 0, not 100. So -3 gives 0, 7.5 stays 7.5 and 250 gives 100.
double clampRate(double rate)
{
    if (!std::isfinite(rate) || rate < 0)
        return 0;
    return rate > 100 ? 100 : rate;
}

} // namespace

QString taxModeWire(TaxMode mode)
{
    switch (mode) {
    case TaxMode::inclusive: return QStringLiteral("inclusive");
    case TaxMode::exclusive: return QStringLiteral("exclusive");
    case TaxMode::none: break;
    }
    return QStringLiteral("none");
}

TaxMode parseTaxMode(const QString &text)
{
    if (text == QLatin1String("inclusive"))
        return TaxMode::inclusive;
    if (text == QLatin1String("exclusive"))
        return TaxMode::exclusive;
    return TaxMode::none;
}

double asTaxRate(const QJsonValue &value)
{
    if (isMissing(value))
        return 0;
    if (value.isDouble())
        return clampRate(value.toDouble());
    // Flags, lists and maps have no numeric text form: they give 0 like any unparsable text.
    if (!value.isString())
        return 0;
    return clampRate(JsonReader::parseNumberText(value.toString()).value_or(0));
}

double asTaxRate(std::optional<double> value)
{
    return value ? clampRate(*value) : 0;
}

ShopTaxSettings ShopTaxSettings::fromJson(const QJsonObject &json)
{
    ShopTaxSettings s;
    const QJsonValue enabled = json.value(QStringLiteral("enabled"));
    // A missing, null or wrongly typed value, such as the text "true", switches tax off without an
    // error, while pricesIncludeTax below throws on a wrong type.
    s.enabled = enabled.isBool() && enabled.toBool();

    const QJsonValue include = json.value(QStringLiteral("pricesIncludeTax"));
    // Missing or null leaves the member's default, true.
    if (!isMissing(include)) {
        if (!include.isBool())
            wrongType(QStringLiteral("pricesIncludeTax"), QStringLiteral("a bool"));
        s.pricesIncludeTax = include.toBool();
    }

    s.taxId = optionalText(json, QStringLiteral("taxId"));
    // One state stands for "no tax ID": an empty text becomes an unset optional.
    if (s.taxId && s.taxId->isEmpty())
        s.taxId.reset();

    s.defaultRate = asTaxRate(json.value(QStringLiteral("defaultRate")));
    // Needs both flags read first. Disabled gives none whatever pricesIncludeTax says; an object
    // with only "enabled": true gives inclusive, because of that flag's default.
    s.mode = !s.enabled ? TaxMode::none : s.pricesIncludeTax ? TaxMode::inclusive : TaxMode::exclusive;
    s.label = optionalText(json, QStringLiteral("label")).value_or(QStringLiteral("Tax"));
    s.idLabel = optionalText(json, QStringLiteral("idLabel")).value_or(QStringLiteral("Tax ID"));

    const QJsonValue rates = json.value(QStringLiteral("rates"));
    if (!isMissing(rates)) {
        if (!rates.isArray())
            wrongType(QStringLiteral("rates"), QStringLiteral("a list of numbers"));
        // The member starts as {0}, so without this [5, 12] would become 0, 5, 12. An empty array
        // leaves no rates, while a missing key keeps the {0}.
        s.rates.clear();
        for (const QJsonValue &rate : rates.toArray()) {
            if (!rate.isDouble())
                wrongType(QStringLiteral("rates"), QStringLiteral("a list of numbers"));
            s.rates.append(rate.toDouble());
        }
    }

    s.standardRate = optionalNumber(json, QStringLiteral("standardRate")).value_or(0);
    return s;
}

OrderedJson ShopTaxSettings::toJson() const
{
    QList<OrderedJson> rateList;
    for (double rate : rates)
        rateList.append(rate);
    return OrderedJson::object({
        {QStringLiteral("enabled"), enabled},
        {QStringLiteral("taxId"), taxId},
        {QStringLiteral("defaultRate"), defaultRate},
        {QStringLiteral("pricesIncludeTax"), pricesIncludeTax},
        {QStringLiteral("label"), label},
        {QStringLiteral("idLabel"), idLabel},
        {QStringLiteral("rates"), OrderedJson::array(rateList)},
        {QStringLiteral("standardRate"), standardRate},
    });
}

} // namespace tillora
