#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tillora {

// What the shop's country decides: time zone, currency and its look, phone hints, tenders,
// cash notes and tax defaults. One constant row per market the app is sold into.
struct Market {
    Q_GADGET
    Q_PROPERTY(QString code MEMBER code CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString timeZone MEMBER timeZone CONSTANT)
    Q_PROPERTY(int utcOffsetMinutes MEMBER utcOffsetMinutes CONSTANT)
    Q_PROPERTY(QString currency MEMBER currency CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QString grouping MEMBER grouping CONSTANT)
    Q_PROPERTY(QString phonePrefix MEMBER phonePrefix CONSTANT)
    Q_PROPERTY(QString samplePhone MEMBER samplePhone CONSTANT)
    Q_PROPERTY(QStringList tenders MEMBER tenders CONSTANT)
    Q_PROPERTY(QList<double> denominations MEMBER denominations CONSTANT)
    Q_PROPERTY(QString taxLabel MEMBER taxLabel CONSTANT)
    Q_PROPERTY(QString taxIdLabel MEMBER taxIdLabel CONSTANT)
    Q_PROPERTY(QList<double> taxRates MEMBER taxRates CONSTANT)
    Q_PROPERTY(int standardRate MEMBER standardRate CONSTANT)
    Q_PROPERTY(bool pricesIncludeTax MEMBER pricesIncludeTax CONSTANT)
public:
    QString code;                // ISO 3166 alpha-2, upper case
    QString name;                // English country name
    QString timeZone;            // default shop time zone (IANA name)
    int utcOffsetMinutes;        // fixed offset of that zone
    QString currency;            // ISO 4217
    QString symbol;              // shown before amounts
    QString grouping;            // "indian" or "western"
    QString phonePrefix;         // calling code, digits only
    QString samplePhone;         // hint of phone fields
    QStringList tenders;         // tender codes, in the market's order
    QList<double> denominations; // cash notes and coins, ascending
    QString taxLabel;
    QString taxIdLabel;
    QList<double> taxRates; // percent
    int standardRate;       // percent
    bool pricesIncludeTax;

    friend bool operator==(const Market &a, const Market &b) { return a.code == b.code; }
};

enum class MarketRegion { europe, asia, other };

// The twenty markets, in their fixed order (lookups, currency maps and picker order depend on it).
const QList<Market> &kMarkets();
// Bangladesh: the market of a shop whose country is missing or unknown.
const Market &kDefaultMarket();
// Europe, then Asia, then the rest; table order within each region. For country pickers.
const QList<Market> &kMarketsInDisplayOrder();

MarketRegion regionOf(const QString &code);

// The market whose code or English name equals the trimmed key, ignoring case; nullptr for
// none, a blank key or an unknown one. The pointer stays valid for the whole process.
const Market *findMarket(const QString &key);
inline const Market *findMarket(const std::optional<QString> &key)
{
    return key ? findMarket(*key) : nullptr;
}

// findMarket, falling back to the default market.
const Market &marketFor(const QString &key);
inline const Market &marketFor(const std::optional<QString> &key)
{
    return key ? marketFor(*key) : kDefaultMarket();
}

} // namespace tillora
