/*
 * Turns a thread's messages into drawable entries and writes their dates and times. threadItems()
 * decides on separators and grouping by comparing each message with the one before it, and
 * threadGap() derives the spacing from those two answers. Nothing is kept between calls: the
 * caller passes in the current time and the language.
 */
#include "support_thread.h"

#include "core/utils/money.h"

#include <QCoreApplication>
#include <QLocale>

namespace tillora {

namespace {

QDate utcDay(const DateTime &t)
{
    return t.toUtc().date();
}

// Microseconds from a to b (negative when b is earlier).
qint64 microsBetween(const DateTime &a, const DateTime &b)
{
    // Milliseconds are scaled up before the finer parts are added: instants 1 ms apart with parts
    // 900 and 100 give 1000 - 800 = 200.
    return (b.toMSecsSinceEpoch() - a.toMSecsSinceEpoch()) * 1000 + (b.microsecond() - a.microsecond());
}

QLocale localeOf(const QString &language)
{
    // Every language but "bn" falls back to US English.
    return QLocale(language == QLatin1String("bn") ? QLocale::Bengali : QLocale::English,
                   language == QLatin1String("bn") ? QLocale::Bangladesh : QLocale::UnitedStates);
}

} // namespace

QList<ThreadItem> threadItems(const QList<SupportMessage> &messages)
{
    QList<ThreadItem> out;
    out.reserve(messages.size());
    for (qsizetype i = 0; i < messages.size(); ++i) {
        // The first message has no predecessor, so it starts a day and is not grouped.
        ThreadItem item{messages.at(i), true, false};
        if (i > 0) {
            const SupportMessage &previous = messages.at(i - 1);
            const SupportMessage &current = messages.at(i);
            item.startsDay = utcDay(previous.createdAt) != utcDay(current.createdAt);
            const qint64 gap = microsBetween(previous.createdAt, current.createdAt);
            // A gap of 299,999,999 microseconds still groups; exactly 300,000,000 does not. Two
            // messages at 23:59 and 00:01 stay apart because the day changed, and a negative gap,
            // from messages out of order, never groups.
            item.grouped = previous.isFromSupport() == current.isFromSupport() && !item.startsDay && gap >= 0
                && gap < kGroupWindowMicros;
        }
        out.append(std::move(item));
    }
    return out;
}

int threadGap(const ThreadItem &item)
{
    // Asked first, so a message that starts a day gets 0 and not 10.
    if (item.startsDay)
        return 0;
    return item.grouped ? 2 : 10;
}

QString supportDateLanguage(const QString &interfaceLanguage)
{
    return figuresLanguageOf(interfaceLanguage);
}

QString supportDayLabel(const DateTime &t, const QDateTime &now, const QString &language)
{
    const QDate day = utcDay(t);
    const QDateTime local = now.toLocalTime();
    if (day == local.date())
        return QCoreApplication::translate("tillora", "support.today");
    if (day == now.addSecs(-24 * 3600).toLocalTime().date())
        return QCoreApplication::translate("tillora", "support.yesterday");
    const QLocale locale = localeOf(language);
    // The calendar year decides, not the age: on 5 January 2024, 31 December 2023 is written with
    // its year.
    if (day.year() == local.date().year())
        return locale.toString(day, QStringLiteral("ddd, d MMM"));
    return locale.toString(day, QStringLiteral("d MMM yyyy"));
}

QString supportTimeLabel(const DateTime &t, const QString &language)
{
    const QLocale locale = localeOf(language);
    return locale.toString(t.toUtc().time(), locale.timeFormat(QLocale::ShortFormat));
}

QString supportDayOnly(const DateTime &t, const QString &language)
{
    return localeOf(language).toString(utcDay(t), QStringLiteral("d MMM yyyy"));
}

} // namespace tillora
