#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tillora {

class AuthProvider;

// What "/home" is keyed by: the active store id ("" signed out or without a store). It moves
// only when that id changes, so a refreshed token or an edited profile leaves the dashboard
// body, its provider and its figures alone; a store switch makes a new body.
class HomeScreenKey : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString storeKey READ storeKey NOTIFY storeKeyChanged)

public:
    explicit HomeScreenKey(QObject *parent = nullptr);
    // auth: null follows nothing (the key stays "").
    HomeScreenKey(AuthProvider *auth, QObject *parent);

    const QString &storeKey() const { return m_storeKey; }

signals:
    void storeKeyChanged();

private:
    void follow();

    QPointer<AuthProvider> m_auth;
    QString m_storeKey;
};

} // namespace tillora
