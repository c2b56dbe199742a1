#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tillora {

enum class UnitFamily { Count, Weight, Volume, Length, Area };
enum class UnitSystem { Metric, Imperial, None };

// A unit products are sold in. `factor` expresses the unit in its family's base unit
// (kg, liter, meter, square meter); imperial rows use the metric base too, but units of
// different systems are never converted into each other. A divisible unit allows fractional
// quantities (a loose good). The translation key of a unit is "unit." + code.
struct Unit {
    QString code;
    UnitFamily family;
    UnitSystem system;
    double factor;
    bool divisible;
    QList<double> presets;      // quick quantities, ascending
    std::optional<double> hint; // example amount of the loose-goods hint
};

// A quantity as shown: possibly re-expressed in a smaller unit (0.25 kg as 250 g).
struct UnitQuantity {
    double quantity;
    QString unit;

    friend bool operator==(const UnitQuantity &, const UnitQuantity &) = default;
};

// The one list of unit codes, in the order the unit picker shows them.
const QList<Unit> &kUnits();

// Exact, case-sensitive match ("KG" is unknown).
std::optional<Unit> unitByCode(const QString &code);
bool isDivisibleUnit(const QString &code);
QList<Unit> unitsInFamily(UnitFamily family);
// An unknown code gets the presets of "pcs".
QList<double> presetsFor(const QString &code);
// The quantity step of steppers: the first preset.
double stepFor(const QString &code);
// A quantity strictly between 0 and 1 of a divisible unit is shown in the largest smaller unit
// of the same family and system in which it reaches 1, rounded to three decimals; anything
// else is returned as given.
UnitQuantity formatUnitQuantity(const QString &code, double quantity);

} // namespace tillora
