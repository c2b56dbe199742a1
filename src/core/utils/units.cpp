/*
 * Defines the units products are sold in and answers lookups by code, by family and for quantity
 * entry, and rewrites small quantities in a finer unit for display. A static table holds all the
 * data, and a hash built from it on first use maps a code to its row. The by-code functions go
 * through one internal lookup that yields null for an unknown code, and each of them chooses its
 * own fallback.
 */
#include "units.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tillora {

namespace {

using F = UnitFamily;
using S = UnitSystem;

// Keeps positions in kUnits, which is never altered after it is built. A code entered twice would
// resolve to its last row.
const QHash<QString, int> &indexByCode()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> map;
        const QList<Unit> &units = kUnits();
        for (int i = 0; i < units.size(); ++i)
            map.insert(units[i].code, i);
        return map;
    }();
    return index;
}

// The pointer refers to a row of the static table, so callers neither own nor free it, and it
// stays valid between calls.
const Unit *find(const QString &code)
{
    const auto it = indexByCode().constFind(code);
    return it == indexByCode().constEnd() ? nullptr : &kUnits()[*it];
}

} // namespace

// Members follow the order of Unit: code, family, system, factor, divisible, presets, hint. Count
// units all have factor 1 because they are not converted into each other: a dozen is not worked
// out as 12 pcs. Every row needs at least one preset, the smallest first, since stepFor takes the
// first one.
const QList<Unit> &kUnits()
{
    static const QList<Unit> units = {
        {QStringLiteral("pcs"), F::Count, S::None, 1, false, {1, 2, 5, 10, 12}, std::nullopt},
        {QStringLiteral("packet"), F::Count, S::None, 1, false, {1, 2, 5, 10, 12}, std::nullopt},
        {QStringLiteral("box"), F::Count, S::None, 1, false, {1, 2, 5, 10, 12}, std::nullopt},
        {QStringLiteral("bag"), F::Count, S::None, 1, false, {1, 2, 5, 10, 12}, std::nullopt},
        {QStringLiteral("dozen"), F::Count, S::None, 1, false, {1, 2, 5, 10}, std::nullopt},
        {QStringLiteral("pair"), F::Count, S::None, 1, false, {1, 2, 3, 5, 10}, std::nullopt},
        {QStringLiteral("strip"), F::Count, S::None, 1, false, {1, 2, 5, 10}, std::nullopt},
        {QStringLiteral("carton"), F::Count, S::None, 1, false, {1, 2, 5, 10}, std::nullopt},
        {QStringLiteral("bottle"), F::Count, S::None, 1, false, {1, 2, 6, 12}, std::nullopt},
        {QStringLiteral("can"), F::Count, S::None, 1, false, {1, 2, 6, 12}, std::nullopt},
        {QStringLiteral("tray"), F::Count, S::None, 1, false, {1, 2, 5, 10}, std::nullopt},
        {QStringLiteral("roll"), F::Count, S::None, 1, false, {1, 2, 5, 10}, std::nullopt},
        {QStringLiteral("sheet"), F::Count, S::None, 1, false, {1, 2, 5, 10, 20}, std::nullopt},
        {QStringLiteral("set"), F::Count, S::None, 1, false, {1, 2, 3, 5}, std::nullopt},
        {QStringLiteral("bundle"), F::Count, S::None, 1, false, {1, 2, 5, 10}, std::nullopt},
        {QStringLiteral("kg"), F::Weight, S::Metric, 1, true, {0.25, 0.5, 1, 2}, 1.25},
        {QStringLiteral("g"), F::Weight, S::Metric, 0.001, true, {5, 10, 25, 50}, 25},
        {QStringLiteral("ton"), F::Weight, S::Metric, 1000, true, {0.5, 1, 2, 5}, 1.5},
        {QStringLiteral("lb"), F::Weight, S::Imperial, 0.45359237, true, {0.25, 0.5, 1, 2}, 1.25},
        {QStringLiteral("oz"), F::Weight, S::Imperial, 0.028349523125, true, {1, 2, 4, 8}, 4.5},
        {QStringLiteral("liter"), F::Volume, S::Metric, 1, true, {0.25, 0.5, 1, 2, 5}, 1.25},
        {QStringLiteral("ml"), F::Volume, S::Metric, 0.001, true, {5, 10, 25, 50}, 25},
        {QStringLiteral("gallon"), F::Volume, S::Imperial, 3.785411784, true, {0.5, 1, 2, 5}, 1.5},
        {QStringLiteral("meter"), F::Length, S::Metric, 1, true, {0.5, 1, 2, 5}, 2.5},
        {QStringLiteral("cm"), F::Length, S::Metric, 0.01, true, {10, 25, 50, 100}, 40},
        {QStringLiteral("foot"), F::Length, S::Imperial, 0.3048, true, {1, 2, 5, 10}, 3.5},
        {QStringLiteral("inch"), F::Length, S::Imperial, 0.0254, true, {1, 3, 6, 12}, 6.5},
        {QStringLiteral("yard"), F::Length, S::Imperial, 0.9144, true, {0.5, 1, 2, 5}, 2.5},
        {QStringLiteral("sqm"), F::Area, S::Metric, 1, true, {1, 2, 5, 10}, 1.5},
        {QStringLiteral("sqft"), F::Area, S::Imperial, 0.09290304, true, {10, 25, 50, 100}, 25},
    };
    return units;
}

std::optional<Unit> unitByCode(const QString &code)
{
    if (const Unit *unit = find(code))
        return *unit;
    return std::nullopt;
}

// An unknown code counts as not divisible, so it does not allow fractional quantities.
bool isDivisibleUnit(const QString &code)
{
    const Unit *unit = find(code);
    return unit && unit->divisible;
}

QList<Unit> unitsInFamily(UnitFamily family)
{
    QList<Unit> result;
    for (const Unit &unit : kUnits())
        if (unit.family == family)
            result.append(unit);
    return result;
}

QList<double> presetsFor(const QString &code)
{
    const Unit *unit = find(code);
    // The fallback is dereferenced without a check, so the "pcs" row must stay in the table.
    return unit ? unit->presets : find(QStringLiteral("pcs"))->presets;
}

double stepFor(const QString &code)
{
    // For "g" the step is 5, for "kg" it is 0.25, and an unknown code steps by 1 like "pcs".
    return presetsFor(code).first();
}

UnitQuantity formatUnitQuantity(const QString &code, double quantity)
{
    const Unit *unit = find(code);
    // The range test is written as a negation so that NaN, for which every comparison is false, is
    // also returned unchanged.
    if (!unit || !unit->divisible || !(quantity > 0 && quantity < 1))
        return {quantity, code};

    QList<const Unit *> smaller;
    // The strict comparison of factors leaves out the unit itself. Matching the system keeps kg
    // from turning into oz.
    for (const Unit &candidate : kUnits())
        if (candidate.family == unit->family && candidate.system == unit->system && candidate.factor < unit->factor)
            smaller.append(&candidate);
    // Largest first, so the loop below stops at the coarsest unit that fits: for ton the order is
    // kg, then g.
    std::stable_sort(smaller.begin(), smaller.end(),
                     [](const Unit *a, const Unit *b) { return a->factor > b->factor; });

    for (const Unit *candidate : smaller) {
        // Goes through the family's base unit: 0.25 lb is 0.25 * 0.45359237 / 0.028349523125, or 4
        // oz. For 0.0005 ton, kg gives 0.5 and is passed over, then g gives 500.
        const double converted = quantity * unit->factor / candidate->factor;
        if (converted >= 1)
            return {std::round(converted * 1000) / 1000, candidate->code};
    }
    // Reached when no smaller unit exists, as for 0.5 gallon, or when none reaches 1: 0.0004 kg
    // would be 0.4 g, so it stays in kg.
    return {quantity, code};
}

} // namespace tillora
