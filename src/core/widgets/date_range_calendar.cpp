/*
 * Keeps a visible month and a choice of one day or a range, and works out from them the cells,
 * texts and limits a view shows. Opening sets both, taps move the choice, and goBack and goForward
 * move the month. Every change ends in the same signal, after which the view reads everything
 * again, as derived values are not stored. The month is held as its first day, which the month
 * comparisons and the weekday arithmetic rely on.
 */
#include "date_range_calendar.h"

#include "domain/clock.h"

#include <QLocale>

namespace tillora {

namespace {

const QString kKeyFormat = QStringLiteral("yyyy-MM-dd");

QDate monthOf(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

QDate dayFrom(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Turned to local time before the date is taken: 20:00 UTC on 4 March is already 5 March at
    // UTC+6.
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toLocalTime().date();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    // Text in another form gives an invalid date, which counts as no day.
    return QDate::fromString(value.toString(), kKeyFormat);
}

QString keyOf(const QDate &day)
{
    return day.isValid() ? day.toString(kKeyFormat) : QString();
}

} // namespace

DateRangeCalendar::DateRangeCalendar(QObject *parent)
    : QObject(parent)
    , m_month(monthOf(today()))
{
}

QDate DateRangeCalendar::today()
{
    return Clock::shared().now().toLocalTime().date();
}

void DateRangeCalendar::setSingleDate(bool single)
{
    if (single == m_single)
        return;
    m_single = single;
    emit changed();
}

void DateRangeCalendar::setLanguage(const QString &language)
{
    if (language == m_language)
        return;
    m_language = language;
    emit changed();
}

QString DateRangeCalendar::firstDay() const
{
    return keyOf(firstDate());
}

void DateRangeCalendar::setFirstDay(const QString &key)
{
    // An unreadable key gives an invalid date, and firstDate then falls back to its default.
    const QDate day = QDate::fromString(key, kKeyFormat);
    if (day == m_first)
        return;
    m_first = day;
    emit changed();
}

QString DateRangeCalendar::lastDay() const
{
    return keyOf(lastDate());
}

void DateRangeCalendar::setLastDay(const QString &key)
{
    const QDate day = QDate::fromString(key, kKeyFormat);
    if (day == m_last)
        return;
    m_last = day;
    emit changed();
}

void DateRangeCalendar::open(const QDate &start, const QDate &end)
{
    m_start = start;
    // An end without a start is dropped, so a valid end implies a valid start; tap and footerText
    // build on that.
    m_end = start.isValid() ? end : QDate();
    m_month = monthOf(m_start.isValid() ? m_start : lastDate());
    emit changed();
}

void DateRangeCalendar::openWith(const QVariant &start, const QVariant &end)
{
    open(dayFrom(start), dayFrom(end));
}

QString DateRangeCalendar::startDay() const
{
    return keyOf(m_start);
}

QString DateRangeCalendar::endDay() const
{
    return keyOf(m_end);
}

void DateRangeCalendar::tapDay(const QString &key)
{
    tap(QDate::fromString(key, kKeyFormat));
}

void DateRangeCalendar::tap(const QDate &day)
{
    if (!day.isValid() || isDisabled(day))
        return;
    if (m_single) {
        // Both ends are set, so canConfirm holds after a single tap.
        m_start = m_end = day;
    } else if (!m_start.isValid() || m_end.isValid()) {
        // The first tap, or a tap on a completed range, starts a new range and leaves its end
        // open.
        m_start = day;
        m_end = QDate();
    } else if (day < m_start) {
        // A second tap before the start moves the start and keeps the end open, so tapping cannot
        // put the end first. Taps on 10, 7 and 12 give 7 to 12; tapping the start again gives a
        // range of one day.
        m_start = day;
    } else {
        m_end = day;
    }
    emit changed();
}

bool DateRangeCalendar::canGoBack() const
{
    return m_month > monthOf(firstDate());
}

bool DateRangeCalendar::canGoForward() const
{
    return m_month < monthOf(lastDate());
}

void DateRangeCalendar::goBack()
{
    if (!canGoBack())
        return;
    m_month = m_month.addMonths(-1);
    emit changed();
}

void DateRangeCalendar::goForward()
{
    if (!canGoForward())
        return;
    m_month = m_month.addMonths(1);
    emit changed();
}

bool DateRangeCalendar::isDisabled(const QDate &day) const
{
    // Both limits can themselves be picked.
    return day < firstDate() || day > lastDate();
}

DateRangeCalendar::Band DateRangeCalendar::bandOf(const QDate &day) const
{
    // A range still open or of a single day has nothing to join, so it gets no band.
    if (!canConfirm() || m_start == m_end)
        return Band::None;
    if (day == m_start)
        return Band::RightHalf;
    if (day == m_end)
        return Band::LeftHalf;
    return (day > m_start && day < m_end) ? Band::Full : Band::None;
}

int DateRangeCalendar::leadingBlanks() const
{
    // The remainder turns Sunday into 0: a month that starts on a Wednesday gets 3 blanks, one
    // that starts on a Sunday none.
    return m_month.dayOfWeek() % 7; // Qt counts Monday 1 … Sunday 7
}

int DateRangeCalendar::rows() const
{
    // Adding 6 rounds up to whole weeks: 5 blanks and 31 days give 42 / 7 = 6 rows, 0 blanks and
    // 28 days give 34 / 7 = 4.
    return (leadingBlanks() + m_month.daysInMonth() + 6) / 7;
}

QVariantList DateRangeCalendar::cells() const
{
    const int offset = leadingBlanks();
    const int days = m_month.daysInMonth();
    const QDate now = today();
    QVariantList out;
    for (int i = 0; i < rows() * 7; ++i) {
        // With 3 blanks, cell 3 is day 1; cells before it come out below 1 and those after the
        // month above its length.
        const int day = i + 1 - offset;
        QVariantMap cell;
        // Cells outside the month carry day 0 and no other entry, so a view must check the day
        // before it reads the rest.
        if (day < 1 || day > days) {
            cell.insert(QStringLiteral("day"), 0);
            out.append(cell);
            continue;
        }
        const QDate date(m_month.year(), m_month.month(), day);
        const bool endpoint = date == m_start || date == m_end;
        cell.insert(QStringLiteral("day"), day);
        cell.insert(QStringLiteral("key"), keyOf(date));
        cell.insert(QStringLiteral("text"), dayText(day));
        cell.insert(QStringLiteral("disabled"), isDisabled(date));
        cell.insert(QStringLiteral("endpoint"), endpoint);
        cell.insert(QStringLiteral("band"), int(bandOf(date)));
        // A chosen end takes precedence over the mark for today.
        cell.insert(QStringLiteral("today"), date == now && !endpoint);
        out.append(cell);
    }
    return out;
}

const QLocale &DateRangeCalendar::locale() const
{
    static const QLocale bengali(QStringLiteral("bn"));
    static const QLocale english(QStringLiteral("en"));
    return m_language == QLatin1String("bn") ? bengali : english;
}

QString DateRangeCalendar::localDigits(const QString &text) const
{
    if (m_language != QLatin1String("bn"))
        return text;
    QString out = text;
    for (QChar &c : out) {
        // Only ASCII digits move, so month names pass through unchanged: "5" becomes U+09E6 + 5 =
        // U+09EB.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(0x09E6 + (c.unicode() - '0'));
    }
    return out;
}

QString DateRangeCalendar::dayText(int day) const
{
    return localDigits(QString::number(day));
}

QString DateRangeCalendar::monthTitle() const
{
    return localDigits(locale().monthName(m_month.month(), QLocale::LongFormat) + QLatin1Char(' ') +
                       QString::number(m_month.year()));
}

QStringList DateRangeCalendar::weekdayNames() const
{
    QStringList names;
    // Sunday comes first to match the columns that leadingBlanks counts.
    for (int day : {7, 1, 2, 3, 4, 5, 6})
        names.append(locale().dayName(day, QLocale::ShortFormat).toUpper());
    return names;
}

QString DateRangeCalendar::footerText() const
{
    // "Mar 5" in English; Bengali writes the day first.
    auto write = [this](const QDate &day) {
        const QString month = locale().monthName(day.month(), QLocale::ShortFormat);
        const QString number = QString::number(day.day());
        return localDigits(m_language == QLatin1String("bn") ? number + QLatin1Char(' ') + month
                                                              : month + QLatin1Char(' ') + number);
    };
    if (!m_start.isValid())
        return QString();
    // A range still open shows its start alone; a completed one shows both ends, even when they
    // are the same day.
    if (m_single || !m_end.isValid())
        return write(m_start);
    return write(m_start) + QStringLiteral(" \u2013 ") + write(m_end);
}

QDateTime DateRangeCalendar::resultStart() const
{
    return m_start.isValid() ? m_start.startOfDay(Qt::LocalTime) : QDateTime();
}

QDateTime DateRangeCalendar::resultEnd() const
{
    // This is the start of the last chosen day, not its end, so a caller that wants that whole day
    // must reach past it.
    return m_end.isValid() ? m_end.startOfDay(Qt::LocalTime) : QDateTime();
}

} // namespace tillora
