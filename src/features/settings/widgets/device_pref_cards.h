#pragma once

#include "core/utils/pos_layout.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The end-of-day summary switch and the closing time of this device. Both are read from DaySummaryPrefs when the card
// is made (it answers at once) and written back through it; the card never touches the keys itself.
class DaySummaryCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    // As stored ("9:30" stays "9:30"), "21:00" when nothing readable is stored.
    Q_PROPERTY(QString closingTime READ closingTime NOTIFY changed)

public:
    explicit DaySummaryCardState(QObject *parent = nullptr);

    bool enabled() const { return m_enabled; }
    const QString &closingTime() const { return m_closingTime; }

    // Shown at once, then stored (again when unchanged). Switching off keeps the stored time.
    Q_INVOKABLE void setEnabled(bool enabled);
    // { hour, minute } the time picker opens at: the held time, or 21:00 when it does not read.
    Q_INVOKABLE QVariantMap pickerStart() const;
    // A time confirmed in the picker: held as "HH:mm", then stored. Out-of-range values change nothing.
    Q_INVOKABLE void chooseTime(int hour, int minute);

signals:
    void changed();

private:
    bool m_enabled = true;
    QString m_closingTime;
};

// One choice of a layout card.
struct LayoutChoice {
    QString id;
    const char *nameKey = nullptr;
    const char *descriptionKey = nullptr;
};

// The sale-screen layouts the card offers, in table order without "shop"; the phone layouts, all of them.
QList<LayoutChoice> offeredPosLayouts();
QList<LayoutChoice> offeredMobileLayouts();
// Options per row of a layout card's body: two from this body width, else one.
inline constexpr double kLayoutPairFrom = 420;
inline constexpr double kLayoutOptionGap = 10;
int layoutOptionsPerRow(double bodyWidth);
double layoutOptionWidth(double bodyWidth);

// The selected layout of a layout card (`mobile` picks the phone card). Read from PosLayoutPrefs when the card is made;
// a stored layout the card does not offer selects no tile.
class LayoutCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool mobile READ mobile WRITE setMobile NOTIFY changed)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY changed)
    // [{ id, name, description, selected }] in offered order, names translated.
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)

public:
    explicit LayoutCardState(QObject *parent = nullptr);

    bool mobile() const { return m_mobile; }
    void setMobile(bool mobile);
    const QString &selectedId() const { return m_selected; }
    QVariantList options() const;

    // Shown at once, then stored (again on the selected one).
    Q_INVOKABLE void select(const QString &layoutId);
    Q_INVOKABLE int perRow(double bodyWidth) const { return layoutOptionsPerRow(bodyWidth); }
    Q_INVOKABLE double optionWidth(double bodyWidth) const { return layoutOptionWidth(bodyWidth); }

signals:
    void changed();

private:
    void reload();

    bool m_mobile = false;
    QString m_selected;
};

} // namespace tillora
