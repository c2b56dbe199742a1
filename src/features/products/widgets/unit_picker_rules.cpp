/*
 * Turns the unit table into the lists a unit picker draws: a short row of quick chips and a
 * searchable sheet grouped by family. The free functions hold the rules and work on plain values;
 * the QML-facing methods at the end call them and pack the results into maps whose string keys QML
 * reads. The filter gets unit names through a callback, so it can run without translations, while
 * families() passes unitDisplayName. The constant lists are the one thing kept between calls.
 */
#include "unit_picker_rules.h"

#include "core/theme/app_icons.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace tillora {

namespace {

const QStringList &quickChipCodes()
{
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const QStringList codes{QStringLiteral("pcs"),    QStringLiteral("kg"),  QStringLiteral("liter"),
                                   QStringLiteral("packet"), QStringLiteral("box"), QStringLiteral("bag"),
                                   QStringLiteral("dozen")};
    return codes;
}

} // namespace

const QList<UnitFamily> &unitPickerFamilyOrder()
{
    // filterUnitFamilies walks this list, so a family not named here never reaches the sheet.
    static const QList<UnitFamily> order{UnitFamily::Count, UnitFamily::Weight, UnitFamily::Volume,
                                         UnitFamily::Length, UnitFamily::Area};
    return order;
}

// The result is both the "family" value given to QML and the tail of the title's translation key,
// so changing a word here changes both.
QString unitFamilyName(UnitFamily family)
{
    // With no default label, a compiler that checks enum switches can point out a new family; the
    // return below covers values outside the enum.
    switch (family) {
    case UnitFamily::Count:
        return QStringLiteral("count");
    case UnitFamily::Weight:
        return QStringLiteral("weight");
    case UnitFamily::Volume:
        return QStringLiteral("volume");
    case UnitFamily::Length:
        return QStringLiteral("length");
    case UnitFamily::Area:
        return QStringLiteral("area");
    }
    return QStringLiteral("count");
}

UnitFamilyStyle unitFamilyStyle(UnitFamily family)
{
    switch (family) {
    case UnitFamily::Count:
        return {icons::kHash, QColor(0x475569), QColor(0xF1F5F9)}; // slate
    case UnitFamily::Weight:
        return {icons::kWeight, QColor(0xD97706), QColor(0xFEF3C7)}; // amber
    case UnitFamily::Volume:
        return {icons::kDroplet, QColor(0x0284C7), QColor(0xE0F2FE)}; // sky blue
    case UnitFamily::Length:
        return {icons::kRuler, QColor(0x7C3AED), QColor(0xEDE9FE)}; // violet
    case UnitFamily::Area:
        return {icons::kLandPlot, QColor(0x16A34A), QColor(0xDCFCE7)}; // green
    }
    return {icons::kHash, QColor(0x475569), QColor(0xF1F5F9)};
}

QStringList unitPickerChips(const QString &current)
{
    // A copy, so the append below leaves the shared list alone. "kg" gives seven chips, "gram" an
    // eighth. The comparison is case-sensitive.
    QStringList chips = quickChipCodes();
    if (!chips.contains(current))
        chips.append(current);
    return chips;
}

QList<UnitFamilyMatch> filterUnitFamilies(const QString &search, const std::function<QString(const QString &)> &nameOf)
{
    const QString query = search.trimmed().toLower();
    QList<UnitFamilyMatch> out;
    for (const UnitFamily family : unitPickerFamilyOrder()) {
        UnitFamilyMatch match{family, {}};
        for (const Unit &unit : unitsInFamily(family)) {
            // An empty query is tested first, so nameOf is not called for it. " KG " has become
            // "kg" above and matches the code "kg".
            if (query.isEmpty() || unit.code.toLower().contains(query) || nameOf(unit.code).toLower().contains(query))
                match.units.append(unit);
        }
        if (!match.units.isEmpty())
            out.append(std::move(match));
    }
    return out;
}

bool unitTileShowsCode(const QString &name, const QString &code)
{
    return name.toLower() != code.toLower();
}

QString unitDisplayName(const QString &code)
{
    // translate returns the key itself when it finds no translation, so such a unit shows as
    // "unit.kg".
    return QCoreApplication::translate("UnitPicker", (QStringLiteral("unit.") + code).toUtf8().constData());
}

UnitPickerRules::UnitPickerRules(QObject *parent) : QObject(parent) {}

QVariantList UnitPickerRules::chips(const QString &current)
{
    QVariantList out;
    for (const QString &code : unitPickerChips(current))
        out.append(QVariantMap{{QStringLiteral("code"), code}, {QStringLiteral("name"), unitDisplayName(code)}});
    return out;
}

QVariantList UnitPickerRules::families(const QString &search)
{
    QVariantList out;
    for (const UnitFamilyMatch &match : filterUnitFamilies(search, unitDisplayName)) {
        const UnitFamilyStyle style = unitFamilyStyle(match.family);
        QVariantList units;
        for (const Unit &unit : match.units) {
            const QString name = unitDisplayName(unit.code);
            units.append(QVariantMap{{QStringLiteral("code"), unit.code},
                                     {QStringLiteral("name"), name},
                                     {QStringLiteral("showCode"), unitTileShowsCode(name, unit.code)}});
        }
        // For weight the key is "unitFamily.weight". Upper-casing comes after the translation,
        // because the key must match exactly.
        const QString familyKey = QStringLiteral("unitFamily.") + unitFamilyName(match.family);
        out.append(QVariantMap{
            {QStringLiteral("family"), unitFamilyName(match.family)},
            {QStringLiteral("title"),
             QCoreApplication::translate("UnitPicker", familyKey.toUtf8().constData()).toUpper()},
            {QStringLiteral("icon"), static_cast<int>(style.icon)},
            {QStringLiteral("accent"), style.accent},
            {QStringLiteral("tint"), style.tint},
            {QStringLiteral("units"), units}});
    }
    return out;
}

} // namespace tillora
