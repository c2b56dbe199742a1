#pragma once

#include <QString>

namespace tillora {

// The target location with its "returnTo" set to the current location in full (encoded
// once); the target's other query parameters stay as they are, an earlier "returnTo" goes.
QString withReturnTo(const QString &target, const QString &current);

// What ReturnToNavigation needs of the router: where it is, and going somewhere (the
// location is replaced; nothing is pushed).
class LocationNavigator {
public:
    virtual ~LocationNavigator() = default;
    virtual QString currentLocation() const = 0;
    virtual void go(const QString &location) = 0;
};

// Navigation that remembers where it came from: a page opened with goWithReturn can go
// back to its opener with goBackOr.
class ReturnToNavigation {
public:
    explicit ReturnToNavigation(LocationNavigator &navigator) : m_navigator(navigator) {}

    QString currentLocation() const { return m_navigator.currentLocation(); }
    // Goes to the target, carrying the current location as "returnTo".
    void goWithReturn(const QString &target);
    // The valid "returnTo" of the current location, else the fallback.
    QString backTargetOr(const QString &fallback) const;
    void goBackOr(const QString &fallback);

private:
    LocationNavigator &m_navigator;
};

} // namespace tillora
