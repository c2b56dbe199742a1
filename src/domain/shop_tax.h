#pragma once

#include "domain/json_writer.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace tillora {

// How tax enters a sale: not at all, already inside the prices, or added on top.
enum class TaxMode { none, inclusive, exclusive };

// The wire value ("none", "inclusive", "exclusive").
QString taxModeWire(TaxMode mode);
// The mode whose wire value equals the text exactly; none for anything else ("Inclusive" too).
TaxMode parseTaxMode(const QString &text);

// A tax rate in percent, 0 to 100, from a loosely typed value: a number as it is, a text parsed
// as a decimal number (" 7.5", "1e1"); none, unparsable, not finite or negative give 0; above
// 100 gives 100.
double asTaxRate(const QJsonValue &value);
double asTaxRate(std::optional<double> value);

// The organisation's tax settings.
struct ShopTaxSettings {
    Q_GADGET
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(QString taxId READ taxIdText)
    Q_PROPERTY(double defaultRate MEMBER defaultRate)
    Q_PROPERTY(bool pricesIncludeTax MEMBER pricesIncludeTax)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString idLabel MEMBER idLabel)
    Q_PROPERTY(QList<double> rates MEMBER rates)
    Q_PROPERTY(double standardRate MEMBER standardRate)
public:
    bool enabled = false;
    std::optional<QString> taxId; // never the empty text
    double defaultRate = 0;       // percent, 0 to 100
    bool pricesIncludeTax = true;
    TaxMode mode = TaxMode::none; // derived from enabled and pricesIncludeTax when read
    QString label = QStringLiteral("Tax");
    QString idLabel = QStringLiteral("Tax ID");
    QList<double> rates{0};
    double standardRate = 0;

    QString taxIdText() const { return taxId.value_or(QString()); }

    // Plain type checks: a value of a type that is not accepted throws JsonTypeError naming
    // the key. "enabled" counts only as JSON true; "defaultRate" goes through asTaxRate.
    static ShopTaxSettings fromJson(const QJsonObject &json);
    // "enabled", "taxId", "defaultRate", "pricesIncludeTax", "label", "idLabel", "rates",
    // "standardRate"; the mode is derived again when read.
    OrderedJson toJson() const;

    friend bool operator==(const ShopTaxSettings &, const ShopTaxSettings &) = default;
};

} // namespace tillora
