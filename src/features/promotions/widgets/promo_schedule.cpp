/*
 * Keeps the start and end days of a promotion while a dialog edits them, and hands the answer to a
 * waiting coroutine. Incoming times are cut to UTC midnights, so the checks compare whole days; a
 * pick replaces one day and emits changed, which has the view read the texts and checks again.
 * Clearing, applying and dismissing all complete the same Completer, and finished goes out only
 * when that completion is accepted. The coroutine at the end builds the state, opens the view on
 * it and waits for that Completer.
 */
#include "promo_schedule.h"

#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/utils/shop_time.h"
#include "platform/dialog_host.h"

#include <QDate>

namespace tillora {

DateTime promoDayOf(const DateTime &value)
{
    // The value's own fields: a wall-clock value flagged UTC, never shifted.
    const QDate date = value.toUtc().date();
    // Rebuilding from the three fields drops the time: 2024-03-05 18:40 becomes 2024-03-05 00:00.
    // If the fields are refused, the result is a default DateTime.
    return DateTime::fromUtcFields(date.year(), date.month(), date.day()).value_or(DateTime());
}

std::optional<DateTime> promoDayOf(const std::optional<DateTime> &value)
{
    // A null value counts as no day, just like an absent one.
    if (!value || value->isNull())
        return std::nullopt;
    return promoDayOf(*value);
}

DateTime promoEndOfDay(const DateTime &day)
{
    const QDate date = day.toUtc().date();
    return DateTime::fromUtcFields(date.year(), date.month(), date.day(), 23, 59, 59, 999).value_or(DateTime());
}

PromoScheduleState::PromoScheduleState(QString productName, std::optional<DateTime> start,
                                       std::optional<DateTime> end, DateTime now, QString language, QObject *parent)
    : QObject(parent),
      m_name(std::move(productName)),
      m_start(promoDayOf(start)),
      m_end(promoDayOf(end)),
      m_today(promoDayOf(now)),
      m_language(std::move(language))
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &PromoScheduleState::changed);
}

bool PromoScheduleState::endBeforeStart() const
{
    // Equal days pass, as a one-day promotion runs from 00:00 to 23:59:59.999 of the same day.
    // With either day missing there is nothing to compare.
    return m_start && m_end && *m_end < *m_start;
}

bool PromoScheduleState::endInPast() const
{
    // An end of today still passes, because the applied end is the last millisecond of that day.
    return m_end && *m_end < m_today;
}

QString PromoScheduleState::startText() const
{
    return m_start ? formatShopDateOnly(*m_start, m_language) : QString();
}

QString PromoScheduleState::endText() const
{
    return m_end ? formatShopDateOnly(*m_end, m_language) : QString();
}

QString PromoScheduleState::statusText() const
{
    // The order decides which message wins when both checks fail: on 10 May, a start of 8 May with
    // an end of 5 May reports the reversed days, not the past end.
    if (endBeforeStart())
        return tr("promo.endBeforeStart");
    if (endInPast())
        return tr("promo.endInPast");
    if (!m_start && !m_end)
        return tr("promo.noSchedule");
    return tr("promo.scheduleHint");
}

QString PromoScheduleState::firstDay() const
{
    // With today in 2024 the calendar runs from 2022-01-01 to 2027-12-31.
    return dayKey(QDate(m_today.toUtc().date().year() - 2, 1, 1));
}

QString PromoScheduleState::lastDay() const
{
    return dayKey(QDate(m_today.toUtc().date().year() + 3, 12, 31));
}

QString PromoScheduleState::pickFrom(bool isStart) const
{
    const std::optional<DateTime> &day = isStart ? m_start : m_end;
    return dayKey(day ? *day : m_today);
}

void PromoScheduleState::picked(bool isStart, const QVariant &day)
{
    // A pick that arrives after the answer was given must not change the days any more.
    if (isFinished() || !day.isValid() || day.isNull())
        return;
    QDate date;
    if (day.metaType().id() == QMetaType::QDateTime)
        date = day.toDateTime().date(); // the calendar's local midnight: its own fields only
    else if (day.metaType().id() == QMetaType::QDate)
        date = day.toDate();
    else
        date = QDate::fromString(day.toString(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return;
    pickDay(isStart, date.year(), date.month(), date.day());
}

void PromoScheduleState::pickDay(bool isStart, int year, int month, int day)
{
    // Fields that form no day keep the old one and emit nothing. A reversed or past end is stored
    // all the same; it only blocks apply().
    const std::optional<DateTime> value = DateTime::fromUtcFields(year, month, day);
    if (!value)
        return;
    (isStart ? m_start : m_end) = value;
    emit changed();
}

void PromoScheduleState::clear()
{
    // An empty schedule is an answer, "no window", which the caller can tell from the nullopt of a
    // dismissal.
    if (m_result.complete(PromoSchedule{}))
        emit finished();
}

void PromoScheduleState::apply()
{
    if (invalid())
        return;
    PromoSchedule schedule;
    schedule.start = m_start;
    // Only the end is moved: left at midnight, it would cut off the whole last day.
    if (m_end)
        schedule.end = promoEndOfDay(*m_end);
    if (m_result.complete(schedule))
        emit finished();
}

void PromoScheduleState::dismiss()
{
    if (m_result.complete(std::nullopt))
        emit finished();
}

QCoro::Task<std::optional<PromoSchedule>> showPromoScheduleModal(QObject *context, QString productName,
                                                                 std::optional<DateTime> start,
                                                                 std::optional<DateTime> end, DateTime now)
{
    auto *state = new PromoScheduleState(std::move(productName), std::move(start), std::move(end), now,
                                         interfaceLanguage());
    QObject *view = openDialogView(context, QStringLiteral("features/promotions/widgets/PromoScheduleDialog.qml"),
                                   state, QStringLiteral("showPromoScheduleModal"));
    if (!view)
        co_return std::nullopt;
    // A view destroyed without an answer completes the wait with nullopt, so the coroutine does
    // not stay suspended.
    QObject::connect(view, &QObject::destroyed, state, [state] { state->viewGone(); });
    const Completer<std::optional<PromoSchedule>> answer = state->result();
    const std::optional<PromoSchedule> chosen = co_await answer;
    co_return chosen;
}

} // namespace tillora
