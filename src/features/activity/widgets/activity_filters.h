#pragma once

#include "domain/activity.h"
#include "domain/sale.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The choices of the activity page's controls and the rules of what they show. Every label is
// translated when asked, so a language switch shows at the next rebuild.
namespace activity {
// The label of a tab id; any other id is the "all" tab's.
QString tabLabel(const QString &tab);
// [{ value, label }] of the tabs, the date select and the status select, in their order.
QVariantList tabOptions();
QVariantList dateOptions();
QVariantList statusOptions();
// The type chips of a tab ("customers": the customer types; every other tab the seven sale and
// stock types): [{ value, label }], labels in upper case.
QVariantList typeChips(const QString &tab);
QString typeChipLabel(const QString &value, const QString &tab);
// What the status select shows for a type filter it may not hold: "SALE", "RETURN" or "all".
QString statusValue(const QString &typeFilter);
// A chip also shows a choice made in the status select on another tab.
bool chipSelected(const QString &chip, const QString &typeFilter);
// The control beside the date: "chips" ("all", "stock"), "customerChips" ("customers") or
// "status" (every other tab).
QString secondControl(const QString &tab);
// How the chips lie: "wrap" in the sheet, else "row" for the customer chips and
// "scrollingRow" for the others.
QString chipLayout(const QString &tab, bool sheet);
// The sheet's caption over the second control.
QString secondCaption(const QString &tab);
// The label of the first option holding `value`, else the first option's.
QString selectLabel(const QVariantList &options, const QString &value);
// The column titles of a list tab above its rows: [{ label (upper case), flex }].
QVariantList listColumns(const QString &tab);

// What one list row draws, worked out from its record; the row views only lay it out.
// Keys: icon, color (icon box and badge), title, monoTitle, caption, figure, figureColor,
// figureOpacity, struck, subFigure ("" for none), chip ("" for none, a neutral pill), badge,
// note ("" for none), byUser (discount rows), action (upper case), tint (background, transparent
// for white), voided.
QVariantMap saleRowFace(const Sale &sale, const QString &language);
QVariantMap adjustmentRowFace(const StockAdjustment &adjustment, const QString &language);
QVariantMap customerRowFace(const CustomerTransaction &transaction, const QString &language);
QVariantMap discountRowFace(const SaleEvent &event, const QString &language);

// Today's three figures as the strip shows them: salesValue, movementsValue, alertsValue,
// alertsTone ("rose" with alerts, else "emerald"), alertsIcon, alertsHint.
QVariantMap insightTiles(double totalSalesToday, qint64 movementsToday, qint64 alertsToday, const QString &language);
} // namespace activity

// The same for views, in the interface's language.
class ActivityFilters : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ActivityFilters(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString tabLabel(const QString &tab) const { return activity::tabLabel(tab); }
    Q_INVOKABLE QVariantList tabs() const { return activity::tabOptions(); }
    Q_INVOKABLE QVariantList dateOptions() const { return activity::dateOptions(); }
    Q_INVOKABLE QVariantList statusOptions() const { return activity::statusOptions(); }
    Q_INVOKABLE QVariantList typeChips(const QString &tab) const { return activity::typeChips(tab); }
    Q_INVOKABLE QString statusValue(const QString &typeFilter) const { return activity::statusValue(typeFilter); }
    Q_INVOKABLE bool chipSelected(const QString &chip, const QString &typeFilter) const
    {
        return activity::chipSelected(chip, typeFilter);
    }
    Q_INVOKABLE QString secondControl(const QString &tab) const { return activity::secondControl(tab); }
    Q_INVOKABLE QString chipLayout(const QString &tab, bool sheet) const { return activity::chipLayout(tab, sheet); }
    Q_INVOKABLE QString secondCaption(const QString &tab) const { return activity::secondCaption(tab); }
    Q_INVOKABLE QString selectLabel(const QVariantList &options, const QString &value) const
    {
        return activity::selectLabel(options, value);
    }
    Q_INVOKABLE QVariantList listColumns(const QString &tab) const { return activity::listColumns(tab); }
    // Rows take the wide layout from this window width.
    Q_INVOKABLE bool wideRows(qreal windowWidth) const;

    Q_INVOKABLE QVariantMap saleRow(const tillora::Sale &sale) const;
    Q_INVOKABLE QVariantMap adjustmentRow(const tillora::StockAdjustment &adjustment) const;
    Q_INVOKABLE QVariantMap customerRow(const tillora::activity::CustomerTransaction &transaction) const;
    Q_INVOKABLE QVariantMap discountRow(const tillora::SaleEvent &event) const;
    Q_INVOKABLE QVariantMap insightTiles(double totalSalesToday, qint64 movementsToday, qint64 alertsToday) const;
};

} // namespace tillora
