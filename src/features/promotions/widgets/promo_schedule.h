#pragma once

#include "domain/date_time.h"
#include "platform/completer.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

// A promotion window as the schedule modal answers it: a start at 00:00:00.000 of its first
// day, an end at 23:59:59.999 of its last day, both UTC-flagged wall-clock values; either may
// be absent, both absent meaning no window.
struct PromoSchedule {
    std::optional<DateTime> start;
    std::optional<DateTime> end;

    friend bool operator==(const PromoSchedule &, const PromoSchedule &) = default;
};

// The UTC midnight of the value's own year, month and day; no zone is ever applied.
DateTime promoDayOf(const DateTime &value);
std::optional<DateTime> promoDayOf(const std::optional<DateTime> &value);
// The same day at 23:59:59.999.
DateTime promoEndOfDay(const DateTime &day);

// The schedule modal's state: the start and end days, the checks and the answer. Days change
// only through a pick; the calendar's answer is a local midnight, of which only the year,
// month and day are taken.
class PromoScheduleState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showPromoScheduleModal.")
    Q_PROPERTY(QString productName READ productName CONSTANT)
    Q_PROPERTY(QString startText READ startText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    Q_PROPERTY(bool invalid READ invalid NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    // The calendar's bounds and opening days, "yyyy-MM-dd".
    Q_PROPERTY(QString firstDay READ firstDay CONSTANT)
    Q_PROPERTY(QString lastDay READ lastDay CONSTANT)

public:
    PromoScheduleState(QString productName, std::optional<DateTime> start, std::optional<DateTime> end, DateTime now,
                       QString language, QObject *parent = nullptr);

    QString productName() const { return m_name; }
    const std::optional<DateTime> &startDay() const { return m_start; }
    const std::optional<DateTime> &endDay() const { return m_end; }
    DateTime today() const { return m_today; }
    bool endBeforeStart() const;
    bool endInPast() const;
    bool invalid() const { return endBeforeStart() || endInPast(); }
    // "d MMM yyyy" in the interface language, or "" for none (the field shows "—").
    QString startText() const;
    QString endText() const;
    QString statusText() const;
    QString firstDay() const;
    QString lastDay() const;

    // The day the calendar opens on for the start (true) or end field.
    Q_INVOKABLE QString pickFrom(bool isStart) const;
    // A picked day (a date-time from the calendar, or "yyyy-MM-dd"); null is a cancel.
    Q_INVOKABLE void picked(bool isStart, const QVariant &day);
    void pickDay(bool isStart, int year, int month, int day);

    // Both none.
    Q_INVOKABLE void clear();
    // Nothing while invalid.
    Q_INVOKABLE void apply();
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void viewGone() { dismiss(); }

    Completer<std::optional<PromoSchedule>> result() const { return m_result; }
    bool isFinished() const { return m_result.isCompleted(); }

signals:
    void changed();
    void finished();

private:
    QString m_name;
    std::optional<DateTime> m_start;
    std::optional<DateTime> m_end;
    DateTime m_today;
    QString m_language;
    Completer<std::optional<PromoSchedule>> m_result;
};

QCoro::Task<std::optional<PromoSchedule>> showPromoScheduleModal(QObject *context, QString productName,
                                                                 std::optional<DateTime> start,
                                                                 std::optional<DateTime> end, DateTime now);

} // namespace tillora
