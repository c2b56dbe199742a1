#pragma once

#include "platform/shared_instance.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tillora {

class Preferences;

// The device's choice of sale-screen layout, the phone views and the width the cashier dragged
// the cart to. Reads fall back to the defaults for anything missing or invalid; an invalid
// value handed to a setter changes nothing. Every effective change (but the cart width, which
// the dragging screen already knows) moves `revision`, and the views re-read what they show.
//
// Setters answer true when the value was taken and reached the disk; false when it was refused
// as invalid or the store could not write it (the store then keeps it in memory and reports).
class PosLayoutPrefs final : public QObject, public SharedInstance<PosLayoutPrefs> {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(QString layout READ layout NOTIFY revisionChanged)
    Q_PROPERTY(QString mobileView READ mobileView NOTIFY revisionChanged)
    Q_PROPERTY(QString mobileLayout READ mobileLayout NOTIFY revisionChanged)
    QML_ELEMENT
    QML_SINGLETON
public:
    static inline const QString kLayoutKey = QStringLiteral("pos_layout");
    static inline const QString kMobileViewKey = QStringLiteral("pos_mobile_view");
    static inline const QString kMobileLayoutKey = QStringLiteral("mobile_layout");
    static inline const QString kCartWidthKey = QStringLiteral("pos_cart_width");
    static inline const QString kDefaultMobileView = QStringLiteral("grid");

    explicit PosLayoutPrefs(Preferences &preferences, QObject *parent = nullptr);

    int revision() const { return m_revision; }

    // A layout id of the sale screen ("grid" when none or an unknown one is stored).
    QString layout() const;
    Q_INVOKABLE bool setLayout(const QString &layoutId);
    // "grid" or "list".
    QString mobileView() const;
    Q_INVOKABLE bool setMobileView(const QString &view);
    // A phone layout of the frame ("bar" when none or an unknown one is stored).
    QString mobileLayout() const;
    Q_INVOKABLE bool setMobileLayout(const QString &layoutId);
    // The dragged cart width; 0 when none was saved (or the stored one is not a positive number).
    Q_INVOKABLE double cartWidth() const;
    // Saves a finite width of at least 0 (0 forgets the dragged width); anything else is ignored.
    Q_INVOKABLE bool setCartWidth(double width);

    static bool isMobileView(const QString &view);

signals:
    void revisionChanged();

private:
    bool saveAndBump(const QString &key, const QString &value);

    Preferences &m_preferences;
    int m_revision = 0;
};

} // namespace tillora
