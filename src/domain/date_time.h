#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <compare>
#include <optional>

namespace tillora {

// An instant in UTC with microseconds. QDateTime stops at milliseconds; the back-end's times
// may carry microseconds, and a record read and written back must keep them.
class DateTime {
public:
    DateTime() = default;
    // utc is taken as an instant (converted to UTC); micros are 0..999 within its millisecond.
    explicit DateTime(const QDateTime &utc, int micros = 0);

    static DateTime fromMSecsSinceEpoch(qint64 msecs, int micros = 0);
    // Fields as written, taken as UTC. Answers nothing when a field is out of range.
    static std::optional<DateTime> fromUtcFields(int year, int month, int day, int hour = 0, int minute = 0,
                                                 int second = 0, int millisecond = 0, int microsecond = 0);
    // The ISO 8601 forms the back-end and the app's own files use (see the reader's rules);
    // nothing when the text is not one of them.
    static std::optional<DateTime> parseIso(const QString &text);
    // The same forms, but a text without a zone is the device's local time.
    static std::optional<DateTime> parseIsoLocal(const QString &text);

    bool isNull() const { return !m_utc.isValid(); }
    QDateTime toUtc() const { return m_utc; }
    qint64 toMSecsSinceEpoch() const { return m_utc.toMSecsSinceEpoch(); }
    // The microseconds within the millisecond (0..999).
    int microsecond() const { return m_micros; }

    // "2024-03-01T10:00:00.000Z"; three more digits when the microseconds are not zero
    // ("2024-03-01T10:00:00.123456Z"). Years outside 0..9999 as a sign and six digits.
    QString toIsoString() const;

    friend bool operator==(const DateTime &a, const DateTime &b)
    {
        return a.m_utc == b.m_utc && a.m_micros == b.m_micros;
    }
    friend std::strong_ordering operator<=>(const DateTime &a, const DateTime &b)
    {
        if (a.isNull() || b.isNull())
            return a.isNull() == b.isNull() ? std::strong_ordering::equal
                                            : (a.isNull() ? std::strong_ordering::less : std::strong_ordering::greater);
        if (auto c = a.m_utc.toMSecsSinceEpoch() <=> b.m_utc.toMSecsSinceEpoch(); c != 0)
            return c;
        return a.m_micros <=> b.m_micros;
    }

private:
    QDateTime m_utc;
    int m_micros = 0;
};

} // namespace tillora

Q_DECLARE_METATYPE(tillora::DateTime)
