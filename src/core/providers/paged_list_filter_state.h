#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

class PagedListProvider;

// A stored range end as a day: exactly that form ("2025-3-1" or "2025-03-01T..." is none), and
// none for an empty or unreadable text.
std::optional<QDate> listRangeDay(const QString &text);
// The custom range as its field shows it: both days in "d MMM y" ("bn": Bengali, else English)
// joined by " – ", or tr("sales.date") unless both ends are days.
QString listRangeText(const QString &from, const QString &to, const QString &language);

// What the filter controls of a paged list (the filter button and its sheet, the wide panel,
// the custom range field) read from the screen's list holder, and their calls back into it. It
// keeps no filter of its own: every value is the holder's, read again on each notification. A
// feature's filter state adds its own filter's chips and choice.
class PagedListFilterState : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY changed)
    // Dark text: the start is a day (even when the end is not).
    Q_PROPERTY(bool rangeActive READ rangeActive NOTIFY changed)
    // The picker's starting range: both days while both ends are days, else null.
    Q_PROPERTY(QVariant rangeStart READ rangeStart NOTIFY changed)
    Q_PROPERTY(QVariant rangeEnd READ rangeEnd NOTIFY changed)

public:
    ~PagedListFilterState() override;

    QString rangeText() const;
    bool rangeActive() const;
    QVariant rangeStart() const { return pickerDay(false); }
    QVariant rangeEnd() const { return pickerDay(true); }

    // The range field's confirmed days (a cancelled picker gives null and changes nothing).
    Q_INVOKABLE void pickRange(const QVariant &start, const QVariant &end);
    // The "custom" preset's confirmed days: the preset becomes "custom" with them.
    Q_INVOKABLE void applyRange(const QVariant &start, const QVariant &end);
    Q_INVOKABLE void reset();

signals:
    void changed();

protected:
    explicit PagedListFilterState(QObject *parent);
    PagedListProvider *list() const { return m_list; }
    // Reads `list` from now on (none: every value at its start).
    void follow(PagedListProvider *list);

private:
    // The picker's start (false) or end (true).
    QVariant pickerDay(bool last) const;

    QPointer<PagedListProvider> m_list;
    QMetaObject::Connection m_listening;
};

} // namespace tillora
