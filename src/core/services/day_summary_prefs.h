#pragma once

#include "platform/shared_instance.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

class Preferences;

// Whether the end-of-day summary is offered, the shop's closing time for it, and the shop day
// whose summary was last seen, per store. Reads fall back to the defaults for anything missing
// or invalid; an invalid value handed to a setter changes nothing. Every effective change
// moves `revision`, and the views re-read what they show.
//
// Setters answer true when the value was taken and reached the disk; false when it was refused
// as invalid or the store could not write it (the store then keeps it in memory and reports).
class DaySummaryPrefs final : public QObject, public SharedInstance<DaySummaryPrefs> {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY revisionChanged)
    Q_PROPERTY(QString closingTime READ closingTime NOTIFY revisionChanged)
    QML_ELEMENT
    QML_SINGLETON
public:
    static inline const QString kEnabledKey = QStringLiteral("day_summary_enabled");
    static inline const QString kClosingTimeKey = QStringLiteral("day_summary_closing_time");
    static inline const QString kSeenKeyPrefix = QStringLiteral("day_summary_seen_date");

    explicit DaySummaryPrefs(Preferences &preferences, QObject *parent = nullptr);

    int revision() const { return m_revision; }

    bool isEnabled() const;
    // Always saved, even when unchanged.
    Q_INVOKABLE bool setEnabled(bool enabled);
    // The closing time as it was typed ("9:05"), or "21:00".
    QString closingTime() const;
    // Saves a time parseClockTime accepts, as typed; anything else is ignored.
    Q_INVOKABLE bool setClosingTime(const QString &text);

    // The shop-day key of the summary last seen in this store (an empty id: no store known).
    std::optional<QString> seenDate(const QString &storeId = {}) const;
    bool markSeen(const QString &dateKey, const QString &storeId = {});
    // Forgets the seen days of every store (each sign-in shows the day's summary again).
    bool clearSeen();

    static QString seenKey(const QString &storeId);

signals:
    void revisionChanged();

private:
    void bump();

    Preferences &m_preferences;
    int m_revision = 0;
};

} // namespace tillora
