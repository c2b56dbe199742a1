#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

class PurchasesProvider;

// "YYYY-MM-DD" with the year padded to 4 digits, month and day to 2.
QString purchaseYmd(const QDate &day);
// A stored range end as a day; none for an empty or unreadable text (read strictly).
std::optional<QDate> purchaseRangeDay(const QString &text);
// The custom range as its field shows it: both days in "d MMM y" ("bn": Bengali, else
// English) joined by " – ", or tr("sales.date") unless both ends are days.
QString purchaseRangeText(const QString &from, const QString &to, const QString &language);
// The status chips of the purchase filters: "ALL" first, then "PAID", "PARTIAL", "UNPAID".
// Each is { id, labelKey (the view translates it and writes it in capitals), color (the dot's
// accent; empty for "all") }; which one is chosen is the provider's statusFilter.
QVariantList purchaseStatusChips();

// What the purchase filter controls (the filter button and its sheet, the status chips of the
// wide panel, the custom range field) read from the screen's PurchasesProvider, and their calls
// back into it. It keeps no filter of its own.
class PurchasesFilterState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::PurchasesProvider *provider READ provider WRITE setProvider NOTIFY changed)
    // A status is chosen: the filter button's dot (the range and the search never set it).
    Q_PROPERTY(bool statusActive READ statusActive NOTIFY changed)
    // Fixed, so a tap is never lost to a rebuilt chip while the list reloads.
    Q_PROPERTY(QVariantList chips READ chips CONSTANT)
    Q_PROPERTY(QString statusFilter READ statusFilter NOTIFY changed)
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY changed)
    // Dark text: the start is a day (even when the end is not).
    Q_PROPERTY(bool rangeActive READ rangeActive NOTIFY changed)
    // The picker's starting range: both days while both ends are days, else null.
    Q_PROPERTY(QVariant rangeStart READ rangeStart NOTIFY changed)
    Q_PROPERTY(QVariant rangeEnd READ rangeEnd NOTIFY changed)

public:
    explicit PurchasesFilterState(QObject *parent = nullptr);
    ~PurchasesFilterState() override;

    PurchasesProvider *provider() const { return m_provider; }
    void setProvider(PurchasesProvider *provider);
    bool statusActive() const;
    QVariantList chips() const { return purchaseStatusChips(); }
    QString statusFilter() const;
    QString rangeText() const;
    bool rangeActive() const;
    QVariant rangeStart() const;
    QVariant rangeEnd() const;

    Q_INVOKABLE void chooseStatus(const QString &status);
    // The range field's confirmed days (a cancelled picker gives null and changes nothing).
    Q_INVOKABLE void pickRange(const QVariant &start, const QVariant &end);
    // The "custom" preset's confirmed days: the preset becomes "custom" with them.
    Q_INVOKABLE void applyRange(const QVariant &start, const QVariant &end);
    Q_INVOKABLE void reset();

signals:
    void changed();

private:
    QPointer<PurchasesProvider> m_provider;
    QMetaObject::Connection m_listening;
};

} // namespace tillora
