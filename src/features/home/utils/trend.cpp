/*
 * Prepares the dashboard's small revenue chart in two steps: fillWeek turns sparse daily totals
 * into seven consecutive days ending today, and miniTrend scales such days into labelled bars. The
 * second step relies on the order of the first, oldest day first.
 */
#include "trend.h"

#include "core/services/translations.h"
#include "core/utils/day_summary.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "domain/clock.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace tillora {

QString homeLanguage()
{
    return interfaceLanguage();
}

QList<TrendDay> fillWeek(const QList<DailyTrendDay> &days, const DateTime &now)
{
    QHash<QString, double> byKey;
    for (const DailyTrendDay &day : days) {
        // Cuts a time part off, so that the key is the date alone. If two entries share a date,
        // the later one wins.
        const QString key = day.date.size() > 10 ? day.date.left(10) : day.date;
        byKey.insert(key, day.totalRevenue);
    }
    // The shop's calendar date at midnight, as a wall-clock value; whole days back from it.
    const QDate date = now.toUtc().date();
    const DateTime today(QDateTime(date, QTime(0, 0), QTimeZone::utc()));
    QList<TrendDay> week;
    week.reserve(7);
    for (int i = 6; i >= 0; --i) {
        // In UTC each day has exactly 24 hours, so no clock change can skip or repeat a date. On
        // the 10th, i runs from 6 for the 4th down to 0 for the 10th; days without an entry get 0.
        const DateTime day = DateTime::fromMSecsSinceEpoch(today.toMSecsSinceEpoch() - qint64(i) * 24 * 3600 * 1000);
        const QString key = shopDateKey(day);
        week.append({key, byKey.value(key, 0.0)});
    }
    return week;
}

MiniTrendModel miniTrend(const QList<TrendDay> &all, const QString &language, bool compact)
{
    MiniTrendModel model;
    const QList<TrendDay> days = all.size() > 7 ? all.mid(all.size() - 7) : all;
    if (days.isEmpty())
        return model;
    // Starting at 1 keeps a week without revenue from dividing by zero.
    double max = 1;
    for (const TrendDay &d : days)
        max = std::max(max, d.value);
    // One letter a day, as the shop's language abbreviates weekdays (the locale's narrow names
    // are Latin letters in some languages).
    static const char *const kWeekdays[] = {QT_TR_NOOP("home.weekday1"), QT_TR_NOOP("home.weekday2"),
                                            QT_TR_NOOP("home.weekday3"), QT_TR_NOOP("home.weekday4"),
                                            QT_TR_NOOP("home.weekday5"), QT_TR_NOOP("home.weekday6"),
                                            QT_TR_NOOP("home.weekday7")};
    const int currentWeekday = Clock::shared().now().date().dayOfWeek();
    for (int i = 0; i < days.size(); ++i) {
        const TrendDay &d = days.at(i);
        const QDate date = QDate::fromString(d.date, QStringLiteral("yyyy-MM-dd"));
        // An unreadable date falls back to the current weekday, which keeps the index below within
        // 0 to 6 (Monday is 1).
        const int weekday = date.isValid() ? date.dayOfWeek() : currentWeekday;
        TrendBar bar;
        // Values of 200, 50 and 0 give 1.0, 0.25 and 0.1; the floor keeps an empty day visible.
        bar.fraction = std::clamp(d.value / max, 0.1, 1.0);
        bar.today = i == days.size() - 1;
        bar.label = trParams(QString::fromLatin1(kWeekdays[weekday - 1]));
        model.bars.append(bar);
    }
    if (!compact && days.size() >= 2) {
        model.showsYesterday = true;
        // The amount is filled in as empty text to get the caption alone, and trimming drops the
        // space it may leave.
        model.yesterdayCaption =
            trParams(QStringLiteral("home.yesterday"), {{QStringLiteral("amount"), QString()}}).trimmed().toUpper();
        model.yesterdayValue = formatTotal(days.at(days.size() - 2).value, language);
    }
    return model;
}

} // namespace tillora
