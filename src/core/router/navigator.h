#pragma once

#include "core/router/return_to.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace tillora {

class AuthProvider;

// The app's router as core and the features see it: where the app is, going somewhere, and
// going back to the page that opened this one. The router itself lives in app/ (it knows every
// feature's routes); the start-up hands it in through setShared. Navigation replaces the
// location: nothing is pushed, so "back" is the opener's "returnTo", or a fallback.
class Navigator : public QObject, public LocationNavigator {
    Q_OBJECT
    Q_PROPERTY(QString location READ currentLocation NOTIFY locationChanged)

public:
    explicit Navigator(QObject *parent = nullptr) : QObject(parent) {}
    ~Navigator() override;

    // The router the start-up made; null before it and in tests that make none.
    static Navigator *shared();
    static void setShared(Navigator *navigator);
    // The shared router's sessionRoles(); a cashier's when there is no router.
    static QStringList sharedSessionRoles();

    // Goes to the target, carrying the current location as "returnTo".
    virtual void goWithReturn(const QString &target) = 0;
    // The valid "returnTo" of the current location, else the fallback.
    virtual QString backTargetOr(const QString &fallback) const = 0;
    // Goes back to the opener, or to the fallback when nothing opened this page.
    virtual void goBackOr(const QString &fallback) = 0;

    // The route roles of the signed-in user (a cashier's while nobody is signed in).
    virtual QStringList sessionRoles() const = 0;
    // The session the router follows (null in tests without one).
    virtual AuthProvider *sessionProvider() const = 0;

signals:
    void locationChanged();
};

} // namespace tillora
