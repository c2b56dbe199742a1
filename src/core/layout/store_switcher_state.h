#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

namespace tillora {

class AppStateProvider;
class AuthProvider;

// What the store switcher shows and what a choice does. It keeps no copy of the store list:
// it reads the session's list and active store each time the session changes.
class StoreSwitcherState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "chip" with no store or one (nothing to switch to), "menu" with two or more.
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    // The name on the chip or the trigger; empty when the view shows "store.switch".
    Q_PROPERTY(QString storeName READ storeName NOTIFY changed)
    // [{ id, name, active }] in the session's order, for the menu.
    Q_PROPERTY(QVariantList stores READ stores NOTIFY changed)
    Q_PROPERTY(bool menuOpen READ menuOpen WRITE setMenuOpen NOTIFY menuOpenChanged)

public:
    using SwitchAction = std::function<QCoro::Task<void>(QString storeId)>;

    // The session defaults to the router's; the app state to the shared one.
    explicit StoreSwitcherState(QObject *parent = nullptr);

    void setSession(AuthProvider *session);
    void setAppState(AppStateProvider *appState) { m_appState = appState; }
    // Replaces AuthProvider::setActiveStore (tests hold the switch half-way).
    void setSwitchAction(SwitchAction action) { m_switch = std::move(action); }

    QString mode() const;
    QString storeName() const;
    QVariantList stores() const;
    bool menuOpen() const { return m_menuOpen; }
    void setMenuOpen(bool open);

    // Closes the menu, switches when the store differs, then tells `selected`.
    Q_INVOKABLE void select(const QString &storeId);
    QCoro::Task<void> selectStore(QString storeId);

signals:
    void changed();
    void menuOpenChanged();
    // After a choice, also of the active store (the drawer closes on it).
    void selected();

private:
    AuthProvider *session() const;

    QPointer<AuthProvider> m_session;
    QPointer<AppStateProvider> m_appState;
    SwitchAction m_switch;
    QMetaObject::Connection m_sessionConnection;
    bool m_menuOpen = false;
};

} // namespace tillora
