#pragma once

#include "features/home/providers/home_provider.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// What every card of the dashboard drawn from the home provider shares: it follows the provider
// (any change of the provider is a change of the card, and a provider that goes away leaves the
// card without one) and passes on its pull-to-refresh and its retry.
class HomeCardState : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(tillora::HomeProvider *provider READ provider WRITE setProvider NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

public:
    HomeProvider *provider() const { return m_provider; }
    void setProvider(HomeProvider *provider);
    bool refreshing() const;

    // Loads the provider again.
    Q_INVOKABLE void retry();

signals:
    void changed();

protected:
    explicit HomeCardState(QObject *parent = nullptr) : QObject(parent) {}

private:
    QPointer<HomeProvider> m_provider;
    QMetaObject::Connection m_connection;
};

} // namespace tillora
