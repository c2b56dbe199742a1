#pragma once

#include "platform/connectivity_monitor.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// Whether the offline bar shows: the device reports no network connection at all. Owned by
// one bar and released with it; a new bar starts online and asks again.
//
// On creation it applies the monitor's current results and then follows its changes. Anything
// that goes wrong counts as online: no monitor, or a check that throws (then it stays online
// for its lifetime, without following changes).
class OfflineBarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool offline READ isOffline NOTIFY offlineChanged)

public:
    // Follows the process-wide monitor (OfflineServices), when there is one.
    explicit OfflineBarState(QObject *parent = nullptr);
    // Follows the given monitor; null stays online.
    explicit OfflineBarState(ConnectivityMonitor *monitor, QObject *parent = nullptr);
    ~OfflineBarState() override;

    // Offline means a non-empty list in which every result is None; [] is online.
    static bool isOfflineResult(const ConnectivityResults &results);

    bool isOffline() const { return m_offline; }
    // Whether changes of the monitor are followed.
    bool isListening() const { return bool(m_subscription); }

signals:
    // Only when the flag changes: equal reports in a row leave the bar alone.
    void offlineChanged();

private:
    void listen();
    void apply(const ConnectivityResults &results);
    void setOffline(bool offline);

    QPointer<ConnectivityMonitor> m_monitor;
    QMetaObject::Connection m_subscription;
    bool m_offline = false;
};

} // namespace tillora
