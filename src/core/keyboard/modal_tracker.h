#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace tillora {

// Counts the popups open over the pages (dialogs, sheets, popup menus, the command palette,
// the shortcut help sheet), so that the global shortcuts and the sale screen's scanner guard
// stay quiet while one is shown. One counter for the whole process; it never goes below 0.
//
// Pages are not counted: the routers tell the tracker about them too (a page's kind is Page),
// and only popups change the count. Popups reach it through `ModalTrackerToken`, which the one
// shared popup base view (AppPopup) holds, so every dialog, sheet and menu built on it counts.
// The navigation drawer and the toasts are not popups in this sense and are not counted.
class ModalTracker final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int openCount READ openCount NOTIFY openCountChanged)
    Q_PROPERTY(bool popupOpen READ popupOpen NOTIFY openCountChanged)

public:
    enum class RouteKind { Page, Popup };

    static ModalTracker &instance();
    static ModalTracker *create(QQmlEngine *, QJSEngine *);

    int openCount() const { return m_openCount; }
    bool popupOpen() const { return m_openCount > 0; }

    void didPush(RouteKind route);
    void didPop(RouteKind route);
    void didRemove(RouteKind route);
    void didReplace(RouteKind newRoute, RouteKind oldRoute);

signals:
    void openCountChanged();

private:
    ModalTracker() = default;
    void add();
    void subtract();

    int m_openCount = 0;
};

// Counts one popup while `active` is true: it adds 1 when it turns true and subtracts 1 when it
// turns false or when the token is destroyed while active (a popup destroyed while open).
//   ModalTrackerToken { active: popup.shownForTracking }
class ModalTrackerToken : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit ModalTrackerToken(QObject *parent = nullptr);
    ~ModalTrackerToken() override;

    bool active() const { return m_active; }
    void setActive(bool active);

signals:
    void activeChanged();

private:
    bool m_active = false;
};

} // namespace tillora
