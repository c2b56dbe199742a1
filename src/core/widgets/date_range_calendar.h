#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The state of the app's own calendar for a period or a single day: the month on show, the
// chosen start and end, which days may be picked, and every text it shows ("bn" writes Bengali
// names and digits, any other language English). Days are calendar days of the device's local
// time; "today" comes from the shared clock. Days cross into views as "yyyy-MM-dd" keys, and
// the result as local midnights.
class DateRangeCalendar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool singleDate READ singleDate WRITE setSingleDate NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    // Day keys; an empty text restores the default (1 January 2020, today).
    Q_PROPERTY(QString firstDay READ firstDay WRITE setFirstDay NOTIFY changed)
    Q_PROPERTY(QString lastDay READ lastDay WRITE setLastDay NOTIFY changed)
    Q_PROPERTY(QString startDay READ startDay NOTIFY changed)
    Q_PROPERTY(QString endDay READ endDay NOTIFY changed)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY changed)
    Q_PROPERTY(QStringList weekdayNames READ weekdayNames NOTIFY changed)
    Q_PROPERTY(QVariantList cells READ cells NOTIFY changed)
    Q_PROPERTY(int rows READ rows NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
    Q_PROPERTY(QString footerText READ footerText NOTIFY changed)

public:
    // Behind a chosen day: none, the whole cell (inside the range), the right half (the
    // start), the left half (the end).
    enum class Band { None, Full, RightHalf, LeftHalf };
    Q_ENUM(Band)

    static constexpr int kDialogFrom = 1024;

    explicit DateRangeCalendar(QObject *parent = nullptr);

    static QDate defaultFirstDate() { return QDate(2020, 1, 1); }
    static QDate today();

    bool singleDate() const { return m_single; }
    void setSingleDate(bool single);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    QString firstDay() const;
    void setFirstDay(const QString &key);
    QString lastDay() const;
    void setLastDay(const QString &key);
    QDate firstDate() const { return m_first.isValid() ? m_first : defaultFirstDate(); }
    QDate lastDate() const { return m_last.isValid() ? m_last : today(); }

    // Starts a showing: the given range (either may be invalid for none), the month of its
    // start or else of the last day.
    void open(const QDate &start, const QDate &end);
    // The same with day keys or date-times from a view; anything unreadable means none.
    Q_INVOKABLE void openWith(const QVariant &start, const QVariant &end);

    QDate start() const { return m_start; }
    QDate end() const { return m_end; }
    QDate visibleMonth() const { return m_month; }
    QString startDay() const;
    QString endDay() const;

    Q_INVOKABLE void tapDay(const QString &key);
    void tap(const QDate &day);
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();

    bool canGoBack() const;
    bool canGoForward() const;
    bool canConfirm() const { return m_start.isValid() && m_end.isValid(); }
    bool isDisabled(const QDate &day) const;
    Band bandOf(const QDate &day) const;

    // The grid: leading blanks for the weekday of the 1st (Sunday first), then the days.
    int leadingBlanks() const;
    int rows() const;
    QVariantList cells() const;
    QString monthTitle() const;
    QStringList weekdayNames() const;
    QString footerText() const;
    // The day written in the interface language's digits.
    QString dayText(int day) const;

    // Local midnights of the chosen days; invalid before a choice.
    Q_INVOKABLE QDateTime resultStart() const;
    Q_INVOKABLE QDateTime resultEnd() const;
    Q_INVOKABLE bool usesDialog(double windowWidth) const { return windowWidth >= kDialogFrom; }

signals:
    void changed();

private:
    const class QLocale &locale() const;
    QString localDigits(const QString &text) const;

    bool m_single = false;
    QString m_language = QStringLiteral("en");
    QDate m_first;
    QDate m_last;
    QDate m_month;
    QDate m_start;
    QDate m_end;
};

} // namespace tillora
