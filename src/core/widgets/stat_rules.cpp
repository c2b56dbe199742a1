/*
 * Holds the tone table and the sizing arithmetic of the stat widgets. Results depend only on the
 * arguments and one static table, and stripRows() builds on stripPerRow(), so both follow the same
 * breakpoint.
 */
#include "stat_rules.h"

#include <algorithm>

namespace tillora {

const QList<StatTone> &kStatTones()
{
    // Built on the first call and kept until the program ends, so references from statTone() stay
    // valid. "slate" must stay last, because statTone() falls back to last().
    static const QList<StatTone> tones = {
        {QStringLiteral("blue"), QColor(0xEFF6FF), QColor(0xDBEAFE), QColor(0x3B82F6), QColor(0x2563EB)},
        {QStringLiteral("rose"), QColor(0xFFF1F2), QColor(0xFFE4E6), QColor(0xF43F5E), QColor(0xBE123C)},
        {QStringLiteral("emerald"), QColor(0xECFDF5), QColor(0xD1FAE5), QColor(0x10B981), QColor(0x047857)},
        {QStringLiteral("orange"), QColor(0xFFF7ED), QColor(0xFFEDD5), QColor(0xF97316), QColor(0xC2410C)},
        {QStringLiteral("amber"), QColor(0xFFFBEB), QColor(0xFEF3C7), QColor(0xF59E0B), QColor(0xB45309)},
        {QStringLiteral("sky"), QColor(0xF0F9FF), QColor(0xE0F2FE), QColor(0x0EA5E9), QColor(0x0284C7)},
        {QStringLiteral("violet"), QColor(0xF5F3FF), QColor(0xEDE9FE), QColor(0x8B5CF6), QColor(0x7C3AED)},
        {QStringLiteral("teal"), QColor(0xF0FDFA), QColor(0xCCFBF1), QColor(0x14B8A6), QColor(0x0F766E)},
        {QStringLiteral("slate"), QColor(0xF8FAFC), QColor(0xE2E8F0), QColor(0x64748B), QColor(0x334155)},
    };
    return tones;
}

const StatTone &statTone(const QString &name)
{
    for (const StatTone &tone : kStatTones()) {
        if (tone.name == name)
            return tone;
    }
    return kStatTones().last();
}

StatRules::StatRules(QObject *parent)
    : QObject(parent)
{
}

QVariantMap StatRules::tone(const QString &name)
{
    const StatTone &t = statTone(name);
    return {{QStringLiteral("surface"), t.surface},
            {QStringLiteral("border"), t.border},
            {QStringLiteral("accent"), t.accent},
            {QStringLiteral("ink"), t.ink}};
}

double StatRules::meterFraction(double value, double max)
{
    // Floating-point division by zero gives infinity or NaN, so dividing before the checks is
    // harmless. The negated comparisons also catch NaN. 30 of 120 gives 0.25, 150 of 120 gives 1
    // and -5 of 120 gives 0.
    const double fraction = value / max;
    if (!(max >= 1) || !(fraction >= 0))
        return 0; // also NaN
    return std::min(fraction, 1.0);
}

int StatRules::stripPerRow(double windowWidth, int cellCount)
{
    // At least 1 even without cells, so the result can be used as a divisor.
    return windowWidth >= kStripOneRowFrom ? std::max(1, cellCount) : 2;
}

int StatRules::stripRows(double windowWidth, int cellCount)
{
    if (cellCount <= 0)
        return 0;
    const int perRow = stripPerRow(windowWidth, cellCount);
    // Rounds up: five cells at two per row give (5 + 1) / 2 = 3 rows, and at five per row (5 + 4)
    // / 5 = 1.
    return (cellCount + perRow - 1) / perRow;
}

double StatRules::fitScale(double natural, double available)
{
    // An empty figure keeps scale 1, while a real one with no room gets 0. Otherwise a width of
    // 200 in 150 gives 0.75.
    if (natural <= 0 || available <= 0)
        return available <= 0 && natural > 0 ? 0 : 1;
    return std::min(1.0, available / natural);
}

} // namespace tillora
