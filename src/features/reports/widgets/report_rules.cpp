#include "report_rules.h"

#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "features/reports/screens/reports_screen_state.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace tillora {

namespace {

const QLocale &weekdayLocale(const QString &language)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    static const QLocale bengali(QStringLiteral("bn"));
    return language == QLatin1String("bn") ? bengali : english;
}

// A QML value that should hold a QDate or a QDateTime (the picker answers local midnights).
std::optional<QDate> dateOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType().id() == QMetaType::QDate) {
        const QDate d = value.toDate();
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    if (value.metaType().id() == QMetaType::QDateTime) {
        // The picker's days are local midnights: the local calendar day is the one picked.
        const QDateTime t = value.toDateTime();
        return t.isValid() ? std::optional<QDate>(t.toLocalTime().date()) : std::nullopt;
    }
    return reports::strictDay(value.toString());
}

} // namespace

namespace reports {

std::optional<QDate> strictDay(const QString &text)
{
    if (text.size() != 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return std::nullopt;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!text.at(i).isDigit() || text.at(i).unicode() > '9')
            return std::nullopt;
    }
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

const QList<PeriodOption> &periodOptions()
{
    static const QList<PeriodOption> options{
        {QStringLiteral("today"), QStringLiteral(QT_TR_NOOP("reports.today")), false},
        {QStringLiteral("week"), QStringLiteral(QT_TR_NOOP("reports.thisWeek")), false},
        {QStringLiteral("month"), QStringLiteral(QT_TR_NOOP("reports.thisMonth")), false},
        {QStringLiteral("custom"), QStringLiteral(QT_TR_NOOP("common.custom")), true},
    };
    return options;
}

int periodWeight(const QString &plainLabel, bool custom)
{
    return std::max<int>(plainLabel.size(), 5) + 2 + (custom ? 3 : 0);
}

QString customRangeLabel(const QString &from, const QString &to)
{
    const std::optional<QDate> start = strictDay(from);
    const std::optional<QDate> end = strictDay(to);
    if (!start || !end)
        return trParams("common.custom");
    const QLocale locale;
    const QString pattern = QStringLiteral("MMM dd");
    return locale.toString(*start, pattern) + QStringLiteral(" - ") + locale.toString(*end, pattern);
}

std::optional<std::pair<QDate, QDate>> customPrefill(const QString &from, const QString &to)
{
    const std::optional<QDate> start = strictDay(from);
    const std::optional<QDate> end = strictDay(to);
    if (!start || !end)
        return std::nullopt;
    return std::make_pair(*start, *end);
}

QString pickedDay(const QDate &day)
{
    return dayKey(day);
}

int trendBarCount(const QString &period)
{
    return period == QLatin1String("month") ? 14 : 7;
}

double trendScaleMax(const QList<DailyTrendDay> &days)
{
    if (days.isEmpty())
        return 1;
    double max = days.first().totalRevenue;
    for (const DailyTrendDay &day : days)
        max = std::max(max, day.totalRevenue);
    return max;
}

double trendFraction(double revenue, double max)
{
    const double fraction = max > 0 ? std::clamp(revenue / max, 0.0, 1.0) : 0.0;
    // NaN compares false: it gets the stub as well.
    return fraction >= 0.04 ? fraction : 0.04;
}

QString trendWeekday(const QString &dayText, const QString &language)
{
    // The day as written: "2025-03-10", or the date part of an ISO time whose fields are kept
    // (never moved into another zone).
    std::optional<QDate> day = strictDay(dayText.left(10));
    if (day && dayText.size() > 10) {
        const QDateTime stamp = QDateTime::fromString(dayText, Qt::ISODateWithMs);
        if (dayText.at(10) != QLatin1Char('T') || !stamp.isValid())
            day.reset();
    }
    if (!day)
        return {};
    return weekdayLocale(language).toString(*day, QStringLiteral("ddd")).toUpper();
}

QList<TrendBar> trendBars(const QList<DailyTrendDay> &days, const QString &period, const QString &language)
{
    const double max = trendScaleMax(days);
    const qsizetype first = std::max<qsizetype>(0, days.size() - trendBarCount(period));
    QList<TrendBar> bars;
    for (qsizetype i = first; i < days.size(); ++i) {
        const DailyTrendDay &day = days.at(i);
        bars.append({day.date, day.totalRevenue, trendFraction(day.totalRevenue, max),
                     formatTotal(day.totalRevenue, language), trendWeekday(day.date, language)});
    }
    return bars;
}

QString taxRateText(double rate, const QString &language)
{
    return formatNumber(rate, language) + QLatin1Char('%');
}

} // namespace reports

ReportRules::ReportRules(QObject *parent) : QObject(parent) {}

QString ReportRules::figureLayout(double contentWidth)
{
    return reports::figureLayout(contentWidth);
}

QVariantList ReportRules::periodButtons(const QString &period, const QString &customFrom, const QString &customTo)
{
    const bool customSet =
        period == QLatin1String("custom") && !customFrom.isEmpty() && !customTo.isEmpty();
    QVariantList out;
    for (const reports::PeriodOption &option : reports::periodOptions()) {
        const bool custom = option.key == QLatin1String("custom");
        const QString plain = QCoreApplication::translate("ReportRules", option.labelKey.toUtf8().constData());
        out.append(QVariantMap{
            {QStringLiteral("key"), option.key},
            {QStringLiteral("label"), custom && customSet ? reports::customRangeLabel(customFrom, customTo) : plain},
            {QStringLiteral("selected"), period == option.key},
            {QStringLiteral("icon"), option.hasIcon},
            {QStringLiteral("weight"), reports::periodWeight(plain, custom)},
            {QStringLiteral("custom"), custom},
        });
    }
    return out;
}

QVariant ReportRules::customPrefill(const QString &customFrom, const QString &customTo)
{
    const std::optional<std::pair<QDate, QDate>> range = reports::customPrefill(customFrom, customTo);
    if (!range)
        return {};
    return QVariantMap{{QStringLiteral("start"), reports::pickedDay(range->first)},
                       {QStringLiteral("end"), reports::pickedDay(range->second)}};
}

QVariant ReportRules::pickedRange(const QVariant &start, const QVariant &end)
{
    const std::optional<QDate> from = dateOf(start);
    const std::optional<QDate> to = dateOf(end);
    if (!from || !to)
        return {};
    return QVariantMap{{QStringLiteral("from"), reports::pickedDay(*from)},
                       {QStringLiteral("to"), reports::pickedDay(*to)}};
}

QVariantList ReportRules::trendBars(const QVariantList &days, const QString &period)
{
    QList<DailyTrendDay> list;
    for (const QVariant &day : days) {
        if (day.canConvert<DailyTrendDay>())
            list.append(day.value<DailyTrendDay>());
    }
    QVariantList out;
    for (const reports::TrendBar &bar : reports::trendBars(list, period, interfaceLanguage())) {
        out.append(QVariantMap{{QStringLiteral("date"), bar.date},
                               {QStringLiteral("fraction"), bar.fraction},
                               {QStringLiteral("value"), bar.value},
                               {QStringLiteral("weekday"), bar.weekday}});
    }
    return out;
}

QVariantList ReportRules::topProductRows(const QVariantList &products)
{
    const QString language = interfaceLanguage();
    QVariantList out;
    for (const QVariant &value : products) {
        if (!value.canConvert<TopProduct>())
            continue;
        const TopProduct product = value.value<TopProduct>();
        out.append(QVariantMap{
            {QStringLiteral("name"), product.productName},
            {QStringLiteral("sold"),
             trParams(QStringLiteral("reports.soldCount"),
                      {{QStringLiteral("count"), formatNumber(product.totalQuantity, language)}})
                 .toUpper()},
            {QStringLiteral("revenue"), formatTotal(product.totalRevenue, language)},
        });
    }
    return out;
}

QVariantList ReportRules::taxRows(const QVariant &report)
{
    if (!report.canConvert<TaxReport>())
        return {};
    const QString language = interfaceLanguage();
    QVariantList out;
    for (const TaxBreakdownEntry &entry : report.value<TaxReport>().breakdown) {
        out.append(QVariantMap{{QStringLiteral("rate"), reports::taxRateText(entry.taxRate, language)},
                               {QStringLiteral("taxable"), formatTotal(entry.taxable, language)},
                               {QStringLiteral("tax"), formatTotal(entry.taxAmount, language)}});
    }
    return out;
}

QVariantMap ReportRules::taxTexts(const QString &label)
{
    const TrParams params{{QStringLiteral("label"), label}};
    return {{QStringLiteral("title"), trParams(QStringLiteral("reports.taxBreakdown"), params)},
            {QStringLiteral("rate"), tr("settings.tax.defaultRate")},
            {QStringLiteral("taxable"), tr("reports.taxableNet")},
            {QStringLiteral("tax"), trParams(QStringLiteral("reports.taxCollected"), params)},
            {QStringLiteral("total"), tr("common.total")}};
}

QVariantMap ReportRules::taxTotals(const QVariant &report)
{
    if (!report.canConvert<TaxReport>())
        return {};
    const QString language = interfaceLanguage();
    const TaxReport tax = report.value<TaxReport>();
    return {{QStringLiteral("taxable"), formatTotal(tax.totalTaxable, language)},
            {QStringLiteral("tax"), formatTotal(tax.totalTax, language)}};
}

} // namespace tillora
