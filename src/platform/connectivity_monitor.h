#pragma once

#include <QList>
#include <QObject>
#include <QtNetwork/QNetworkInformation>

namespace tillora {

// One way the device reaches the network, as far as the platform can tell.
enum class ConnectivityResult { None, Wifi, Ethernet, Mobile, Bluetooth, Other };

using ConnectivityResults = QList<ConnectivityResult>;

// Whether the results allow a network attempt: any result other than None. An empty list
// counts as online too: a platform that reports nothing must never stop delivery.
bool hasConnection(const ConnectivityResults &results);

// What the platform says about the network, and a notification when that changes.
class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual ConnectivityResults current() const = 0;

signals:
    void changed(const tillora::ConnectivityResults &results);
};

// The results for what QNetworkInformation reports. Disconnected gives [None]; every other
// reachability (Online, Site, Local, Unknown), and a platform without a backend, gives one
// result that is not None: only a positive "no network" holds delivery back.
ConnectivityResults connectivityFor(bool hasBackend, QNetworkInformation::Reachability reachability,
                                    QNetworkInformation::TransportMedium medium);

// The platform's monitor, over QNetworkInformation (its default backend, loaded on first use).
class SystemConnectivityMonitor final : public ConnectivityMonitor {
    Q_OBJECT
public:
    explicit SystemConnectivityMonitor(QObject *parent = nullptr);

    ConnectivityResults current() const override;

private:
    void emitChanged();

    QNetworkInformation *m_info = nullptr;
};

} // namespace tillora
