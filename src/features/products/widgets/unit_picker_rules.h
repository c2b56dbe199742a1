#pragma once

#include "core/utils/units.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tillora {

// Icon, accent and light tint of a unit family, for its sheet header and selected tiles.
struct UnitFamilyStyle {
    char32_t icon;
    QColor accent;
    QColor tint;
};

// The units of one family that a search kept, in table order.
struct UnitFamilyMatch {
    UnitFamily family;
    QList<Unit> units;
};

// The families in the order the sheet shows them.
const QList<UnitFamily> &unitPickerFamilyOrder();
QString unitFamilyName(UnitFamily family);
UnitFamilyStyle unitFamilyStyle(UnitFamily family);

// The quick chips' codes; a current code that is not among them gets its own chip at the end,
// so the current unit always has one.
QStringList unitPickerChips(const QString &current);

// The sheet's families for a search text (trimmed, case ignored): a unit matches when its code
// or its name contains the query; an empty query keeps everything; families with no match are
// left out. `nameOf` gives a unit's shown name.
QList<UnitFamilyMatch> filterUnitFamilies(const QString &search, const std::function<QString(const QString &)> &nameOf);

// A tile shows the code under the name only when the two differ (case ignored).
bool unitTileShowsCode(const QString &name, const QString &code);

// The unit's translated name, from the key made of "unit." and its code.
QString unitDisplayName(const QString &code);

// What the unit picker and its sheet lay out. QML reaches it as "UnitPickerRules".
class UnitPickerRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int moreUnitsIcon READ moreUnitsIcon CONSTANT)

public:
    explicit UnitPickerRules(QObject *parent = nullptr);

    // The length family's icon marks the more-units chip and the sheet's title.
    static int moreUnitsIcon() { return static_cast<int>(unitFamilyStyle(UnitFamily::Length).icon); }

    // [{ code, name }] of the quick chips.
    Q_INVOKABLE static QVariantList chips(const QString &current);
    // [{ family, title, icon, accent, tint, units: [{ code, name, showCode }] }].
    Q_INVOKABLE static QVariantList families(const QString &search);
};

} // namespace tillora
