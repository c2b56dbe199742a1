#pragma once

#include "domain/date_time.h"
#include "features/reports/data/reports_api_service.h"

#include <QList>
#include <QString>

namespace tillora {

// One shop day of the dashboard's seven-day chart: its key as shopDateKey writes it
// ("2025-03-07") and its takings (0 for a day the server did not report).
struct TrendDay {
    QString date;
    double value = 0;

    friend bool operator==(const TrendDay &, const TrendDay &) = default;
};

// The seven shop days ending on now's calendar day, oldest first, filled from the server's
// trend. A server date is cut to its first ten characters ("2025-03-07T00:00:00Z" counts for
// 2025-03-07) and matched as text, a later row of the same key winning; rows outside the week
// are ignored, and a date written otherwise ("2025-3-7") matches nothing. now: the shop-local
// now (its own fields are the shop's calendar date).
QList<TrendDay> fillWeek(const QList<DailyTrendDay> &days, const DateTime &now);

// One bar of the mini chart.
struct TrendBar {
    double fraction = 0.1; // filled share of the track, 0.1 .. 1.0
    bool today = false;
    QString label;         // narrow weekday name

    friend bool operator==(const TrendBar &, const TrendBar &) = default;
};

// What the mini chart draws: at most the last seven days; the scale is the largest value but
// at least 1, each fraction clamped to 0.1 .. 1.0; the last bar is today's. Labels are the
// interface language's weekday letters of the keys (a key that does not read as a date gets
// today's weekday). The full form adds the yesterday block from two drawn
// days on: the caption and the second-to-last value as formatTotal.
struct MiniTrendModel {
    QList<TrendBar> bars;
    bool showsYesterday = false;
    QString yesterdayCaption;
    QString yesterdayValue;
};

inline constexpr double kTrendTrackCompact = 28;
inline constexpr double kTrendTrackFull = 44;
inline constexpr double kTrendBarCompactWidth = 10;
inline constexpr double kTrendBarMaxWidth = 36;

MiniTrendModel miniTrend(const QList<TrendDay> &days, const QString &language, bool compact);

// The language of the home cards' numbers and dates: the interface language.
QString homeLanguage();

} // namespace tillora
