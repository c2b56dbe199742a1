#pragma once

#include "features/reports/data/reports_api_service.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

namespace tillora {

// What the report cards and the period toggle show, worked out here so the views only draw it.
namespace reports {

// A calendar day written exactly "yyyy-MM-dd" (two-digit month and day); nothing otherwise.
std::optional<QDate> strictDay(const QString &text);

// ---- period toggle
struct PeriodOption {
    QString key;      // "today", "week", "month", "custom"
    QString labelKey; // its translation key
    bool hasIcon = false;
};
const QList<PeriodOption> &periodOptions();
// The share of a filled toggle's width: the plain label's length (at least 5) + 2, and 3 more
// for the custom button.
int periodWeight(const QString &plainLabel, bool custom);
// The custom button while a custom range is set: both days as "MMM dd" of the default locale
// joined by " - "; "common.custom" when either does not read.
QString customRangeLabel(const QString &from, const QString &to);
// The picker's first range: both days only when each reads; else none.
std::optional<std::pair<QDate, QDate>> customPrefill(const QString &from, const QString &to);
// A picked day as the state stores it: "2025-01-05".
QString pickedDay(const QDate &day);

// ---- trend chart
struct TrendBar {
    QString date;
    double revenue = 0;
    double fraction = 0; // of the bar area, 0.04..1
    QString value;       // formatTotal of the revenue
    QString weekday;     // upper case; empty when the day does not read
};
// 14 bars for "month", 7 for every other period.
int trendBarCount(const QString &period);
// The largest revenue of every day of the list (drawn or not); 1 for an empty list.
double trendScaleMax(const QList<DailyTrendDay> &days);
// revenue / max within 0..1 (0 when max is not above 0), raised to a 0.04 stub.
double trendFraction(double revenue, double max);
// The weekday ("E") of the day the text names as written (a "Z" time keeps its own date), in
// Bengali for "bn" and English otherwise, upper case; empty when the text names no day.
QString trendWeekday(const QString &dayText, const QString &language);
// The last trendBarCount(period) days, oldest first.
QList<TrendBar> trendBars(const QList<DailyTrendDay> &days, const QString &period, const QString &language);

// ---- tax card
// formatNumber of the rate and "%": "7.5%", "5%".
QString taxRateText(double rate, const QString &language);

} // namespace reports

// The report views' rules for QML, as the singleton "ReportRules". The language is the current
// interface language unless said otherwise.
class ReportRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kWideFrom = 1024;
    static constexpr int kMediumFrom = 640;
    static constexpr int kCardAreaHeight = 208;
    static constexpr int kBarAreaHeight = 140;
    static constexpr int kBarMaxWidth = 40;

    explicit ReportRules(QObject *parent = nullptr);

    // The toggle's buttons for a state's period and custom days:
    // [{ key, label (as shown, before upper-casing), selected, icon (bool), weight, custom }].
    Q_INVOKABLE static QVariantList periodButtons(const QString &period, const QString &customFrom,
                                                  const QString &customTo);
    // { start, end } ("yyyy-MM-dd") to preselect, or null.
    Q_INVOKABLE static QVariant customPrefill(const QString &customFrom, const QString &customTo);
    // The picker's days (local midnights) as the state's texts { from, to }; null on a cancel.
    Q_INVOKABLE static QVariant pickedRange(const QVariant &start, const QVariant &end);

    // [{ fraction, value, weekday, date }] for a list of DailyTrendDay.
    Q_INVOKABLE static QVariantList trendBars(const QVariantList &days, const QString &period);
    // [{ name, sold, revenue }] for a list of TopProduct.
    Q_INVOKABLE static QVariantList topProductRows(const QVariantList &products);
    // [{ rate, taxable, tax }] of a TaxReport (empty without one or without rows).
    Q_INVOKABLE static QVariantList taxRows(const QVariant &report);
    // The tax card's texts for the shop's tax label: { title, rate, taxable, tax, total }.
    Q_INVOKABLE static QVariantMap taxTexts(const QString &label);
    // { taxable, tax }: the report's own totals, formatted.
    Q_INVOKABLE static QVariantMap taxTotals(const QVariant &report);

    // How the figure cells stand for the width of the content: "row", "side" or "stacked".
    Q_INVOKABLE static QString figureLayout(double contentWidth);
    // The summary grid's gap: 16 from a window width of 640, else 12.
    Q_INVOKABLE static int gridGap(double windowWidth) { return windowWidth >= kMediumFrom ? 16 : 12; }
};

} // namespace tillora
